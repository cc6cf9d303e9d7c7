#pragma once
// Reads parameter DATABASE: which backend it names and, for SQL Server, the ODBC connection
// string that Qt's ODBC driver needs.

#include <QList>
#include <QString>

namespace pdv {

struct StringConexao {
    enum class Tipo { SqlServer, Embutido };
    Tipo tipo = Tipo::SqlServer;
    QString odbc;                // SqlServer: the ODBC connection string (holds the password: never log it)
    QString arquivo;             // Embutido: the database file
    QString descricaoSegura;     // for messages: server and database, never user or password
    int tempoLimiteConexaoS = 0; // "Connect Timeout" of an ADO string; 0 when it has none
};

// Translates the value of DATABASE:
// - "Provider=SQLite;Data Source=<file>" opens the embedded database;
// - ODBC strings, which name one "Driver=" or "DSN=", pass unchanged to ODBC, but only when they
//   read the same by ODBC's rules as by ours and name no Provider;
// - ADO strings (Provider=SQLOLEDB..., Data Source=host[\instance][,port], Initial Catalog, User ID,
//   Password, ...) become an ODBC string for `driver` (the FreeTDS driver by default).
// Raises ErroPdv with a clear message for what cannot work here (integrated security, no server)
// and for a string that does not parse. The password is registered as a secret.
StringConexao InterpretaStringConexao(const QString& database, const QString& driver = QString());

// One "key=value" of a connection string. Keys and unquoted values are trimmed; values may be
// quoted the ADO way ("..." or '...', the quote doubled inside) or braced the ODBC way ({...}).
struct ParConexao {
    QString chave;
    QString valor;
};
// ErroPdv when the text is not a list of key=value separated by ";" (the message never quotes it).
QList<ParConexao> LeParesConexao(const QString& texto);

} // namespace pdv
