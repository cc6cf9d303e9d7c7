#include "startup/janelas/AbreForm.h"

#include "core/AoSair.h"
#include "startup/Mensagens.h"

#include <QVariant>

namespace pdv {

void detalhe::ExecutaModal(QDialog& janela, int tag, bool fecharDatasets)
{
    janela.setProperty("tag", tag);
    const AoSair fecha([fecharDatasets] {
        if (fecharDatasets) FechaDatasetsDoModulo();
    });
    janela.exec();
}

} // namespace pdv
