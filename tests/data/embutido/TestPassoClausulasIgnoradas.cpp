/*
 * Checks the step that drops SQL Server clauses SQLite has no use for: filegroups, CLUSTERED and
 * NONCLUSTERED, index WITH options, COLLATE, table hints and WITH ENCRYPTION.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoClausulasIgnoradas.h"

namespace pdv::teste {
namespace {

TEST(PassoClausulasIgnoradas, Tabela)
{
    const auto catalogo = catalogoExemplo();
    // Words count as clauses only in their place: ON primary.a stays a join condition, and quoted
    // text is left alone, while [CLUSTERED] only becomes a quoted name.
    const CasoTraducao casos[] = {
        {"CREATE TABLE t (a int) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]", "CREATE TABLE t(a int)"},
        {"CREATE NONCLUSTERED INDEX i ON t (a) ON [PRIMARY]", "CREATE INDEX i ON t(a)"},
        {"CREATE CLUSTERED INDEX i ON t (a) WITH (PAD_INDEX = OFF, FILLFACTOR = 90)",
         "CREATE INDEX i ON t(a)"},
        {"SELECT a COLLATE Latin1_General_CI_AS FROM t", "SELECT a FROM t"},
        {"SELECT * FROM t WITH (NOLOCK) WHERE a = 1", "SELECT * FROM t WHERE a = 1"},
        {"SELECT * FROM t (NOLOCK) JOIN u (nolock) ON t.a = u.a", "SELECT * FROM t JOIN u ON t.a = u.a"},
        {"SELECT * FROM t JOIN u ON primary.a = u.a", "SELECT * FROM t JOIN u ON primary.a = u.a"},
        {"SELECT 'ON [PRIMARY]', [CLUSTERED] FROM t", "SELECT 'ON [PRIMARY]', \"CLUSTERED\" FROM t"},
        {"CREATE PROCEDURE p WITH ENCRYPTION AS SELECT 1", "CREATE PROCEDURE p AS SELECT 1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(aplica<tsql::PassoClausulasIgnoradas>(QString::fromUtf8(c.tsql), catalogo),
                  QString::fromUtf8(c.sqlite))
            << c.tsql;
}

} // namespace
} // namespace pdv::teste
