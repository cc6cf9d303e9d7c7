#pragma once
// How the base form sees the controls it owns: their kind, caption and visibility, in the
// terms of its rules (memo, label, panel, combo box, check box, windowed control).

#include "forms/padrao/Panel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace pdv::controles {

inline bool EhMemo(const QObject* o)
{
    return qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QTextEdit*>(o);
}

inline QString TextoMemo(const QObject* o)
{
    if (auto* p = qobject_cast<const QPlainTextEdit*>(o)) return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(o)) return t->toPlainText();
    return {};
}

inline void DefineTextoMemo(QObject* o, const QString& texto)
{
    if (auto* p = qobject_cast<QPlainTextEdit*>(o)) p->setPlainText(texto);
    if (auto* t = qobject_cast<QTextEdit*>(o)) t->setPlainText(texto);
}

// Labels are drawn on their container; every other widget is a windowed control.
inline bool EhJanelado(const QWidget* w)
{
    return !qobject_cast<const QLabel*>(w);
}

// The control's own visibility flag, as far as the form goes (a hidden container hides it too).
inline bool Visivel(const QWidget* w)
{
    return w->isVisibleTo(w->window());
}

inline bool PodeFocar(const QWidget* w)
{
    return Visivel(w) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// The caption of a label, panel or button; empty for anything else.
inline QString Caption(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* p = qobject_cast<const TPanel*>(w)) return p->Caption();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    return {};
}

inline void DefineCaption(QWidget* w, const QString& texto)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(texto);
    else if (auto* p = qobject_cast<TPanel*>(w))
        p->setCaption(texto);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(texto);
}

inline bool ComecaCom(const QObject* o, QStringView prefixo)
{
    return o->objectName().trimmed().startsWith(prefixo, Qt::CaseInsensitive);
}

} // namespace pdv::controles
