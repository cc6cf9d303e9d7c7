/*
 * Replaces per-session values with what the backend can answer, in one left-to-right pass over the
 * tokens. IDENT_CURRENT('t') becomes a subquery on pdvcat_identidade's atual column, and each
 * variable listed in Variaveis, matched in any case, becomes a call to its function with no
 * arguments.
 */
#include "data/embutido/tsql/passos/PassoVariaveisDeSessao.h"

#include "data/embutido/tsql/Ferramentas.h"

namespace pdv::tsql {

namespace {

struct Variavel {
    QStringView nome, funcao;
};

// Each variable name paired with the function called in its place; a token matches at most one
// name.
constexpr Variavel Variaveis[] = {
    {u"@@TRANCOUNT", u"PDV_TRANCOUNT"},
    {u"@@ROWCOUNT", u"PDV_ROWCOUNT"},
    {u"@@IDENTITY", u"SCOPE_IDENTITY"},
    {u"@@ERROR", u"PDV_ULTIMO_ERRO"},
};

} // namespace

void PassoVariaveisDeSessao::exec(Contexto& ctx) const
{
    Tokens& t = ctx.tokens;
    for (size_t i = 0; i < t.size(); ++i) {
        // Only the exact form IDENT_CURRENT ( 'text' ) is rewritten; IDENT_CURRENT('venda')
        // becomes (SELECT atual FROM pdvcat_identidade WHERE tabela = 'venda' LIMIT 1), and any
        // other argument leaves the call as written.
        if (t[i].ehPalavra(u"IDENT_CURRENT") && i + 3 < t.size() && t[i + 1].ehSimbolo(u"(") &&
            t[i + 2].tipo == TipoToken::Texto && t[i + 3].ehSimbolo(u")")) {
            const QString tabela = t[i + 2].texto;
            const Tokens consulta = {Token::simbolo(QStringLiteral("(")),
                                     Token::palavra(QStringLiteral("SELECT")),
                                     Token::nome(QStringLiteral("atual")),
                                     Token::palavra(QStringLiteral("FROM")),
                                     Token::nome(QStringLiteral("pdvcat_identidade")),
                                     Token::palavra(QStringLiteral("WHERE")),
                                     Token::nome(QStringLiteral("tabela")),
                                     Token::simbolo(QStringLiteral("=")),
                                     Token::literal(tabela),
                                     Token::palavra(QStringLiteral("LIMIT")),
                                     Token::numero(QStringLiteral("1")),
                                     Token::simbolo(QStringLiteral(")"))};
            // The call's four tokens give way to the twelve of the subquery.
            t.erase(t.begin() + qsizetype(i), t.begin() + qsizetype(i + 4));
            t.insert(t.begin() + qsizetype(i), consulta.begin(), consulta.end());
            // With the loop's ++i this lands just past the closing parenthesis, so the inserted
            // tokens are not scanned again.
            i += consulta.size() - 1;
            continue;
        }
        if (t[i].tipo != TipoToken::Variavel) continue;
        for (const Variavel& v : Variaveis) {
            if (t[i].texto.compare(v.nome, Qt::CaseInsensitive) != 0) continue;
            t[i] = Token::palavra(v.funcao.toString());
            t.insert(t.begin() + qsizetype(i) + 1,
                     {Token::simbolo(QStringLiteral("(")), Token::simbolo(QStringLiteral(")"))});
            // Steps over the inserted ( ).
            i += 2;
            break;
        }
    }
}

} // namespace pdv::tsql
