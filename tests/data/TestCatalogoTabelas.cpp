/*
 * Tests the table catalog helpers against scripted sp_columns and sp_helpindex procedures.
 * sp_columns returns rows in its standard column layout, but only for ESTOQUE. sp_helpindex
 * answers for ESTOQUE and FILIAIS, throws the server's "no indexes" error for any other table, and
 * counts its calls. Catalog caches are cleared in SetUp, so each test starts with real procedure
 * calls.
 */
#include "ConsultasFixture.h"
#include "data/CatalogoTabelas.h"

namespace pdv {
namespace {

using teste::Linhas;

// The nineteen result columns of sp_columns, in order; coluna fills cells by position in this
// list, so the order must not change.
const QStringList ColunasSpColumns = {u"TABLE_QUALIFIER"_qs,
                                      u"TABLE_OWNER"_qs,
                                      u"TABLE_NAME"_qs,
                                      u"COLUMN_NAME"_qs,
                                      u"DATA_TYPE"_qs,
                                      u"TYPE_NAME"_qs,
                                      u"PRECISION"_qs,
                                      u"LENGTH"_qs,
                                      u"SCALE"_qs,
                                      u"RADIX"_qs,
                                      u"NULLABLE"_qs,
                                      u"REMARKS"_qs,
                                      u"COLUMN_DEF"_qs,
                                      u"SQL_DATA_TYPE"_qs,
                                      u"SQL_DATETIME_SUB"_qs,
                                      u"CHAR_OCTET_LENGTH"_qs,
                                      u"ORDINAL_POSITION"_qs,
                                      u"IS_NULLABLE"_qs,
                                      u"SS_DATA_TYPE"_qs};

// Builds one row with TABLE_NAME, COLUMN_NAME, TYPE_NAME and PRECISION at indexes 2, 3, 5 and 6;
// every other cell stays a null QVariant.
QList<QVariant> coluna(const QString& nome, const QString& tipo, int precisao)
{
    QList<QVariant> l(ColunasSpColumns.size());
    l[2] = u"ESTOQUE"_qs;
    l[3] = nome;
    l[5] = tipo;
    l[6] = precisao;
    return l;
}

class Catalogo : public teste::ComBaseRoteirizada {
protected:
    void SetUp() override
    {
        ComBaseRoteirizada::SetUp();
        // Drops catalog answers cached by earlier tests, so the procedures scripted here are the
        // ones consulted.
        LimpaCachesCatalogo();
        backend->procedimentos[u"sp_columns"_qs] = [](const QList<QVariant>& p) {
            ResultadoProcedimento r;
            std::vector<QList<QVariant>> linhas;
            // Only the table name is checked, and it must arrive as "ESTOQUE" even though tests
            // ask for " estoque ", so the name reaches the procedure trimmed and upper-cased.
            if (p.value(0) == u"ESTOQUE"_qs)
                linhas = {
                    coluna(u"codigo "_qs, u"int identity"_qs, 10), coluna(u"nome"_qs, u"varchar"_qs, 60),
                    coluna(u"dtcad"_qs, u"datetime"_qs, 23),       coluna(u"obs"_qs, u"text"_qs, 2147483647),
                    coluna(u"preco"_qs, u"numeric"_qs, 12),        coluna(u"un"_qs, u"nchar"_qs, 3),
                    coluna(u"qt"_qs, u"smallint"_qs, 5),           coluna(u"dia"_qs, u"date"_qs, 10)};
            r.linhas = Linhas(ColunasSpColumns, std::move(linhas));
            return r;
        };
        backend->procedimentos[u"sp_helpindex"_qs] = [this](const QList<QVariant>& p) {
            // Counts the real calls, so a test can show that index answers are cached per table.
            ++consultasIndice;
            const QString t = p.value(0).toString();
            // Any other table gets the message the server gives for a table without indexes.
            if (t != u"ESTOQUE" && t != u"FILIAIS")
                throw ErroBanco(
                    QStringLiteral(
                        "The object '%1' does not have any indexes, or you do not have permissions.")
                        .arg(t));
            ResultadoProcedimento r;
            if (t == u"ESTOQUE")
                r.linhas =
                    Linhas({u"index_name"_qs, u"index_description"_qs, u"index_keys"_qs},
                           {{u"PK_ESTOQUE"_qs, u"clustered, unique, primary key located on PRIMARY"_qs,
                             u"codigo"_qs},
                            {u"IX_NOME"_qs, u"nonclustered located on PRIMARY"_qs, u"nome, codfil"_qs}});
            else
                r.linhas = Linhas({u"index_name"_qs, u"index_description"_qs, u"index_keys"_qs},
                                  {{u"IX_CNPJ"_qs, u"nonclustered located on PRIMARY"_qs, u"cnpj"_qs}});
            return r;
        };
    }
    int consultasIndice = 0;
};

TEST_F(Catalogo, ColunasComLetrasDeTipoEPrecisoes)
{
    // Loads ESTOQUE once: "int identity" and "numeric" give "N" with their precision, "varchar"
    // gives "C" with 60, "datetime" and "date" give "D", "text" gives "M", and other types come
    // back upper-cased with precision 0. The name "codigo " matches "CODIGO" after trimming.
    ColunasTabela(u" estoque "_qs);
    const struct {
        const char* coluna;
        const char* letra;
        int precisao;
    } casos[] = {
        {"CODIGO", "N", 10},   {"nome", "C", 60},  {"DTCAD", "D", 0},
        {"OBS", "M", 0},       {"PRECO", "N", 12}, {"UN", "NCHAR", 0},
        {"QT", "SMALLINT", 0}, {"DIA", "D", 0},    {"NAOEXISTE", "", 0},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(TipoColuna(u"Estoque"_qs, QString::fromLatin1(c.coluna)), QString::fromLatin1(c.letra))
            << c.coluna;
        EXPECT_EQ(PrecisaoColuna(u"ESTOQUE"_qs, QString::fromLatin1(c.coluna)), c.precisao) << c.coluna;
    }
    // A table with no known columns gives precision 0 for any column.
    EXPECT_EQ(PrecisaoColuna(u"OUTRA"_qs, u"NOME"_qs), 0);
}

TEST_F(Catalogo, ResultadoFicaAbertoComAExibicaoDoCatalogo)
{
    ColunasTabela(u"estoque"_qs);
    // ColunasTabela leaves its result open in tStoredProc on the first row, with some columns
    // hidden, display labels set and a width of 20 for the column name.
    DataSet& sp = base->tStoredProc;
    ASSERT_TRUE(sp.ativo());
    EXPECT_EQ(sp.linhaAtual(), 0);
    EXPECT_TRUE(sp.localiza(u"COLUMN_NAME"_qs, {u"nome"_qs}));
    EXPECT_EQ(sp.campo(u"PRECISION"_qs).inteiro(), 60);
    EXPECT_FALSE(sp.campo(u"TABLE_NAME"_qs).visivel);
    EXPECT_FALSE(sp.campo(u"SS_DATA_TYPE"_qs).visivel);
    EXPECT_EQ(sp.campo(u"COLUMN_NAME"_qs).rotulo, u"Campo"_qs);
    EXPECT_EQ(sp.campo(u"COLUMN_NAME"_qs).larguraExibicao, 20);
    EXPECT_EQ(sp.campo(u"PRECISION"_qs).rotulo, u"Precição"_qs);
    EXPECT_EQ(sp.campo(u"COLUMN_DEF"_qs).rotulo, u"Valor Default"_qs);
}

TEST_F(Catalogo, IndicesEChavePrimariaComCache)
{
    // This first question about ESTOQUE makes the only sp_helpindex call for it; every later
    // answer about ESTOQUE comes from the cache.
    EXPECT_TRUE(TemIndice(u"estoque"_qs, u"codigo"_qs)); // the very first table asked about
    // A key list matches only an index's whole key list, ignoring case and outer blanks: "NOME,
    // CODFIL" matches IX_NOME, but "NOME" alone, just its first key, does not.
    EXPECT_TRUE(TemIndice(u"ESTOQUE"_qs, u" NOME, CODFIL "_qs));
    EXPECT_FALSE(TemIndice(u"ESTOQUE"_qs, u"NOME"_qs));
    // PK_ESTOQUE is the index described as a primary key, and its key comes back upper-cased;
    // FILIAIS has no such index, so it gives an empty text.
    EXPECT_EQ(ChavePrimaria(u"estoque"_qs), u"CODIGO"_qs);
    EXPECT_EQ(consultasIndice, 1); // read once

    EXPECT_EQ(ChavePrimaria(u"filiais"_qs), QString());
    EXPECT_TRUE(TemIndice(u"FILIAIS"_qs, u"CNPJ"_qs));
    EXPECT_EQ(consultasIndice, 2);

    // For SEMINDICE sp_helpindex throws; the error is swallowed, both answers are empty,
    // tStoredProc is left closed and no box appears.
    EXPECT_FALSE(TemIndice(u"SEMINDICE"_qs, u"A"_qs));
    EXPECT_EQ(ChavePrimaria(u"SEMINDICE"_qs), QString());
    EXPECT_FALSE(base->tStoredProc.ativo());
    EXPECT_TRUE(desk.registros.empty()); // a rejected table is not reported
}

} // namespace
} // namespace pdv
