/*
 * Replaces each character of a text through a 128-entry table built from the two alphabets.
 * Characters outside the source alphabet keep their value, so the output always has the input's
 * length. Any direction other than 1 builds the reverse table, so a text scrambled with direction
 * 1 and then read with direction 0 at the same rotation comes back unchanged.
 */
#include "config/Cript.h"

#include <array>

namespace pdv {

static_assert(std::size(AlfabetoPlano) == TamanhoAlfabeto + 1);
static_assert(std::size(AlfabetoSubstituicao) == TamanhoAlfabeto + 1);

namespace {

// Source-to-target table over 7-bit characters; 0 marks a character outside the alphabet.
using Tabela = std::array<char16_t, 128>;

Tabela montaTabela(int direcao, int rotacao)
{
    // Rotation 3 gives inicio 2, so plain character i maps to substitution character (i + 2) mod
    // 86; rotation 0 or 87 gives no shift.
    const int inicio = (rotacao > 0 && rotacao <= TamanhoAlfabeto) ? rotacao - 1 : 0;
    Tabela t{};
    for (int i = 0; i < TamanhoAlfabeto; ++i) {
        const char16_t plano = AlfabetoPlano[i];
        const char16_t substituto = AlfabetoSubstituicao[(inicio + i) % TamanhoAlfabeto];
        if (direcao == 1)
            t[plano] = substituto;
        else
            t[substituto] = plano;
    }
    return t;
}

} // namespace

QString Cript(QStringView texto, int direcao, int rotacao)
{
    const Tabela tabela = montaTabela(direcao, rotacao);
    QString r(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        const char16_t mapeado = c < 128 ? tabela[c] : 0;
        r[i] = mapeado ? QChar(mapeado) : QChar(c);
    }
    return r;
}

} // namespace pdv
