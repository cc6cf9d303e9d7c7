// The query helpers end to end on the embedded database.

#include "config/Globais.h"
#include "core/Segredos.h"
#include "data/BaseDados.h"
#include "data/CatalogoTabelas.h"
#include "data/Consultas.h"
#include "data/embutido/BackendEmbutido.h"
#include "data/sql/SqlTexto.h"
#include "schema/catalogo/CatalogoEsquema.h"
#include "schema/catalogo/ModeloObjeto.h"
#include "support/AmbienteTeste.h"
#include "support/ImprimeQString.h"

#include <QFile>

namespace pdv {
namespace {

// Each test gets a new SQLite file base.db in its folder, created on open, holding the tables and
// index the helpers read plus three procedures rendered from the standard schema catalog; all of
// it goes through ExecSql with true, so the SQL Server-style text shown must be accepted or SetUp
// throws.
class ConsultasEmbutido : public teste::AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        PathTemp = pasta.path() + u'/';
        // The base is new for every test, so catalog answers cached by an earlier test are
        // dropped.
        LimpaCachesCatalogo();
        base = std::make_unique<BaseDados>();
        base->dbConnect.defineStringConexao(QStringLiteral("Provider=SQLite;Data Source=") +
                                            caminho(u"base.db"_qs));
        base->dbConnect.abre(ArquivoBase::CriaSeFaltar);
        for (const char* sql : {
                 "CREATE TABLE FLAGS_IN ( CODIGO CHAR(20) NOT NULL, VALOR VARCHAR(60) NULL )",
                 "CREATE TABLE ULTREG ( TABELA VARCHAR(8) NOT NULL, CODIGO INT NOT NULL )",
                 "CREATE TABLE [dbo].[ESTOQUE] ( [CODIGO] INT NOT NULL, [NOME] VARCHAR(60) NOT NULL, "
                 "[VENDA] NUMERIC(12,2) NULL, [DTCAD] DATETIME NULL, [OBS] TEXT NULL, "
                 "CONSTRAINT [PK_ESTOQUE] PRIMARY KEY CLUSTERED ( [CODIGO] ) ) ON [PRIMARY] TEXTIMAGE_ON "
                 "[PRIMARY]",
                 "CREATE INDEX [IX_ESTOQUE_NOME] ON [dbo].[ESTOQUE] ( [NOME] )",
             })
            ExecSql(QString::fromLatin1(sql), true);
        // The procedures as the update installs them.
        for (const char* p : {"usp_rflagdb", "usp_wflagdb", "usp_PegaNumero"})
            ExecSql(TextoObjeto(CatalogoEsquema::Padrao().objeto(QString::fromLatin1(p)), {}), true);
    }
    void TearDown() override
    {
        base.reset();
        // Removes any clock a test installed, so it cannot reach the next test.
        BackendEmbutido::DefineRelogio(nullptr);
        AmbienteTeste::TearDown();
    }
    std::unique_ptr<BaseDados> base;
};

TEST_F(ConsultasEmbutido, FlagsDaBase)
{
    // A name with no row reads as empty; the read with "versao" below finds the flag written as
    // VERSAO, and the final count shows that writing replaced the single VERSAO row rather than
    // adding one.
    EXPECT_EQ(FlagDb(u"VERSAO"_qs, Sentinela()), QString()); // never written
    FlagDb(u"VERSAO"_qs, u"9.6"_qs);
    EXPECT_EQ(FlagDb(u"versao"_qs, Sentinela()), u"9.6"_qs);
    FlagDb(u"VERSAO"_qs, QString());
    EXPECT_EQ(FlagDb(u"VERSAO"_qs, Sentinela()), QString());
    EXPECT_EQ(AbreSql(u"SELECT COUNT(*) AS N FROM flags_in WHERE codigo = 'VERSAO'"_qs), 1);
    EXPECT_EQ(base->tQry1.campo(u"N"_qs).inteiro(), 1); // replaced, not added
}

