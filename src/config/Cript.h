#pragma once
// The suite's text scrambler for config.ini, the off-line user cache, the users' rights text
// and the PAF-ECF control file. Every stored file depends on these two alphabets: never change them.

#include <QString>
#include <QStringView>

namespace pdv {

// a-z, A-Z, 0-9 and 24 punctuation characters; none of "=", "[", "]", ";" or quotes, so a
// scrambled INI key never breaks its line.
inline constexpr char16_t AlfabetoPlano[] =
    u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&()*+,-./:<>?@^_{|}~";
// A fixed permutation of the plain alphabet.
inline constexpr char16_t AlfabetoSubstituicao[] =
    u"{my#21Kdcz|ve9Dn,k<~Jj>EZfh?H3YG/@a^0Ix8_-sbut(4LrTW:Mo.pS7U}i*BNgF)XQ!PAR$&%lO+qw5CV6";
inline constexpr int TamanhoAlfabeto = 86;

// Direction 1 maps plain to substitution, direction 0 the other way. A rotation r in 1..86
// starts the substitution alphabet at its r-th character; any other rotation leaves it as is.
// Characters outside the alphabets pass unchanged.
QString Cript(QStringView texto, int direcao, int rotacao);

} // namespace pdv
