/*
 * Lays banded reports out into pages of drawing items. TQuickRep owns its bands as QObject
 * children, and each band owns its elements. Pagina builds a Paginador, which sorts the bands by
 * type, walks every row of the data set and places group headers, details, group footers, the
 * summary and the page headers and footers, opening a new page when a band would pass the top of
 * the page footer. Each element produces its text through its texto override, from a
 * ContextoImpressao that carries the page number, the data set and the row range for aggregates.
 * Preview and Print hand the report to the installed output, or to SaidaPadrao when none is set.
 */
#include "forms/relatorios/MotorRelatorio.h"

#include "core/Formatos.h"
#include "data/dataset/DataSet.h"
#include "forms/relatorios/ExpressaoRelatorio.h"
#include "forms/relatorios/PreviewRelatorio.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QRegularExpression>

#include <cmath>

namespace pdv {

namespace {

// A number wider than its place would be cut and read as another number: it shows as "###".
bool NaoCabeNumero(const QString& texto, const QFont& fonte, int largura)
{
    // Matches text that reads as a number: an optional minus and "R$", digits mixed with dots and
    // commas, and an optional "%". Only text like this is replaced when it is too wide; words are
    // left to wrap or be cut.
    static const QRegularExpression numero(QStringLiteral(R"(^\s*-?(R\$\s*)?[\d.,]*\d[\d.,]*\s*%?\s*$)"));
    return numero.match(texto).hasMatch() && QFontMetricsF(fonte).horizontalAdvance(texto) > largura;
}

} // namespace

namespace {

// Letter paper, 8.5 × 11 inches.
constexpr int LarguraCarta = 816;
// A Letter page at 96 pixels per inch: 8.5 × 96 = 816 and 11 × 96 = 1056.
constexpr int AlturaCarta = 1056;

// A function-local static, so there is one output for the whole process; it stays empty until
// DefineSaidaRelatorio sets it.
SaidaRelatorio& saidaInstalada()
{
    static SaidaRelatorio saida;
    return saida;
}

int AlturaDaLinha(const QFont& f)
{
    // The line height is rounded up to whole pixels.
    return int(std::ceil(QFontMetricsF(f).height()));
}

} // namespace

QFont FonteRelatorio(const QString& familia, int pontos, bool negrito, bool italico)
{
    // Liberation Sans has Arial's metrics; Tahoma is closest to the condensed DejaVu.
    QStringList familias{familia};
    if (familia.compare(u"Arial", Qt::CaseInsensitive) == 0)
        familias << QStringLiteral("Liberation Sans") << QStringLiteral("DejaVu Sans");
    else if (familia.compare(u"Tahoma", Qt::CaseInsensitive) == 0)
        familias << QStringLiteral("DejaVu Sans Condensed") << QStringLiteral("DejaVu Sans");
    // The requested family comes first, and the font falls back along the list when a family is
    // missing.
    QFont f(familias.first());
    f.setFamilies(familias);
    f.setPointSize(pontos);
    f.setBold(negrito);
    f.setItalic(italico);
    return f;
}

// ---- elements

TQRElemento::TQRElemento(TQRBand* banda) : QObject(banda)
{
    // Starts with Arial 8 and a height of one line in that font.
    fonte_ = FonteRelatorio(QStringLiteral("Arial"), 8);
    height_ = AlturaDaLinha(fonte_);
}

TQRBand* TQRElemento::banda() const
{
    // The band is the QObject parent; this gives null when the parent is not a TQRBand.
    return qobject_cast<TQRBand*>(parent());
}

void TQRElemento::setGeometria(const QRect& r)
{
    left_ = r.left();
    top_ = r.top();
    width_ = r.width();
    height_ = r.height();
}

void TQRElemento::setFonte(const QFont& f)
{
    fonte_ = f;
    // Only text elements take their height from the font; shapes keep the height they were given.
    // Calling setFonte after setGeometria resets a text element's height.
    if (ehTexto()) height_ = AlturaDaLinha(f);
}

QString TQRElemento::texto(const ContextoImpressao&) const
{
    // The base text is empty, so non-text elements draw no text.
    return {};
}

TQRLabel::TQRLabel(TQRBand* banda, const QString& caption_) : TQRElemento(banda), caption(caption_) {}

TQRDBText::TQRDBText(TQRBand* banda, DataSet* dados_, const QString& campo_)
    : TQRElemento(banda), dados(dados_), campo(campo_)
{
}

QString TQRDBText::texto(const ContextoImpressao& contexto) const
{
    // Uses the element's own data set first and the report's data set from the context otherwise.
    // An unknown field gives empty text.
    DataSet* d = dados ? dados : contexto.dados;
    const Campo* c = d ? d->achaCampo(campo) : nullptr;
    return c ? c->textoExibicao() : QString();
}

TQRExpr::TQRExpr(TQRBand* banda, const QString& expressao_) : TQRElemento(banda), expressao(expressao_) {}

QString TQRExpr::texto(const ContextoImpressao& contexto) const
{
    const QVariant v =
        AvaliaExpressao(expressao, contexto.dados, contexto.primeiraLinha, contexto.ultimaLinha);
    // An expression that cannot be read prints as its own text.
    if (!v.isValid()) return expressao;
    if (ResultadoNumerico(v)) return FormataMascara(mascara, v);
    return v.toString();
}

TQRSysData::TQRSysData(TQRBand* banda, Dado dado_) : TQRElemento(banda), dado(dado_) {}

QString TQRSysData::texto(const ContextoImpressao& contexto) const
{
    // The clock is read when the text is produced, so each band shows the time it was laid out.
    const QDateTime agora = QDateTime::currentDateTime();
    switch (dado) {
    case Dado::DataHora:
        return prefixo + agora.toString(Formatos.dataCurta + u' ' + Formatos.horaLonga);
    case Dado::Data:
        return prefixo + agora.date().toString(Formatos.dataCurta);
    case Dado::Hora:
        return prefixo + agora.time().toString(Formatos.horaLonga);
    case Dado::NumeroPagina:
        return prefixo + QString::number(contexto.pagina);
    }
    // Returns the bare prefix for a value outside the listed cases.
    return prefixo;
}

TQRShape::TQRShape(TQRBand* banda, Forma forma_) : TQRElemento(banda), forma(forma_)
{
    // Shapes start out transparent.
    transparente = true;
}

// ---- bands

TQRBand::TQRBand(TQuickRep* relatorio, TipoBanda tipo_, int altura_)
    : QObject(relatorio), tipo(tipo_), altura(altura_)
{
}

TQuickRep* TQRBand::relatorio() const
{
    return qobject_cast<TQuickRep*>(parent());
}

int TQRBand::largura() const
{
    // Without a report, a band uses the usable width of a portrait page.
    return relatorio() ? relatorio()->larguraUtil() : LarguraCarta - 2 * TQuickRep::Margem;
}

std::vector<TQRElemento*> TQRBand::elementos() const
{
    std::vector<TQRElemento*> r;
    // The order of the children sets the drawing order of the elements.
    for (QObject* o : children())
        if (auto* e = qobject_cast<TQRElemento*>(o)) r.push_back(e);
    return r;
}

// ---- pages

std::vector<const ItemDesenho*> PaginaRelatorio::itensDe(const QString& nomeElemento) const
{
    std::vector<const ItemDesenho*> r;
    // Collects the items drawn by the element with that object name.
    for (const ItemDesenho& i : itens)
        if (i.origem && i.origem->objectName() == nomeElemento) r.push_back(&i);
    return r;
}

// ---- report

TQuickRep::TQuickRep(QObject* parent) : QObject(parent) {}

QSize TQuickRep::tamanhoPagina() const
{
    // Landscape swaps the page's width and height.
    return orientacao == QPageLayout::Portrait ? QSize(LarguraCarta, AlturaCarta)
                                               : QSize(AlturaCarta, LarguraCarta);
}

int TQuickRep::larguraUtil() const
{
    return tamanhoPagina().width() - 2 * Margem;
}

std::vector<TQRBand*> TQuickRep::bandas() const
{
    std::vector<TQRBand*> r;
    for (QObject* o : children())
        if (auto* b = qobject_cast<TQRBand*>(o)) r.push_back(b);
    return r;
}

TQRBand* TQuickRep::banda(TipoBanda tipo) const
{
    for (TQRBand* b : bandas())
        if (b->tipo == tipo) return b;
    return nullptr;
}

namespace {

// Walks the data set and places bands on pages; one instance per run.
class Paginador {
public:
    explicit Paginador(TQuickRep& r) : rep_(r)
    {
        layout_.tamanhoPagina = r.tamanhoPagina();
        layout_.orientacao = r.orientacao;
        // Only the first band of each single type is used. Every group band is kept in child
        // order, from the outermost group inwards. RodapeGrupo bands are only placed through their
        // group's rodape.
        for (TQRBand* b : r.bandas()) {
            switch (b->tipo) {
            case TipoBanda::CabecalhoPagina:
                if (!cabecalho_) cabecalho_ = b;
                break;
            case TipoBanda::Titulo:
                if (!titulo_) titulo_ = b;
                break;
            case TipoBanda::CabecalhoColunas:
                if (!colunas_) colunas_ = b;
                break;
            case TipoBanda::Grupo:
                grupos_.push_back(b);
                break;
            case TipoBanda::Detalhe:
                if (!detalhe_) detalhe_ = b;
                break;
            case TipoBanda::Resumo:
                if (!resumo_) resumo_ = b;
                break;
            case TipoBanda::RodapePagina:
                if (!rodapePagina_) rodapePagina_ = b;
                break;
            case TipoBanda::RodapeGrupo:
                break;
            }
        }
        // limite_ is the y at which the page footer begins: the page height minus Margem minus the
        // footer's height.
        limite_ =
            layout_.tamanhoPagina.height() - TQuickRep::Margem - (rodapePagina_ ? rodapePagina_->altura : 0);
    }

