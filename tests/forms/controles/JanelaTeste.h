#pragma once
// A shown, active window holding one control and a plain box after it, so that tests can enter
// and leave the control with real focus changes and count the events it raises.

#include "support/AmbienteTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace pdv::teste {

template <class Controle> class JanelaTeste : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        janela = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(janela.get());
        controle = new Controle;
        controle->setObjectName(QStringLiteral("edtTeste"));
        proximo = new QLineEdit;
        layout->addWidget(controle);
        layout->addWidget(proximo);
        QObject::connect(controle, &Controle::enter, [this] { ++entradas; });
        QObject::connect(controle, &Controle::exit, [this] {
            ++saidas;
            textoNaSaida = controle->text();
        });
        QObject::connect(controle, &Controle::keyPress, [this](QChar& c) { teclas.append(c); });
        janela->show();
        QApplication::setActiveWindow(janela.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        proximo->setFocus(Qt::OtherFocusReason);
        // The window's activation may have entered and left the control: start counting afresh.
        entradas = saidas = 0;
        teclas.clear();
        desk.limpa();
    }
    void TearDown() override
    {
        janela.reset();
        AmbienteTeste::TearDown();
    }

    void entra() { controle->setFocus(Qt::TabFocusReason); }
    void sai() { proximo->setFocus(Qt::TabFocusReason); }
    bool focoNoControle() const { return QApplication::focusWidget() == controle; }

    std::unique_ptr<QWidget> janela;
    Controle* controle = nullptr;
    QLineEdit* proximo = nullptr;
    int entradas = 0;
    int saidas = 0;
    QString textoNaSaida;
    QString teclas; // characters seen by the key event, a null one included
};

} // namespace pdv::teste
