/*
 * Writes boxes and notifications as "title: text" lines on standard error; a box answers with its
 * default button, so a question never waits.
 */
#include "core/desktop/DesktopSemJanelas.h"

#include <QTextStream>

namespace pdv {

DesktopService::Resposta DesktopSemJanelas::mostraCaixa(const Caixa& caixa)
{
    QTextStream(stderr) << caixa.titulo << ": " << caixa.texto << Qt::endl;
    return caixa.padrao;
}

void DesktopSemJanelas::notifica(const QString& titulo, const QString& texto)
{
    QTextStream(stderr) << titulo << ": " << texto << Qt::endl;
}

} // namespace pdv