    LayoutRelatorio executa()
    {
        DataSet* d = rep_.dados;
        int linhas = 0;
        // The row count is read after moving to the last row.
        if (d && d->ativo() && !d->vazio()) {
            d->ultimo();
            linhas = d->numeroLinhas();
        }
        // When there are no rows and imprimeSeVazio is false, the result has no pages and no
        // callbacks run.
        if (linhas == 0 && !rep_.imprimeSeVazio) return std::move(layout_);
        if (rep_.inicioRelatorio) rep_.inicioRelatorio(rep_);
        novaPagina();
        std::vector<QString> chaves(grupos_.size());
        std::vector<int> inicios(grupos_.size(), 0);
        for (int i = 0; i < linhas; ++i) {
            d->vaiPara(i);
            size_t mudou = grupos_.size();
            for (size_t g = 0; g < grupos_.size(); ++g)
                if (i == 0 || chaveGrupo(*grupos_[g]) != chaves[g]) {
                    mudou = g;
                    break;
                }
            if (mudou < grupos_.size()) {
                if (i > 0) {
                    // Footers of the closing groups are placed with the previous row current, so
                    // their fields show the last row of the group.
                    d->vaiPara(i - 1);
                    fechaGrupos(mudou, inicios, i - 1);
                    d->vaiPara(i);
                }
                // Every group from the changed one inwards restarts: it takes the new key and
                // first row, and its header is placed.
                for (size_t g = mudou; g < grupos_.size(); ++g) {
                    chaves[g] = chaveGrupo(*grupos_[g]);
                    inicios[g] = i;
                    poe(grupos_[g], i, i, i);
                }
            }
            poe(detalhe_, i, i, i);
        }
        // After the last row, every group footer is closed, innermost first.
        if (linhas > 0) fechaGrupos(0, inicios, linhas - 1);
        // The summary gets aggregates over all rows, [0, linhas - 1].
        poe(resumo_, -1, 0, linhas - 1);
        fechaPagina();
        return std::move(layout_);
    }

private:
    QString chaveGrupo(const TQRBand& grupo) const
    {
        // A group expression that names a field groups by its display text. Otherwise the
        // expression is evaluated and numbers are formatted with an empty mask.
        const Campo* c = rep_.dados ? rep_.dados->achaCampo(grupo.expressaoGrupo) : nullptr;
        if (c) return c->textoExibicao();
        const QVariant v = AvaliaExpressao(grupo.expressaoGrupo, rep_.dados, 0, -1);
        return ResultadoNumerico(v) ? FormataMascara(QString(), v) : v.toString();
    }

