/*
 * Reads the SQL Server type of the operands around an operator, over the token list it shares with
 * the Contexto. depois reads an operand forward from a token. antes walks back to where an operand
 * ending at a token starts, then reads it forward with depois. expressao, funcao and caso recurse
 * through depois into parentheses, call arguments and CASE branches. Variable and column types
 * come from the Contexto, function results from the function table, and any path that cannot tell
 * gives Desconhecida.
 */
#include "data/embutido/tsql/NaturezaOperandos.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/Funcoes.h"
#include "data/embutido/tsql/PalavrasChave.h"
#include "data/embutido/tsql/TipoDeclarado.h"

namespace pdv::tsql {

namespace {

// Logico counts as Inteiro. Binario, and any class without a case, gives Desconhecida.
Natureza daClasse(ClasseTipo classe)
{
    switch (classe) {
    case ClasseTipo::Texto:
        return Natureza::Texto;
    case ClasseTipo::Inteiro:
    case ClasseTipo::Logico:
        return Natureza::Inteiro;
    case ClasseTipo::Decimal:
        return Natureza::Decimal;
    case ClasseTipo::Data:
        return Natureza::Data;
    case ClasseTipo::Binario:
        break;
    }
    return Natureza::Desconhecida;
}

// The type of `a op b`, as SQL Server's precedence of types gives it.
Natureza combina(Natureza a, Natureza b, const QString& operador)
{
    // Example: Inteiro with Decimal gives Decimal, and Data + Inteiro gives Data. Inteiro - Data
    // and Data - Data give Desconhecida, because only a date minus a number is kept. A numeric
    // pair combines the same way for every operator, so Inteiro / Inteiro stays Inteiro. A text
    // with any other type gives Desconhecida.
    if (a == Natureza::Desconhecida || b == Natureza::Desconhecida) return Natureza::Desconhecida;
    if (a == Natureza::Data || b == Natureza::Data) {
        const bool soma = operador == u"+" && (Numerica(a) || Numerica(b));
        const bool subtracao = operador == u"-" && a == Natureza::Data && Numerica(b);
        return soma || subtracao ? Natureza::Data : Natureza::Desconhecida;
    }
    if (!Numerica(a) || !Numerica(b)) return Natureza::Desconhecida;
    return a == Natureza::Decimal || b == Natureza::Decimal ? Natureza::Decimal : Natureza::Inteiro;
}

// The five operators expressao folds through. "||" is handled apart.
bool operadorAritmetico(const Token& t)
{
    return t.ehSimbolo(u"+") || t.ehSimbolo(u"-") || t.ehSimbolo(u"*") || t.ehSimbolo(u"/") ||
           t.ehSimbolo(u"%");
}

} // namespace

// Example: with "@n + 1", where @n is declared int, depois(0) gives Inteiro and sets *fim to 1,
// the "+".
Natureza NaturezaOperandos::depois(size_t i, size_t* fim)
{
    // Always moves on by one token at least, so that the callers' walks end.
    if (fim) *fim = i + 1;
    if (i >= t_.size()) return Natureza::Desconhecida;
    const Token& k = t_[i];
    if (k.tipo == TipoToken::Texto) return Natureza::Texto;
    // A number is Decimal when it has "." or an "e" of either case: "1.5" and "1e3" are Decimal,
    // "15" is Inteiro.
    const auto numero = [](const Token& n) {
        return n.texto.contains(u'.') || n.texto.contains(u'e', Qt::CaseInsensitive) ? Natureza::Decimal
                                                                                     : Natureza::Inteiro;
    };
    if (k.tipo == TipoToken::Numero) return numero(k);
    if (k.tipo == TipoToken::Variavel) {
        const auto tipo = ctx_.tipoDaVariavel(k.texto);
        return tipo ? daClasse(tipo->classe()) : Natureza::Desconhecida;
    }
    // A sign directly before a number is read with it, so "-1" is one operand that ends two tokens
    // on.
    if ((k.ehSimbolo(u"-") || k.ehSimbolo(u"+")) && i + 1 < t_.size() &&
        t_[i + 1].tipo == TipoToken::Numero) {
        if (fim) *fim = i + 2;
        return numero(t_[i + 1]);
    }
    // Types what is inside the parentheses and moves past ")". When the parentheses do not close,
    // *fim stays at i + 1.
    if (k.ehSimbolo(u"(")) {
        const size_t f = fechaParenteses(t_, i);
        if (f == Nenhum) return Natureza::Desconhecida;
        if (fim) *fim = f + 1;
        return expressao(i + 1, f);
    }
    if (!k.ehNome()) return Natureza::Desconhecida;
    // A name before "(" is a call, unless its keyword is marked NaoEhFuncao. Such a keyword falls
    // through to the checks below.
    if (i + 1 < t_.size() && t_[i + 1].ehSimbolo(u"(") && !EhPalavraDe(k, ClassePalavra::NaoEhFuncao)) {
        const size_t f = fechaParenteses(t_, i + 1);
        if (f == Nenhum) return Natureza::Desconhecida;
        if (fim) *fim = f + 1;
        return funcao(i, f);
    }
    // *fim is left at i + 1 for a CASE.
    if (k.ehPalavra(u"CASE")) return caso(i);
    // "a.b" is column b qualified by a, three tokens long.
    if (i + 2 < t_.size() && t_[i + 1].ehSimbolo(u".") && t_[i + 2].ehNome()) {
        if (fim) *fim = i + 3;
        return coluna(k.texto, t_[i + 2].texto);
    }
    // An unqualified name goes to the Contexto with an empty qualifier.
    return coluna({}, k.texto);
}

// A ")" walks back to its "(" and, when a name that can be a function stands before that, to the
// name. "x.y" walks back to x. A number goes back to a "-" before it when that "-" starts the list
// or follows a symbol. The operand is then read forward from its start with depois.
Natureza NaturezaOperandos::antes(size_t i, size_t* inicio)
{
    // The operand is at least the token at `i`, so that the callers' walks end.
    if (inicio) *inicio = i;
    if (i >= t_.size()) return Natureza::Desconhecida;
    size_t de = i;
    if (t_[i].ehSimbolo(u")")) {
        de = abreParenteses(t_, i);
        if (de == Nenhum) return Natureza::Desconhecida;
        if (de > 0 && t_[de - 1].ehNome() && !EhPalavraDe(t_[de - 1], ClassePalavra::NaoEhFuncao))
            --de; // a call
    } else if (i >= 2 && t_[i - 1].ehSimbolo(u".") && t_[i - 2].ehNome()) {
        de = i - 2;
    } else if (t_[i].ehPalavra(u"END")) {
        return Natureza::Desconhecida;
    } else if (t_[i].tipo == TipoToken::Numero && i >= 1 && t_[i - 1].ehSimbolo(u"-") &&
               (i < 2 || t_[i - 2].tipo == TipoToken::Simbolo)) {
        de = i - 1;
    }
    if (inicio) *inicio = de;
    // The left side of a chain already joined as text is text.
    if (de > 0 && t_[de - 1].ehSimbolo(u"||")) return Natureza::Texto;
    return depois(de);
}

// First, any "||" outside parentheses makes the whole range Texto. Otherwise the first operand is
// read; when it is text, the range is Texto. Otherwise the operands are folded left to right
// through combina, ignoring precedence. Example: "1 + 2.5 * @n", with @n int, gives Inteiro, then
// Decimal, then Decimal.
Natureza NaturezaOperandos::expressao(size_t de, size_t ate)
{
    int nivel = 0;
    for (size_t k = de; k < ate; ++k) {
        if (t_[k].ehSimbolo(u"(")) ++nivel;
        if (t_[k].ehSimbolo(u")")) --nivel;
        if (nivel == 0 && t_[k].ehSimbolo(u"||")) return Natureza::Texto;
    }
    size_t fim = de;
    Natureza n = depois(de, &fim);
    if (n == Natureza::Texto) return n;
    while (fim < ate && operadorAritmetico(t_[fim])) {
        // An operator with nothing after it in the range.
        if (fim + 1 >= ate) return Natureza::Desconhecida;
        const QString operador = t_[fim].texto;
        size_t proximo = fim + 1;
        n = combina(n, depois(fim + 1, &proximo), operador);
        fim = proximo;
    }
    // Anything else (a comparison, a subquery) leaves the type unknown.
    return fim == ate ? n : Natureza::Desconhecida;
}

// `nome` is the index of the function's name and `fim` the index of its ")", so the arguments
// start at nome + 2.
Natureza NaturezaOperandos::funcao(size_t nome, size_t fim)
{
    const Funcao* f = FuncaoTsql(t_[nome].texto);
    if (!f) return Natureza::Desconhecida;
    switch (f->resultado) {
    case ResultadoFuncao::Texto:
        return Natureza::Texto;
    case ResultadoFuncao::Inteiro:
        return Natureza::Inteiro;
    case ResultadoFuncao::Decimal:
        return Natureza::Decimal;
    case ResultadoFuncao::Data:
        return Natureza::Data;
    case ResultadoFuncao::DoTipoConvertido:
        // The first token inside the parentheses must be a string literal; classeDoTipo reads the
        // type name from it. Any other first token gives Desconhecida.
        if (nome + 2 < fim && t_[nome + 2].tipo == TipoToken::Texto)
            return daClasse(classeDoTipo(t_[nome + 2].texto));
        return Natureza::Desconhecida;
    case ResultadoFuncao::DoArgumento: {
        // Typed from the first range separaVirgulas returns; no arguments give Desconhecida.
        const auto args = separaVirgulas(t_, nome + 2, fim);
        return args.empty() ? Natureza::Desconhecida : expressao(args[0].first, args[0].second);
    }
    case ResultadoFuncao::DoPrimeiroConhecido:
        // The first argument whose type can be read wins. Example: arguments (an undeclared
        // variable, 1.5) give Decimal.
        for (const auto& [de, ate] : separaVirgulas(t_, nome + 2, fim)) {
            const Natureza n = expressao(de, ate);
            if (n != Natureza::Desconhecida) return n;
        }
        return Natureza::Desconhecida;
    case ResultadoFuncao::Desconhecido:
        break;
    }
    return Natureza::Desconhecida;
}

// Scans from the token after CASE. A nested CASE raises the level, so only this CASE's own THEN
// and ELSE are read. Only the first operand after each branch is typed: "THEN a + 1.5" takes a's
// type, and the first branch that gives a type decides.
Natureza NaturezaOperandos::caso(size_t inicio)
{
    int nivel = 0;
    for (size_t k = inicio + 1; k < t_.size(); ++k) {
        if (t_[k].ehPalavra(u"CASE")) ++nivel;
        // An END at level zero ends this CASE; at a deeper level it closes a nested one and lowers
        // the level.
        if (t_[k].ehPalavra(u"END") && nivel-- == 0) break;
        if (nivel == 0 && (t_[k].ehPalavra(u"THEN") || t_[k].ehPalavra(u"ELSE"))) {
            const Natureza n = depois(k + 1);
            if (n != Natureza::Desconhecida) return n;
        }
    }
    return Natureza::Desconhecida;
}

// Desconhecida when the Contexto has no class for the column.
Natureza NaturezaOperandos::coluna(const QString& qualificador, const QString& nome)
{
    const auto classe = ctx_.classeDaColuna(qualificador, nome);
    return classe ? daClasse(*classe) : Natureza::Desconhecida;
}

} // namespace pdv::tsql
