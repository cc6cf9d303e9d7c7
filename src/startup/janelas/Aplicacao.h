#pragma once
// The application object: discards the silent-abort signal at the event dispatch, shows any
// other error that escapes an event handler in an error box titled with the application title,
// and puts the Qt desktop service and the status window in place.

#include <QApplication>

namespace pdv {

class Aplicacao : public QApplication {
    Q_OBJECT
public:
    Aplicacao(int& argc, char** argv);
    ~Aplicacao() override;
    bool notify(QObject* receptor, QEvent* evento) override;
};

// Shows an escaping error the way the event dispatch does (also for code outside the loop).
void MostraErroInesperado(const QString& texto);

} // namespace pdv
