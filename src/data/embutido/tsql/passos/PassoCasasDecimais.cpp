/*
 * Finds PDV_CONVERT calls to a text type and wraps the converted value in PDV_CASAS with the
 * number of decimals that CasasNoTexto reports. In the chain it runs after PassoConvert and
 * PassoCast.
 */
#include "data/embutido/tsql/passos/PassoCasasDecimais.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/TipoDeclarado.h"
#include "data/embutido/tsql/TipoDoOperando.h"

namespace pdv::tsql {

void PassoCasasDecimais::exec(Contexto& ctx) const
{
    Tokens& t = ctx.tokens;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (!t[i].ehPalavra(u"PDV_CONVERT") || !t[i + 1].ehSimbolo(u"(")) continue;
        const size_t fim = fechaParenteses(t, i + 1);
        if (fim == Nenhum) continue;
        const auto args = separaVirgulas(t, i + 2, fim);
        // The type argument must be exactly one text token; any other shape is skipped.
        if (args.size() < 2 || args[0].second != args[0].first + 1 ||
            t[args[0].first].tipo != TipoToken::Texto)
            continue;
        if (classeDoTipo(t[args[0].first].texto) != ClasseTipo::Texto) continue;
        int estilo = 0;
        // The style counts only when it is a single number token; otherwise it is 0.
        if (args.size() == 3 && args[2].second == args[2].first + 1 &&
            t[args[2].first].tipo == TipoToken::Numero)
            estilo = t[args[2].first].texto.toInt();
        const auto [de, ate] = args[1];
        const int casas = CasasNoTexto(ctx, de, ate, estilo);
        // A count of zero or less leaves the value unwrapped.
        if (casas <= 0) continue;
        envolveEmFuncao(t, de, ate, QStringLiteral("PDV_CASAS"), {Token::numero(QString::number(casas))});
    }
}

} // namespace pdv::tsql
