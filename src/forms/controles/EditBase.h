#pragma once
// Common ground of the suite's one-line input controls: the enter, exit and key events of the
// original controls on top of Qt's focus and key events, and taking the focus back on a refusal.

#include "core/desktop/DesktopService.h"

#include <QLineEdit>

namespace pdv {

class TEditBase : public QLineEdit {
    Q_OBJECT
public:
    explicit TEditBase(QWidget* parent = nullptr);

    // True between the control's enter and its exit (a switch to another window is neither).
    bool Entrou() const { return entrou_; }

Q_SIGNALS:
    void enter();
    void exit();
    // The key as pressed; a handler that sets it to 0 keeps it from the box.
    void keyDown(int& key, Qt::KeyboardModifiers shift);
    // The character typed; a handler may change it, a null character is not inserted.
    void keyPress(QChar& key);

protected:
    // What the control does when it gains or loses the focus; by default it raises the event.
    virtual void DoEnter() { Q_EMIT enter(); }
    virtual void DoExit() { Q_EMIT exit(); }
    // Key down: false when the key is refused or used up (the box never sees it).
    virtual bool KeyDown(int& key, Qt::KeyboardModifiers shift);
    // A typed character; set it to 0 to keep it from the box. Raises the key event by default.
    virtual void KeyPress(QChar& key) { Q_EMIT keyPress(key); }

    // Gives the focus back to this box from inside its exit processing, without a new enter.
    void RetomaFoco();
    // The size for a nominal width, widened when the font in use needs more to show `amostra`
    // (the nominal widths were made for a narrower font than the ones Linux has).
    QSize TamanhoPara(int larguraNominal, const QString& amostra) const;
    // The widest CNPJ the box may hold in its font: the first twelve positions may be letters,
    // and "W" is wider than any digit.
    QString CnpjMaisLargo() const;
    // The control's own message boxes, titled and iconed as each rule says, with an OK button.
    static void Caixa(const QString& texto, const QString& titulo, DesktopService::Icone icone);

    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

    // The character a key produces as a Windows edit box would see it: Backspace 8, Enter 13,
    // Esc 27, Ctrl+letter 1 to 26; none for Delete, Tab and keys without text.
    static QChar CaracterDa(const QKeyEvent* evento);

private:
    bool entrou_ = false;
    bool retomando_ = false;
};

} // namespace pdv
