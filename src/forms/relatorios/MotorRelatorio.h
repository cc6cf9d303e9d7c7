#pragma once
// A small banded report engine: a report page (`TQuickRep`) holds bands, bands hold elements
// (labels, data texts, expressions, system data, shapes). `Pagina()` lays the report out into
// pages of resolved drawing items, in report pixels (1/96 inch on paper); one painter then serves
// the preview, the printer and the PDF file.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPageLayout>
#include <QRect>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace pdv {

class DataSet;
class TQRBand;
class TQuickRep;

// A font by its Windows family name, mapped to a metric-compatible installed family.
QFont FonteRelatorio(const QString& familia, int pontos, bool negrito = false, bool italico = false);

// Where an element sits across its band, whatever its left edge says.
enum class AlinhamentoNaBanda { Nenhum, Esquerda, Direita, Centro };

// What the layout tells an element about the band being printed.
struct ContextoImpressao {
    int pagina = 0;
    DataSet* dados = nullptr;
    int primeiraLinha = 0; // rows aggregated by expressions: [primeiraLinha, ultimaLinha]
    int ultimaLinha = -1;
};

class TQRElemento : public QObject {
    Q_OBJECT
public:
    explicit TQRElemento(TQRBand* banda);

    TQRBand* banda() const;

    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void setLeft(int v) { left_ = v; }
    void setTop(int v) { top_ = v; }
    void setWidth(int v) { width_ = v; }
    void setHeight(int v) { height_ = v; }
    QRect geometria() const { return {left_, top_, width_, height_}; }
    void setGeometria(const QRect& r);

    Qt::Alignment alinhamento = Qt::AlignLeft;
    AlinhamentoNaBanda alinharNaBanda = AlinhamentoNaBanda::Nenhum;
    QColor cor = Qt::white; // background, unless transparent
    bool transparente = false;
    bool visivel = true;

    const QFont& fonte() const { return fonte_; }
    // Also sets the height of a text element to its font's line height.
    void setFonte(const QFont& f);
    QColor corFonte = Qt::black;
    // The text grows downwards (wrapping) instead of being cut at its width.
    bool autoStretch = false;
    // The width follows the text.
    bool autoTamanho = false;

    // The text printed for this element; empty for shapes.
    virtual QString texto(const ContextoImpressao& contexto) const;
    virtual bool ehTexto() const { return true; }

protected:
    int left_ = 0;
    int top_ = 0;
    int width_ = 65;
    int height_ = 17;
    QFont fonte_;
};

class TQRLabel : public TQRElemento {
    Q_OBJECT
public:
    explicit TQRLabel(TQRBand* banda, const QString& caption = {});
    QString caption;
    QString texto(const ContextoImpressao&) const override { return caption; }
};

// The display text of a data set field in the current row.
class TQRDBText : public TQRElemento {
    Q_OBJECT
public:
    explicit TQRDBText(TQRBand* banda, DataSet* dados = nullptr, const QString& campo = {});
    DataSet* dados = nullptr;
    QString campo;
    QString texto(const ContextoImpressao& contexto) const override;
};

// An expression over the data set: aggregates (SUM, COUNT, AVG, MIN, MAX) run over the rows
// the band covers; `mascara` formats numbers ("###,###,##0.00"; empty prints them plainly).
class TQRExpr : public TQRElemento {
    Q_OBJECT
public:
    explicit TQRExpr(TQRBand* banda, const QString& expressao = {});
    QString expressao;
    QString mascara;
    QString texto(const ContextoImpressao& contexto) const override;
};

class TQRSysData : public TQRElemento {
    Q_OBJECT
public:
    enum class Dado { DataHora, Data, Hora, NumeroPagina };
    explicit TQRSysData(TQRBand* banda, Dado dado = Dado::DataHora);
    Dado dado;
    QString prefixo; // printed before the value
    QString texto(const ContextoImpressao& contexto) const override;
};

