/*
 * Tests ExportaPlanilha by writing workbooks into the test directory and reading them back with
 * LeitorXlsx. The fixture sets a branch in tAmbiente in SetUp and clears it in TearDown; that
 * branch fills the header block in rows 1 and 2. montaClientes builds a data set whose DESCONTO
 * text handler records the status window's label each time it runs. This lets a test check that
 * the window was open while values were read, and closed afterwards. The tests cover the header
 * block, the label row, cell types, values, number formats and alternating row styles. They also
 * cover the .xls name rewrite, the 52-column limit and failed exports, which must leave no file,
 * close the status window and restore the current row.
 */
#include "LeitorXlsx.h"

#include "data/dataset/DataSet.h"
#include "data/listagem/ExportaPlanilha.h"
#include "data/registros/tAmbiente.h"
#include "startup/janelas/UnitMsg.h"
#include "support/AmbienteTeste.h"
#include "support/BackendRoteirizado.h"

#include <QFile>
#include <QLabel>

namespace pdv {
namespace {

using teste::LeitorXlsx;

// The percent code appends a quoted literal "%" and does not scale by 100, so a stored 10 is shown
// as 10 followed by %.
const QString FormatoValor = QStringLiteral("#,###,###,##0.00;-#,###,###,##0.00");
const QString FormatoPercentual = QStringLiteral("#,###,###,##0.00\"%\";-#,###,###,##0.00\"%\"");

// Excel's serial number of a moment: days since 30/12/1899, the time as a fraction of a day.
double serial(const QDateTime& momento)
{
    // 5/3/2024 is day 45356. 14:30:15 adds 52215 s / 86400 s, so the moment is about 45356.6043.
    // 6/3/2024 at midnight is exactly 45357.
    return QDate(1899, 12, 30).daysTo(momento.date()) + momento.time().msecsSinceStartOfDay() / 86400000.0;
}

class ExportacaoPlanilha : public teste::AmbienteTeste {
protected:
    void SetUp() override
    {
        teste::AmbienteTeste::SetUp();
        auto cidade = std::make_shared<tMdlCidade>();
        cidade->SetNome(QStringLiteral("Campinas"));
        cidade->SetUf(QStringLiteral("SP"));
        tMdlFilial f;
        f.SetNome(QStringLiteral("Loja Centro"));
        f.SetEndereco(QStringLiteral("Rua A"));
        f.SetNumero(45);
        f.SetBairro(QStringLiteral("Sé"));
        f.SetCidade(cidade);
        f.SetCep(QStringLiteral("13010-000"));
        f.SetFone(QStringLiteral("(19) 3232-0000"));
        f.SetEmail(QStringLiteral("Loja@Exemplo.com.br"));
        f.SetEnquadramentoFiscal(1);
        tAmbiente::DefineFilial(f);
    }
    void TearDown() override
    {
        // Clears the branch so it does not carry over into the next test. This runs before the
        // base tear-down.
        tAmbiente::Reinicia();
        teste::AmbienteTeste::TearDown();
    }

