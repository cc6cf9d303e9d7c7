#pragma once
// The texts the SQL Server backend composes and sends: the batch that calls a stored procedure, the
// database name handed to QODBC, and driver messages cleaned of credentials.

#include <QList>
#include <QString>
#include <QVariant>

namespace pdv {

// SET NOCOUNT ON; DECLARE @r INT; EXEC @r = <nome> <parameters>; SET NOCOUNT OFF; SELECT @r AS RETORNO
// Parameters are texts quoted with QuotedStr (NULL for a null value). ErroPdv when `nome` is not a plain
// identifier (letters, digits, "_"), optionally prefixed by "dbo.".
QString LoteProcedimento(const QString& nome, const QList<QVariant>& parametros);

// The database name for QSqlDatabase with QODBC: the connection string shaped so that QODBC passes it
// whole to the driver manager, which also gives every statement `tempoLimiteComandoS` of time-out.
QString NomeBancoQodbc(const QString& odbc, int tempoLimiteComandoS);

// `texto` with the user, the password and the connection string of `odbc` replaced by "***".
QString LimpaMensagemDriver(QString texto, const QString& odbc);

// The batch that takes a session's exclusive application lock without waiting and returns
// sp_getapplock's result, and the statement that releases it. `recurso`: letters, digits and "_".
QString SqlObtemTrava(const QString& recurso);
QString SqlLiberaTrava(const QString& recurso);

} // namespace pdv