    void fechaGrupos(size_t desde, const std::vector<int>& inicios, int ultima)
    {
        // Counts g down from the last group to desde, so inner footers come before outer ones.
        for (size_t g = grupos_.size(); g-- > desde;)
            if (grupos_[g]->rodape) poe(grupos_[g]->rodape, ultima, inicios[g], ultima);
    }

    void novaPagina()
    {
        // Closing the previous page places its footer.
        if (pagina_) fechaPagina();
        layout_.paginas.emplace_back();
        pagina_ = &layout_.paginas.back();
        pagina_->numero = int(layout_.paginas.size());
        y_ = TQuickRep::Margem;
        if (rep_.inicioPagina) rep_.inicioPagina(rep_);
        if (cabecalho_) poe(cabecalho_, -1, 0, -1);
        // The title band appears only on page 1; the page header and the column header appear on
        // every page.
        if (titulo_ && pagina_->numero == 1) poe(titulo_, -1, 0, -1);
        if (colunas_) poe(colunas_, -1, 0, -1);
    }

    void fechaPagina()
    {
        if (rodapePagina_) {
            // The footer goes at limite_, the bottom of the usable page, not right after the last
            // band.
            y_ = limite_;
            coloca(*rodapePagina_, -1, 0, -1, true);
        }
        if (rep_.fimPagina) rep_.fimPagina(rep_);
    }

