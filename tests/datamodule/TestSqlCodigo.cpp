/*
 * Checks the SELECT statements SQL_CODIGO builds from the models, against a database the update
 * brought to the current structure. Every model's statement must run, and every lookup must join
 * its related table on the right columns. Several statements must match the files kept beside the
 * test exactly, and given joins, branch filters and the stock profit columns must appear and
 * compute as expected. The fixture opens the updated database and builds ModelosDados on its
 * connection. The statements also depend on the globals IdEstabelecimento and the loaded tConfig,
 * which tests set before building them.
 */
#include "LinhasSemeadas.h"
#include "config/Globais.h"
#include "config/IniFile.h"
#include "config/tConfig.h"
#include "data/Consultas.h"
#include "datamodule/consulta/SqlCodigo.h"
#include "datamodule/modelos/CatalogoModelos.h"
#include "datamodule/modelos/ModelosDados.h"
#include "schema/AtualizacaoFixture.h"
#include "schema/catalogo/EstruturaFinal.h"
#include "support/ConfigTeste.h"
#include "support/ImprimeQString.h"

#include <QFile>

namespace pdv::teste {
namespace {

class SqlCodigoTeste : public AtualizacaoFixture {
protected:
    void SetUp() override
    {
        AtualizacaoFixture::SetUp();
        abre(Modelo::Atualizada);
        modelos = std::make_unique<ModelosDados>(&base->dbConnect);
    }
    void TearDown() override
    {
        modelos.reset();
        AtualizacaoFixture::TearDown();
    }
    QString sql(const char* modelo, bool todos = true)
    {
        return SQL_CODIGO(modelos->modelo(QString::fromLatin1(modelo)), todos, *modelos);
    }
    std::unique_ptr<ModelosDados> modelos;
};

// Models and catalogue kept apart would drift: every model's statement must run on a database
// the update brought to the current structure.
TEST_F(SqlCodigoTeste, TodoModeloRodaNaBaseAtual)
{
    for (const auto& m : modelos->modelos())
        for (bool todos : {true, false}) {
            const QString texto = SQL_CODIGO(*m, todos, *modelos);
            EXPECT_NO_THROW(base->dbConnect.backend().consulta(texto, 600))
                << qPrintable(m->objectName()) << '\n'
                << qPrintable(texto);
        }
}

namespace {

// Matches names regardless of case. Null means the table has no such column, which the lookup test
// uses to skip lookups keyed on an earlier lookup field.
const ColunaExigida* colunaDe(const QString& tabela, const QString& nome)
{
    for (const ColunaExigida& c : EstruturaFinal::Padrao().colunas(tabela))
        if (c.nome.compare(nome, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// Decides text columns by the type of their filling value, so this test and InsereLinha classify
// columns alike.
bool ehTexto(const ColunaExigida& c)
{
    return ValorDeEnchimento(c.tipo).typeId() == QMetaType::QString;
}

// A value for the looked-up column that the filling of other columns never gives.
QVariant valorMarcado(const ColunaExigida& c)
{
    // The marked value always differs from the filling (1, 'X', the fixed date), so reading it
    // back proves the join reached the inserted related row. Bit columns get 0, since a nonzero
    // value would read back like the filling's 1.
    const QVariant enchimento = ValorDeEnchimento(c.tipo);
    if (enchimento.typeId() == QMetaType::QString) return u"R"_qs;
    if (enchimento.typeId() == QMetaType::QDate) return QDate(2026, 3, 4);
    return c.tipo.startsWith(u"bit", Qt::CaseInsensitive) ? 0 : 42;
}

bool mesmoValor(const QVariant& lido, const QVariant& esperado)
{
    // Trailing blanks are dropped because char columns may come back padded. Dates compare only
    // their date part, and numbers compare as doubles, so 42 equals 42.0.
    if (esperado.typeId() == QMetaType::QString) return lido.toString().trimmed() == esperado.toString();
    if (esperado.typeId() == QMetaType::QDate) return lido.toDateTime().date() == esperado.toDate();
    return lido.toDouble() == esperado.toDouble();
}

} // namespace

// Each lookup joins the right table on the right columns: a related row and a row that points
// at it, and the lookup field shows the related value.
TEST_F(SqlCodigoTeste, TodoLookupTrazOValorRelacionado)
{
    IdEstabelecimento = 1; // the filling's branch, for the stock quantities' join
    int verificados = 0;
    for (const pdv::Modelo& m : CatalogoModelos::Padrao().modelos()) {
        for (const LookupModelo& l : m.lookups) {
            const QString relacionada = modelos->modelo(l.modeloRelacionado).sql;
            const ColunaExigida* propria = colunaDe(m.tabela, l.chavePropria);
            if (!propria) continue; // keyed on an earlier lookup: its join is checked by text
            const ColunaExigida* chave = colunaDe(relacionada, l.chaveRelacionada);
            const ColunaExigida* resultado = colunaDe(relacionada, l.campoResultado);
            ASSERT_TRUE(chave && resultado) << qPrintable(m.nome + u'.' + l.campo);
            const auto chaveNa = [](const ColunaExigida& c) {
                return ehTexto(c) ? QVariant(u"7"_qs) : QVariant(7);
            };
            // When the result column is the related key itself, the expected value is the key, 7.
            const bool resultadoEhChave = resultado == chave;
            const QVariant esperado = resultadoEhChave ? chaveNa(*chave) : valorMarcado(*resultado);

            IniciaTransacao();
            QVariantHash linhaRelacionada{{chave->nome, chaveNa(*chave)}};
            if (!resultadoEhChave) linhaRelacionada.insert(resultado->nome, esperado);
            // For a lookup on its own table, one row is both the related row and the one pointing
            // at it, with both keys set to 7.
            if (relacionada == m.tabela) {
                linhaRelacionada.insert(propria->nome, chaveNa(*propria));
                InsereLinha(relacionada, linhaRelacionada);
            } else {
                InsereLinha(relacionada, linhaRelacionada);
                InsereLinha(m.tabela, {{propria->nome, chaveNa(*propria)}});
            }
            const QString texto = SQL_CODIGO(modelos->modelo(m.nome), true, *modelos);
            // Filters on the own key so only the pointing row is read. It uses AND when the
            // model's statement already has a WHERE.
            AbreSql(texto + (texto.contains(u" WHERE "_qs) ? u" AND "_qs : u" WHERE "_qs) + m.tabela + u'.' +
                        propria->nome + (ehTexto(*propria) ? u" = '7'"_qs : u" = 7"_qs),
                    &base->tQry3);
            ASSERT_FALSE(base->tQry3.vazio()) << qPrintable(m.nome + u'.' + l.campo);
            const QVariant lido = base->tQry3.campo(l.campo).valor();
            EXPECT_TRUE(mesmoValor(lido, esperado))
                << qPrintable(m.nome + u'.' + l.campo + u": "_qs + lido.toString() + u" em vez de "_qs +
                              esperado.toString());
            // Rolls back, so each lookup starts from empty tables and its rows with key 7 never
            // collide with the last lookup's.
            DesfazTransacao(false);
            ++verificados;
        }
    }
    // Shows that most lookups were really checked and not skipped by the continue above.
    EXPECT_GT(verificados, 130);
    IdEstabelecimento = 0;
}

// The statements of the product models and of the users, as reviewed: the files beside this test.
TEST_F(SqlCodigoTeste, TextosExatosDasInstrucoes)
{
    // Statements that filter by branch include the branch number, so it is set before any is
    // built.
    IdEstabelecimento = 2;
    const auto confere = [&](const char* arquivo, const QString& texto) {
        // The files are read from the test's source folder and compared whole, blanks and line
        // ends included.
        QFile f(QStringLiteral(QT_TESTCASE_SOURCEDIR "/instrucoes/") + QString::fromLatin1(arquivo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo;
        EXPECT_EQ(texto, QString::fromUtf8(f.readAll())) << arquivo;
    };
    confere("tEstoque.sql", sql("tEstoque", false));
    confere("tUsers.sql", sql("tUsers", false));
    confere("tEstQryCodbar.sql", sql("tEstQryCodbar", false)); // a product-code lookup
    confere("tEstPDV.sql", sql("tEstPDV", false));             // the branch's quantities
    // Loading this setting changes tEstoque's statement. It comes after the other four so that
    // they are built without it.
    tConfig::Carrega(IniFile::deConteudo(ConfigIni({{u"CompraCustoPorFilial"_qs, u"TRUE"_qs}})), u"/o/"_qs);
    confere("tEstoque-custo-por-filial.sql", sql("tEstoque", false));
    IdEstabelecimento = 0;
}

TEST_F(SqlCodigoTeste, JuncoesDosLookupsECondicoes)
{
    // An unusual branch number, so the ESTQT join can be seen filtering on it.
    IdEstabelecimento = 3;
    const QString codbar = sql("tEstQryCodbar");
    EXPECT_TRUE(codbar.contains(u"ESTCOD_CODIGO.EAN AS CODBAR , "_qs)) << qPrintable(codbar);
    EXPECT_TRUE(codbar.contains(
        u" LEFT JOIN ESTCOD ESTCOD_CODIGO ON ESTCOD_CODIGO.CODIGO = ESTOQUE.CODIGO AND ( NOT ( ESTCOD_CODIGO.EAN LIKE( 'F%' ) ) ) \n"_qs))
        << qPrintable(codbar);
    const QString pdv = sql("tEstPDV");
    EXPECT_TRUE(pdv.contains(
        u"LEFT JOIN ESTQT ESTQT_CODIGO ON ESTQT_CODIGO.CODPROD = ESTOQUE.CODIGO AND ESTQT_CODIGO.CODFIL = 3"_qs))
        << qPrintable(pdv);
    EXPECT_EQ(pdv.count(u"LEFT JOIN ESTQT"_qs), 1); // four lookups, one join

    // The order's customer comes through the sale the order points at.
    const QString pedido = sql("tAtPedido");
    EXPECT_TRUE(
        pedido.contains(u"LEFT JOIN VENDA VENDA_PEDIDO ON VENDA_PEDIDO.RESP = VENDA_CODIGO.CODOFF"_qs))
        << qPrintable(pedido);

    const QString users = sql("tUsers", false);
    EXPECT_TRUE(users.startsWith(u"SELECT USUARIO.CODIGO AS CODIGO, "_qs)) << qPrintable(users);
    EXPECT_TRUE(users.contains(u" FROM USUARIO  WHERE ((NOT (COD1 LIKE('%"_qs)) << qPrintable(users);
    EXPECT_TRUE(users.endsWith(u"%'))) "
                               " OR (usuario.Codigo=1)) "_qs))
        << qPrintable(users);
    IdEstabelecimento = 0;
}

TEST_F(SqlCodigoTeste, ColunasDeLucroDoEstoque)
{
    // Two products: sale price 100 at cost 50, and sale price 110 at cost 50.
    ExecSql(u"INSERT INTO ESTOQUE (CODIGO, NOME, VENDA, CUSTO) VALUES (1, 'A', 100, 50)"_qs, true);
    ExecSql(u"INSERT INTO ESTOQUE (CODIGO, NOME, VENDA, CUSTO) VALUES (2, 'B', 110, 50)"_qs, true);
    const QString texto = sql("tEstoque") + u" ORDER BY ESTOQUE.CODIGO"_qs;
    // The CASE gives 0 when either price is zero, so the profit never divides by zero.
    EXPECT_TRUE(texto.contains(u" , CASE WHEN ( estoque.venda = 0 ) or ( estoque.custo = 0 ) THEN 0 "_qs));
    DataSet& d = base->tQry3;
    AbreSql(texto, &d);
    ASSERT_EQ(d.numeroLinhas(), 2);
    // Row 1: (100 − 50) / 100 × 100 = 50 on sale, and (100 − 50) / 50 × 100 = 100 on cost.
    EXPECT_DOUBLE_EQ(d.campo(u"lucroVnd"_qs).numero(), 50.0);
    EXPECT_DOUBLE_EQ(d.campo(u"lucroAtu"_qs).numero(), 100.0);
    d.proximo();
    // Row 2: 60 / 110 × 100 = 54.5454…, expected as 54.545, so the statement rounds to three
    // places. On cost, 60 / 50 × 100 = 120.
    EXPECT_DOUBLE_EQ(d.campo(u"lucroVnd"_qs).numero(), 54.545);
    EXPECT_DOUBLE_EQ(d.campo(u"lucroAtu"_qs).numero(), 120.0);

    // With cost per branch, the branch's prices where it has them.
    IdEstabelecimento = 2;
    tConfig::Carrega(IniFile::deConteudo(ConfigIni({{u"CompraCustoPorFilial"_qs, u"TRUE"_qs}})), u"/o/"_qs);
    // Only product 2 gets branch prices. ISNULL keeps product 1's own prices.
    ExecSql(u"INSERT INTO ESTOQUE_AUX (CODIGO, CODFIL, VENDA, CUSTO) VALUES (2, 2, 100, 50)"_qs, true);
    const QString porFilial = sql("tEstoque") + u" ORDER BY ESTOQUE.CODIGO"_qs;
    EXPECT_TRUE(porFilial.contains(u" ISNULL(ESTOQUE_AUX.VENDA, ESTOQUE.VENDA) AS VENDA, "_qs))
        << qPrintable(porFilial);
    EXPECT_TRUE(
        porFilial.contains(u"LEFT JOIN ESTOQUE_AUX ESTOQUE_AUX ON ESTOQUE_AUX.CODIGO = ESTOQUE.CODIGO"_qs));
    AbreSql(porFilial, &d);
    ASSERT_EQ(d.numeroLinhas(), 2);
    d.proximo();
    // Product 2 now uses the branch's price of 100, so its profit on sale falls from 54.545 to 50.
    EXPECT_DOUBLE_EQ(d.campo(u"VENDA"_qs).numero(), 100.0);
    EXPECT_DOUBLE_EQ(d.campo(u"lucroVnd"_qs).numero(), 50.0);
    IdEstabelecimento = 0;
}

} // namespace
} // namespace pdv::teste
