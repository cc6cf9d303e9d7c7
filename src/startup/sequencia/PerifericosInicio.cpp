/*
 * Reads the receipt printer's and the scale's settings from config.ini and prn_conf.ini and keeps
 * them as start-up values through GuardaValorInicio. ConfiguraImpressoraCupom stores the address
 * and receipt fields, validates the print mode, printer name and model, and for one model writes a
 * greeting to the receipt output through escreveNaSaida. ConfiguraBalanca stores the scale's
 * fields and, when the scale is in use, replaces unknown serial settings with defaults. Each
 * problem is reported with Mensagem and start-up continues. DispositivoDaSaida maps DOS-style port
 * names to device paths.
 */
#include "startup/sequencia/PerifericosInicio.h"

#include "config/Config.h"
#include "config/Globais.h"
#include "config/Mensagens.h"
#include "config/Parametros.h"
#include "core/AoSair.h"
#include "core/Conversoes.h"
#include "core/Excecoes.h"
#include "core/Formatos.h"
#include "startup/sequencia/ParametrosInicio.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pdv {

namespace {

// Compared against the trimmed, upper-cased Ecf_Modelo. "NENHUM" is accepted like any other model.
const QStringList ModelosImpressora = {
    QStringLiteral("EPSON TM-SERIES"), QStringLiteral("MP4000-TH"),    QStringLiteral("MP4200-TH"),
    QStringLiteral("MP2500-TH"),       QStringLiteral("MP2500-TH2"),   QStringLiteral("BEMATECH"),
    QStringLiteral("ELGIN"),           QStringLiteral("DARUMA DR700"), QStringLiteral("DIEBOLD IM113ID"),
    QStringLiteral("SWEDA"),           QStringLiteral("NENHUM"),
};

// Reads from the PDV section of prn_conf.ini in PathSistema, with the key upper-cased.
QString prn(const QString& chave)
{
    return LeIni(PathSistema + QStringLiteral("prn_conf.ini"), QStringLiteral("PDV"), chave.toUpper());
}

// Each value is stored trimmed, under the same key it was read from.
void guardaConfig(std::initializer_list<const char*> chaves)
{
    for (const char* c : chaves) {
        const QString chave = QString::fromLatin1(c);
        GuardaValorInicio(chave, LeConfig(chave).trimmed());
    }
}

// Loops until every byte is written, retrying on EINTR. A write of zero bytes is turned into EIO
// so the caller can still build a reason from errno. With the descriptor non-blocking, EAGAIN ends
// the loop as a failure.
bool escreveTudo(int fd, const QByteArray& dados)
{
    qsizetype escritos = 0;
    while (escritos < dados.size()) {
        const ssize_t n = ::write(fd, dados.constData() + escritos, std::size_t(dados.size() - escritos));
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        escritos += n;
    }
    return true;
}

// The reason a write to the receipt output failed, in the user's words where we know them.
QString motivo(int erro)
{
    switch (erro) {
    case ENOENT:
        return QStringLiteral("o dispositivo não existe");
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão para escrever nele");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("o dispositivo não está conectado");
    case EAGAIN:
        return QStringLiteral("a impressora não respondeu");
    default:
        return QString::fromLocal8Bit(std::strerror(erro));
    }
}

// Writes to the receipt output. A device is written only when it exists as one: creating
// /dev/lp0 as a plain file would hide the printer for good. Nothing here waits for a printer that
// does not answer. The reason for a failure, empty on success.
QString escreveNaSaida(const QString& destino, const QByteArray& texto)
{
    // The "/dev/" prefix alone decides whether the destination is treated as a device.
    const bool dispositivo = destino.startsWith(u"/dev/");
    int modo = O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    if (!dispositivo) modo |= O_CREAT;
    // O_NONBLOCK keeps both the open and the writes from waiting on a printer that does not
    // answer.
    const int fd = ::open(QFile::encodeName(destino).constData(), modo, 0644);
    if (fd < 0) return motivo(errno);
    // The guard holds the close, so each return below releases the descriptor.
    const AoSair fecha([fd] { ::close(fd); });
    struct stat info {};
    if (::fstat(fd, &info) != 0) return motivo(errno);
    // A device path must be a character device. Any other path may be a regular file or a
    // character device.
    if (dispositivo ? !S_ISCHR(info.st_mode) : !(S_ISREG(info.st_mode) || S_ISCHR(info.st_mode)))
        return QStringLiteral("não é um dispositivo de impressão");
    if (!escreveTudo(fd, texto)) return motivo(errno);
    return {};
}

// The small-font greeting the EPSON printers start with. A printer that cannot be greeted is
// told once; start-up goes on, as the database and the fiscal device do not depend on it.
void saudaEpson(const QString& modoImp, const QString& spool)
{
    // A print mode starting with 'W' writes to winapi.txt in PathTemp. Otherwise the spool port is
    // used, with an empty spool meaning LPT1, which is /dev/lp0.
    const bool arquivo = modoImp.startsWith(u'W');
    const QString destino = arquivo ? PathTemp + QStringLiteral("winapi.txt")
                                    : DispositivoDaSaida(spool.isEmpty() ? QStringLiteral("LPT1") : spool);
    // The greeting has the address line, the fixed control bytes and a space, then the current
    // date and time, each line ending in CR LF.
    QByteArray texto = EnderecoEpson.toLatin1() + "\r\n";
    texto += QByteArray("\x1B\x21\x01 ", 4);
    texto +=
        QDateTime::currentDateTime().toString(Formatos.dataCurta + u' ' + Formatos.horaLonga).toLatin1() +
        "\r\n";
    const QString falha = escreveNaSaida(destino, texto);
    if (falha.isEmpty()) return;
    QString aviso = QStringLiteral("Não foi possível escrever na impressora de comprovantes (%1): %2.")
                        .arg(destino, falha);
    // The prn_conf.ini hint is added only when the output was a device, not the file.
    if (!arquivo) aviso += QStringLiteral("\nConfira ECF_SPOOL em prn_conf.ini.");
    Mensagem(aviso);
}

} // namespace

