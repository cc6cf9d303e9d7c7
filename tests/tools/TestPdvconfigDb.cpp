// pdvconfig-db as a server station runs it: exit status, progress on standard error, the closing
// message on standard output, the connection from config.ini or from the command line.

#include "support/AmbienteTeste.h"
#include "support/ConfigTeste.h"
#include "support/ImprimeQString.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace pdv {
namespace {

struct Resultado {
    int status = -1;
    QString saida, erros;
};

class ComandoDb : public teste::AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        banco = caminho(QStringLiteral("base.db"));
        // The Internet test only knocks on a closed loopback port: the station is "off-line".
        escreveArquivo(QStringLiteral("config.ini"),
                       teste::ConfigIni({{QStringLiteral("DATABASE"),
                                          QStringLiteral("Provider=SQLite;Data Source=") + banco}}) +
                           "[OUTROS]\nHostsInternet=127.0.0.1:9\n");
    }

    Resultado executa(const QStringList& argumentos)
    {
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("PATHSISTEMA"), pasta.path());
        ambiente.insert(QStringLiteral("TEMP"), pasta.path());
        ambiente.remove(QStringLiteral("PDVCONFIG_DATABASE"));
        p.setProcessEnvironment(ambiente);
        p.start(QStringLiteral(PDVCONFIG_DB), argumentos);
        EXPECT_TRUE(p.waitForFinished(600000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    QString banco;
};

const QString SemInternet =
    QStringLiteral("Sem conexão com Internet: alguns recursos não puderam ser atualizados.");

TEST_F(ComandoDb, CriaAtualizaEAtualizaDeNovo)
{
    const Resultado criacao = executa({QStringLiteral("create-base")});
    EXPECT_EQ(criacao.status, 0) << qPrintable(criacao.erros);
    EXPECT_TRUE(criacao.saida.isEmpty());
    EXPECT_TRUE(criacao.erros.contains(u"Criando ESTOQUE...\n"_qs));

    const Resultado primeira = executa({QStringLiteral("update"), QStringLiteral("--database"),
                                        QStringLiteral("Provider=SQLite;Data Source=") + banco});
    EXPECT_EQ(primeira.status, 0) << qPrintable(primeira.erros);
    EXPECT_TRUE(primeira.saida.startsWith(u"Alguns módulos sofreram modificaçães em suas versões."_qs));
    EXPECT_TRUE(primeira.saida.endsWith(SemInternet + u'\n')) << qPrintable(primeira.saida);
    EXPECT_TRUE(primeira.erros.contains(u"Implementação de Campo - ESTOQUE.PESOL.NUMERIC\n"_qs));
    EXPECT_TRUE(primeira.erros.contains(u"Atualizando versão...\n"_qs));

    const Resultado segunda = executa({QStringLiteral("update")});
    EXPECT_EQ(segunda.status, 0) << qPrintable(segunda.erros);
    EXPECT_EQ(segunda.saida, u"Concluído.\n"_qs + SemInternet + u'\n');
}

TEST_F(ComandoDb, ErrosEUso)
{
    const Resultado semBase = executa({QStringLiteral("update")}); // an empty file: no flag table
    EXPECT_EQ(semBase.status, 1);
    EXPECT_TRUE(semBase.saida.isEmpty());
    EXPECT_TRUE(semBase.erros.startsWith(u"pdvconfig-db: A base de dados não tem a estrutura do sistema"_qs))
        << qPrintable(semBase.erros);

    EXPECT_EQ(executa({}).status, 2);
    EXPECT_EQ(executa({QStringLiteral("drop-all")}).status, 2);
    const Resultado ajuda = executa({QStringLiteral("--help")});
    EXPECT_EQ(ajuda.status, 0);
    EXPECT_TRUE(ajuda.saida.contains(u"create-base"_qs));
    EXPECT_TRUE(ajuda.saida.contains(u"--database"_qs));
}

} // namespace
} // namespace pdv
