/*
 * Turns TRUNCATE TABLE name into two statements: a DELETE of every row and a reset of the table's
 * row in pdvcat_identidade. A table the catalogue does not know raises SQL Server's missing-object
 * error.
 */
#include "data/embutido/tsql/passos/PassoTruncate.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/MensagensSqlServer.h"
#include "data/embutido/tsql/Tokenizador.h"
#include "data/sql/SqlTexto.h"

namespace pdv::tsql {

void PassoTruncate::exec(Contexto& ctx) const
{
    const Tokens& t = ctx.tokens;
    // A statement not starting with TRUNCATE TABLE is left for other steps.
    if (t.size() < 3 || !t[0].ehPalavra(u"TRUNCATE") || !t[1].ehPalavra(u"TABLE")) return;
    size_t i = 2;
    const QString nome = leNome(t, i);
    // A missing name or any token after it is a syntax error.
    if (nome.isEmpty() || i != t.size()) erroSintaxe(t, i);
    const auto tabela = ctx.catalogo.tabela(nome);
    if (!tabela) FalhaSqlServer(MensagemSqlServer::ObjetoInexistente, nome);
    // Both statements use the catalogue's spelling of the table name, not the statement's.
    ctx.assume({QStringLiteral("DELETE FROM %1").arg(Tokenizador::nomeSqlite(tabela->nome)),
                // The identity starts again from its seed, as on SQL Server.
                QStringLiteral("UPDATE pdvcat_identidade SET atual = NULL WHERE tabela = %1")
                    .arg(QuotedStr(tabela->nome))});
}

} // namespace pdv::tsql
