#pragma once
// A base form built by each test: controls are added by name, the form is shown and active,
// and keys go to whatever has the focus, as they would from the keyboard.

#include "config/Globais.h"
#include "forms/padrao/FormPadrao.h"
#include "support/AmbienteTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace pdv::teste {

// Exposes the descendants' switch of the caption suffix.
class TFormTeste : public TFormPadrao {
public:
    using TFormPadrao::setMultiAnalise;
    using TFormPadrao::TFormPadrao;
};

class FormTeste : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        PathTempSistema = pasta.path() + QStringLiteral("/temp/");
        CnpjEstabelecimento = QStringLiteral("12.345.678/0001-90");
        form = new TFormTeste(QStringLiteral("FormTeste"));
        form->resize(420, 320);
    }
    void TearDown() override
    {
        delete form.data();
        AmbienteTeste::TearDown();
    }

    // A control of the form, with its object name, at a place of its own.
    template <class C> C* cria(const QString& nome, QWidget* pai = nullptr, int x = 10, int y = -1)
    {
        auto* c = new C(pai ? pai : form.data());
        c->setObjectName(nome);
        c->move(x, y < 0 ? 10 + 30 * proximaLinha++ : y);
        return c;
    }

    void mostra()
    {
        form->show();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        desk.limpa();
    }

    // The widget that a key from the keyboard would reach.
    QWidget* alvo() const
    {
        QWidget* foco = QApplication::focusWidget();
        return foco ? foco : form.data();
    }
    void tecla(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(alvo(), key, mods);
    }
    void digita(const QString& texto) { QTest::keyClicks(alvo(), texto); }
    QString nomeDoFoco() const
    {
        QWidget* foco = QApplication::focusWidget();
        return foco ? foco->objectName() : QString();
    }

    QPointer<TFormTeste> form;
    int proximaLinha = 0;
};

} // namespace pdv::teste
