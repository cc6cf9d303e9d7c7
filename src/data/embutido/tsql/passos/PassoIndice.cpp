/*
 * Handles CREATE [UNIQUE] [CLUSTERED|NONCLUSTERED] INDEX and DROP INDEX, chosen by exec from the
 * first two tokens. cria parses the statement into an IndiceNoBanco and checks the table, each key
 * column and the index name against the catalogue. It then passes Esquema's create and register
 * statements on. remove takes a comma list of items, each T.IX or IX ON T. It refuses indexes that
 * back a constraint and passes one removal per item in a single list.
 */
#include "data/embutido/tsql/passos/PassoIndice.h"

#include "data/embutido/tsql/Esquema.h"
#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/MensagensSqlServer.h"

namespace pdv::tsql {

namespace {

void cria(Contexto& ctx)
{
    const Tokens& t = ctx.tokens;
    IndiceNoBanco indice;
    size_t i = 1;
    // UNIQUE is only accepted first; t[1] exists because exec requires at least three tokens.
    if (t[i].ehPalavra(u"UNIQUE")) indice.unico = true, ++i;
    if (i < t.size() && (t[i].ehPalavra(u"CLUSTERED") || t[i].ehPalavra(u"NONCLUSTERED")))
        indice.clustered = t[i++].ehPalavra(u"CLUSTERED");
    if (i >= t.size() || !t[i].ehPalavra(u"INDEX")) erroSintaxe(t, i);
    ++i;
    if (i >= t.size() || !t[i].ehNome()) erroSintaxe(t, i);
    indice.nome = t[i++].texto;
    if (i >= t.size() || !t[i].ehPalavra(u"ON")) erroSintaxe(t, i);
    ++i;
    const QString nomeTabela = leNome(t, i);
    const auto tabela = ctx.catalogo.tabela(nomeTabela);
    if (!tabela) FalhaSqlServer(MensagemSqlServer::ObjetoInexistente, nomeTabela);
    // The key list must follow the table name directly.
    if (i >= t.size() || !t[i].ehSimbolo(u"(")) erroSintaxe(t, i);
    const size_t fecha = fechaParenteses(t, i);
    if (fecha == Nenhum) erroSintaxe(t, i);
    for (const auto& [de, ate] : separaVirgulas(t, i + 1, fecha)) {
        if (de >= ate || !t[de].ehNome()) erroSintaxe(t, de);
        const ColunaNoBanco* c = tabela->coluna(t[de].texto);
        if (!c) FalhaSqlServer(MensagemSqlServer::ColunaInexistente, t[de].texto);
        // Keys use the catalogue's spelling of each column, with (-) appended for DESC; (Nome
        // DESC, Id) gives Nome(-) and Id.
        indice.chaves << c->nome + (de + 1 < ate && t[de + 1].ehPalavra(u"DESC") ? QStringLiteral("(-)")
                                                                                 : QString());
    }
    // INCLUDE (...), WITH (...), ON [filegroup]: nothing SQLite needs.
    if (tabela->indice(indice.nome))
        FalhaSqlServer(MensagemSqlServer::IndiceJaExiste, indice.nome, tabela->nome);
    QStringList sql{Esquema::criaIndice(tabela->nome, indice)};
    sql << Esquema::registraIndice(tabela->nome, indice);
    ctx.assume(sql);
}

void remove(Contexto& ctx)
{
    const Tokens& t = ctx.tokens;
    QStringList sql;
    for (const auto& [de, ate] : separaVirgulas(t, 2, t.size())) {
        // DROP INDEX [T].[IX]  or  DROP INDEX IX ON T
        QString tabela, indice;
        if (ate == de + 3 && t[de].ehNome() && t[de + 1].ehSimbolo(u".") && t[de + 2].ehNome()) {
            tabela = t[de].texto;
            indice = t[de + 2].texto;
        } else if (ate >= de + 3 && t[de].ehNome() && t[de + 1].ehPalavra(u"ON")) {
            indice = t[de].texto;
            size_t k = de + 2;
            tabela = leNome(t, k);
        } else {
            erroSintaxe(t, de);
        }
        const auto def = ctx.catalogo.tabela(tabela);
        // A missing table and a missing index give the same message, naming table.index.
        const IndiceNoBanco* i = def ? def->indice(indice) : nullptr;
        if (!i) FalhaSqlServer(MensagemSqlServer::RemocaoDeInexistente, u"index", tabela + u'.' + indice);
        // Indexes behind a PRIMARY KEY or UNIQUE constraint cannot be dropped here; the message
        // names which kind it is.
        if (i->restricao)
            FalhaSqlServer(MensagemSqlServer::IndiceDeRestricao, tabela, indice,
                           i->primaria ? u"PRIMARY KEY" : u"UNIQUE KEY");
        // The catalogue's names are used, not the statement's spelling.
        sql << Esquema::removeIndice(def->nome, i->nome);
    }
    ctx.assume(sql);
}

} // namespace

void PassoIndice::exec(Contexto& ctx) const
{
    const Tokens& t = ctx.tokens;
    if (t.size() < 3) return;
    const bool criacao =
        t[0].ehPalavra(u"CREATE") && (t[1].ehPalavra(u"INDEX") || t[1].ehPalavra(u"UNIQUE") ||
                                      t[1].ehPalavra(u"CLUSTERED") || t[1].ehPalavra(u"NONCLUSTERED"));
    if (criacao)
        cria(ctx);
    else if (t[0].ehPalavra(u"DROP") && t[1].ehPalavra(u"INDEX"))
        remove(ctx);
}

} // namespace pdv::tsql
