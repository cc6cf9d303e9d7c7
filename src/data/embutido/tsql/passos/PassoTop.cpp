#include "data/embutido/tsql/passos/PassoTop.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/sql/Backend.h"

namespace pdv::tsql {

namespace {
// Where the SELECT that starts at `select` ends: the ")" closing its enclosing parentheses,
// a ";" or the end of the statement.
size_t fimDoSelect(const Tokens& t, size_t select)
{
    int nivel = 0;
    for (size_t i = select + 1; i < t.size(); ++i) {
        if (t[i].ehSimbolo(u"(")) ++nivel;
        if (t[i].ehSimbolo(u")") && nivel-- == 0) return i;
        if (nivel == 0 && t[i].ehSimbolo(u";")) return i;
    }
    return t.size();
}
} // namespace

void PassoTop::exec(Contexto& ctx) const
{
    Tokens& t = ctx.tokens;
    for (size_t s = 0; s < t.size(); ++s) {
        if (!t[s].ehPalavra(u"SELECT")) continue;
        size_t i = s + 1;
        if (i < t.size() && (t[i].ehPalavra(u"DISTINCT") || t[i].ehPalavra(u"ALL"))) ++i;
        if (i >= t.size() || !t[i].ehPalavra(u"TOP")) continue;
        // TOP n | TOP (n)
        size_t fimTop = i + 1;
        Tokens limite;
        if (fimTop < t.size() && t[fimTop].ehSimbolo(u"(")) {
            const size_t fecha = fechaParenteses(t, fimTop);
            if (fecha == Nenhum) erroSintaxe(t, fimTop);
            limite = fatia(t, fimTop, fecha + 1);
            fimTop = fecha + 1;
        } else if (fimTop < t.size() &&
                   (t[fimTop].tipo == TipoToken::Numero || t[fimTop].tipo == TipoToken::Variavel)) {
            limite.push_back(t[fimTop++]);
        } else {
            erroSintaxe(t, fimTop);
        }
        if (fimTop < t.size() && t[fimTop].ehPalavra(u"PERCENT"))
            throw ErroBanco(QStringLiteral("TOP ... PERCENT não é aceito pela base de dados embutida."));
        if (fimTop + 1 < t.size() && t[fimTop].ehPalavra(u"WITH") && t[fimTop + 1].ehPalavra(u"TIES"))
            fimTop += 2;
        const size_t fim = fimDoSelect(t, s);
        Tokens sufixo{Token::palavra(QStringLiteral("LIMIT"))};
        sufixo.insert(sufixo.end(), limite.begin(), limite.end());
        t.insert(t.begin() + qsizetype(fim), sufixo.begin(), sufixo.end());
        t.erase(t.begin() + qsizetype(i), t.begin() + qsizetype(fimTop));
    }
}

} // namespace pdv::tsql
