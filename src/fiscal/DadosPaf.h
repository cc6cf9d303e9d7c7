#pragma once
// The fiscal application's fixed PAF-ECF data, shared by the main window and the control file,
// and the control file's rotation rule, which every program of the suite that reads the file uses.

#include <QString>

#include <optional>

namespace pdv {

inline const QString CnpjDesenvolvedora = QStringLiteral("12.345.678/0001-95");
inline const QString NomeComercialAplicativo = QStringLiteral("Quarvelin");
// The MD5 digest registered for the fiscal application.
inline const QString Md5Aplicativo = QStringLiteral("A76FE0BD75D1F123C38089D8861DD931");

// The control file's rotation: the values of the CNPJ's first two characters added, each valued
// as the check digits value it (code minus that of "0"), so letters of an alphanumeric CNPJ count
// too. Nothing when the CNPJ does not start with two digits or capital letters.
std::optional<int> RotacaoControle(const QString& cnpj);

} // namespace pdv
