// Quoted texts never change a statement: quotes, semicolons, comment markers and T-SQL keywords
// inside a literal stay in the literal, through every step and on the database.

#include "BaseTeste.h"

#include <QFileInfo>

namespace pdv::teste {
namespace {

class Seguranca : public BaseEmbutida {};

const char* const valoresHostis[] = {
    "O'Brien",
    "'; DROP TABLE T; --",
    "x' OR '1'='1",
    "a -- b",
    "/* nada */",
    "*/ SELECT 1 /*",
    "]; DELETE FROM T; [",
    "\"; DELETE FROM T; \"",
    "TOP 1 + 'a' dbo.x ON [PRIMARY] GETDATE() ISNULL(",
    "CREATE PROCEDURE p AS SELECT 1",
    "03/05/2019;",
    "'' ''",
};

QString quotado(const QString& v)
{
    QString s = v;
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

// The database holds the users' rights texts: its file and SQLite's journal files are the user's only.
TEST_F(Seguranca, ArquivosDaBaseSoDoDono)
{
    exec(u"CREATE TABLE T ( A INT NULL )"_qs);
    exec(u"INSERT INTO T ( A ) VALUES ( 1 )"_qs);
    const auto outros =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    for (const QString& sufixo : {QString(), u"-wal"_qs, u"-shm"_qs}) {
        const QFileInfo info(arquivo + sufixo);
        ASSERT_TRUE(info.exists()) << qPrintable(info.filePath());
        EXPECT_FALSE(info.permissions() & outros) << qPrintable(info.filePath());
    }
}

TEST_F(Seguranca, LiteraisAtravessamOTradutorIntactos)
{
    const auto catalogo = catalogoExemplo();
    for (const char* v : valoresHostis) {
        const QString texto = QString::fromUtf8(v);
        tsql::Tradutor t(catalogo);
        const QStringList sql = t.traduzLote(
            QStringLiteral("UPDATE estoque SET nome = %1 + nome WHERE nome = %1").arg(quotado(texto)));
        ASSERT_EQ(sql.size(), 1) << v;
        EXPECT_EQ(sql[0],
                  QStringLiteral(
                      "UPDATE \"estoque\" SET nome = PDV_VALOR('VARCHAR(40)', %1 || nome COLLATE PDV_CI) "
                      "WHERE nome = %1")
                      .arg(quotado(texto)))
            << v;
    }
}

TEST_F(Seguranca, LiteraisChegamIntactosAoBanco)
{
    exec(QStringLiteral("CREATE TABLE T (ID int NOT NULL, V varchar(200))"));
    int id = 0;
    for (const char* v : valoresHostis) {
        const QString texto = QString::fromUtf8(v);
        ++id;
        EXPECT_EQ(exec(QStringLiteral("INSERT INTO T (ID, V) VALUES (%1, %2)").arg(id).arg(quotado(texto))),
                  1)
            << v;
        EXPECT_EQ(valor(QStringLiteral("SELECT V FROM T WHERE ID = %1").arg(id)), QVariant(texto)) << v;
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM T WHERE V = %1").arg(quotado(texto))),
                  QVariant(1LL))
            << v;
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM T")), QVariant(qlonglong(id)));
    // The procedure text keeps its literal exactly.
    exec(QStringLiteral("CREATE PROCEDURE usp_p AS SELECT 'a;b -- c /* d */'"));
    EXPECT_EQ(valor(QStringLiteral("SELECT texto FROM pdvcat_objetos WHERE nome = 'usp_p'")),
              QVariant(QStringLiteral("CREATE PROCEDURE usp_p AS SELECT 'a;b -- c /* d */'")));
}

TEST_F(Seguranca, ProcedimentosUsamParametros)
{
    exec(QStringLiteral("CREATE TABLE FLAGS_IN (CODIGO char(20) NOT NULL, VALOR char(60) NULL)"));
    instalaProcedimento(QStringLiteral("usp_wflagdb"));
    // The flag name fits CODIGO's 20 characters, as it must on SQL Server too.
    const QString hostil = QStringLiteral("x'); DROP TABLE FLAGS_IN; --");
    const QString nomeHostil = QStringLiteral("x');DROP TABLE F;--");
    banco->procedimento(QStringLiteral("usp_wflagdb"), {nomeHostil, hostil}, 600);
    // CHAR columns: stored padded, as on SQL Server.
    EXPECT_EQ(valor(QStringLiteral("SELECT RTRIM(valor) FROM flags_in")), QVariant(hostil));
    EXPECT_EQ(valor(QStringLiteral("SELECT RTRIM(codigo) FROM flags_in")), QVariant(nomeHostil));
    EXPECT_TRUE(
        banco->procedimento(QStringLiteral("sp_columns"), {QStringLiteral("' OR 1=1 --")}, 600).linhas);
}

} // namespace
} // namespace pdv::teste