class TQRShape : public TQRElemento {
    Q_OBJECT
public:
    enum class Forma { Retangulo, LinhaHorizontal };
    explicit TQRShape(TQRBand* banda, Forma forma = Forma::Retangulo);
    Forma forma;
    QColor corCaneta = Qt::black;
    Qt::PenStyle estiloCaneta = Qt::SolidLine;
    QColor corPincel = Qt::black;
    bool preenchido = true;
    bool ehTexto() const override { return false; }
    QString texto(const ContextoImpressao&) const override { return {}; }
};

enum class TipoBanda {
    CabecalhoPagina,
    Titulo,
    CabecalhoColunas,
    Grupo,
    Detalhe,
    RodapeGrupo,
    Resumo,
    RodapePagina
};

class TQRBand : public QObject {
    Q_OBJECT
public:
    TQRBand(TQuickRep* relatorio, TipoBanda tipo, int altura);

    TQuickRep* relatorio() const;
    TipoBanda tipo;
    int altura;
    QColor cor = Qt::white;
    bool transparente = false;
    // A group band starts a group each time this field's text changes; its footer band closes it.
    QString expressaoGrupo;
    TQRBand* rodape = nullptr;
    // Called before each print of the band; `imprimir` false skips it.
    std::function<void(TQRBand& banda, bool& imprimir)> antesDeImprimir;

    int largura() const; // the printable width of the page
    std::vector<TQRElemento*> elementos() const;
};

// One resolved drawing item on a page, in report pixels from the paper's top-left corner.
struct ItemDesenho {
    enum class Tipo { Fundo, Texto, Forma, Linha };
    Tipo tipo = Tipo::Texto;
    QRect area;
    QString texto;
    QFont fonte;
    QColor cor;      // text or pen colour
    QColor corFundo; // fill; invalid for none
    Qt::Alignment alinhamento = Qt::AlignLeft;
    bool quebraLinha = false;
    Qt::PenStyle estiloCaneta = Qt::SolidLine;
    const QObject* origem = nullptr; // the element or band it comes from
};

// A band as placed on a page.
struct BandaPosta {
    const TQRBand* banda = nullptr;
    int topo = 0;
    int altura = 0;
    QColor cor;
    int linha = -1; // the data row of a detail band
};

struct PaginaRelatorio {
    int numero = 0;
    std::vector<BandaPosta> bandas;
    std::vector<ItemDesenho> itens;

    // Items of an element by its object name, in print order.
    std::vector<const ItemDesenho*> itensDe(const QString& nomeElemento) const;
};

struct LayoutRelatorio {
    QSize tamanhoPagina; // report pixels
    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
    std::vector<PaginaRelatorio> paginas;
};

class TQuickRep : public QObject {
    Q_OBJECT
public:
    explicit TQuickRep(QObject* parent = nullptr);

    static constexpr int Margem = 38; // about 10 mm, on every side

    QString titulo = QStringLiteral("Relatório");
    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
    DataSet* dados = nullptr;
    int indiceImpressora = -1; // -1: the default printer
    bool imprimeSeVazio = true;
    // Called once before a run lays out its first page.
    std::function<void(TQuickRep&)> inicioRelatorio;
    // Page events, before and after the bands of each page.
    std::function<void(TQuickRep&)> inicioPagina;
    std::function<void(TQuickRep&)> fimPagina;

    QSize tamanhoPagina() const; // letter paper in the current orientation, report pixels
    int larguraUtil() const;
    std::vector<TQRBand*> bandas() const;
    TQRBand* banda(TipoBanda tipo) const; // the first of that kind, or null

    // Runs the report over the data set (which ends on its last row) into pages.
    LayoutRelatorio Pagina();

    // The final step, through the replaceable output.
    void Preview();
    void Print();
};

// How a finished report leaves the program: the preview window or the printer. Tests replace it.
using SaidaRelatorio = std::function<void(TQuickRep& relatorio, bool visualizar)>;
// Installs `saida` (empty: the real one) and returns the previous one.
SaidaRelatorio DefineSaidaRelatorio(SaidaRelatorio saida);

} // namespace pdv
