#include "BaseTeste.h"

namespace pdv::teste {
namespace {

using tsql::TipoToken;
using tsql::Tokenizador;

QString descreve(const tsql::Tokens& t)
{
    QStringList partes;
    for (const auto& k : t) {
        const char* tipo = "?";
        switch (k.tipo) {
        case TipoToken::Palavra:
            tipo = "P";
            break;
        case TipoToken::Identificador:
            tipo = "I";
            break;
        case TipoToken::Texto:
            tipo = "T";
            break;
        case TipoToken::Numero:
            tipo = "N";
            break;
        case TipoToken::Variavel:
            tipo = "V";
            break;
        case TipoToken::Simbolo:
            tipo = "S";
            break;
        case TipoToken::Espaco:
            tipo = "_";
            break;
        case TipoToken::Comentario:
            tipo = "C";
            break;
        }
        partes << QString::fromLatin1(tipo) + u':' + k.texto;
    }
    return partes.join(u' ');
}

TEST(Tokenizador, Tokens)
{
    const CasoTraducao casos[] = {
        {"SELECT a FROM t", "P:SELECT P:a P:FROM P:t"},
        {"'it''s' N'ção'", "T:it's T:ção"},
        {"[my col].[x]]y]", "I:my col S:. I:x]y"},
        {"\"quoted \"\"id\"\"\"", "I:quoted \"id\""},
        {"@codigo @@IDENTITY", "V:@codigo V:@@IDENTITY"},
        {"a<=b<>c!=d||e", "P:a S:<= P:b S:<> P:c S:!= P:d S:|| P:e"},
        {"1.5 .5 1e3 0x1F", "N:1.5 N:.5 N:1e3 N:0x1F"},
        {"a -- comentário ' ; \nb", "P:a C:-- comentário ' ;  P:b"},
        {"a /* x /* aninhado */ ' */ b", "P:a C:/* x /* aninhado */ ' */ P:b"},
        {"'-- não é comentário' '/* nem isto */'", "T:-- não é comentário T:/* nem isto */"},
        // A temporary table name is an identifier SQLite needs quoted.
        {"#temp $x", "I:#temp S:$ P:x"},
        {"preço_2", "P:preço_2"},
    };
    for (const auto& c : casos) {
        const auto t = Tokenizador::tokens(QString::fromUtf8(c.tsql));
        tsql::Tokens semEspaco;
        for (const auto& k : t)
            if (k.tipo != TipoToken::Espaco) semEspaco.push_back(k);
        EXPECT_EQ(descreve(semEspaco), QString::fromUtf8(c.sqlite)) << c.tsql;
    }
}

TEST(Tokenizador, PosicoesDevolvemOTextoOriginal)
{
    const QString sql = QStringLiteral("SELECT  [a b] ,'x''y' -- fim");
    for (const auto& k : Tokenizador::tokens(sql))
        EXPECT_EQ(sql.mid(k.inicio, k.fim - k.inicio).isEmpty(), false);
    const auto t = Tokenizador::significativos(sql);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(sql.mid(t[1].inicio, t[1].fim - t[1].inicio), QStringLiteral("[a b]"));
    EXPECT_EQ(sql.mid(t[3].inicio, t[3].fim - t[3].inicio), QStringLiteral("'x''y'"));
}

TEST(Tokenizador, AbertosSemFechoSaoErroDoSqlServer)
{
    const struct {
        const char* sql;
        const char* erro;
    } casos[] = {
        {"SELECT 'abc", "Unclosed quotation mark after the character string 'abc'."},
        {"SELECT [abc", "Unclosed quotation mark after the character string 'abc'."},
        {"SELECT \"abc", "Unclosed quotation mark after the character string 'abc'."},
        {"SELECT 1 /* sem fim", "Missing end comment mark '*/'."},
        {"SELECT 1 /* /* */", "Missing end comment mark '*/'."},
    };
    for (const auto& c : casos) {
        try {
            Tokenizador::tokens(QString::fromUtf8(c.sql));
            ADD_FAILURE() << c.sql;
        } catch (const ErroBanco& e) {
            EXPECT_EQ(e.texto(), QString::fromUtf8(c.erro)) << c.sql;
        }
    }
}

TEST(Tokenizador, EscreveParaOSqlite)
{
    const CasoTraducao casos[] = {
        {"SELECT [a b], \"c\" FROM [t]", "SELECT \"a b\", \"c\" FROM \"t\""},
        {"SELECT 'it''s'", "SELECT 'it''s'"},
        {"SELECT N'x'", "SELECT 'x'"},
        {"SELECT [x\"y]", "SELECT \"x\"\"y\""},
        {"SELECT f( a , -1 ) FROM t WHERE (a = 1)", "SELECT f(a, -1) FROM t WHERE (a = 1)"},
        {"SELECT a.b, t.* FROM t -- x", "SELECT a.b, t.* FROM t"},
        {"INSERT INTO t (a) VALUES (1)", "INSERT INTO t(a) VALUES (1)"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Tokenizador::escreve(Tokenizador::significativos(QString::fromUtf8(c.tsql))),
                  QString::fromUtf8(c.sqlite))
            << c.tsql;
}

} // namespace
} // namespace pdv::teste
