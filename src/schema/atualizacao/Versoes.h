#pragma once
// Structure versions are compared as plain text, byte by byte: "9.6" > "3.09" and "10.0" < "9.6".

#include <QString>

namespace pdv {

// The version the update brings a database to.
inline const QString VersaoEstruturaAtual = QStringLiteral("9.6");

// `versao` < `limite`, ordinal.
bool VersaoAntes(const QString& versao, const QString& limite);
// `versao` <= `limite`, ordinal.
bool VersaoAteh(const QString& versao, const QString& limite);

// The rights fix-up runs for versions whose part before the first "." is at most 7 and whose
// digits from the third character on (as many as the position of that ".") are below 8.
// ErroConversao when either part is not a number.
bool PrecisaCorrigirDireitos(const QString& versaoBase);

} // namespace pdv
