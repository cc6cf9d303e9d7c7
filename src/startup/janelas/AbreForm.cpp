#include "startup/janelas/AbreForm.h"

#include "config/Mensagens.h"
#include "core/AoSair.h"

#include <QVariant>

namespace pdv {

void detalhe::ExecutaModal(QDialog& janela, int tag, bool fecharDatasets)
{
    janela.setProperty("tag", tag);
    // The routine destroys the window itself: one that deletes itself on closing would go twice.
    janela.setAttribute(Qt::WA_DeleteOnClose, false);
    const AoSair fecha([fecharDatasets] {
        if (fecharDatasets) FechaDatasetsDoModulo();
    });
    janela.exec();
}

} // namespace pdv
