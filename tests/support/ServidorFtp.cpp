/*
 * Runs the FTP server script under the configured Python as a child process. The constructor
 * passes the options as arguments and blocks until the script prints its port. comandos() reads
 * the journal file the script keeps, and the destructor stops the process.
 */
#include "support/ServidorFtp.h"

#include <QFile>

namespace pdv::teste {

ServidorFtp::ServidorFtp(const QString& raiz, const QString& diario, const Opcoes& opcoes) : diario_(diario)
{
    QStringList argumentos = {QStringLiteral(PDV_SERVIDOR_FTP),
                              QStringLiteral("--raiz"),
                              raiz,
                              QStringLiteral("--usuario"),
                              Usuario,
                              QStringLiteral("--senha"),
                              Senha,
                              QStringLiteral("--diario"),
                              diario};
    if (opcoes.cortaApos > 0)
        argumentos << QStringLiteral("--corta-apos") << QString::number(opcoes.cortaApos);
    if (!opcoes.certificado.isEmpty())
        argumentos << QStringLiteral("--certificado") << opcoes.certificado << QStringLiteral("--chave")
                   << opcoes.chave;
    if (opcoes.exigeTls) argumentos << QStringLiteral("--exige-tls");
    processo_.setProcessChannelMode(QProcess::SeparateChannels);
    processo_.start(QStringLiteral(PDV_PYTHON), argumentos);
    // The server prints its port once it listens; a slow machine gets a generous limit.
    while (processo_.state() != QProcess::NotRunning && !processo_.canReadLine())
        processo_.waitForReadyRead(30000);
    const QString linha = QString::fromUtf8(processo_.readLine()).trimmed();
    // "PORTA 40123" gives 40123; any other first line leaves the port at 0.
    if (linha.startsWith(u"PORTA ")) porta_ = quint16(linha.mid(6).toUInt());
    // The error keeps the unexpected line and everything on stderr, for the tests' failure
    // messages.
    if (porta_ == 0) erro_ = linha + QString::fromUtf8(processo_.readAllStandardError());
}

ServidorFtp::~ServidorFtp()
{
    processo_.terminate();
    // The process gets ten seconds to stop on terminate before it is killed, and the second wait
    // collects the killed process.
    if (!processo_.waitForFinished(10000)) processo_.kill();
    processo_.waitForFinished(10000);
}

QStringList ServidorFtp::comandos() const
{
    QFile f(diario_);
    // Returns an empty list before the server has written its journal.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace pdv::teste
