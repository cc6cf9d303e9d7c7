#pragma once
// Box for either a CPF or a CNPJ: digits and letters (in upper case, for the CNPJ) while typing;
// when left, eleven characters take the CPF layout and fourteen the CNPJ layout, and their check
// digits are tested.

#include "forms/controles/EditBase.h"

namespace pdv {

class TEditCPFCGC : public TEditBase {
    Q_OBJECT
public:
    explicit TEditCPFCGC(QWidget* parent = nullptr);

    bool ValidaCNPJ();
    bool ValidaCPF();

    QSize sizeHint() const override;

protected:
    void KeyPress(QChar& key) override;
    void DoExit() override;
};

} // namespace pdv
