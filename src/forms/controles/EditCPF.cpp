/*
 * Masked CPF box that accepts digits only. On exit the nine body digits go to DigitosCpf and the
 * result is compared with the typed check digits. A mismatch takes the focus back and shows a
 * message, and the exit event is raised either way.
 */
#include "forms/controles/EditCPF.h"

#include "core/DocumentosFiscais.h"
#include "forms/controles/EditCGC.h"

namespace pdv {

TEditCPF::TEditCPF(QWidget* parent) : TMaskEdit(parent)
{
    setEditMask(QStringLiteral("999.999.999-99;1; "));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // the original boxes keep their width
    resize(sizeHint());
}

QSize TEditCPF::sizeHint() const
{
    return TamanhoPara(89, QStringLiteral("000.000.000-00"));
}

bool TEditCPF::CpfConfere(const QString& texto)
{
    // Positions 0-2, 4-6 and 8-10 skip the dots; positions 12 and 13, after the dash, are the
    // check digits.
    return DigitosCpf(CorpoDoLayout(texto, {0, 1, 2, 4, 5, 6, 8, 9, 10})) == texto.mid(12, 2);
}

bool TEditCPF::ValidaCPF()
{
    const QString t = text();
    if (t == MascaraVazia || CpfConfere(t)) return true;
    RetomaFoco();
    Caixa(QStringLiteral("CPF inválido."), QStringLiteral("Informação"), DesktopService::Icone::Nenhum);
    return false;
}

void TEditCPF::DoExit()
{
    ValidaCPF();
    TMaskEdit::DoExit();
}

} // namespace pdv
