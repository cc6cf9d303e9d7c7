/*
 * Static helpers: a TCP reachability probe and the internet check built on it, plus thin wrappers
 * that pass calls on to conversion, folder, dialog, clock and document-check functions.
 * HostAlcancavel blocks the caller in a local event loop until the socket connects, fails or runs
 * out of time. InternetDisponivel runs it over the hosts named in config.ini, or over the default
 * list when none are named.
 */
#include "config/tUtil.h"

#include "config/Config.h"
#include "config/Cript.h"
#include "config/IniFile.h"
#include "core/Caixas.h"
#include "core/Conversoes.h"
#include "core/DocumentosFiscais.h"
#include "core/Excecoes.h"
#include "core/UtilPadrao.h"
#include "core/desktop/DesktopService.h"

#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

namespace pdv {

const QStringList tUtil::HostsInternetPadrao = {
    QStringLiteral("www.google.com"), QStringLiteral("www.bing.com"), QStringLiteral("www.cloudflare.com")};

bool tUtil::HostAlcancavel(const QString& host, quint16 porta)
{
    const QString nome = host.trimmed();
    if (nome.isEmpty()) throw ErroPdv(QStringLiteral("Host inválido"));

    QTcpSocket socket;
    QEventLoop laco;
    QTimer limite;
    limite.setSingleShot(true);
    // Any of the three signals ends the wait, and whichever comes first decides.
    QObject::connect(&socket, &QTcpSocket::connected, &laco, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &laco, &QEventLoop::quit);
    QObject::connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);
    // A name that starts with a digit is taken as a literal address and is not looked up.
    if (nome.at(0).isDigit())
        socket.connectToHost(QHostAddress(nome), porta);
    else
        socket.connectToHost(nome, porta);
    limite.start(TempoLimiteConexaoMs);
    // A connection that fails or completes at once leaves the socket unconnected or connected
    // before exec, and the signal that would end the loop has already gone. So the loop runs only
    // while a connection is still pending.
    const auto estado = socket.state();
    if (estado != QAbstractSocket::UnconnectedState && estado != QAbstractSocket::ConnectedState) laco.exec();
    const bool conectou = socket.state() == QAbstractSocket::ConnectedState;
    // The socket is dropped at once, without a graceful close, since only whether it connected
    // matters.
    socket.abort();
    return conectou;
}

QStringList tUtil::HostsInternet()
{
    const QString configurados = IniFile(CaminhoConfigIni()).le(u"OUTROS", u"HostsInternet");
    QStringList hosts;
    // "a; ;b" gives a and b. An empty or all-blank setting falls back to the default list.
    for (const QString& h : configurados.split(u';', Qt::SkipEmptyParts))
        if (!h.trimmed().isEmpty()) hosts << h.trimmed();
    return hosts.isEmpty() ? HostsInternetPadrao : hosts;
}

bool tUtil::InternetDisponivel()
{
    // Hosts are tried one after another, each waiting up to TempoLimiteConexaoMs. With the three
    // default hosts unreachable, that adds up to 30 seconds.
    for (const QString& host : HostsInternet()) {
        // "host:port" lets an installation test its own gateway instead of a web server.
        const qsizetype doisPontos = host.lastIndexOf(u':');
        bool portaOk = false;
        const quint16 porta = doisPontos > 0 ? host.mid(doisPontos + 1).toUShort(&portaOk) : 80;
        if (HostAlcancavel(portaOk ? host.left(doisPontos) : host, portaOk ? porta : 80)) return true;
    }
    return false;
}

QString tUtil::SoDigitos(const QString& texto)
{
    return soNumero(texto);
}

bool tUtil::ApagaArquivo(const QString& caminho)
{
    // An absent file counts as deleted.
    return !QFile::exists(caminho) || QFile::remove(caminho);
}

QString tUtil::FormataNumero(int decimais, bool truncar, Currency valor)
{
    return CurrToStr2(decimais, truncar, valor);
}
Currency tUtil::Arredonda(int decimais, Currency valor)
{
    return RoundTo(decimais, valor);
}
int tUtil::ParaInteiro(const QString& texto)
{
    return StrToInt2(texto);
}
Currency tUtil::ParaNumero(const QString& texto)
{
    return StrToCurr2(texto);
}

QString tUtil::PastaOnLine()
{
    return PathOnLineConfigurado();
}
QString tUtil::PastaSistema()
{
    return PastaSistemaPadrao();
}
QString tUtil::PastaTemp()
{
    return PastaTempPadrao();
}
QString tUtil::Cript(const QString& texto, int direcao, int rotacao)
{
    return pdv::Cript(texto, direcao, rotacao);
}
void tUtil::TravaTeclado(bool travar)
{
    pdv::TravaTeclado(travar);
}

void tUtil::Informacao(const QString& texto)
{
    CaixaInformacao(texto);
}
void tUtil::AvisoAborta(const QString& texto)
{
    Aviso(texto);
}
bool tUtil::Pergunta(const QString& texto, const QString& respostaPadrao)
{
    return pergunta(texto, respostaPadrao);
}

bool tUtil::AjustaRelogio(const QDateTime& momento)
{
    // The round trip through whole epoch seconds drops the milliseconds: 12:00:00.750 becomes
    // 12:00:00.
    const QDateTime noSegundo = QDateTime::fromSecsSinceEpoch(momento.toSecsSinceEpoch());
    return desktop().ajustaRelogio(noSegundo);
}

bool tUtil::CpfValido(const QString& texto)
{
    return CpfConfere(texto);
}

bool tUtil::CnpjValido(const QString& texto)
{
    return CnpjConfere(texto);
}

bool tUtil::CpfCnpjValido(const QString& texto)
{
    const QString d = CaracteresDoDocumento(texto);
    if (d.size() != 11 && d.size() != 14) return false;
    // A single repeated digit, such as eleven 1s, is refused before the check digits are tested.
    if (d.count(d.at(0)) == d.size()) return false;
    return d.size() == 11 ? CpfConfere(d) : CnpjConfere(d);
}

} // namespace pdv
