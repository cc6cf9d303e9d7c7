#include "data/embutido/tsql/passos/PassoComparacaoNumerica.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/NaturezaOperandos.h"
#include "data/embutido/tsql/TipoDoOperando.h"

namespace pdv::tsql {

namespace {

bool comparacao(const Token& t)
{
    for (QStringView op : {u"=", u"<>", u"!=", u"<", u">", u"<=", u">="})
        if (t.ehSimbolo(op)) return true;
    return false;
}

// The left operand starts a condition: not an assignment (SET X = 5) nor T-SQL's alias (SELECT X = 5).
bool comecaCondicao(const Tokens& t, size_t inicio)
{
    if (inicio == 0) return true;
    const Token& a = t[inicio - 1];
    if (a.ehSimbolo(u"(")) return true;
    for (QStringView p : {u"WHERE", u"AND", u"OR", u"ON", u"WHEN", u"HAVING", u"NOT", u"IF", u"WHILE"})
        if (a.ehPalavra(p)) return true;
    return false;
}

bool operador(const Token& t)
{
    for (QStringView op : {u"+", u"-", u"*", u"/", u"%", u"||"})
        if (t.ehSimbolo(op)) return true;
    return false;
}

// The first token of the comparison's side that ends at `ultimo`: its operands and operators.
size_t inicioDoLado(NaturezaOperandos& natureza, const Tokens& t, size_t ultimo)
{
    size_t inicio = ultimo;
    natureza.antes(ultimo, &inicio);
    while (inicio >= 2 && operador(t[inicio - 1])) natureza.antes(inicio - 2, &inicio);
    return inicio;
}

// Just past the comparison's side that starts at `primeiro`.
size_t fimDoLado(NaturezaOperandos& natureza, const Tokens& t, size_t primeiro)
{
    size_t fim = primeiro + 1;
    natureza.depois(primeiro, &fim);
    while (fim + 1 < t.size() && operador(t[fim])) natureza.depois(fim + 1, &fim);
    return fim;
}

// The type a text compared with the number [de, ate) is read as.
QString tipoDoNumero(Contexto& ctx, size_t de, size_t ate, Natureza natureza)
{
    if (const auto tipo = TipoDoOperando(ctx, de, ate); tipo && Numerica(natureza)) return tipo->sqlite();
    return natureza == Natureza::Inteiro ? QStringLiteral("INT") : QStringLiteral("FLOAT");
}

// "x IN (n, ...)": a text before a list of numbers, or a number before a list of texts.
size_t emLista(Contexto& ctx, NaturezaOperandos& natureza, size_t in)
{
    Tokens& t = ctx.tokens;
    if (in == 0 || in + 1 >= t.size() || !t[in + 1].ehSimbolo(u"(")) return 0;
    const size_t esquerdaFim = in - (t[in - 1].ehPalavra(u"NOT") ? 1 : 0);
    if (esquerdaFim == 0) return 0;
    const size_t inicio = inicioDoLado(natureza, t, esquerdaFim - 1);
    if (!comecaCondicao(t, inicio)) return 0;
    const Natureza esquerda = natureza.expressao(inicio, esquerdaFim);
    const size_t fecha = fechaParenteses(t, in + 1);
    if (fecha == Nenhum || palavra(t, in + 2, u"SELECT")) return 0;
    const auto itens = separaVirgulas(t, in + 2, fecha);
    bool textos = true, numeros = true, decimais = false;
    for (const auto& [de, ate] : itens) {
        size_t fim = de;
        const Natureza n = natureza.depois(de, &fim);
        if (fim != ate) return 0;
        textos = textos && n == Natureza::Texto;
        numeros = numeros && Numerica(n);
        decimais = decimais || n == Natureza::Decimal;
    }
    if (esquerda == Natureza::Texto && numeros && !itens.empty()) {
        // The widest of the numbers: an int, or a numeric that holds every listed decimal.
        int escala = 0;
        for (const auto& [de, ate] : itens)
            if (const auto tipo = TipoDoOperando(ctx, de, ate))
                escala = std::max(escala, tipo->escalaDecimal());
        return converte(t, inicio, esquerdaFim,
                        decimais ? QStringLiteral("NUMERIC(38,%1)").arg(escala) : QStringLiteral("INT"));
    }
    if (!Numerica(esquerda) || !textos) return 0;
    const QString tipo = tipoDoNumero(ctx, inicio, esquerdaFim, esquerda);
    for (auto it = itens.rbegin(); it != itens.rend(); ++it) converte(t, it->first, it->second, tipo);
    return 0;
}

} // namespace

void PassoComparacaoNumerica::exec(Contexto& ctx) const
{
    NaturezaOperandos natureza(ctx);
    Tokens& t = ctx.tokens;
    for (size_t i = 1; i + 1 < t.size(); ++i) {
        if (t[i].ehPalavra(u"IN")) {
            i += emLista(ctx, natureza, i);
            continue;
        }
        if (!comparacao(t[i])) continue;
        const size_t inicio = inicioDoLado(natureza, t, i - 1);
        if (!comecaCondicao(t, inicio)) continue;
        const size_t fim = fimDoLado(natureza, t, i + 1);
        if (fim < t.size() && t[fim].ehPalavra(u"COLLATE")) continue;
        const Natureza esquerda = natureza.expressao(inicio, i), direita = natureza.expressao(i + 1, fim);
        if (esquerda == Natureza::Texto && Numerica(direita))
            i += converte(t, inicio, i, tipoDoNumero(ctx, i + 1, fim, direita));
        else if (Numerica(esquerda) && direita == Natureza::Texto)
            converte(t, i + 1, fim, tipoDoNumero(ctx, inicio, i, esquerda));
    }
}

} // namespace pdv::tsql