    // Code, name, a hidden password, balance, a discount shown with "%", two dates; the
    // discount's handler notes the status window's text each time the export reads it.
    void montaClientes(DataSet& d, std::vector<QList<QVariant>> linhas)
    {
        d.adicionaCampo(QStringLiteral("CODIGO"), Campo::Tipo::Inteiro);
        Campo& nome = d.adicionaCampo(QStringLiteral("NOME"), Campo::Tipo::Texto, 40);
        nome.rotulo = QStringLiteral("Nome do cliente");
        nome.larguraExibicao = 30;
        d.adicionaCampo(QStringLiteral("SENHA"), Campo::Tipo::Texto, 10).visivel = false;
        d.adicionaCampo(QStringLiteral("SALDO"), Campo::Tipo::Moeda);
        Campo& desconto = d.adicionaCampo(QStringLiteral("DESCONTO"), Campo::Tipo::Numero);
        // Captures this so the recorded label reaches statusDuranteExportacao. The second argument
        // is ignored.
        desconto.aoObterTexto = [this](const Campo& c, bool) {
            const TFormMsgStatus* s = TFormMsgStatus::Existente();
            // "(fechada)" is recorded when no status window exists, so a read made outside the
            // export shows up in the list.
            statusDuranteExportacao << (s ? s->lblMsg()->text() : QStringLiteral("(fechada)"));
            return QString::number(c.numero()) + u'%';
        };
        d.adicionaCampo(QStringLiteral("CADASTRO"), Campo::Tipo::Data);
        d.adicionaCampo(QStringLiteral("ALTERADO"), Campo::Tipo::DataHora);
        d.abre(teste::Linhas({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("SENHA"),
                              QStringLiteral("SALDO"), QStringLiteral("DESCONTO"), QStringLiteral("CADASTRO"),
                              QStringLiteral("ALTERADO")},
                             std::move(linhas)));
    }

    // A data set of `visiveis` visible text fields plus one hidden field, with one row.
    static void montaLargo(DataSet& d, int visiveis)
    {
        QStringList nomes;
        QList<QVariant> linha;
        // The loop runs visiveis + 1 times and only the last field is hidden. With 52, fields C1
        // to C52 are visible and C53 is hidden.
        for (int i = 0; i <= visiveis; ++i) {
            nomes << QStringLiteral("C%1").arg(i + 1);
            linha << QStringLiteral("v%1").arg(i + 1);
            d.adicionaCampo(nomes.back(), Campo::Tipo::Texto).visivel = i < visiveis;
        }
        d.abre(teste::Linhas(nomes, {linha}));
    }