// Half of a UTF-16 pair cannot be stored as it is: refused before anything is written.
TEST_F(ConsultasEmbutido, TextoComSurrogateSozinhoRecusadoAntesDeGravar)
{
    FlagDb(u"VERSAO"_qs, u"9.6"_qs);
    // Both a lone high half and a lone low half are refused by FlagDb and by a plain INSERT, whose
    // error says "caractere inválido", and the stored flag and the table stay as they were.
    for (const QChar metade : {QChar(0xD83D), QChar(0xDE00)}) {
        const QString valor = u"a"_qs + metade + u"b"_qs;
        EXPECT_THROW(FlagDb(u"VERSAO"_qs, valor), ErroBanco);
        EXPECT_EQ(FlagDb(u"VERSAO"_qs, Sentinela()), u"9.6"_qs);
        try {
            ExecSql(u"INSERT INTO estoque (codigo, nome) VALUES (1, "_qs + QuotedStr(valor) + u")"_qs, true);
            ADD_FAILURE() << "gravou";
        } catch (const ErroBanco& e) {
            EXPECT_TRUE(e.texto().contains(u"caractere inválido"_qs)) << e.what();
        }
        EXPECT_EQ(AbreSql(u"SELECT codigo FROM estoque"_qs), 0);
    }
    // A whole pair is an ordinary character.
    FlagDb(u"VERSAO"_qs, u"😀"_qs);
    EXPECT_EQ(FlagDb(u"VERSAO"_qs, Sentinela()), u"😀"_qs);
}

TEST_F(ConsultasEmbutido, NumerosDeSequencia)
{
    // Each name counts from 1 on its own, and the name is trimmed and upper-cased; after two
    // numbers for FC_ECF, ULTREG holds 3 for it.
    EXPECT_EQ(PegaNumero(u"fc_ecf"_qs), 1);
    EXPECT_EQ(PegaNumero(u"FC_ECF "_qs), 2);
    EXPECT_EQ(PegaNumero(u"OUTRA"_qs), 1);
    AbreSql(u"SELECT CODIGO FROM ULTREG WHERE TABELA = 'FC_ECF'"_qs);
    EXPECT_EQ(base->tQry1.campo(u"CODIGO"_qs).inteiro(), 3); // the next number to hand out
}

TEST_F(ConsultasEmbutido, CatalogoDeColunasEIndices)
{
    // The embedded catalog answers like the server's: VARCHAR(60) gives 60, NUMERIC(12,2) gives
    // 12, TEXT gives "M", and the result stays open in tStoredProc.
    ColunasTabela(u"estoque"_qs);
    EXPECT_EQ(PrecisaoColuna(u"ESTOQUE"_qs, u"NOME"_qs), 60);
    EXPECT_EQ(PrecisaoColuna(u"ESTOQUE"_qs, u"VENDA"_qs), 12);
    EXPECT_EQ(PrecisaoColuna(u"ESTOQUE"_qs, u"DTCAD"_qs), 0); // a DATETIME answers 0
    EXPECT_EQ(TipoColuna(u"ESTOQUE"_qs, u"OBS"_qs), u"M"_qs);
    EXPECT_TRUE(base->tStoredProc.localiza(u"COLUMN_NAME"_qs, {u"NOME"_qs}));

    EXPECT_TRUE(TemIndice(u"ESTOQUE"_qs, u"CODIGO"_qs)); // the first table asked about
    EXPECT_TRUE(TemIndice(u"ESTOQUE"_qs, u"NOME"_qs));
    EXPECT_EQ(ChavePrimaria(u"ESTOQUE"_qs), u"CODIGO"_qs);
    // ULTREG has no index: the answer is false and no box appears.
    EXPECT_FALSE(TemIndice(u"ULTREG"_qs, u"TABELA"_qs)); // no indexes: nothing reported
    EXPECT_TRUE(desk.registros.empty());
}

TEST_F(ConsultasEmbutido, RelogioDoServidor)
{
    const QDateTime servidor(QDate(2026, 1, 2), QTime(3, 4, 5));
    // DefineRelogio fixes the time the embedded database reports, so SincronizaRelogio gets this
    // exact value.
    BackendEmbutido::DefineRelogio([&] { return servidor; });
    SincronizaRelogio();
    ASSERT_EQ(desk.doTipo(u"relogio"_qs).size(), 1u);
    EXPECT_EQ(QDateTime::fromString(desk.doTipo(u"relogio"_qs)[0].texto, Qt::ISODate), servidor);
    EXPECT_EQ(DataSistema, servidor.date());
}

