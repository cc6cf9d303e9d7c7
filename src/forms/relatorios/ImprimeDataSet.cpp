#include "forms/relatorios/ImprimeDataSet.h"

#include "config/Globais.h"
#include "core/AoSair.h"
#include "data/dataset/DataSet.h"
#include "forms/relatorios/ExpressaoRelatorio.h"
#include "forms/relatorios/Relat.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <cmath>
#include <memory>

namespace pdv {

namespace {

constexpr int EspacoEntreColunas = 6;
constexpr int AlturaLinhaTitulo = 16;
const QString MascaraTotal = QStringLiteral("###,###,##0.00");

// The totals entry for `campo`: its expression ("|"), "SUM(...)" for a plain entry, or empty.
QString EntradaTotal(const QString& lista, const Campo& campo, QString& mascara)
{
    const QString nome = campo.nome.toUpper();
    const qsizetype p = lista.indexOf(u';' + nome + u'|');
    if (p >= 0) {
        const qsizetype inicio = p + nome.size() + 2;
        const qsizetype fim = lista.indexOf(u';', inicio);
        mascara.clear();
        return lista.mid(inicio, fim < 0 ? -1 : fim - inicio);
    }
    if (lista.contains(u';' + nome + u';')) {
        mascara = campo.tipo == Campo::Tipo::Inteiro ? QString() : MascaraTotal;
        return QStringLiteral("SUM(") + nome + u')';
    }
    return {};
}

QFont ComTamanho(QFont f, int pontos)
{
    f.setPointSize(pontos);
    return f;
}

// One visible field of the listing, with its total when it has one.
struct Coluna {
    const Campo* campo;
    int largura;
    QString total;   // the totals expression; empty: none
    QString mascara; // of the total
};

int LarguraTexto(const QFontMetricsF& metrica, const QString& texto)
{
    return int(std::ceil(metrica.horizontalAdvance(texto))) + 1;
}

// The visible fields in order, each as wide as its display width asks, and never narrower than
// its caption, its widest value or its total in the fonts they print in (a two-character column
// would cut "SP" to "SF"); widening stops at a line of the page.
std::vector<Coluna> Colunas(DataSet& dados, const QString& totais, const QFont& fonte, const QFont& negrito,
                            int larguraLinha)
{
    std::vector<Coluna> colunas;
    std::vector<int> necessarias;
    const QFontMetricsF metrica(fonte);
    const QFontMetricsF metricaTotal(negrito);
    for (const auto& campo : dados.campos()) {
        if (!campo->visivel) continue;
        Coluna c{campo.get(), LarguraColuna(campo->larguraExibida()), {}, {}};
        c.total = EntradaTotal(totais, *campo, c.mascara);
        colunas.push_back(c);
        necessarias.push_back(LarguraTexto(metrica, campo->rotuloExibido()));
    }
    if (colunas.empty() || !dados.ativo()) return colunas;
    int linhas = 0;
    for (dados.primeiro(); !dados.fim(); dados.proximo(), ++linhas)
        for (std::size_t i = 0; i < colunas.size(); ++i)
            necessarias[i] =
                std::max(necessarias[i], LarguraTexto(metrica, colunas[i].campo->textoExibicao()));
    for (std::size_t i = 0; i < colunas.size(); ++i) {
        Coluna& c = colunas[i];
        if (!c.total.isEmpty()) {
            const QVariant v = AvaliaExpressao(c.total, &dados, 0, linhas - 1);
            const QString texto = !v.isValid()           ? c.total
                                  : ResultadoNumerico(v) ? FormataMascara(c.mascara, v)
                                                         : v.toString();
            necessarias[i] = std::max(necessarias[i], LarguraTexto(metricaTotal, texto));
        }
        c.largura = std::max(c.largura, std::min(necessarias[i], larguraLinha));
    }
    return colunas;
}

} // namespace

int LarguraColuna(int larguraExibicao)
{
    // 6.44 = 644 / 100 in whole numbers; 644 × w never ends in 50, so there is no tie to break.
    return int((qint64(larguraExibicao) * 644 + 50) / 100);
}

void ImprimeDataSet(const QString& titulo, DataSet& dados, const QString& camposTotais)
{
    const DataSet::Marcador marcador = dados.marcador();
    int impressoraUsada = ConfigRelatorio.indiceImpressora;
    const AoSair conclui([&] {
        if (dados.ativo()) dados.vaiPara(marcador);
        ConfigRelatorio.restaura();
        ConfigRelatorio.indiceImpressora = impressoraUsada;
    });
    auto form = std::make_unique<TFormRelat>();
    TQuickRep& rep = *form->QuickRep;
    rep.dados = &dados;
    const int tamanho = ConfigRelatorio.tamanhoFonte;

    rep.orientacao = ConfigRelatorio.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait;
    ConfigRelatorio.paisagem = false;

    const QStringList linhasTitulo = titulo.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    form->lblTitleRelat->caption = linhasTitulo.first();
    int topoTitulo = form->lblTitleRelat->top();
    for (qsizetype i = 1; i < linhasTitulo.size(); ++i) {
        auto* linha = new TQRLabel(form->QRBand1, linhasTitulo[i]);
        linha->setObjectName(QStringLiteral("lblTitulo%1").arg(i + 1));
        linha->setFonte(ComTamanho(form->lblTitleRelat->fonte(), tamanho));
        linha->transparente = true;
        linha->autoTamanho = true;
        topoTitulo += AlturaLinhaTitulo;
        linha->setTop(topoTitulo);
        form->QRBand1->altura += AlturaLinhaTitulo;
        // The separator stays under the title.
        form->QRPDFShape1->setTop(form->QRPDFShape1->top() + AlturaLinhaTitulo);
    }

    TQRBand* detalhe = form->QRBand2;
    TQRBand* resumo = form->QRBand3;
    const int alturaInicial = detalhe->altura;
    auto* cabecalho = new TQRBand(&rep, TipoBanda::CabecalhoColunas, alturaInicial);
    cabecalho->setObjectName(QStringLiteral("QRBandColunas"));
    const QFont fonte = FonteRelatorio(QStringLiteral("Arial"), tamanho);
    const QFont fonteTotal = FonteRelatorio(QStringLiteral("Arial"), tamanho, true);

    // x is the next column's left edge; a column that would pass the band's right edge first
    // turns a portrait page, then opens a new line of columns.
    int x = 0;
    int linhaColunas = 0;
    int baseTotais = 0; // the bottom of the lowest total
    for (const Coluna& coluna :
         Colunas(dados, camposTotais.toUpper(), fonte, fonteTotal, detalhe->largura())) {
        const Campo* campo = coluna.campo;
        const int largura = coluna.largura;
        if (x + largura > detalhe->largura() && rep.orientacao == QPageLayout::Portrait)
            rep.orientacao = QPageLayout::Landscape;
        if (x + largura > detalhe->largura() && x > 0) {
            x = 0;
            ++linhaColunas;
            detalhe->altura += alturaInicial;
            cabecalho->altura += alturaInicial;
        }

        auto* rotulo = new TQRLabel(cabecalho, campo->rotuloExibido());
        rotulo->setObjectName(QStringLiteral("lbl") + campo->nome);
        rotulo->setFonte(fonte);
        rotulo->setGeometria(QRect(x, cabecalho->altura - rotulo->height() - 1, largura, rotulo->height()));
        rotulo->alinhamento = campo->alinhamento;
        rotulo->transparente = true;

        auto* texto = new TQRDBText(detalhe, &dados, campo->nome);
        texto->setObjectName(QStringLiteral("qrt") + campo->nome);
        texto->setFonte(fonte);
        texto->setGeometria(QRect(x, detalhe->altura - texto->height(), largura, texto->height()));
        texto->alinhamento = campo->alinhamento;
        texto->autoStretch = ConfigRelatorio.ajusteAutomatico;
        texto->transparente = true;

        if (!coluna.total.isEmpty()) {
            auto* total = new TQRExpr(resumo, coluna.total);
            total->setObjectName(QStringLiteral("exp") + campo->nome);
            total->mascara = coluna.mascara;
            total->setFonte(fonteTotal);
            // Totals of a wrapped line of columns go one line lower, as their columns do.
            total->setGeometria(QRect(x, 2 + linhaColunas * alturaInicial, largura, total->height()));
            total->alinhamento = campo->alinhamento;
            total->transparente = true;
            resumo->altura = std::max(resumo->altura, total->top() + total->height() + 1);
            baseTotais = std::max(baseTotais, total->top() + total->height());
        }
        x += largura + EspacoEntreColunas;
    }

    if (ConfigRelatorio.indiceImpressora != -1) rep.indiceImpressora = ConfigRelatorio.indiceImpressora;

    int registros = 0;
    if (dados.ativo()) {
        dados.ultimo();
        registros = dados.numeroLinhas();
    }
    auto* contagem = new TQRLabel(resumo, QString::number(registros) + QStringLiteral(" Registro(s)."));
    contagem->setObjectName(QStringLiteral("lblRegistros"));
    contagem->setFonte(fonte);
    contagem->autoTamanho = true;
    contagem->transparente = true;
    contagem->setLeft(1);
    // Under the totals, where it covers none of them (the first column's would be under it).
    contagem->setTop(baseTotais > 0 ? baseTotais + 2 : 2);
    resumo->altura = std::max(resumo->altura, contagem->top() + contagem->height() + 1);

    if (linhaColunas > 0) {
        auto* separador = new TQRShape(detalhe, TQRShape::Forma::LinhaHorizontal);
        separador->setObjectName(QStringLiteral("shpSeparador"));
        separador->setGeometria(QRect(0, 0, detalhe->largura(), 1));
        separador->corCaneta = resumo->cor;
        separador->estiloCaneta = Qt::DotLine;
        separador->preenchido = false;
    }

    if (ConfigRelatorio.visualizar)
        rep.Preview();
    else
        rep.Print();
    impressoraUsada = rep.indiceImpressora;
}

} // namespace pdv
