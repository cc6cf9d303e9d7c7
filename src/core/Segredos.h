#pragma once
// Secrets masked by origin: the code that puts a password, PIN, token or connection-string
// password into a text registers it, and every text that is logged or shown in an error has the
// registered values replaced, whatever the shape of the text around them.

#include <QString>

namespace pdv {

// Remembers `segredo` for the rest of the process, with `literal`, the form it takes in a SQL
// statement, when it goes into one. A value shorter than four characters is masked only as its
// literal, so that a one-digit PIN does not mask every digit of a message.
void RegistraSegredo(const QString& segredo, const QString& literal = {});
// `texto` with every registered literal replaced by "'****'" and every registered value by "****".
QString OcultaSegredos(const QString& texto);

// A database's message with the stored values it quotes masked ("the varchar value '****'",
// "Truncated value: '****'", "the duplicate key value is (****)"): the value of a failed conversion
// or of a duplicate key may be a user's rights text, a PIN or a token, whatever the statement was.
QString OcultaValoresCitados(const QString& mensagem);

} // namespace pdv
