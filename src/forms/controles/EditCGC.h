#pragma once
// Box for the CNPJ of a company, in the layout "99.999.999/9999-99", whose first twelve positions
// may also be letters (typed in lower case, shown in upper case); its check digits are tested when
// the box is left.

#include "forms/controles/MaskEdit.h"

#include <initializer_list>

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

// The characters of a document typed in its layout at `posicoes`, in upper case, blanks as 0.
QString CorpoDoLayout(const QString& texto, std::initializer_list<int> posicoes);

} // namespace pdv
