#pragma once
// Check digits of the Brazilian tax documents and of product codes. CPF and CNPJ by the Receita
// Federal's modulo 11; since July 2026 a CNPJ's first twelve positions may be letters A-Z as well
// as digits, each character counting as its code minus 48 (0-9 as themselves, A as 17 ... Z as 42),
// so a numeric CNPJ keeps its digits. GTIN (EAN) codes by the GS1 modulo 10.

#include <QString>

namespace pdv {

// The letters (upper-cased) and digits of a typed document, punctuation and blanks left out:
// "12.abc.345/01de-35" gives "12ABC34501DE35".
QString CaracteresDoDocumento(const QString& texto);

// The two check digits of a CPF's nine digits or of a CNPJ's twelve letters and digits; empty when
// `corpo` is neither.
QString DigitosCpf(const QString& corpo);
QString DigitosCnpj(const QString& corpo);

// A CPF (eleven digits) or a CNPJ (twelve letters or digits, two digits) with the right check
// digits; punctuation and blanks are ignored, letters may be in lower case.
bool CpfConfere(const QString& texto);
bool CnpjConfere(const QString& texto);

// The GTIN check digit of `corpo` (the code without its check digit): weights 3 and 1 from the
// right. ErroConversao when a character is not a digit.
int DigitoGtin(const QString& corpo);

} // namespace pdv
