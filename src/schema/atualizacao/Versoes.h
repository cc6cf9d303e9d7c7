#pragma once
// Structure versions: the part before the first "." is compared as a number, the rest as plain
// text, byte by byte: "9.6" > "3.09", "10.0" > "9.6", "9.10" < "9.6". Texts whose first part is not
// a number are compared whole, as text.

#include <QString>

namespace pdv {

// The version the update brings a database to.
inline const QString VersaoEstruturaAtual = QStringLiteral("9.6");

// <0, 0 or >0 as `a` is older than, the same as or newer than `b`.
int ComparaVersoes(const QString& a, const QString& b);
// `versao` < `limite`.
bool VersaoAntes(const QString& versao, const QString& limite);
// `versao` <= `limite`.
bool VersaoAteh(const QString& versao, const QString& limite);

// The rights fix-up runs for versions whose part before the first "." is at most 7 and whose
// digits from the third character on (as many as the position of that ".") are below 8.
// ErroConversao when either part is not a number.
bool PrecisaCorrigirDireitos(const QString& versaoBase);

} // namespace pdv
