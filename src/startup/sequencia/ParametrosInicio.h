#pragma once
// The parameters start-up reads straight from config.ini and keeps outside the parameter store:
// one catalogue (key, type, rule) walked by one engine. Some fill the process-wide values
// (portadores, the default city, the tax regime...); the others are kept for the suite's other
// programs and read back by name.

#include <QString>
#include <QVariant>

namespace pdv {

// Reads every parameter of the catalogue (a conversion error names the parameter), fills the
// process-wide values they feed and tells the user about the incomplete settings: the size/colour
// bar code and the portadores.
void CarregaParametrosInicio();
// Tells the user about the portadores left unset (card, cheque and wallet together; purchase).
void AvisaPortadores();
// The connection's packet size: DatabasePacketRecords, 0 meaning every row (-1).
int LePacoteRegistros();

// A value read by CarregaParametrosInicio (any case); invalid before it ran or when the key's
// condition did not hold.
QVariant ValorInicio(const QString& chave);
void LimpaValoresInicio();
// Keeps a value read elsewhere in start-up (the printer's and the scale's settings).
void GuardaValorInicio(const QString& chave, const QVariant& valor);

} // namespace pdv
