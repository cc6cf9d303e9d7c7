/*
 * Parses the CREATE or ALTER text of a procedure, scalar function or trigger into a Rotina by
 * walking its significant tokens once, in order. LeRotina reads the verb, the kind (which sets
 * xtype), the name, then either a trigger's ON clause through leGatilho or the parameter list
 * through leParametro, then a function's RETURNS type, the WITH options and AS. Everything after
 * AS is split into the body's statements against the original text. TextoCriptografado makes a
 * lighter pass over the same tokens, looking only for ENCRYPTION among the options before the
 * body.
 */
#include "data/embutido/procedural/Rotina.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/MensagensSqlServer.h"
#include "data/embutido/tsql/TipoDeclarado.h"
#include "data/embutido/tsql/Tokenizador.h"

namespace pdv::embutido {

using tsql::erroSintaxe;
using tsql::palavra;
using tsql::Tokens;

namespace {

// The tokens that end a parameter's type or its default at bracket depth zero; the ")" is also
// what closes a parenthesised parameter list.
bool fimDoTipo(const Tokens& t, size_t i)
{
    return t[i].ehSimbolo(u"=") || t[i].ehSimbolo(u",") || t[i].ehSimbolo(u")") ||
           t[i].ehPalavra(u"OUTPUT") || t[i].ehPalavra(u"OUT") || t[i].ehPalavra(u"READONLY") ||
           t[i].ehPalavra(u"AS") || t[i].ehPalavra(u"WITH") || t[i].ehPalavra(u"RETURNS");
}

// One "@p type [= default] [OUTPUT]" at `i`; advances past it.
ParametroRotina leParametro(const Tokens& t, const QString& fonte, size_t& i)
{
    ParametroRotina p;
    if (i >= t.size() || t[i].tipo != tsql::TipoToken::Variavel) erroSintaxe(t, i);
    p.nome = t[i++].texto;
    if (i < t.size() && t[i].ehPalavra(u"AS")) ++i;
    const size_t inicioTipo = i;
    int nivel = 0;
    // The depth keeps the comma inside a size from ending the type. For "@v NUMERIC(9,2) = 0
    // OUTPUT", "(" raises it to 1, the "," is passed over, ")" brings it back to 0, and "=" stops
    // the loop with the type "NUMERIC(9,2)".
    while (i < t.size() && (nivel > 0 || !fimDoTipo(t, i))) {
        if (t[i].ehSimbolo(u"(")) ++nivel;
        if (t[i].ehSimbolo(u")")) --nivel;
        ++i;
    }
    // A type with no tokens, as in "@p = 1", is refused.
    if (i == inicioTipo) erroSintaxe(t, i);
    p.tipo = tsql::textoOriginal(fonte, t, inicioTipo, i);
    p.tipoLido = tsql::TipoDeclarado::le(p.tipo); // a type that does not exist is refused here
    if (i < t.size() && t[i].ehSimbolo(u"=")) {
        const size_t inicio = ++i;
        while (i < t.size() && !fimDoTipo(t, i)) ++i;
        if (i == inicio) erroSintaxe(t, i);
        // The default is kept as tokens, not evaluated.
        p.padrao = tsql::fatia(t, inicio, i);
    }
    while (i < t.size() &&
           (t[i].ehPalavra(u"OUTPUT") || t[i].ehPalavra(u"OUT") || t[i].ehPalavra(u"READONLY"))) {
        // READONLY is accepted but does not make the parameter an output.
        if (!t[i].ehPalavra(u"READONLY")) p.saida = true;
        ++i;
    }
    return p;
}

// ON table [WITH ENCRYPTION] FOR|AFTER event [, event...] [NOT FOR REPLICATION] AS; `i` ends
// past AS.
void leGatilho(const Tokens& t, size_t& i, Rotina& r)
{
    if (!palavra(t, i, u"ON")) erroSintaxe(t, i);
    ++i;
    r.tabela = tsql::leNome(t, i);
    if (r.tabela.isEmpty()) erroSintaxe(t, i);
    // After WITH, only ENCRYPTION is accepted.
    if (palavra(t, i, u"WITH")) {
        if (!palavra(t, i + 1, u"ENCRYPTION")) erroSintaxe(t, i + 1);
        r.criptografada = true;
        i += 2;
    }
    if (!palavra(t, i, u"FOR") && !palavra(t, i, u"AFTER")) erroSintaxe(t, i);
    ++i;
    // Each event is recorded in upper case; the commas between them are skipped.
    while (i < t.size() &&
           (palavra(t, i, u"INSERT") || palavra(t, i, u"UPDATE") || palavra(t, i, u"DELETE"))) {
        r.eventos << t[i].texto.toUpper();
        ++i;
        if (i < t.size() && t[i].ehSimbolo(u",")) ++i;
    }
    // At least one event is required, and a body must follow AS.
    if (r.eventos.isEmpty()) erroSintaxe(t, i);
    // NOT FOR REPLICATION is read and dropped.
    if (palavra(t, i, u"NOT") && palavra(t, i + 1, u"FOR") && palavra(t, i + 2, u"REPLICATION")) i += 3;
    if (!palavra(t, i, u"AS")) erroSintaxe(t, i);
    ++i;
    if (i >= t.size()) erroSintaxe(t, i);
}

} // namespace

const ParametroRotina* Rotina::parametro(QStringView nome) const
{
    // A linear walk; the first parameter whose name matches in any case wins.
    for (const ParametroRotina& p : parametros)
        if (p.nome.compare(nome, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

bool TextoCriptografado(const QString& texto)
{
    // The options come before the AS that opens the body.
    const Tokens t = tsql::Tokenizador::significativos(texto);
    int nivel = 0;
    // Stopping one token early leaves t[i + 1] always in range. Tokens inside brackets, such as a
    // default's, are skipped by the depth count.
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i].ehSimbolo(u"(")) ++nivel;
        if (t[i].ehSimbolo(u")")) --nivel;
        if (nivel > 0) continue;
        // ENCRYPTION counts either right after WITH or after a comma in the option list, as in
        // "WITH SCHEMABINDING, ENCRYPTION".
        if (t[i].ehPalavra(u"WITH") || (t[i].ehSimbolo(u",") && i > 0)) {
            if (t[i + 1].ehPalavra(u"ENCRYPTION")) return true;
        }
        // AS after a parameter's name is its type's; the body's follows a parameter list or options.
        if (t[i].ehPalavra(u"AS") && !(i > 0 && t[i - 1].tipo == tsql::TipoToken::Variavel)) return false;
    }
    return false;
}

Rotina LeRotina(const QString& texto)
{
    const Tokens t = tsql::Tokenizador::significativos(texto);
    Rotina r;
    size_t i = 0;
    if (!palavra(t, i, u"CREATE") && !palavra(t, i, u"ALTER")) erroSintaxe(t, i);
    ++i;
    const bool funcao = palavra(t, i, u"FUNCTION"), gatilho = palavra(t, i, u"TRIGGER");
    if (!funcao && !gatilho && !palavra(t, i, u"PROC") && !palavra(t, i, u"PROCEDURE")) erroSintaxe(t, i);
    // FUNCTION gives "FN", TRIGGER gives "TR", and PROC or PROCEDURE gives "P".
    r.xtype = funcao ? QStringLiteral("FN") : (gatilho ? QStringLiteral("TR") : QStringLiteral("P"));
    ++i;
    r.nome = tsql::leNome(t, i);
    if (r.nome.isEmpty()) erroSintaxe(t, i);
    // A trigger has no parameters: its header is read by leGatilho, and its body is what follows
    // the AS.
    if (gatilho) {
        leGatilho(t, i, r);
        r.corpo = tsql::SeparaTokens(tsql::fatia(t, i, t.size()), texto);
        return r;
    }
    // A procedure's parameters may come in parentheses or without; a function's always do.
    const bool parenteses = i < t.size() && t[i].ehSimbolo(u"(");
    if (parenteses) ++i;
    // Parameters are read while the next token is a variable, so an empty list is allowed either
    // with or without parentheses.
    while (i < t.size() && t[i].tipo == tsql::TipoToken::Variavel) {
        r.parametros.push_back(leParametro(t, texto, i));
        if (i < t.size() && t[i].ehSimbolo(u",")) ++i;
    }
    if (parenteses) {
        // An opening bracket without a matching ")" is refused.
        if (i >= t.size() || !t[i].ehSimbolo(u")")) erroSintaxe(t, i);
        ++i;
    }
    if (funcao) {
        if (!palavra(t, i, u"RETURNS")) erroSintaxe(t, i);
        const size_t inicio = ++i;
        i = tsql::fimDoTipoRetornado(t, inicio);
        r.retorno = tsql::textoOriginal(texto, t, inicio, i);
        (void)tsql::TipoDeclarado::le(r.retorno);
    }
    // Of the options, only ENCRYPTION is recorded; every other token is skipped up to AS.
    if (palavra(t, i, u"WITH")) {
        ++i;
        while (i < t.size() && !t[i].ehPalavra(u"AS")) {
            if (t[i].ehPalavra(u"ENCRYPTION")) r.criptografada = true;
            ++i;
        }
    }
    // AS is required for a procedure; a function may go straight from its RETURNS type to its
    // body.
    if (palavra(t, i, u"AS"))
        ++i;
    else if (!funcao)
        erroSintaxe(t, i);
    // An empty body is refused.
    if (i >= t.size()) erroSintaxe(t, i);
    r.corpo = tsql::SeparaTokens(tsql::fatia(t, i, t.size()), texto);
    return r;
}

} // namespace pdv::embutido
