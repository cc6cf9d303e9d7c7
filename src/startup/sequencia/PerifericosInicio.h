#pragma once
// The station's receipt printer and scale as start-up reads them (config.ini and prn_conf.ini):
// kept for the suite's other programs, with a message for each setting they could not use.

#include <QString>
#include <QStringList>

namespace pdv {

// The receipt printer's settings; `instaladas` are the printers the system knows.
void ConfiguraImpressoraCupom(const QStringList& instaladas);
// The scale's settings; any error reading them is told to the user and start-up goes on.
void ConfiguraBalanca();

// The device a receipt output named the DOS way writes to: "LPT1" is /dev/lp0, "COM2" is
// /dev/ttyS1; any other name is a path and stays as it is.
QString DispositivoDaSaida(const QString& nome);

// The maker's address the EPSON receipt printers are greeted with.
inline const QString EnderecoEpson = QStringLiteral("http://www.epson.com.br");

} // namespace pdv
