#pragma once
// Box for the CPF of a person, in the layout "999.999.999-99"; its check digits are tested
// when the box is left.

#include "forms/controles/MaskEdit.h"

namespace pdv {

class TEditCPF : public TMaskEdit {
    Q_OBJECT
public:
    explicit TEditCPF(QWidget* parent = nullptr);

    // True for an empty box or right check digits; otherwise tells the user and takes the focus back.
    bool ValidaCPF();

    // The check digits of a text in the 14-character CPF layout (blanks count as 0).
    static bool CpfConfere(const QString& texto);
    static inline const QString MascaraVazia = QStringLiteral("   .   .   -  ");

    QSize sizeHint() const override;

protected:
    void DoExit() override;
};

} // namespace pdv
