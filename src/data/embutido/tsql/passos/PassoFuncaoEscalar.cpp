/*
 * Rewrites each call of a catalogue object of xtype FN into PDV_CONVERT('type', PDV_FUNCAO('name',
 * args)), splicing the replacement into the tokens in place. tipoRetornado tokenises the stored
 * function text again to find its RETURNS type. An empty type leaves the call untouched. Names
 * after a '.', T-SQL built-ins and words classed as reserved or not functions are never looked up
 * in the catalogue.
 */
#include "data/embutido/tsql/passos/PassoFuncaoEscalar.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/Funcoes.h"
#include "data/embutido/tsql/PalavrasChave.h"
#include "data/embutido/tsql/Tokenizador.h"

namespace pdv::tsql {

namespace {

// The type after RETURNS in a scalar function's text; empty when it returns a table.
QString tipoRetornado(const QString& texto)
{
    const Tokens t = Tokenizador::significativos(texto);
    const size_t retorna = achaPalavra(t, u"RETURNS", 0, t.size());
    // Gives an empty type when RETURNS is absent, when it is the last token, or when it is RETURNS
    // TABLE, so such functions are not treated as scalar.
    if (retorna == Nenhum || retorna + 1 >= t.size() || t[retorna + 1].ehPalavra(u"TABLE")) return {};
    const size_t fim = fimDoTipoRetornado(t, retorna + 1);
    return Tokenizador::escreve(t, retorna + 1, fim).toUpper();
}

} // namespace

void PassoFuncaoEscalar::exec(Contexto& ctx) const
{
    Tokens& t = ctx.tokens;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (!t[i].ehNome() || !t[i + 1].ehSimbolo(u"(") || (i > 0 && t[i - 1].ehSimbolo(u".")) ||
            FuncaoTsql(t[i].texto) || EhPalavraDe(t[i], ClassePalavra::NaoEhFuncao) ||
            EhPalavraDe(t[i], ClassePalavra::Reservada))
            continue;
        const auto objeto = ctx.catalogo.objeto(t[i].texto);
        if (!objeto || objeto->xtype != u"FN") continue;
        const QString tipo = tipoRetornado(objeto->texto);
        if (tipo.isEmpty()) continue;
        const size_t fecha = fechaParenteses(t, i + 1);
        if (fecha == Nenhum) erroSintaxe(t, i);
        Tokens chamada{Token::palavra(QStringLiteral("PDV_CONVERT")),
                       Token::simbolo(QStringLiteral("(")),
                       Token::literal(tipo),
                       Token::simbolo(QStringLiteral(",")),
                       Token::palavra(QStringLiteral("PDV_FUNCAO")),
                       Token::simbolo(QStringLiteral("(")),
                       Token::literal(objeto->nome)};
        // A call with no arguments, fn_x(), has fecha == i + 2 and gets no comma after the name
        // literal.
        if (fecha > i + 2) chamada.push_back(Token::simbolo(QStringLiteral(",")));
        chamada.insert(chamada.end(), t.begin() + qsizetype(i + 2), t.begin() + qsizetype(fecha));
        chamada.push_back(Token::simbolo(QStringLiteral(")")));
        chamada.push_back(Token::simbolo(QStringLiteral(")")));
        t.erase(t.begin() + qsizetype(i), t.begin() + qsizetype(fecha) + 1);
        t.insert(t.begin() + qsizetype(i), chamada.begin(), chamada.end());
        // The replacement puts PDV_CONVERT at i and 'name' at i + 6, so after ++i the scan resumes
        // on the comma or ')' that follows the name.
        i += 6; // past PDV_FUNCAO('name': the arguments may call functions too
    }
}

} // namespace pdv::tsql
