// Which files a connection opens: a station's connection only an existing database, whatever
// its path spells; only the commands that set up a new database create one.

#include "support/AmbienteTeste.h"

#include "data/embutido/BackendEmbutido.h"

#include <QDir>
#include <QFileInfo>

namespace pdv::teste {
namespace {

class Abertura : public AmbienteTeste {};

TEST_F(Abertura, ArquivoQueFaltaNaoECriado)
{
    const QString arquivo = caminho(u"centra.db"_qs); // a letter short of the real name
    BackendEmbutido banco(arquivo);
    try {
        banco.abre();
        FAIL() << "opened a database that does not exist";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(arquivo)) << e.what();
    }
    EXPECT_FALSE(banco.aberto());
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// The file is named to SQLite as an address: characters that mean something there stay in the name.
TEST_F(Abertura, CriaSoQuandoPedidoEReabreComQualquerNome)
{
    for (const QString& nome : {u"base.db"_qs, u"pasta com espaço/#1?x=2&mode=rwc%20.db"_qs}) {
        const QString arquivo = caminho(nome);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(arquivo).path()));
        {
            BackendEmbutido nova(arquivo, ArquivoBase::CriaSeFaltar);
            nova.abre();
            nova.executa(u"CREATE TABLE T ( A INT NULL )"_qs, 600);
            nova.executa(u"INSERT INTO T ( A ) VALUES ( 7 )"_qs, 600);
        }
        ASSERT_TRUE(QFileInfo(arquivo).isFile()) << qPrintable(nome);
        BackendEmbutido estacao(arquivo);
        estacao.abre();
        QList<QVariant> linha;
        auto cursor = estacao.consulta(u"SELECT A FROM T"_qs, 600);
        ASSERT_TRUE(cursor && cursor->proxima(linha)) << qPrintable(nome);
        EXPECT_EQ(linha.value(0).toInt(), 7);
    }
}

} // namespace
} // namespace pdv::teste
