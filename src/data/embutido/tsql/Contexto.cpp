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

std::optional<ClasseTipo> Contexto::classeDaColuna(const QString& qualificador, const QString& coluna)
{
    if (!tabelasLidas_) leTabelas();
    auto classe = [&](const TabelaNoBanco& t) -> std::optional<ClasseTipo> {
        if (const ColunaNoBanco* c = t.coluna(coluna)) return classeDoTipo(c->tipo);
        return std::nullopt;
    };
    if (!qualificador.isEmpty()) {
        auto it = porNome_.constFind(qualificador.toUpper());
        return it == porNome_.constEnd() ? std::nullopt : classe(*it);
    }
    for (const QString& nome : ordem_)
        if (auto c = classe(porNome_.value(nome))) return c;
    return std::nullopt;
}

} // namespace pdv::tsql