    void poe(TQRBand* banda, int linha, int primeira, int ultima)
    {
        if (banda) coloca(*banda, linha, primeira, ultima, false);
    }

    // The element texts are read once: they decide the band's height and then are drawn.
    void coloca(TQRBand& banda, int linha, int primeira, int ultima, bool rodape)
    {
        bool imprimir = true;
        // The callback may set imprimir to false to skip the band for this call.
        if (banda.antesDeImprimir) banda.antesDeImprimir(banda, imprimir);
        if (!imprimir) return;

        ContextoImpressao ctx{pagina_->numero, rep_.dados, primeira, ultima};
        struct Preparado {
            TQRElemento* e;
            QString texto;
            QRect area;
        };
        std::vector<Preparado> preparados;
        const int largura = banda.largura();
        int altura = banda.altura;
        for (TQRElemento* e : banda.elementos()) {
            if (!e->visivel) continue;
            Preparado p{e, e->ehTexto() ? e->texto(ctx) : QString(), e->geometria()};
            // With autoTamanho the width fits the text; otherwise a number that is too wide
            // becomes "###".
            if (e->ehTexto() && e->autoTamanho)
                p.area.setWidth(int(std::ceil(QFontMetricsF(e->fonte()).horizontalAdvance(p.texto))) + 1);
            else if (e->ehTexto() && NaoCabeNumero(p.texto, e->fonte(), p.area.width())) // no word to wrap at
                p.texto = QStringLiteral("###");
            // alinharNaBanda replaces the element's left position, except with Nenhum.
            switch (e->alinharNaBanda) {
            case AlinhamentoNaBanda::Esquerda:
                p.area.moveLeft(0);
                break;
            case AlinhamentoNaBanda::Direita:
                p.area.moveLeft(largura - p.area.width());
                break;
            case AlinhamentoNaBanda::Centro:
                p.area.moveLeft((largura - p.area.width()) / 2);
                break;
            case AlinhamentoNaBanda::Nenhum:
                break;
            }
            // autoStretch grows the element's height to fit the wrapped text, and the band grows
            // with it.
            if (e->ehTexto() && e->autoStretch && !p.texto.isEmpty()) {
                const QRectF r = QFontMetricsF(e->fonte())
                                     .boundingRect(QRectF(0, 0, p.area.width(), 1e6),
                                                   int(Qt::TextWordWrap | e->alinhamento), p.texto);
                p.area.setHeight(std::max(p.area.height(), int(std::ceil(r.height()))));
                altura = std::max(altura, p.area.bottom() + 1);
            }
            preparados.push_back(std::move(p));
        }

        // Opens a new page when the band would pass limite_. This never happens for a footer, a
        // page header, an empty page or a page holding only headers. Page-number texts are then
        // recomputed, since they were read for the old page.
        if (!rodape && y_ + altura > limite_ && !pagina_->bandas.empty() &&
            banda.tipo != TipoBanda::CabecalhoPagina && !soCabecalhos()) {
            novaPagina();
            ctx.pagina = pagina_->numero;
            for (Preparado& p : preparados)
                if (auto* s = qobject_cast<TQRSysData*>(p.e)) p.texto = s->texto(ctx);
        }

        // Records the band with its y position, height, colour and row.
        pagina_->bandas.push_back({&banda, y_, altura, banda.cor, linha});
        const QPoint origem(TQuickRep::Margem, y_);
        auto& itens = pagina_->itens;
        // White is the paper's colour: nothing to fill.
        if (!banda.transparente && banda.cor != QColor(Qt::white))
            itens.push_back({ItemDesenho::Tipo::Fundo,
                             QRect(origem, QSize(largura, altura)),
                             {},
                             {},
                             {},
                             banda.cor,
                             {},
                             false,
                             Qt::SolidLine,
                             &banda});
        for (const Preparado& p : preparados) {
            const QRect area = p.area.translated(origem);
            // A shape becomes a line item or a shape item, and is filled only when preenchido is
            // set.
            if (auto* forma = qobject_cast<TQRShape*>(p.e)) {
                const bool linhaH = forma->forma == TQRShape::Forma::LinhaHorizontal;
                itens.push_back({linhaH ? ItemDesenho::Tipo::Linha : ItemDesenho::Tipo::Forma,
                                 area,
                                 {},
                                 {},
                                 forma->corCaneta,
                                 forma->preenchido ? forma->corPincel : QColor(),
                                 {},
                                 false,
                                 forma->estiloCaneta,
                                 forma});
                continue;
            }
            // An element gets its own background only when it is opaque and its colour differs
            // from the band's.
            if (!p.e->transparente && p.e->cor != banda.cor)
                itens.push_back(
                    {ItemDesenho::Tipo::Fundo, area, {}, {}, {}, p.e->cor, {}, false, Qt::SolidLine, p.e});
            if (!p.texto.isEmpty())
                itens.push_back({ItemDesenho::Tipo::Texto,
                                 area,
                                 p.texto,
                                 p.e->fonte(),
                                 p.e->corFonte,
                                 {},
                                 p.e->alinhamento,
                                 p.e->autoStretch,
                                 Qt::SolidLine,
                                 p.e});
        }
        // The next band starts right below this one.
        y_ += altura;
    }

