#include "fiscal/UnitPrin.h"

#include "startup/Globais.h"

#include <QLabel>

namespace pdv {

TFormPrin::TFormPrin(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormPrin"));
    setWindowTitle(QStringLiteral("Utilitário de Configuração do PDV"));
    auto* aviso = new QLabel(QStringLiteral("Utilitário de Configuração do PDV"), this);
    aviso->setAlignment(Qt::AlignCenter);
    setCentralWidget(aviso);
    resize(640, 480);
}

void TFormPrin::showEvent(QShowEvent* evento)
{
    QMainWindow::showEvent(evento);
    if (jaMostrada_) return;
    jaMostrada_ = true;
    ModoSistema = 2; // point-of-sale station: the shared code goes on without the central database
}

} // namespace pdv
