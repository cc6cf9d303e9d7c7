/*
 * Renames every ISNULL( not preceded by '.' to COALESCE. For calls with exactly two arguments, it
 * converts the second argument to the first's declared type when TipoDoOperando can tell that type
 * and the type is not binary. No conversion is added when the second argument is NULL or already
 * has the same name, precision and scale.
 */
#include "data/embutido/tsql/passos/PassoIsNull.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/TipoDoOperando.h"

namespace pdv::tsql {

namespace {

bool mesmoTipo(const TipoDeclarado& a, const TipoDeclarado& b)
{
    return a.nome == b.nome && a.precisao == b.precisao && a.escala == b.escala;
}

} // namespace

void PassoIsNull::exec(Contexto& ctx) const
{
    Tokens& t = ctx.tokens;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (!t[i].ehPalavra(u"ISNULL") || !t[i + 1].ehSimbolo(u"(") || (i > 0 && t[i - 1].ehSimbolo(u".")))
            continue;
        // The rename comes before every check, so calls with unbalanced parentheses or a different
        // argument count still become COALESCE.
        t[i].texto = QStringLiteral("COALESCE");
        const size_t fim = fechaParenteses(t, i + 1);
        if (fim == Nenhum) continue;
        const auto args = separaVirgulas(t, i + 2, fim);
        if (args.size() != 2) continue;
        const auto tipo = TipoDoOperando(ctx, args[0].first, args[0].second);
        if (!tipo || tipo->classe() == ClasseTipo::Binario) continue;
        const auto [de, ate] = args[1];
        if (ate == de + 1 && t[de].ehPalavra(u"NULL")) continue;
        if (const auto outro = TipoDoOperando(ctx, de, ate); outro && mesmoTipo(*tipo, *outro)) continue;
        converte(t, de, ate, tipo->sqlite());
    }
}

} // namespace pdv::tsql
