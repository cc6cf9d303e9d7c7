#include "app/CapturaJanelas.h"

#include <QDir>
#include <QEvent>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace pdv {

namespace {
constexpr int EsperaPinturaMs = 500; // lets the window finish painting before the picture
}

CapturaJanelas::CapturaJanelas(QString pasta, QObject* parent) : QObject(parent), pasta_(std::move(pasta))
{
    QDir().mkpath(pasta_);
    // A tour of several starts numbers its pictures on from the ones already there.
    numero_ = int(QDir(pasta_).entryList({QStringLiteral("*.png")}, QDir::Files).size());
}

bool CapturaJanelas::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::Show && objeto->isWidgetType()) {
        auto* janela = static_cast<QWidget*>(objeto);
        if (janela->isWindow()) {
            QPointer<QWidget> alvo(janela);
            QTimer::singleShot(EsperaPinturaMs, this, [this, alvo] {
                if (alvo && alvo->isVisible()) captura(alvo);
            });
        }
    }
    return QObject::eventFilter(objeto, evento);
}

QString CapturaJanelas::captura(QWidget* janela, const QString& nome)
{
    QString n = nome;
    if (n.isEmpty())
        n = janela->objectName().isEmpty() ? QString::fromLatin1(janela->metaObject()->className())
                                           : janela->objectName();
    const QString arquivo =
        QStringLiteral("%1/%2-%3.png").arg(pasta_).arg(++numero_, 2, 10, QChar(u'0')).arg(n);
    janela->grab().save(arquivo);
    return arquivo;
}

} // namespace pdv
