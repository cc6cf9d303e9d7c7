#include "data/embutido/tsql/passos/PassoConvert.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/Tokenizador.h"

namespace pdv::tsql {

void PassoConvert::exec(Contexto& ctx) const
{
    Tokens& t = ctx.tokens;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (!t[i].ehPalavra(u"CONVERT") || !t[i + 1].ehSimbolo(u"(")) continue;
        const size_t fim = fechaParenteses(t, i + 1);
        if (fim == Nenhum) erroSintaxe(t, i);
        const auto args = separaVirgulas(t, i + 2, fim);
        if (args.size() < 2 || args.size() > 3 || args[0].first == args[0].second) erroSintaxe(t, i);
        // The target type becomes a text argument: CONVERT(varchar(10), x) -> PDV_CONVERT('VARCHAR(10)', x).
        const QString tipo = Tokenizador::escreve(t, args[0].first, args[0].second).toUpper();
        // A literal converted with an explicit style is read by that style, never as mm/dd/yyyy.
        if (args.size() == 3 && args[1].second == args[1].first + 1 &&
            t[args[1].first].tipo == TipoToken::Texto)
            t[args[1].first].protegido = true;
        t[i].texto = QStringLiteral("PDV_CONVERT");
        t.erase(t.begin() + qsizetype(args[0].first), t.begin() + qsizetype(args[0].second));
        t.insert(t.begin() + qsizetype(args[0].first), Token::literal(tipo));
    }
}

} // namespace pdv::tsql
