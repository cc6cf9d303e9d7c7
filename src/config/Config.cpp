/*
 * Locates the installation and temporary folders and reads and writes the station's configuration
 * files through IniFile. In section CONFIG of config.ini, keys are trimmed, upper-cased and
 * scrambled with Cript direction 0; values are scrambled with direction 0 and read back with
 * direction 1. offlib.ini scrambles its values with rotation 2, and LeIni handles plain files.
 * LeIni creates a file private or common as ArquivoGuardaSegredos decides. Folders come from
 * PathSistema once it is set, else from PATHSISTEMA or the executable's folder.
 */
#include "config/Config.h"

#include "config/ArquivosPrivados.h"
#include "config/Cript.h"
#include "config/Globais.h"
#include "config/IniFile.h"
#include "core/Excecoes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace pdv {

namespace {
QString variavel(const char* nome)
{
    return qEnvironmentVariable(nome).trimmed();
}

QString pastaSistemaEfetiva()
{
    // This is recomputed on every call until PathSistema is set, so an early read follows the
    // current PATHSISTEMA.
    return PathSistema.isEmpty() ? PastaSistemaPadrao() : PathSistema;
}
} // namespace

QString ComBarraFinal(const QString& pasta)
{
    // "/opt/pdv" becomes "/opt/pdv/", and a path already ending in "/" is returned unchanged.
    if (pasta.isEmpty() || pasta.endsWith(u'/')) return pasta;
    return pasta + u'/';
}

QString PastaSistemaPadrao()
{
    const QString definida = variavel("PATHSISTEMA");
    if (!definida.isEmpty()) return ComBarraFinal(definida);
    return ComBarraFinal(QCoreApplication::applicationDirPath().trimmed());
}

QString PastaTempPadrao()
{
    for (const char* nome : {"TEMP", "TMPDIR"}) {
        const QString pasta = variavel(nome);
        if (!pasta.isEmpty()) return ComBarraFinal(pasta);
    }
    return QStringLiteral("/tmp/");
}

QString CaminhoConfigIni()
{
    return pastaSistemaEfetiva() + QStringLiteral("config.ini");
}

QString ChaveConfigArmazenada(const QString& nome)
{
    // Trimming and upper-casing first make " debug" and "DEBUG" the same stored key.
    return Cript(nome.trimmed().toUpper(), 0, 0);
}

QString LeConfig(const IniFile& config, const QString& chave)
{
    const auto valor = config.valor(u"CONFIG", ChaveConfigArmazenada(chave));
    // A missing key gives an empty text, so an absent parameter reads the same as one stored
    // empty.
    return valor ? Cript(*valor, 1, 0) : QString();
}

void EscreveConfig(IniFile& config, const QString& chave, const QString& valor)
{
    config.escreve(QStringLiteral("CONFIG"), ChaveConfigArmazenada(chave), Cript(valor, 0, 0));
}

QString LeConfig(const QString& chave)
{
    return LeConfig(IniFile(CaminhoConfigIni()), chave);
}

QString LeIni(const QString& caminho, const QString& secao, const QString& chave, const QString& valor)
{
    const QString s = secao.trimmed().toUpper();
    const QString c = chave.trimmed().toUpper();
    IniFile ini(caminho);
    // An empty valor always means a read, so this function cannot store an empty value; section
    // and key are upper-cased either way.
    if (valor.isEmpty()) return ini.le(s, c);
    ini.escreve(s, c, valor);
    if (!ini.salva(ArquivoGuardaSegredos(caminho) ? IniFile::Acesso::Privado : IniFile::Acesso::Comum))
        throw ErroPdv(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\". Verifique se a pasta existe e "
                           "se há permissão de escrita.")
                .arg(caminho));
    return {};
}

namespace {
QString chaveOffLib(const QString& nome)
{
    // Keys use direction 1 with no rotation and are upper-cased after scrambling.
    return Cript(nome.trimmed().toUpper(), 1, 0).toUpper();
}
QString valorOffLib(const QString& valor)
{
    // Values use rotation 2, so they do not scramble like CONFIG values.
    return Cript(valor, 1, 2);
}
} // namespace

QString LeOffLib(const QString& nome, const QString& valor)
{
    const QString caminho = pastaSistemaEfetiva() + QStringLiteral("off/offlib.ini");
    if (!valor.isEmpty()) {
        LeIni(caminho, QStringLiteral("OFF"), chaveOffLib(nome), valorOffLib(valor));
        return {};
    }
    return Cript(LeIni(caminho, QStringLiteral("OFF"), chaveOffLib(nome)), 0, 2);
}

void EscreveOffLib(IniFile& offLib, const QString& nome, const QString& valor)
{
    offLib.escreve(QStringLiteral("OFF"), chaveOffLib(nome), valorOffLib(valor));
}

QString PathOnLineConfigurado()
{
    QString pasta = IniFile(CaminhoConfigIni()).le(u"OUTROS", u"PathOnLine").trimmed();
    // The configured folder must exist, but the PATHONLINE fallback is taken without that check.
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir()) pasta = variavel("PATHONLINE");
    return ComBarraFinal(pasta);
}

QString CnpjEstabelecimentoConfigurado()
{
    // The first twelve positions may be letters too (the alphanumeric CNPJ), kept in upper case.
    static const QRegularExpression formato(
        QStringLiteral("^[0-9A-Z]{2}\\.[0-9A-Z]{3}\\.[0-9A-Z]{3}/[0-9A-Z]{4}-\\d{2}$"));
    const QString cnpj =
        IniFile(CaminhoConfigIni()).le(u"OUTROS", u"CnpjEstabelecimento").trimmed().toUpper();
    // Only the layout is checked, after trimming and upper-casing: " 12.abc.345/0001-90 " comes
    // back as "12.ABC.345/0001-90", and "12345678000190" gives empty.
    return formato.match(cnpj).hasMatch() ? cnpj : QString();
}

} // namespace pdv
