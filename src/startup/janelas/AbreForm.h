#pragma once
// The modal-window routine of the suite's windows.

#include <QDialog>

#include <memory>

namespace pdv {

namespace detalhe {
void ExecutaModal(QDialog& janela, int tag, bool fecharDatasets);
}

// Creates a window of kind `Janela`, stores `tag` in it, shows it modally and destroys it
// afterwards, also when it fails; with `fecharDatasets`, then closes the data module's datasets.
template <class Janela> void AbreForm(int tag, bool fecharDatasets)
{
    auto janela = std::make_unique<Janela>();
    detalhe::ExecutaModal(*janela, tag, fecharDatasets);
}

} // namespace pdv