    QStringList statusDuranteExportacao;
};

TEST_F(ExportacaoPlanilha, BlocoDaFilialCabecalhoECelulas)
{
    const QDateTime alterado(QDate(2024, 3, 5), QTime(14, 30, 15));
    const QDateTime meiaNoite(QDate(2024, 3, 6), QTime(0, 0));
    DataSet d;
    montaClientes(d, {{1, u"Ana & Cia"_qs, u"segredo"_qs, 1234.5, 10.0, QDate(2024, 3, 5), alterado},
                      {2, u"Bruno"_qs, u"segredo"_qs, -7.25, QVariant(), QVariant(), meiaNoite},
                      {3, QVariant(), QVariant(), 0, 2.5, QVariant(), QVariant()}});
    // The row is moved away from the first before exporting. The test then checks that the export
    // brings the data set back to it.
    d.vaiPara(1);

    const QString arquivo = caminho(QStringLiteral("clientes.xlsx"));
    EXPECT_EQ(ExportaPlanilha(d, arquivo), arquivo);
    EXPECT_EQ(d.linhaAtual(), 1);
    EXPECT_EQ(TFormMsgStatus::Existente(), nullptr);
    // Three rows give two entries because row 2's DESCONTO is null and its handler is not called.
    // Both reads saw the window's working text.
    EXPECT_EQ(statusDuranteExportacao, QStringList(2, QStringLiteral("Aguarde, processando... ")));
    // A successful export to an .xlsx name opens no message box.
    EXPECT_TRUE(desk.registros.empty());

    const LeitorXlsx p(arquivo);
    ASSERT_TRUE(p.valido());
    EXPECT_EQ(p.nomeFolha(), QStringLiteral("Planilha"));

    // Rows 1 and 2: one cell over the six visible columns, 50 points high in all.
    EXPECT_EQ(p.mesclas(), QStringList{QStringLiteral("A1:F2")});
    EXPECT_EQ(p.valor(QStringLiteral("A1")),
              QStringLiteral("Loja Centro\nRua A 45 - Sé\n"
                             "Campinas - SP - CEP: 13010-000\n"
                             "Tel.: (19) 3232-0000  ::  E-Mail: loja@exemplo.com.br"));
    // The heights are summed because the test does not fix how the 50 points are split between
    // rows 1 and 2.
    EXPECT_DOUBLE_EQ(p.altura(1) + p.altura(2), 50);
    const LeitorXlsx::Estilo bloco = p.estilo(QStringLiteral("A1"));
    EXPECT_EQ(bloco.fonte, QStringLiteral("Tahoma"));
    EXPECT_EQ(bloco.tamanhoFonte, QStringLiteral("8"));
    EXPECT_EQ(bloco.fundo, QStringLiteral("FFD6E8D6"));
    EXPECT_EQ(bloco.alinhamentoH, QStringLiteral("center"));
    EXPECT_EQ(bloco.alinhamentoV, QStringLiteral("center"));
    EXPECT_TRUE(bloco.bordas.isEmpty());

    // Row 3: display labels in field order, the hidden field left out; display widths.
    const QStringList cabecalho = {u"CODIGO"_qs,   u"Nome do cliente"_qs, u"SALDO"_qs,
                                   u"DESCONTO"_qs, u"CADASTRO"_qs,        u"ALTERADO"_qs};
    for (int c = 0; c < cabecalho.size(); ++c) {
        // For c from 0 to 5 this gives columns A to F.
        const QString ref = QChar(u'A' + c) + QStringLiteral("3");
        EXPECT_EQ(p.valor(ref), cabecalho[c]) << ref.toStdString();
        const LeitorXlsx::Estilo e = p.estilo(ref);
        EXPECT_EQ(e.fundo, QStringLiteral("FFFFFFC4")) << ref.toStdString();
        EXPECT_EQ(e.bordas, QStringLiteral("thin"));
        EXPECT_EQ(e.corBordas, QStringLiteral("FFC0C0C0"));
        EXPECT_EQ(e.fonte, QStringLiteral("Arial"));
        EXPECT_EQ(e.alinhamentoV, QStringLiteral("center"));
    }
    EXPECT_FALSE(p.tem(QStringLiteral("G3")));
    // CODIGO has no display width and gets the integer default of 10. NOME's larguraExibicao of 30
    // becomes column B's width.
    EXPECT_EQ(int(p.largura(1)), 10); // an integer's default width
    EXPECT_EQ(int(p.largura(2)), 30);
    // The hidden password is written to no cell at all.
    for (const auto& c : p.celulas()) EXPECT_NE(c.valor, QStringLiteral("segredo"));

    // Data from row 4: integers and numbers as numbers, money and percent formats, dates.
    struct Caso {
        const char* ref;
        const char* tipo;
        double numero; // when tipo is "n"
        QString texto; // otherwise
        QString formato;
    };
    // The null discount in D5 takes the money format and not the percent one. A null name in B6
    // gets no format.
    const std::vector<Caso> casos = {
        {"A4", "n", 1, {}, {}},
        {"B4", "inlineStr", 0, u"Ana & Cia"_qs, {}},
        {"C4", "n", 1234.5, {}, FormatoValor},
        {"D4", "n", 10, {}, FormatoPercentual},
        {"E4", "n", serial(QDate(2024, 3, 5).startOfDay()), {}, u"dd/mm/yyyy"_qs},
        {"F4", "n", serial(alterado), {}, u"dd/mm/yyyy hh:mm:ss"_qs},
        {"C5", "n", -7.25, {}, FormatoValor},
        {"D5", "", 0, {}, FormatoValor}, // null: a blank cell, still formatted
        {"E5", "", 0, {}, u"dd/mm/yyyy"_qs},
        {"F5", "n", serial(meiaNoite), {}, u"dd/mm/yyyy"_qs}, // no time of day: date only
        {"B6", "", 0, {}, {}},
        {"C6", "n", 0, {}, FormatoValor},
        {"D6", "n", 2.5, {}, FormatoPercentual},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ref);
        const QString ref = QString::fromLatin1(c.ref);
        ASSERT_TRUE(p.tem(ref));
        // operator[] on the const map returns a copy, default-built when the key is absent. The
        // ASSERT above rules that case out.
        const LeitorXlsx::Celula cel = p.celulas()[ref];
        if (cel.tipo == u"s")
            EXPECT_STREQ(c.tipo, "inlineStr"); // shared or inline: both are text
        else
            EXPECT_EQ(cel.tipo, QString::fromLatin1(c.tipo));
        // The tolerance covers the time fraction in the date serials.
        if (cel.tipo == u"n")
            EXPECT_NEAR(cel.valor.toDouble(), c.numero, 1e-9);
        else
            EXPECT_EQ(cel.valor, c.texto);
        EXPECT_EQ(p.estilo(ref).formato, c.formato);
    }
    // Three header rows and three data rows.
    EXPECT_EQ(p.ultimaLinha(), 6);
    EXPECT_FALSE(p.tem(QStringLiteral("G4")));

