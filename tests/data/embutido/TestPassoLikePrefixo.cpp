/*
 * Checks the LIKE prefix step in two ways. As text, a LIKE with a fixed start on a known text
 * column gains a range on that start. Against a database, counts must match LIKE alone and the
 * range must use an index. The original LIKE is kept inside the same AND, so the range only
 * narrows which rows are looked at.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoLikePrefixo.h"

namespace pdv::teste {
namespace {

TEST(PassoLikePrefixo, Tabela)
{
    const auto catalogo = catalogoExemplo();
    // The prefix is the text before the first %, so 'a b%c' uses 'a b'. The upper bound is the
    // prefix with its last character replaced by the next one in lower case: ARR gives ARs, a b
    // gives a c, Z gives {, and 9 gives :. The bound is exclusive, so it covers every longer text
    // that starts with the prefix.
    const CasoTraducao casos[] = {
        {"SELECT * FROM estoque WHERE nome LIKE 'ARR%' ORDER BY nome",
         "SELECT * FROM estoque WHERE (nome LIKE 'ARR%' AND nome >= 'ARR' AND nome < 'ARs') ORDER BY nome"},
        {"SELECT * FROM estoque e WHERE e.nome LIKE 'a b%c'",
         "SELECT * FROM estoque e WHERE (e.nome LIKE 'a b%c' AND e.nome >= 'a b' AND e.nome < 'a c')"},
        // A last "z" or "9" has a successor too.
        {"SELECT * FROM estoque WHERE nome LIKE 'AZ%'",
         "SELECT * FROM estoque WHERE (nome LIKE 'AZ%' AND nome >= 'AZ' AND nome < 'A{')"},
        {"SELECT * FROM estoque WHERE nome LIKE 'zz%'",
         "SELECT * FROM estoque WHERE (nome LIKE 'zz%' AND nome >= 'zz' AND nome < 'z{')"},
        {"SELECT * FROM estoque WHERE nome LIKE 'AB PRODUTO 19%'",
         "SELECT * FROM estoque WHERE (nome LIKE 'AB PRODUTO 19%' AND nome >= 'AB PRODUTO 19' AND nome < 'AB "
         "PRODUTO 1:')"},
        // Left alone: a number column, no prefix, wildcards first, accents, NOT LIKE.
        {"SELECT * FROM estoque WHERE codigo LIKE '12%'", "SELECT * FROM estoque WHERE codigo LIKE '12%'"},
        {"SELECT * FROM estoque WHERE nome LIKE '%ARR%'", "SELECT * FROM estoque WHERE nome LIKE '%ARR%'"},
        {"SELECT * FROM estoque WHERE nome LIKE 'A_R%'", "SELECT * FROM estoque WHERE nome LIKE 'A_R%'"},
        {"SELECT * FROM estoque WHERE nome LIKE 'AÇÚ%'", "SELECT * FROM estoque WHERE nome LIKE 'AÇÚ%'"},
        {"SELECT * FROM estoque WHERE nome NOT LIKE 'A%'", "SELECT * FROM estoque WHERE nome NOT LIKE 'A%'"},
        {"SELECT * FROM estoque WHERE nome LIKE 'ARROZ'", "SELECT * FROM estoque WHERE nome LIKE 'ARROZ'"},
        {"SELECT * FROM desconhecida WHERE nome LIKE 'A%'",
         "SELECT * FROM desconhecida WHERE nome LIKE 'A%'"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(aplica<tsql::PassoLikePrefixo>(QString::fromUtf8(c.tsql), catalogo),
                  QString::fromUtf8(c.sqlite))
            << c.tsql;
}

class LikePrefixoNoBanco : public BaseEmbutida {};

TEST_F(LikePrefixoNoBanco, MesmoResultadoQueOLikeEUsaOIndice)
{
    exec(QStringLiteral("CREATE TABLE P (CODIGO int NOT NULL, NOME varchar(40))"));
    exec(QStringLiteral("CREATE INDEX IX_P_NOME ON P (NOME)"));
    // Names are chosen around the bounds. arr and ars sit at either end of the ARR range, and az{
    // and AZZ probe the z successor. LEITE : equals the exclusive upper bound for LEITE 9, and
    // ÁRROZ differs from ARROZ only by an accent.
    const char* nomes[] = {"arroz",   "ARROZ INTEGRAL", "Arrozal", "arr",      "ars",      "ARQ",    "feijão",
                           "arroz  ", "ÁRROZ",          "AZEITE",  "azul",     "AZ",       "az{",    "AZZ",
                           "B",       "LEITE 1L",       "LEITE 9", "LEITE 90", "LEITE 9Z", "LEITE :"};
    int i = 0;
    for (const char* n : nomes)
        exec(QStringLiteral("INSERT INTO P VALUES (%1, '%2')").arg(++i).arg(QString::fromUtf8(n)));
    // ARRO matches arroz, ARROZ INTEGRAL, Arrozal and arroz with trailing blanks, giving 4; ÁRROZ
    // is not counted. arr also matches arr itself, giving 5.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM P WHERE nome LIKE 'ARRO%'")), QVariant(4LL));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM P WHERE nome LIKE 'arr%'")), QVariant(5LL));
    // The same counts as LIKE alone, for prefixes ending in "z" and "9".
    for (const char* prefixo : {"az", "AZ", "Az", "azz", "LEITE 9", "leite 9z"}) {
        const QString p = QString::fromLatin1(prefixo);
        // The expected count comes from a case-insensitive startsWith over the same names. For
        // example, az gives 5 (AZEITE, azul, AZ, az{, AZZ) and LEITE 9 gives 3, leaving out LEITE
        // :.
        int esperado = 0;
        for (const char* n : nomes)
            if (QString::fromUtf8(n).startsWith(p, Qt::CaseInsensitive)) ++esperado;
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM P WHERE nome LIKE '%1%'").arg(p)),
                  QVariant(qlonglong(esperado)))
            << prefixo;
    }
    // The range alone, as the step writes it, must be answered through IX_P_NOME. SQLite's plan
    // detail says USING INDEX when it is.
    const auto plano = linhas(
        QStringLiteral("EXPLAIN QUERY PLAN SELECT codigo FROM P WHERE nome >= 'ARR' AND nome < 'ARS'"));
    ASSERT_FALSE(plano.empty());
    EXPECT_TRUE(plano.back().last().toString().contains(QStringLiteral("USING INDEX")))
        << plano.back().last().toString().toStdString();
}

} // namespace
} // namespace pdv::teste
