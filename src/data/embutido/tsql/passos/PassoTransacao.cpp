/*
 * Recognises a statement that is nothing but transaction control (BEGIN, COMMIT or ROLLBACK),
 * records which one in ctx.transacao and leaves an empty statement list, so SQLite runs nothing
 * for it; any other statement is left untouched.
 */
#include "data/embutido/tsql/passos/PassoTransacao.h"

#include "data/embutido/tsql/Ferramentas.h"

namespace pdv::tsql {

void PassoTransacao::exec(Contexto& ctx) const
{
    const Tokens& t = ctx.tokens;
    // WORK is accepted only when trabalho is set, that is after COMMIT or ROLLBACK, never after
    // BEGIN.
    const auto palavraTransacao = [&](size_t i, bool trabalho) {
        return i < t.size() && (t[i].ehPalavra(u"TRAN") || t[i].ehPalavra(u"TRANSACTION") ||
                                (trabalho && t[i].ehPalavra(u"WORK")));
    };
    size_t i = 1;
    ControleTransacao controle = ControleTransacao::Nenhum;
    // BEGIN alone does not match: it needs TRAN or TRANSACTION after it.
    if (!t.empty() && t[0].ehPalavra(u"BEGIN") && palavraTransacao(1, false)) {
        controle = ControleTransacao::Inicia;
        ++i;
    } else if (!t.empty() && (t[0].ehPalavra(u"COMMIT") || t[0].ehPalavra(u"ROLLBACK"))) {
        controle = t[0].ehPalavra(u"COMMIT") ? ControleTransacao::Confirma : ControleTransacao::Desfaz;
        if (palavraTransacao(1, true)) ++i;
    } else {
        return;
    }
    // The transaction's name, when given, names nothing SQLite needs.
    if (i < t.size() && (t[i].ehNome() || t[i].tipo == TipoToken::Variavel)) ++i;
    // Any token left after the optional name, as in COMMIT TRAN x y, is a syntax error at that
    // token.
    if (i < t.size()) erroSintaxe(t, i);
    ctx.transacao = controle;
    ctx.assume({});
}

} // namespace pdv::tsql
