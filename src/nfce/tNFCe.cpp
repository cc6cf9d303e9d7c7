/*
 * Keeps the station's NFC-e settings in nfce.ini under the installation path and prepares the
 * NFC-e component kit. The static read and write functions work on one section whose keys and
 * values are both scrambled with Cript, so they need no object. The constructor builds the folder
 * paths, makes the contingency folder and, when the on-line path exists, the backup folder, reads
 * the environment setting and fills the kit's folders, environment and DANFE printing settings.
 */
#include "nfce/tNFCe.h"

#include "config/ArquivosPrivados.h"
#include "config/Cript.h"
#include "config/Globais.h"
#include "config/IniFile.h"
#include "config/Mensagens.h"
#include "core/Excecoes.h"

#include <QDir>
#include <QFileInfo>

namespace pdv {

namespace {

const QString Secao = QStringLiteral("NFCE");

QString arquivoConfig()
{
    return PathSistema + QStringLiteral("nfce.ini");
}

QString chave(const QString& nome)
{
    // Keys are trimmed and upper-cased before scrambling, so " serie" and "SERIE" name the same
    // entry.
    return Cript(nome.trimmed().toUpper(), 1, 0);
}

} // namespace

QString tNFCe::LeConfigNFCe(const QString& nome)
{
    const QString guardado = IniFile(arquivoConfig()).le(Secao, chave(nome));
    // An empty stored value comes back empty without being unscrambled, matching how
    // GravaConfigNFCe writes empty values.
    return guardado.isEmpty() ? QString() : Cript(guardado, 0, 0);
}

void tNFCe::GravaConfigNFCe(const QString& nome, const QString& valor)
{
    GravaConfigNFCe(arquivoConfig(), nome, valor);
}

void tNFCe::GravaConfigNFCe(const QString& arquivo, const QString& nome, const QString& valor)
{
    IniFile ini(arquivo);
    // An empty value is written empty, unscrambled, so LeConfigNFCe reads it back empty.
    ini.escreve(Secao, chave(nome), valor.isEmpty() ? QString() : Cript(valor, 1, 0));
    // The file holds the series and numbering of fiscal documents: the station's user only.
    if (!ini.salva(IniFile::Acesso::Privado))
        throw ErroPdv(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(arquivo));
}

tNFCe::tNFCe()
{
    // Every NFC-e path hangs off the installation path; the kit's folders set below are not
    // created here.
    pasta_ = PathSistema + QStringLiteral("NFC-e/");
    pastaXml_ = pasta_ + QStringLiteral("XmlDestinatario/");
    pastaContingencia_ = pasta_ + QStringLiteral("Contingencia/");
    // Only the last level: a station without its NFC-e folder is not set up for NFC-e.
    if (!QFileInfo(pastaContingencia_).isDir() && !QDir().mkdir(pastaContingencia_))
        throw ErroPdv(QStringLiteral("Erro de entrada/saída: não foi possível criar a pasta \"%1\".")
                          .arg(pastaContingencia_));
    // The backup folder is made only when the on-line path is set and exists, else PastaBackup
    // stays empty; a failing mkpath still leaves the path set.
    if (!PathOnLine.isEmpty() && QFileInfo(PathOnLine).isDir()) {
        pastaBackup_ = PathOnLine + QStringLiteral("nfce_bak/");
        QDir().mkpath(pastaBackup_);
    }

    // Only the first letter counts: P gives "1", H gives "2", anything else leaves the code empty.
    const QString ambiente = LeConfigNFCe(QStringLiteral("Ambiente")).trimmed();
    if (ambiente.isEmpty()) Erro(QStringLiteral("Ambiente de NFC-e não configurado."));
    if (ambiente.startsWith(u'P')) ambiente_ = QStringLiteral("1");
    if (ambiente.startsWith(u'H')) ambiente_ = QStringLiteral("2");

    dataSets_.VersaoEsquema = QStringLiteral("pl_009");
    dataSets_.XMLDicionario = pasta_ + QStringLiteral("Templates/vm60/Conversor/NFCeDataSets.xml");

    // Only code "2" selects homologation, so an empty code leaves the kit in production.
    kit_.ambiente = ambiente_ == u"2" ? TspdNFCe::Ambiente::akHomologacao : TspdNFCe::Ambiente::akProducao;
    kit_.VersaoManual = QStringLiteral("vm60");
    kit_.ArquivoServidoresHom = pasta_ + QStringLiteral("nfceServidoresHom.ini");
    kit_.ArquivoServidoresProd = pasta_ + QStringLiteral("nfceServidoresProd.ini");
    kit_.DiretorioEsquemas = pasta_ + QStringLiteral("Esquemas");
    kit_.DiretorioLog = pasta_ + QStringLiteral("Log");
    kit_.DiretorioLogErro = pasta_ + QStringLiteral("LogErro");
    kit_.DiretorioTemplates = pasta_ + QStringLiteral("Templates");
    kit_.DiretorioXmlDestinatario = pastaXml_;
    kit_.DiretorioCertificados = pasta_ + QStringLiteral("Certificados/");
    kit_.IgnoreInvalidCertificates = false;
    kit_.ValidarEsquemaAntesEnvio = false;
    ConfiguracaoDanfce& d = kit_.DanfceSettings;
    d.ExibirDetalhamento = true;
    d.FormatoDanfce = QStringLiteral("fdNormal");
    d.FraseContingencia =
        QStringLiteral("Danfce em contingência - Impresso em decorrência de problemas técnicos.");
    d.FraseHomologacao = QStringLiteral("HOMOLOGACAO - SEM VALOR FISCAL");
    d.ModeloDanfce = pasta_ + QStringLiteral("Templates/vm60/Danfce/retrato.rtm");
    d.InfCplMaxCol = 68;
    d.InfCplMaxRow = 7;
}

} // namespace pdv
