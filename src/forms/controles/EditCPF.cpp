#include "forms/controles/EditCPF.h"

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
    static constexpr int posicoes[] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13};
    static constexpr int pesos1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int pesos2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3};
    return DigitosConferem(texto, posicoes, 9, pesos1, pesos2);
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
