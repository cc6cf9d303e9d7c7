#pragma once
// The program's standard message boxes: modal, titled "Atenção", and shown only after any
// input lock is released so that the user can answer.

#include <QString>

namespace pdv {

inline const QString TituloAtencao = QStringLiteral("Atenção");

// Blocks (true) or releases (false) keyboard and mouse input for the whole desktop.
void TravaTeclado(bool travar);
bool TecladoTravado();

void CaixaInformacao(const QString& texto);
void CaixaAviso(const QString& texto);
// Yes/No question; true for Yes.
bool CaixaPergunta(const QString& texto, bool simPadrao = true);

} // namespace pdv
