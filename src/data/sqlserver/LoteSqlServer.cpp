#include "data/sqlserver/LoteSqlServer.h"

#include "core/Excecoes.h"
#include "data/sql/SqlTexto.h"
#include "data/sql/StringConexao.h"

#include <QRegularExpression>

namespace pdv {

QString LoteProcedimento(const QString& nome, const QList<QVariant>& parametros)
{
    static const QRegularExpression identificador(QStringLiteral("^(dbo\\.)?[A-Za-z_][A-Za-z0-9_]*$"),
                                                  QRegularExpression::CaseInsensitiveOption);
    if (!identificador.match(nome).hasMatch())
        throw ErroPdv(QStringLiteral("Nome de procedimento inválido: %1").arg(QuotedStr(nome)));
    QStringList valores;
    for (const QVariant& p : parametros)
        valores.append(p.isNull() ? QStringLiteral("NULL") : QuotedStr(p.toString()));
    // NOCOUNT keeps the procedure's row counts from showing up as results; it is switched off again
    // because SET lasts for the session and `executa` reports rows affected.
    return QStringLiteral(
               "SET NOCOUNT ON; DECLARE @r INT; EXEC @r = %1%2; SET NOCOUNT OFF; SELECT @r AS RETORNO")
        .arg(nome, valores.isEmpty() ? QString() : u' ' + valores.join(QStringLiteral(", ")));
}

QString NomeBancoQodbc(const QString& odbc, int tempoLimiteComandoS)
{
    QString r = odbc.trimmed();
    // QODBC passes the name whole only when it holds "DRIVER=" or "SERVER="; otherwise it writes
    // "DSN=" + name, so a DSN string must start with the DSN's own name.
    if (!r.contains(QStringLiteral("DRIVER="), Qt::CaseInsensitive) &&
        !r.contains(QStringLiteral("SERVER="), Qt::CaseInsensitive)) {
        QString dsn;
        try {
            for (const ParConexao& p : LeParesConexao(r))
                if (p.chave.compare(QStringLiteral("DSN"), Qt::CaseInsensitive) == 0) dsn = p.valor;
        } catch (const ErroPdv&) {
        }
        if (!dsn.isEmpty()) r = u'{' + dsn + QStringLiteral("};") + r;
    }
    if (!r.endsWith(u';')) r += u';';
    // QODBC has no statement time-out of its own; unixODBC sets this attribute on every statement.
    return r + QStringLiteral("DMStmtAttr={SQL_ATTR_QUERY_TIMEOUT=%1};").arg(tempoLimiteComandoS);
}

QString LimpaMensagemDriver(QString texto, const QString& odbc)
{
    static const char* const segredos[] = {"UID", "PWD", "User ID", "User", "Password"};
    if (!odbc.isEmpty()) texto.replace(odbc, QStringLiteral("***"));
    QList<ParConexao> pares;
    try {
        pares = LeParesConexao(odbc);
    } catch (const ErroPdv&) {
    }
    for (const ParConexao& p : pares) {
        bool segredo = false;
        for (const char* s : segredos)
            if (p.chave.compare(QLatin1StringView(s), Qt::CaseInsensitive) == 0) segredo = true;
        if (!segredo || p.valor.isEmpty()) continue;
        // Whole occurrences only, so that a short user name such as "sa" does not mangle words.
        const QRegularExpression valor(QStringLiteral("(?<!\\w)") + QRegularExpression::escape(p.valor) +
                                       QStringLiteral("(?!\\w)"));
        texto.replace(valor, QStringLiteral("***"));
    }
    return texto;
}

QString SqlObtemTrava(const QString& recurso)
{
    return QStringLiteral("DECLARE @r int; EXEC @r = sp_getapplock @Resource = N%1, @LockMode = 'Exclusive', "
                          "@LockOwner = 'Session', @LockTimeout = 0; SELECT @r AS RESULTADO")
        .arg(QuotedStr(recurso));
}

QString SqlLiberaTrava(const QString& recurso)
{
    return QStringLiteral("EXEC sp_releaseapplock @Resource = N%1, @LockOwner = 'Session'")
        .arg(QuotedStr(recurso));
}

} // namespace pdv
