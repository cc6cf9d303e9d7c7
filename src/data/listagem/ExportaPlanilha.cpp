/*
 * Writes a DataSet's visible fields to a spreadsheet: a merged two-row block with the current
 * branch's details, a header row of labels, then one row per record with striped, typed cells.
 * EscrevePlanilha fills any Planilha; ExportaPlanilha checks the column limit, opens a
 * PlanilhaXlsx under the adjusted file name, shows status text while writing and saving, and tells
 * the user when the name changed. Style ids are registered once up front and reused for every
 * cell, and the dataset's cursor is put back where it was when writing ends.
 */
#include "data/listagem/ExportaPlanilha.h"

#include "config/Mensagens.h"
#include "core/AoSair.h"
#include "core/Caixas.h"
#include "core/Excecoes.h"
#include "data/dataset/DataSet.h"
#include "data/listagem/PlanilhaXlsx.h"
#include "data/registros/tAmbiente.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pdv {

namespace {

constexpr std::uint32_t Branco = 0xFFFFFF;
constexpr std::uint32_t CinzaClaro = 0xE5E5E5;
constexpr std::uint32_t AmareloClaro = 0xFFFFC4;
constexpr std::uint32_t VerdeClaro = 0xD6E8D6;
constexpr std::uint32_t Prata = 0xC0C0C0;

// The suite's "#.###.###.##0,00" formats; a workbook always stores "," for thousands and "."
// for decimals, and the spreadsheet program shows them in the reader's own style.
const QString FormatoValor = QStringLiteral("#,###,###,##0.00;-#,###,###,##0.00");
// The number is shown as it is with a literal % after it: 12.5 shows as 12.50%.
const QString FormatoPercentual = QStringLiteral("#,###,###,##0.00\"%\";-#,###,###,##0.00\"%\"");
const QString FormatoData = QStringLiteral("dd/mm/yyyy");
const QString FormatoDataHora = QStringLiteral("dd/mm/yyyy hh:mm:ss");

constexpr int LinhaCabecalho = 2; // row 3: rows 1 and 2 hold the branch block
// Total height of both block rows, split evenly between them.
constexpr double AlturaBloco = 50;

// NumeroAparencias is the count of the others and sizes the style arrays.
enum Aparencia { Geral, Valor, Percentual, Data, DataHora, NumeroAparencias };

struct Estilos {
    int bloco = 0;
    int cabecalho = 0;
    int dados[2][NumeroAparencias] = {}; // [0] odd row numbers (white), [1] even row numbers (grey)
};

// Visible fields in dataset order; more than MaximoColunasPlanilha of them is refused with a
// message asking the user to hide some.
std::vector<const Campo*> camposDaPlanilha(const DataSet& dados)
{
    std::vector<const Campo*> campos;
    for (const auto& c : dados.campos())
        if (c->visivel) campos.push_back(c.get());
    if (int(campos.size()) > MaximoColunasPlanilha)
        throw ErroPdv(QStringLiteral("A planilha comporta no máximo %1 colunas (A a AZ), mas há %2 campos "
                                     "visíveis. Oculte alguns campos e tente novamente.")
                          .arg(MaximoColunasPlanilha)
                          .arg(campos.size()));
    return campos;
}

// Registers 2 + 2 × 5 = 12 styles: the block, the header, and one per stripe and appearance.
Estilos registraEstilos(Planilha& planilha)
{
    Estilos e;
    EstiloCelula bloco;
    bloco.fonte = QStringLiteral("Tahoma");
    bloco.fundo = VerdeClaro;
    bloco.centralizaHorizontal = true;
    bloco.quebraLinhas = true; // the branch's four lines
    e.bloco = planilha.registraEstilo(bloco);

    EstiloCelula cabecalho;
    cabecalho.fundo = AmareloClaro;
    cabecalho.corBordas = Prata;
    e.cabecalho = planilha.registraEstilo(cabecalho);

    const QString formatos[NumeroAparencias] = {QString(), FormatoValor, FormatoPercentual, FormatoData,
                                                FormatoDataHora};
    const std::uint32_t fundos[2] = {Branco, CinzaClaro};
    for (int listra = 0; listra < 2; ++listra) {
        for (int a = 0; a < NumeroAparencias; ++a) {
            EstiloCelula celula;
            celula.fundo = fundos[listra];
            celula.corBordas = Prata;
            celula.formatoNumero = formatos[a];
            e.dados[listra][a] = planilha.registraEstilo(celula);
        }
    }
    return e;
}

// Four lines: name; address, number and district; city, state and postal code; phone and
// lower-cased e-mail. Empty with no current branch; a branch without a city leaves city and state
// blank.
QString textoFilial()
{
    const tMdlFilial* f = tAmbiente::FilialAtual();
    if (!f) return {};
    const tMdlCidade* cidade = f->Cidade().get();
    const QString nomeCidade = cidade ? cidade->Nome() : QString();
    const QString uf = cidade ? cidade->Uf() : QString();
    return QStringList{f->Nome(),
                       QStringLiteral("%1 %2 - %3").arg(f->Endereco()).arg(f->Numero()).arg(f->Bairro()),
                       QStringLiteral("%1 - %2 - CEP: %3").arg(nomeCidade, uf, f->Cep()),
                       QStringLiteral("Tel.: %1  ::  E-Mail: %2").arg(f->Fone(), f->Email().toLower())}
        .join(u'\n');
}

// Picks the cell kind and style from the field type; a null integer, number, date or boolean
// becomes an empty styled cell, while text, memo and binary fields always go as their edit text.
void escreveCelula(Planilha& planilha, int linha, int coluna, const Campo& campo,
                   const int (&estilos)[NumeroAparencias])
{
    switch (campo.tipo) {
    case Campo::Tipo::Texto:
        planilha.texto(linha, coluna, campo.textoEdicao(), estilos[Geral]);
        return;
    case Campo::Tipo::Inteiro:
        if (campo.ehNulo()) return planilha.vazia(linha, coluna, estilos[Geral]);
        planilha.numero(linha, coluna, double(campo.inteiroLongo()), estilos[Geral]);
        return;
    case Campo::Tipo::Numero:
    case Campo::Tipo::Moeda: {
        if (campo.ehNulo()) return planilha.vazia(linha, coluna, estilos[Valor]);
        // Only a display handler can put "%" in a number's edit text.
        const bool percentual = campo.aoObterTexto && campo.textoEdicao().contains(u'%');
        const double valor = campo.tipo == Campo::Tipo::Moeda ? campo.moeda().paraDouble() : campo.numero();
        planilha.numero(linha, coluna, valor, estilos[percentual ? Percentual : Valor]);
        return;
    }
    case Campo::Tipo::Data:
    case Campo::Tipo::DataHora: {
        if (campo.ehNulo()) return planilha.vazia(linha, coluna, estilos[Data]);
        const QDateTime momento = campo.dataHora();
        // A date-time at exactly midnight is shown with the date-only format.
        const bool soData = campo.tipo == Campo::Tipo::Data || momento.time() == QTime(0, 0);
        planilha.dataHora(linha, coluna, momento, estilos[soData ? Data : DataHora]);
        return;
    }
    case Campo::Tipo::Booleano:
        if (campo.ehNulo()) return planilha.vazia(linha, coluna, estilos[Geral]);
        planilha.booleano(linha, coluna, campo.booleano(), estilos[Geral]);
        return;
    case Campo::Tipo::Memo:
    case Campo::Tipo::Binario:
        planilha.texto(linha, coluna, campo.textoEdicao(), estilos[Geral]);
        return;
    }
}

} // namespace

