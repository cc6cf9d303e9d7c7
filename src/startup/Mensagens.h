#pragma once
// How every window talks to the user: boxes titled "Atenção", the status window, the pop-up
// notification, the modal-window routine, and the GTIN and IBGE checks of the NFC-e windows.

#include "core/Currency.h"
#include "core/Excecoes.h"

#include <QDialog>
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

void Notifica(const QString& texto);

// How AbreForm closes the data module's datasets; the data module installs it.
void DefineFechamentoDatasets(std::function<void()> fechaDatasets);

// Creates a window of kind `Janela`, stores `tag` in it, shows it modally and destroys it
// afterwards, also when it fails; with `fecharDatasets`, then closes the data module's datasets.
template <class Janela> void AbreForm(int tag, bool fecharDatasets);

// GTIN check: 8, 12, 13 or 14 digits with a right check digit (13 and 14 need prefix 789 or 790).
bool EanValido(const QString& codigo);
// The IBGE code of a federation unit ("SP" gives 35); 0 after a message when it is unknown.
int CodigoIbgeUf(const QString& uf);

namespace detalhe {
void ExecutaModal(QDialog& janela, int tag, bool fecharDatasets);
}

template <class Janela> void AbreForm(int tag, bool fecharDatasets)
{
    auto janela = std::make_unique<Janela>();
    detalhe::ExecutaModal(*janela, tag, fecharDatasets);
}

} // namespace pdv
