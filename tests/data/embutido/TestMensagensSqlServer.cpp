// The table of SQL Server's messages: values go in once, whatever text they hold (names come from
// the statements users write, and "%2" is a valid bracketed name).

#include "data/embutido/tsql/MensagensSqlServer.h"
#include "support/ImprimeQString.h"

#include <gtest/gtest.h>

#include <vector>

namespace pdv::teste {
namespace {

using tsql::MensagemSqlServer;

TEST(MensagensSqlServer, PreencheNumaPassagem)
{
    struct Caso {
        MensagemSqlServer mensagem;
        std::vector<const char*> valores;
        const char* texto;
    };
    const Caso casos[] = {
        {MensagemSqlServer::ComentarioAberto, {}, "Missing end comment mark '*/'."},
        // A value holding the placeholder of a later value is not filled again...
        {MensagemSqlServer::ColunaRepetida,
         {"x%2", "T"},
         "Column names in each table must be unique. Column name 'x%2' in table 'T' is specified more than "
         "once."},
        // ...nor one holding an earlier value's.
        {MensagemSqlServer::ColunaRepetida,
         {"A", "x%1"},
         "Column names in each table must be unique. Column name 'A' in table 'x%1' is specified more than "
         "once."},
        {MensagemSqlServer::SintaxeIncorreta, {"%"}, "Incorrect syntax near '%'."},
        // A placeholder with no value stays (and reads nothing past the values).
        {MensagemSqlServer::SintaxeIncorreta, {}, "Incorrect syntax near '%1'."},
        // A placeholder twice, once on the line of SQL Server's second message.
        {MensagemSqlServer::ColunaComDependente,
         {"DF_X", "PRECO"},
         "The object 'DF_X' is dependent on column 'PRECO'.\nALTER TABLE DROP COLUMN PRECO failed because "
         "one "
         "or more objects access this column."},
        {MensagemSqlServer::RestricaoJaExiste,
         {"PK_X"},
         "There is already an object named 'PK_X' in the database.\nCould not create constraint or index. "
         "See previous errors."},
        {MensagemSqlServer::ConflitoDeChaveEstrangeira,
         {"INSERT", "FOREIGN KEY", "FK_X", "base", "PAI", "ID"},
         "The INSERT statement conflicted with the FOREIGN KEY constraint \"FK_X\". The conflict occurred in "
         "database \"base\", table \"dbo.PAI\", column 'ID'."},
    };
    for (const Caso& c : casos) {
        std::vector<QString> textos;
        for (const char* v : c.valores) textos.push_back(QString::fromUtf8(v));
        const std::vector<QStringView> valores(textos.begin(), textos.end());
        EXPECT_EQ(tsql::PreencheSqlServer(c.mensagem, valores), QString::fromUtf8(c.texto)) << c.texto;
    }
}

TEST(MensagensSqlServer, FalhaLancaErroBancoPreenchido)
{
    try {
        tsql::FalhaSqlServer(MensagemSqlServer::IndiceJaExiste, QStringLiteral("IX_%2"), u"T");
        ADD_FAILURE() << "sem erro";
    } catch (const ErroBanco& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("The operation failed because an index or statistics with name "
                                            "'IX_%2' already exists on table 'T'."));
    }
}

} // namespace
} // namespace pdv::teste
