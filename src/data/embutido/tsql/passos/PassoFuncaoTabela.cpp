/*
 * After FROM, JOIN or a comma, finds a name followed by '(' that the catalogue resolves to a
 * function LeFuncaoTabela can read. It replaces the whole call with a parenthesised subquery built
 * by ExpandeFuncaoTabela from the call's arguments. Each argument is passed as its own token
 * slice. An alias is added when the call has none. The loop then continues after the inserted
 * tokens.
 */
#include "data/embutido/tsql/passos/PassoFuncaoTabela.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/FuncaoTabela.h"

namespace pdv::tsql {

void PassoFuncaoTabela::exec(Contexto& ctx) const
{
    Tokens& t = ctx.tokens;
    for (size_t i = 1; i < t.size(); ++i) {
        if (!(t[i - 1].ehPalavra(u"FROM") || t[i - 1].ehPalavra(u"JOIN") || t[i - 1].ehSimbolo(u",")))
            continue;
        size_t k = i;
        const QString nome = leNome(t, k);
        if (nome.isEmpty() || k >= t.size() || !t[k].ehSimbolo(u"(")) continue;
        const auto objeto = ctx.catalogo.objeto(nome);
        if (!objeto) continue;
        const auto funcao = LeFuncaoTabela(*objeto);
        if (!funcao) continue;
        const size_t fecha = fechaParenteses(t, k);
        if (fecha == Nenhum) erroSintaxe(t, k);
        std::vector<Tokens> argumentos;
        for (const auto& [de, ate] : separaVirgulas(t, k + 1, fecha))
            if (de < ate) argumentos.push_back(fatia(t, de, ate));
        Tokens sub{Token::simbolo(QStringLiteral("("))};
        const Tokens corpo = ExpandeFuncaoTabela(*funcao, argumentos);
        sub.insert(sub.end(), corpo.begin(), corpo.end());
        sub.push_back(Token::simbolo(QStringLiteral(")")));
        // Without an alias the columns are still reached through the function's name.
        size_t depois = fecha + 1;
        // The next token counts as an alias when it is AS, an identifier, or any keyword other
        // than WHERE, ON, LEFT, INNER, JOIN, ORDER, GROUP and UNION. A ')', a ',' or the end of
        // the statement means there is no alias.
        const bool temApelido = depois < t.size() &&
                                (t[depois].ehPalavra(u"AS") || (t[depois].tipo == TipoToken::Identificador) ||
                                 (t[depois].tipo == TipoToken::Palavra && !t[depois].ehPalavra(u"WHERE") &&
                                  !t[depois].ehPalavra(u"ON") && !t[depois].ehPalavra(u"LEFT") &&
                                  !t[depois].ehPalavra(u"INNER") && !t[depois].ehPalavra(u"JOIN") &&
                                  !t[depois].ehPalavra(u"ORDER") && !t[depois].ehPalavra(u"GROUP") &&
                                  !t[depois].ehPalavra(u"UNION")));
        if (!temApelido) {
            sub.push_back(Token::palavra(QStringLiteral("AS")));
            sub.push_back(Token::nome(funcao->nome));
        }
        t.erase(t.begin() + qsizetype(i), t.begin() + qsizetype(fecha) + 1);
        t.insert(t.begin() + qsizetype(i), sub.begin(), sub.end());
        // Leaves i on the subquery's closing ')'; a sub of 12 tokens moves i forward by 11, and
        // ++i then steps past it.
        i += sub.size() - 1;
    }
}

} // namespace pdv::tsql
