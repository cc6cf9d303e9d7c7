/*
 * Builds the folder an online-update test serves. Two rule files are zipped into Regras_w.zip,
 * which is stored next to IBPTax.csv in the util folder, and a ServidorFtp is started over that
 * folder with its journal inside it. Config produces the matching config.ini contents for a given
 * port.
 */
#include "support/ServidorOnLine.h"

#include "core/Excecoes.h"
#include "datamodule/zip/ZipEscritor.h"

#include <QDir>
#include <QFile>

namespace pdv::teste {

namespace {

void grava(const QString& arquivo, const QByteArray& conteudo)
{
    QFile f(arquivo);
    // A short write counts as a failure, not only a file that cannot be opened.
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size())
        throw ErroPdv(QStringLiteral("Não foi possível gravar %1.").arg(arquivo));
}

} // namespace

ServidorOnLine::ServidorOnLine(const QString& pasta, const ArquivosOnLine& arquivos) : pasta_(pasta)
{
    QDir().mkpath(pastaUtil());
    QDir().mkpath(pasta_ + QStringLiteral("/regras"));
    ZipEscritor zip;
    for (const auto& [nome, conteudo] :
         {std::pair{"Regra_w1.ini", arquivos.regra1}, {"Regra_w2.ini", arquivos.regra2}}) {
        // The rule files are written under "regras" and listed for the archive; the archive is
        // written only after both exist.
        zip.arquivos << pasta_ + QStringLiteral("/regras/") + QLatin1StringView(nome);
        grava(zip.arquivos.last(), conteudo);
    }
    zip.compacta(pastaUtil() + QStringLiteral("Regras_w.zip"));
    grava(pastaUtil() + QStringLiteral("IBPTax.csv"), arquivos.ibpt);
    // The server starts last, once every file it serves is in place.
    servidor_ = std::make_unique<ServidorFtp>(pasta_, pasta_ + QStringLiteral("/diario.txt"));
}

QByteArray ServidorOnLine::Config(quint16 porta, const Parametros& parametros,
                                  std::optional<quint16> internet)
{
    Parametros todos = parametros;
    // The FTP keys come after the caller's parameters, with TLS off and the fixed test
    // credentials.
    todos += {{QStringLiteral("FTP_HOST"), QStringLiteral("127.0.0.1")},
              {QStringLiteral("FTP_PORTA"), QString::number(porta)},
              {QStringLiteral("FTP_USUARIO"), ServidorFtp::Usuario},
              {QStringLiteral("FTP_SENHA"), ServidorFtp::Senha},
              {QStringLiteral("FTP_TLS"), QStringLiteral("NENHUM")}};
    // As in the transfer tests, the Internet check is pointed at `internet` or, when none is
    // given, at the FTP port itself.
    return ConfigIni(todos) +
           "[OUTROS]\nHostsInternet=127.0.0.1:" + QByteArray::number(internet.value_or(porta)) + '\n';
}

} // namespace pdv::teste