TEST_F(ConsultasEmbutido, TextosCitadosNaoMudamAInstrucao)
{
    // Each text holds quotes, comment marks, brackets or a second statement; after QuotedStr, each
    // must be stored exactly as given, be found again by equality, and leave ULTREG in place.
    const QString perigosos[] = {u"O'Brien"_qs, u"x'; DELETE FROM ESTOQUE; --"_qs, u"a /* b */ c -- d"_qs,
                                 u"' OR '1'='1"_qs, u"[NOME]\"; DROP TABLE ULTREG"_qs};
    int codigo = 0;
    for (const QString& texto : perigosos)
        ExecSql(QStringLiteral("INSERT INTO ESTOQUE ( CODIGO , NOME ) VALUES ( %1 , %2 )")
                    .arg(++codigo)
                    .arg(QuotedStr(texto)),
                true);
    EXPECT_EQ(AbreSql(u"SELECT NOME FROM ESTOQUE ORDER BY CODIGO"_qs), codigo);
    for (const QString& texto : perigosos) {
        EXPECT_EQ(base->tQry1.campo(u"NOME"_qs).texto(), texto);
        // The search runs in tQry2 so that tQry1 keeps its place while the loop walks it.
        EXPECT_EQ(AbreSql(QStringLiteral("SELECT CODIGO FROM ESTOQUE WHERE NOME = %1").arg(QuotedStr(texto)),
                          &base->tQry2),
                  1)
            << texto.toStdString();
        base->tQry1.proximo();
    }
    EXPECT_EQ(AbreSql(u"SELECT COUNT(*) AS N FROM ULTREG"_qs, &base->tQry3), 1); // the table is still there
}

// A stored value the database quotes in its message (a failed conversion, a duplicate key) may be
// a user's rights text: it never reaches an error text, a box or sql.err, whatever the statement.
TEST_F(ConsultasEmbutido, ValorCitadoPeloBancoNuncaAparece)
{
    const QString direitos = u"0000=0000;SENHA=123456;"_qs;
    ExecSql(u"CREATE TABLE USUARIO ( CODIGO INT NOT NULL, COD1 VARCHAR(250) NULL, "
            "CONSTRAINT PK_USUARIO PRIMARY KEY ( CODIGO ) )"_qs,
            true);
    ExecSql(u"INSERT INTO USUARIO ( CODIGO, COD1 ) VALUES ( 1, "_qs + QuotedStr(direitos) + u" )"_qs, true);
    QStringList textos;
    try {
        // Casting COD1 to INT fails both through ExecSql and through AbreSql; the exception texts,
        // the boxes and sql.err are then all checked for the stored digits, and the conversion
        // message must show '****' where the value was.
        ExecSql(u"UPDATE USUARIO SET CODIGO = CAST ( COD1 AS INT )"_qs, true);
        ADD_FAILURE() << "converteu";
    } catch (const ErroBanco& e) {
        textos << e.texto();
    }
    try {
        AbreSql(u"SELECT CAST ( COD1 AS INT ) AS N FROM USUARIO"_qs);
        ADD_FAILURE() << "converteu";
    } catch (const ErroBanco& e) {
        textos << e.texto();
    }
    textos << desk.textosDasCaixas();
    QFile sqlErr(ArquivoSqlErr());
    ASSERT_TRUE(sqlErr.open(QIODevice::ReadOnly));
    textos << QString::fromUtf8(sqlErr.readAll());
    for (const QString& t : textos) EXPECT_FALSE(t.contains(u"123456"_qs)) << qPrintable(t);
    EXPECT_TRUE(textos.first().contains(u"varchar value '****'"_qs)) << qPrintable(textos.first());

    // The same rule on any message of the shapes SQL Server writes.
    EXPECT_EQ(
        OcultaValoresCitados(u"Violation of PRIMARY KEY constraint 'PK_X'. Cannot insert duplicate key in "
                             "object 'dbo.X'. The duplicate key value is (SENHA=1)."_qs),
        u"Violation of PRIMARY KEY constraint 'PK_X'. Cannot insert duplicate key in object 'dbo.X'. The "
        "duplicate key value is (****)."_qs);
    // Only the quoted value is masked: constraint, object, table and column names, though quoted
    // too, stay as written.
    EXPECT_EQ(
        OcultaValoresCitados(u"String or binary data would be truncated in table 'db.dbo.USUARIO', column "
                             "'COD1'. Truncated value: 'SENHA=1'."_qs),
        u"String or binary data would be truncated in table 'db.dbo.USUARIO', column 'COD1'. Truncated "
        "value: '****'."_qs);
    // A doubled quote inside the value, as in 'it''s', still counts as part of one value, so the
    // whole of it becomes '****'.
    EXPECT_EQ(
        OcultaValoresCitados(u"The conversion of the varchar value 'it''s' overflowed an int column."_qs),
        u"The conversion of the varchar value '****' overflowed an int column."_qs);
}

TEST_F(ConsultasEmbutido, ErroDeSintaxe)
{
    // With false, ExecSql returns -1 and shows nothing, while AbreSql throws and shows the only
    // box.
    EXPECT_EQ(ExecSql(u"UPDATE NAOEXISTE SET A = 1"_qs, false), -1);
    EXPECT_THROW(AbreSql(u"SELECT * FROM NAOEXISTE"_qs), ErroBanco);
    EXPECT_EQ(desk.textosDasCaixas().size(), 1);
}

} // namespace
} // namespace pdv
