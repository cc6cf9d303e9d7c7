#pragma once
// The value conventions of every parameter reader. Conversion errors name the parameter.

#include "core/Cor.h"
#include "core/Currency.h"

#include <QString>

namespace pdv {

// True only for the exact text "TRUE".
bool ParametroBooleano(const QString& valor);
// Trimmed; empty is 0; otherwise a decimal integer (ErroConversao naming `chave`).
int ParametroInteiro(const QString& chave, const QString& valor);
// Trimmed; empty is 0; thousands separators and the first "%" dropped (ErroConversao naming `chave`).
Currency ParametroValor(const QString& chave, const QString& valor);
// The trimmed value when it occurs inside `digitos` ("12" inside "123"), else 0.
int ParametroConjuntoDigitos(const QString& valor, QStringView digitos);
// Empty is white; otherwise a colour name such as clSilver, or a number (decimal or "$" hexadecimal)
// in blue-green-red order (ErroConversao naming `chave`).
Cor ParametroCor(const QString& chave, const QString& valor);

} // namespace pdv
