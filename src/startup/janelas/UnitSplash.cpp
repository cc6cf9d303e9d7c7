#include "startup/janelas/UnitSplash.h"

#include "core/Espera.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pdv {

TFormSplash::TFormSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormSplash"));
    resize(602, 402);
    auto* titulo = new QLabel(QStringLiteral("Quarvelin :: Suíte de Aplicativos de Gestão"), this);
    titulo->setObjectName(QStringLiteral("Label2"));
    lblStatus_ = new QLabel(QStringLiteral("Inicializando..."), this);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    lblStatus_->setFont(QFont(QStringLiteral("Verdana"), 7));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(titulo);
    layout->addWidget(lblStatus_);
}

void TFormSplash::Status(const QString& texto)
{
    lblStatus_->setText(texto.trimmed());
    ProcessaMensagens();
}

} // namespace pdv
