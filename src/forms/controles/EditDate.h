#pragma once
// Date box "dd/mm/yyyy": on leaving, a partial date is completed with the current month and
// year, a day past the month's end is brought back to it, and far years are clamped.

#include "forms/controles/MaskEdit.h"

#include <QDate>

#include <functional>

namespace pdv {

class TEditDate : public TMaskEdit {
    Q_OBJECT
    Q_PROPERTY(bool AutoCompletarEnter READ AutoCompletarEnter WRITE setAutoCompletarEnter)
    Q_PROPERTY(bool AutoCompletarExit READ AutoCompletarExit WRITE setAutoCompletarExit)
public:
    explicit TEditDate(QWidget* parent = nullptr);

    bool AutoCompletarEnter() const { return autoEnter_; }
    void setAutoCompletarEnter(bool v) { autoEnter_ = v; }
    bool AutoCompletarExit() const { return autoExit_; }
    void setAutoCompletarExit(bool v) { autoExit_ = v; }

    static inline const QString MascaraVazia = QStringLiteral("  /  /    ");

    // The leaving rules on a text: what the text becomes, and whether it is a date.
    struct Conclusao {
        QString texto;
        bool valida = false;
    };
    static Conclusao ConcluiData(const QString& texto, const QDate& hoje);

    // Where "today" comes from (tests fix it); an empty function restores the computer's date.
    static void DefineHoje(std::function<QDate()> hoje);
    static QDate Hoje();

    QSize sizeHint() const override;

protected:
    void DoEnter() override;
    void DoExit() override;

private:
    bool autoEnter_ = false;
    bool autoExit_ = false;
};

} // namespace pdv
