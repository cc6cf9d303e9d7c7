#pragma once
// How every window talks to the user: boxes titled "Atenção", the status display, the pop-up
// notification, and the GTIN and IBGE checks of the NFC-e windows. The modal-window routine is
// in startup/janelas/AbreForm.h.

#include "core/Currency.h"
#include "core/Excecoes.h"

#include <QString>

#include <functional>
#include <memory>

namespace pdv {

// Warning box with an OK button.
void Mensagem(const QString& texto);
// Mensagem, then the silent-abort signal.
[[noreturn]] void Erro(const QString& texto);
// Yes/No question, Yes the default; true for Yes.
bool Confirma(const QString& texto);

// Shows or updates the status window with `texto` and a progress from 0 to 100 (0 shows the
// waiting indicator); the sentinel text closes it and re-enables the windows it disabled.
void MostraStatus(const QString& texto, Currency progresso = Currency());
// Where MostraStatus shows: the application object puts the status window in place; without it
// (a program without windows) the texts go nowhere.
void DefineExibicaoStatus(std::function<void(const QString& texto, Currency progresso)> atualiza,
                          std::function<void()> fecha);

void Notifica(const QString& texto);

// How AbreForm closes the data module's datasets; the data module installs it.
void DefineFechamentoDatasets(std::function<void()> fechaDatasets);
// Closes them; nothing when no data module exists.
void FechaDatasetsDoModulo();

// GTIN check: 8, 12, 13 or 14 digits with a right check digit (13 and 14 need prefix 789 or 790).
bool EanValido(const QString& codigo);
// The IBGE code of a federation unit ("SP" gives 35); 0 after a message when it is unknown.
int CodigoIbgeUf(const QString& uf);

} // namespace pdv
