#pragma once
// Text box with a chosen alignment and an optional digits-only mode that, with Formatar, fills
// the number with leading zeros up to the maximum length when the box is left.

#include "forms/controles/EditBase.h"

namespace pdv {

class TAlignEdit : public TEditBase {
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(bool Numeric READ Numeric WRITE setNumeric)
    Q_PROPERTY(bool Formatar READ Formatar WRITE setFormatar)
public:
    explicit TAlignEdit(QWidget* parent = nullptr);

    // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter.
    Qt::Alignment Alignment() const { return alinhamento_; }
    void setAlignment(Qt::Alignment alinhamento);
    // Setting it makes the alignment right; clearing it clears Formatar and aligns left.
    bool Numeric() const { return numerico_; }
    void setNumeric(bool v);
    // Setting it sets Numeric (so right alignment); clearing it changes nothing else.
    bool Formatar() const { return formatar_; }
    void setFormatar(bool v);

protected:
    void DoEnter() override;
    void DoExit() override;
    void KeyPress(QChar& key) override;

private:
    Qt::Alignment alinhamento_ = Qt::AlignLeft;
    bool numerico_ = false;
    bool formatar_ = false;
};

} // namespace pdv
