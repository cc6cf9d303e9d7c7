/*
 * Handles SET statements that need no SQL. SET IDENTITY_INSERT is checked and stored in the
 * context. Any SET of a word classed as OpcaoSet is accepted with an empty SQL list. Other SET
 * statements are left unchanged for later steps.
 */
#include "data/embutido/tsql/passos/PassoSetOpcoes.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/MensagensSqlServer.h"
#include "data/embutido/tsql/PalavrasChave.h"
#include "data/embutido/tsql/TipoDeclarado.h"

#include <algorithm>

namespace pdv::tsql {

namespace {

// SET IDENTITY_INSERT table ON|OFF, for a table with an identity column.
void identidadeExplicita(Contexto& ctx)
{
    const Tokens& t = ctx.tokens;
    size_t i = 2;
    const QString nome = leNome(t, i);
    // The statement must end right after ON or OFF; min keeps the error position inside the tokens
    // when the name runs to the end.
    if (nome.isEmpty() || i + 1 != t.size() || !(t[i].ehPalavra(u"ON") || t[i].ehPalavra(u"OFF")))
        erroSintaxe(t, std::min(i, t.size()));
    const auto tabela = ctx.catalogo.tabela(nome);
    if (!tabela) FalhaSqlServer(MensagemSqlServer::ObjetoInexistente, nome);
    // The table qualifies when any column's declared type has the identity flag.
    const bool temIdentidade =
        std::any_of(tabela->colunas.begin(), tabela->colunas.end(),
                    [](const ColunaNoBanco& c) { return TipoDeclarado::le(c.tipo).identidade; });
    if (!temIdentidade) FalhaSqlServer(MensagemSqlServer::TabelaSemIdentidade, tabela->nome);
    // Keeps the catalogue's table name, paired with true for ON and false for OFF.
    ctx.identidadeExplicita = std::pair(tabela->nome, t[i].ehPalavra(u"ON"));
    ctx.assume({});
}

} // namespace

void PassoSetOpcoes::exec(Contexto& ctx) const
{
    const Tokens& t = ctx.tokens;
    if (t.size() < 2 || !t[0].ehPalavra(u"SET")) return;
    if (t[1].ehPalavra(u"IDENTITY_INSERT")) return identidadeExplicita(ctx);
    if (EhPalavraDe(t[1], ClassePalavra::OpcaoSet)) ctx.assume({});
}

} // namespace pdv::tsql