    // Every data cell has silver borders; even row numbers are grey, odd ones white.
    for (int linha = 4; linha <= 6; ++linha) {
        for (const char* coluna : {"A", "D", "F"}) {
            const QString ref = QString::fromLatin1(coluna) + QString::number(linha);
            const LeitorXlsx::Estilo e = p.estilo(ref);
            EXPECT_EQ(e.fundo, linha % 2 == 0 ? u"FFE5E5E5"_qs : u"FFFFFFFF"_qs) << ref.toStdString();
            EXPECT_EQ(e.bordas, QStringLiteral("thin"));
            EXPECT_EQ(e.corBordas, QStringLiteral("FFC0C0C0"));
            EXPECT_EQ(e.fonte, QStringLiteral("Arial"));
            EXPECT_EQ(e.tamanhoFonte, QStringLiteral("8"));
            EXPECT_EQ(e.alinhamentoV, QStringLiteral("center"));
        }
    }
}

TEST_F(ExportacaoPlanilha, SemRegistrosNemFilialFicamBlocoECabecalho)
{
    // Removes the branch set in SetUp, so the header block's text is empty.
    tAmbiente::Reinicia();
    DataSet d;
    d.abre(teste::Linhas({QStringLiteral("A"), QStringLiteral("B")}, {}));
    const QString arquivo = caminho(QStringLiteral("vazia.xlsx"));
    ExportaPlanilha(d, arquivo);

    const LeitorXlsx p(arquivo);
    ASSERT_TRUE(p.valido());
    // With two fields the block spans only columns A and B.
    EXPECT_EQ(p.mesclas(), QStringList{QStringLiteral("A1:B2")});
    EXPECT_EQ(p.valor(QStringLiteral("A1")), QString());
    EXPECT_EQ(p.valor(QStringLiteral("B3")), QStringLiteral("B"));
    // With no data rows the label row, row 3, is the last.
    EXPECT_EQ(p.ultimaLinha(), 3);
}

TEST_F(ExportacaoPlanilha, NomeTerminadoEmXlsGanhaX)
{
    // Only a name ending in .xls, in either case, gets an "x" appended, and the suffix keeps its
    // case: "REL.XLS" becomes "REL.XLSx". An .xls in the middle of the name, or a dot in a
    // directory name, changes nothing.
    const struct {
        const char* pedido;
        const char* gravado;
    } casos[] = {
        {"rel.xls", "rel.xlsx"},        {"REL.XLS", "REL.XLSx"},    {"rel.xlsx", "rel.xlsx"},
        {"rel.xls.bak", "rel.xls.bak"}, {"relatorio", "relatorio"}, {"/tmp/a.b/c.xls", "/tmp/a.b/c.xlsx"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NomeArquivoPlanilha(QString::fromLatin1(c.pedido)), QString::fromLatin1(c.gravado))
            << c.pedido;

    DataSet d;
    d.abre(teste::Linhas({QStringLiteral("A")}, {{u"x"_qs}}));
    const QString pedido = caminho(QStringLiteral("rel.xls"));
    EXPECT_EQ(ExportaPlanilha(d, pedido), pedido + u'x');
    // Nothing is written under the name that was asked for.
    EXPECT_FALSE(QFile::exists(pedido));
    EXPECT_TRUE(LeitorXlsx(pedido + u'x').valido());

    // The first test, whose name was kept, opened no box. Here the rewritten name is reported in
    // one information box.
    const auto caixas = desk.doTipo(QStringLiteral("caixa"));
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(caixas[0].icone, DesktopService::Icone::Informacao);
    EXPECT_TRUE(caixas[0].texto.endsWith(pedido + u'x')) << caixas[0].texto.toStdString();
}

TEST_F(ExportacaoPlanilha, ColunasVaoAteAZ)
{
    DataSet cabe;
    // The limit gives columns A to AZ, 26 + 26 = 52.
    montaLargo(cabe, MaximoColunasPlanilha); // and one hidden field, which does not count
    const QString arquivo = caminho(QStringLiteral("larga.xlsx"));
    ExportaPlanilha(cabe, arquivo);
    const LeitorXlsx p(arquivo);
    EXPECT_EQ(p.mesclas(), QStringList{QStringLiteral("A1:AZ2")});
    EXPECT_EQ(p.valor(QStringLiteral("AZ3")), QStringLiteral("C52"));
    EXPECT_EQ(p.valor(QStringLiteral("AZ4")), QStringLiteral("v52"));
    // The hidden 53rd field does not add a column BA.
    EXPECT_FALSE(p.tem(QStringLiteral("BA3")));

    DataSet demais;
    montaLargo(demais, MaximoColunasPlanilha + 1);
    const QString recusado = caminho(QStringLiteral("larga-demais.xlsx"));
    // try/catch is used instead of EXPECT_THROW so the error text can be inspected. An export that
    // does not throw is recorded as a failure.
    try {
        ExportaPlanilha(demais, recusado);
        ADD_FAILURE() << "53 colunas visíveis foram aceitas";
    } catch (const ErroPdv& e) {
        // The message must name both the limit, 52, and its last column, AZ.
        EXPECT_TRUE(e.texto().contains(QStringLiteral("52"))) << e.what();
        EXPECT_TRUE(e.texto().contains(QStringLiteral("AZ"))) << e.what();
    }
    // A refused export creates no file and leaves no status window open.
    EXPECT_FALSE(QFile::exists(recusado));
    EXPECT_EQ(TFormMsgStatus::Existente(), nullptr);
}

TEST_F(ExportacaoPlanilha, FalhaFechaStatusEVoltaALinha)
{
    // A plain file used as a directory makes writing under it fail.
    const QString arquivoComum = escreveArquivo(QStringLiteral("comum"), "não é uma pasta");
    const struct {
        const char* nome;
        QString destino;
        QVariant desconto3; // the third row's discount
    } casos[] = {
        {"destino dentro de um arquivo", arquivoComum + QStringLiteral("/clientes.xlsx"), 1.0},
        {"valor que não é número", caminho(QStringLiteral("clientes.xlsx")), u"abc"_qs},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        DataSet d;
        montaClientes(d, {{1, u"Ana"_qs, {}, 1, 1.0, {}, {}},
                          {2, u"Bia"_qs, {}, 2, 2.0, {}, {}},
                          {3, u"Caio"_qs, {}, 3, c.desconto3, {}, {}}});
        d.vaiPara(1);
        // The export throws ErroPdv for both causes.
        EXPECT_THROW(ExportaPlanilha(d, c.destino), ErroPdv);
        EXPECT_EQ(TFormMsgStatus::Existente(), nullptr);
        EXPECT_EQ(d.linhaAtual(), 1);
        EXPECT_FALSE(QFile::exists(c.destino));
        // The error reaches the caller without opening a message box.
        EXPECT_TRUE(desk.registros.empty());
    }
}

} // namespace
} // namespace pdv
