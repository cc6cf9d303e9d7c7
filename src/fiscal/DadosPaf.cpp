/*
 * Computes the control file's rotation from the first two CNPJ characters: "12" gives 1+2 = 3, and
 * a letter counts by its code, so "A" adds 17.
 */
#include "fiscal/DadosPaf.h"

namespace pdv {

std::optional<int> RotacaoControle(const QString& cnpj)
{
    if (cnpj.size() < 2) return std::nullopt;
    int rotacao = 0;
    for (int i = 0; i < 2; ++i) {
        const QChar c = cnpj.at(i);
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))) return std::nullopt;
        rotacao += c.unicode() - u'0';
    }
    return rotacao;
}

} // namespace pdv
