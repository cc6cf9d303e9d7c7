#pragma once
// A masked box in the suite's mask notation ("99/99/9999;1; "): "9" a digit that may stay blank,
// "0" a required digit, other characters literals kept in the text, empty positions blank.

#include "forms/controles/EditBase.h"

namespace pdv {

class TMaskEdit : public TEditBase {
    Q_OBJECT
    Q_PROPERTY(QString EditMask READ EditMask WRITE setEditMask)
    // The whole text, literals and blanks included; Qt's own text() drops the blanks.
    Q_PROPERTY(QString text READ text WRITE setText USER true)
public:
    explicit TMaskEdit(QWidget* parent = nullptr);

    QString EditMask() const { return mascara_; }
    void setEditMask(const QString& mascara);

    // These hide QLineEdit's: the text as the box shows it, blanks in the empty positions
    // ("  /  /    " for an empty date), as the suite's rules read it.
    QString text() const;
    void setText(const QString& texto);
    // The text of an empty box: the literals with blanks.
    QString TextoVazio() const;
    bool Vazio() const { return displayText() == TextoVazio(); }

    // The Qt input mask of a mask in the suite's notation.
    static QString MascaraQt(const QString& mascara);

protected:
    // However the box is entered (Tab, a click, a rule sending the user back to it), the cursor
    // goes to its first blank position, where typing fills it.
    void focusInEvent(QFocusEvent* evento) override;

private:
    void vaiAoPrimeiroBranco();

    QString mascara_;
    bool guardaLiterais_ = true;
};

} // namespace pdv