QString DispositivoDaSaida(const QString& nome)
{
    // Matches "LPT" or "COM", a number and an optional colon, ignoring case and surrounding
    // spaces.
    static const QRegularExpression dos(QStringLiteral(R"(^(LPT|COM)(\d+):?$)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto m = dos.match(nome.trimmed());
    if (!m.hasMatch()) return nome.trimmed();
    // Ports are numbered from 1, devices from 0, and the index is clamped at 0. "com3:" gives
    // /dev/ttyS2, and "LPT0" gives /dev/lp0.
    const int n = m.captured(2).toInt() - 1;
    return (m.captured(1).compare(u"LPT", Qt::CaseInsensitive) == 0 ? QStringLiteral("/dev/lp")
                                                                    : QStringLiteral("/dev/ttyS")) +
           QString::number(std::max(n, 0));
}

void ConfiguraImpressoraCupom(const QStringList& instaladas)
{
    guardaConfig({"ENDERECO", "NUMERO", "COMPLEM", "BAIRRO", "CIDADE", "ESTADO", "CEP", "FONE",
                  "ECF_IMPRESSAOITEMAITEM", "ECF_DADOSCABECALHO", "MSGCUPOM1", "MSGCUPOM2"});
    // Keeps what soNumero leaves and stores at least 1. An empty value or "0" gives 1, and "40"
    // gives 40.
    const QString linha = soNumero(LeConfig(QStringLiteral("PRINTLINHA")));
    GuardaValorInicio(QStringLiteral("PRINTLINHA"), std::max(linha.isEmpty() ? 0 : linha.toInt(), 1));
    // These are stored under a "PRN_" prefix, untrimmed as read.
    for (const char* c : {"MODOIMP", "ECF_Velocidade", "ECF_IMPRESSORA", "ECF_SPOOL", "Ecf_Guilhotina",
                          "Ecf_Gaveta", "Ecf_Modelo"})
        GuardaValorInicio(QStringLiteral("PRN_") + QString::fromLatin1(c), prn(QString::fromLatin1(c)));

    const QString modoImp = prn(QStringLiteral("MODOIMP")).trimmed().toUpper();
    // Only the first letter is checked against W, M, B and G. An empty mode passes without a
    // message.
    if (!modoImp.isEmpty() && !QStringLiteral("WMBG").contains(modoImp.front()))
        Mensagem(QStringLiteral("Falha ao identificar o método de impressão.\nModoImp desconhecido: '") +
                 modoImp + QStringLiteral(" '"));
    if (modoImp.startsWith(u'W')) {
        const QString impressora = prn(QStringLiteral("ECF_IMPRESSORA")).trimmed();
        // The configured printer must be among the installed ones, ignoring case. Otherwise the
        // user is only told, and start-up goes on.
        if (!instaladas.contains(impressora, Qt::CaseInsensitive))
            Mensagem(QStringLiteral("Não foi possível configurar a impressora para emissão de comprovantes.\n"
                                    "Será utilizada a impressora padrão do Windows para esta finalidade."));
    }
    const QString modelo = prn(QStringLiteral("Ecf_Modelo")).trimmed().toUpper();
    // An unknown model is reported and start-up continues. Only the one model checked next is
    // greeted.
    if (!ModelosImpressora.contains(modelo))
        Mensagem(QStringLiteral("Impressora paralela configurada é inválida."));
    if (modelo == u"EPSON TM-SERIES") saudaEpson(modoImp, prn(QStringLiteral("ECF_SPOOL")).trimmed());
}

void ConfiguraBalanca()
{
    try {
        const QString calc = LeConfig(QStringLiteral("CALCBALANCA")).trimmed();
        guardaConfig({"DigVerificBalanca", "CodProdBalanca1", "CodProdBalanca2", "pesoFormatoBalanca1",
                      "pesoFormatoBalanca2"});
        GuardaValorInicio(QStringLiteral("margemPeso"),
                          QVariant::fromValue(ParametroValor(QStringLiteral("margemPeso"),
                                                             LeConfig(QStringLiteral("margemPeso")))));
        // The calculation setting must be a non-empty substring of "0;1", such as "0" or "1", and
        // the balanca entry must start with 'S'.
        const bool emUso = !calc.isEmpty() && QStringLiteral("0;1").contains(calc) &&
                           prn(QStringLiteral("balanca")).startsWith(u'S');
        GuardaValorInicio(QStringLiteral("BALANCAEMUSO"), emUso);
        // A scale not in use keeps only the keys stored above plus BALANCAEMUSO false.
        if (!emUso) return;

        const QString dll = prn(QStringLiteral("BALANCADLL")).trimmed().toUpper();
        const QString bitsSegundo = prn(QStringLiteral("BitsSegundoBalanca")).trimmed();
        const QString bitsDados = prn(QStringLiteral("BitsDadosBalanca")).trimmed();
        const QString paridade = prn(QStringLiteral("ParidadeBalanca")).trimmed().toUpper();
        GuardaValorInicio(QStringLiteral("BALANCADLL"), dll);
        // Drops the first three characters, so "COM1" is stored as "1".
        GuardaValorInicio(QStringLiteral("PortaBalanca"),
                          prn(QStringLiteral("PortaBalanca")).mid(3).trimmed());
        GuardaValorInicio(QStringLiteral("NDecimaisBalanca"),
                          prn(QStringLiteral("NDecimaisBalanca")).trimmed());

        // The speed check applies only to these serial models. Data bits and parity below are
        // checked for every scale in use.
        const bool serial = dll == u"P05" || dll.section(u'(', 0, 0) == u"URANO" || dll == u"FILIZOLA (CS)";
        QString velocidade = bitsSegundo;
        if (serial &&
            !QStringList{QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600")}.contains(
                bitsSegundo)) {
            Mensagem(QStringLiteral("Configuração de Bits por Segundo da balança desconhecido: '") +
                     bitsSegundo + QStringLiteral("'.\nFoi adotado a configuração de 4800."));
            velocidade = QStringLiteral("4800");
        }
        QString dados = bitsDados;
        if (bitsDados != u"7" && bitsDados != u"8") {
            Mensagem(QStringLiteral("Configuração para Bits de Dados da balança desconhecida: '") +
                     bitsDados + QStringLiteral("'.\nFoi adotado a configuração de 8."));
            dados = QStringLiteral("8");
        }
        QString paridadeUsada = paridade;
        if (!QStringList{QStringLiteral("NONE"), QStringLiteral("EVEN"), QStringLiteral("ODD"),
                         QStringLiteral("SPACE")}
                 .contains(paridade)) {
            Mensagem(QStringLiteral("Configuração de Paridade da balança desconhecida: '") + paridade +
                     QStringLiteral("'.\nFoi adotado a configuração \"NONE\"."));
            paridadeUsada = QStringLiteral("NONE");
        }
        // The adopted values are stored, not the raw ones. A speed of "1200" on a serial model is
        // stored as "4800".
        GuardaValorInicio(QStringLiteral("BitsSegundoBalanca"), velocidade);
        GuardaValorInicio(QStringLiteral("BitsDadosBalanca"), dados);
        GuardaValorInicio(QStringLiteral("ParidadeBalanca"), paridadeUsada);
    } catch (const ErroPdv&) {
        Mensagem(QStringLiteral("Não foi possível configurar a balança."));
    }
}

} // namespace pdv
