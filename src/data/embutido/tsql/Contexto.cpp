/*
 * Lazily maps the tables a statement names, and their aliases, to their catalogue definitions, so
 * that a column, bare or qualified, can be traced to its declaration. The map is built from the
 * tokens as they stand at the first lookup, and later edits to the tokens do not reach it.
 */
#include "data/embutido/tsql/Contexto.h"

#include "data/embutido/tsql/PalavrasChave.h"

namespace pdv::tsql {

void Contexto::leTabelas()
{
    tabelasLidas_ = true;
    QHash<QString, std::optional<TabelaNoBanco>> lidas;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (!t.ehNome() || EhPalavraDe(t, ClassePalavra::Reservada)) continue;
        // A name followed by "(" or "." is a call or a qualifier, and a name after "." is a
        // qualified column, so none of these is taken as a table.
        if (i + 1 < tokens.size() && (tokens[i + 1].ehSimbolo(u"(") || tokens[i + 1].ehSimbolo(u".")))
            continue;
        if (i > 0 && tokens[i - 1].ehSimbolo(u".")) continue;
        const QString chave = t.texto.toUpper();
        if (!lidas.contains(chave)) lidas.insert(chave, catalogo.tabela(t.texto));
        const auto& tabela = lidas.value(chave);
        if (!tabela) continue;
        if (!porNome_.contains(chave)) {
            porNome_.insert(chave, *tabela);
            ordem_.push_back(chave);
        }
        size_t j = i + 1;
        if (j < tokens.size() && tokens[j].ehPalavra(u"AS")) ++j;
        if (j < tokens.size() && tokens[j].ehNome() && !EhPalavraDe(tokens[j], ClassePalavra::Reservada) &&
            !(j + 1 < tokens.size() && tokens[j + 1].ehSimbolo(u"(")))
            porNome_.insert(tokens[j].texto.toUpper(), *tabela);
    }
}

const ColunaNoBanco* Contexto::colunaDeclarada(const QString& qualificador, const QString& coluna)
{
    if (!tabelasLidas_) leTabelas();
    if (!qualificador.isEmpty()) {
        auto it = porNome_.constFind(qualificador.toUpper());
        return it == porNome_.constEnd() ? nullptr : it->coluna(coluna);
    }
    // A bare column belongs to the first table, in order of first mention, that declares it.
    // Aliases never enter ordem_, so each table is tried only once.
    for (const QString& nome : ordem_)
        if (const ColunaNoBanco* c = porNome_.constFind(nome)->coluna(coluna)) return c;
    return nullptr;
}

std::optional<ClasseTipo> Contexto::classeDaColuna(const QString& qualificador, const QString& coluna)
{
    const ColunaNoBanco* c = colunaDeclarada(qualificador, coluna);
    return c ? std::optional(classeDoTipo(c->tipo)) : std::nullopt;
}

} // namespace pdv::tsql
