#pragma once
// Box for the CNPJ of a company, in the layout "99.999.999/9999-99"; its check digits are
// tested when the box is left.

#include "forms/controles/MaskEdit.h"

namespace pdv {

class TEditCGC : public TMaskEdit {
    Q_OBJECT
public:
    explicit TEditCGC(QWidget* parent = nullptr);

    // True for an empty box or right check digits; otherwise tells the user and takes the focus back.
    bool ValidaCNPJ();

    // The check digits of a text in the 18-character CNPJ layout (blanks count as 0; a blank
    // check digit never matches). The empty layout is not special here.
    static bool CnpjConfere(const QString& texto);
    static inline const QString MascaraVazia = QStringLiteral("  .   .   /    -  ");

    QSize sizeHint() const override;

protected:
    void DoExit() override;
};

// The shared steps of the CPF and CNPJ checks: the digits at `posicoes` (blank is 0), the first
// check digit from the first `n` with `pesos1`, the second from them with `pesos2` plus the first
// times 2; a remainder below 2 gives 0. Both must equal the characters at the last two positions.
bool DigitosConferem(const QString& texto, const int* posicoes, int n, const int* pesos1, const int* pesos2);

} // namespace pdv