    // A page that holds only its header bands takes the band anyway: it fits no better on the next.
    bool soCabecalhos() const
    {
        // Any band other than the three header types means the page already holds content.
        for (const BandaPosta& b : pagina_->bandas)
            if (b.banda->tipo != TipoBanda::CabecalhoPagina && b.banda->tipo != TipoBanda::Titulo &&
                b.banda->tipo != TipoBanda::CabecalhoColunas)
                return false;
        return true;
    }

    TQuickRep& rep_;
    LayoutRelatorio layout_;
    PaginaRelatorio* pagina_ = nullptr;
    int y_ = 0;
    int limite_ = 0;
    TQRBand* cabecalho_ = nullptr;
    TQRBand* titulo_ = nullptr;
    TQRBand* colunas_ = nullptr;
    TQRBand* detalhe_ = nullptr;
    TQRBand* resumo_ = nullptr;
    TQRBand* rodapePagina_ = nullptr;
    std::vector<TQRBand*> grupos_;
};

} // namespace

LayoutRelatorio TQuickRep::Pagina()
{
    // Each call builds a new Paginador, so the layout follows the current bands and data.
    return Paginador(*this).executa();
}

void TQuickRep::Preview()
{
    const SaidaRelatorio& s = saidaInstalada();
    if (s)
        s(*this, true);
    else
        SaidaPadrao(*this, true);
}

void TQuickRep::Print()
{
    const SaidaRelatorio& s = saidaInstalada();
    if (s)
        s(*this, false);
    else
        SaidaPadrao(*this, false);
}

SaidaRelatorio DefineSaidaRelatorio(SaidaRelatorio saida)
{
    // Returns the previous output so that the caller can restore it.
    SaidaRelatorio anterior = std::move(saidaInstalada());
    saidaInstalada() = std::move(saida);
    return anterior;
}

} // namespace pdv