QString NomeArquivoPlanilha(const QString& arquivo)
{
    return arquivo.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive) ? arquivo + u'x' : arquivo;
}

void EscrevePlanilha(DataSet& dados, Planilha& planilha)
{
    const std::vector<const Campo*> campos = camposDaPlanilha(dados);
    const int colunas = int(campos.size());
    const Estilos estilos = registraEstilos(planilha);

    // Each column's width comes from its field's displayed width.
    for (int c = 0; c < colunas; ++c) planilha.larguraColuna(c, campos[size_t(c)]->larguraExibida());

    // Rows are written top to bottom (the writer streams them), so the block comes first; its
    // two rows share the block's height.
    planilha.alturaLinha(0, AlturaBloco / 2);
    // The block spans rows 0 and 1 across every column; with no visible fields max keeps its last
    // column at 0 rather than -1.
    planilha.mescla(0, 0, 1, std::max(colunas, 1) - 1, textoFilial(), estilos.bloco);
    planilha.alturaLinha(1, AlturaBloco / 2);

    for (int c = 0; c < colunas; ++c)
        planilha.texto(LinhaCabecalho, c, campos[size_t(c)]->rotuloExibido(), estilos.cabecalho);

    // Restores the dataset's position on every exit, the errors thrown below included.
    const AoSair volta([&dados, marcador = dados.marcador()] { dados.vaiPara(marcador); });
    int linha = LinhaCabecalho + 1;
    for (dados.primeiro(); !dados.vazio() && !dados.fim(); dados.proximo(), ++linha) {
        // The message counts records: MaximoLinhas less the two block rows and the header row.
        if (linha >= Planilha::MaximoLinhas)
            throw ErroPdv(QStringLiteral("A planilha comporta no máximo %1 registros.")
                              .arg(Planilha::MaximoLinhas - LinhaCabecalho - 1));
        // Row numbers count from 1: even ones are grey.
        const auto& daLinha = estilos.dados[(linha + 1) % 2 == 0 ? 1 : 0];
        for (int c = 0; c < colunas; ++c) escreveCelula(planilha, linha, c, *campos[size_t(c)], daLinha);
    }
}

QString ExportaPlanilha(DataSet& dados, const QString& arquivo)
{
    camposDaPlanilha(dados); // a sheet too narrow is refused before anything is shown
    const QString nome = NomeArquivoPlanilha(arquivo);
    {
        // The closing status is shown on every exit from this block, whether saving succeeds or
        // throws.
        const AoSair fecha([] { MostraStatus(Sentinela()); });
        MostraStatus(QStringLiteral("Aguarde, processando..."));
        PlanilhaXlsx planilha(nome, QStringLiteral("Planilha"));
        EscrevePlanilha(dados, planilha);
        MostraStatus(QStringLiteral("Aguarde, salvando..."));
        planilha.salva();
    }
    // The notice appears only when a .xls name was extended.
    if (nome != arquivo)
        CaixaInformacao(
            QStringLiteral("A planilha foi salva no formato do Excel 2007 ou posterior, com o nome:\n%1")
                .arg(nome));
    return nome;
}

} // namespace pdv
