/*
 * Works out the declared T-SQL type of one operand, taken as the token range [de, ate) of the
 * context's tokens, and the decimals SQL Server writes when that operand becomes text. Literals,
 * variables and columns are resolved directly through the context, CAST, CONVERT and PDV_CONVERT
 * through the type text they carry, and MIN, MAX and SUM by recursing into their single argument.
 * Every type text goes through a local le that turns a parse error into no answer.
 */
#include "data/embutido/tsql/TipoDoOperando.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/Tokenizador.h"
#include "data/sql/Backend.h"

namespace pdv::tsql {

namespace {

// IDENTITY is cleared so that an operand's type is compared as a plain type; aceitaTudoDe refuses
// anything marked identity.
std::optional<TipoDeclarado> le(const QString& texto)
{
    try {
        TipoDeclarado t = TipoDeclarado::le(texto);
        t.identidade = false;
        return t;
    } catch (const ErroBanco&) {
        return std::nullopt;
    }
}

// A decimal literal is a numeric of its own digits: 7.50 is numeric(3,2).
std::optional<TipoDeclarado> doNumero(const QString& n)
{
    // "1e5" is a float and "42" an int; "7.50" gives scale 4 - 1 - 2 = 2 and precision 4 - 1 = 3,
    // and ".5" gives numeric(1,1).
    if (n.contains(u'e', Qt::CaseInsensitive)) return le(QStringLiteral("float"));
    const qsizetype ponto = n.indexOf(u'.');
    if (ponto < 0) return le(QStringLiteral("int"));
    TipoDeclarado t = *le(QStringLiteral("numeric"));
    t.escala = int(n.size() - ponto - 1);
    t.precisao = std::max(int(n.size() - 1), 1);
    return t;
}

} // namespace

std::optional<TipoDeclarado> TipoDoOperando(Contexto& ctx, size_t de, size_t ate)
{
    const Tokens& t = ctx.tokens;
    // An empty or out-of-range slice has no type.
    if (ate <= de || ate > t.size()) return std::nullopt;
    if (ate == de + 1 && t[de].tipo == TipoToken::Numero) return doNumero(t[de].texto);
    if (ate == de + 1 && t[de].tipo == TipoToken::Variavel) return ctx.tipoDaVariavel(t[de].texto);
    if (ate == de + 1 && t[de].ehNome() && !t[de].ehPalavra(u"NULL")) {
        const ColunaNoBanco* c = ctx.colunaDeclarada({}, t[de].texto);
        return c ? le(c->tipo) : std::nullopt;
    }
    if (ate == de + 3 && t[de].ehNome() && t[de + 1].ehSimbolo(u".") && t[de + 2].ehNome()) {
        const ColunaNoBanco* c = ctx.colunaDeclarada(t[de].texto, t[de + 2].texto);
        return c ? le(c->tipo) : std::nullopt;
    }
    // Past the single-token and a.b cases, only a call whose "(" right after the name closes
    // exactly on the last token of the range is typed.
    if (!(ate >= de + 3 && t[de].ehNome() && t[de + 1].ehSimbolo(u"(") &&
          fechaParenteses(t, de + 1) == ate - 1))
        return std::nullopt;
    const size_t abre = de + 1, fecha = ate - 1;
    if (t[de].ehPalavra(u"CAST")) {
        const size_t as = achaPalavra(t, u"AS", abre + 1, fecha);
        // CAST(x AS numeric(9,2)) reads the tokens between AS and ")" back as text; no AS means no
        // type.
        return as == Nenhum ? std::nullopt : le(Tokenizador::escreve(t, as + 1, fecha));
    }
    const auto args = separaVirgulas(t, abre + 1, fecha);
    if (args.empty()) return std::nullopt;
    if (t[de].ehPalavra(u"CONVERT")) return le(Tokenizador::escreve(t, args[0].first, args[0].second));
    // PDV_CONVERT is typed only when its first argument is a single string literal, whose value is
    // read as the type.
    if (t[de].ehPalavra(u"PDV_CONVERT"))
        return args[0].second == args[0].first + 1 && t[args[0].first].tipo == TipoToken::Texto
                   ? le(t[args[0].first].texto)
                   : std::nullopt;
    if (args.size() != 1) return std::nullopt;
    size_t inicio = args[0].first;
    // MIN(DISTINCT x) is typed like x.
    if (inicio < args[0].second && t[inicio].ehPalavra(u"DISTINCT")) ++inicio;
    if (t[de].ehPalavra(u"MIN") || t[de].ehPalavra(u"MAX"))
        return TipoDoOperando(ctx, inicio, args[0].second);
    if (t[de].ehPalavra(u"SUM")) {
        // A sum of numeric(p,s) is numeric(38,s); of an integer, an integer.
        auto tipo = TipoDoOperando(ctx, inicio, args[0].second);
        // SUM over numeric(9,2) gives numeric(38,2); integer and float sums keep their own type.
        if (tipo && tipo->digitosInteiros() >= 0) tipo->precisao = 38;
        return tipo;
    }
    return std::nullopt;
}

int CasasNoTexto(Contexto& ctx, size_t de, size_t ate, int estilo)
{
    const auto tipo = TipoDoOperando(ctx, de, ate);
    // Unknown types and classes other than Decimal write their own digits, so 0.
    if (!tipo || tipo->classe() != ClasseTipo::Decimal) return 0;
    // money gives 2 decimals, or 4 in style 2; numeric(9,3) gives 3; float and real, which have no
    // integer-digit count, give 0.
    if (tipo->nome == u"money" || tipo->nome == u"smallmoney") return estilo == 2 ? 4 : 2;
    return tipo->digitosInteiros() >= 0 ? tipo->escalaDecimal() : 0;
}

} // namespace pdv::tsql
