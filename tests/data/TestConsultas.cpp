/*
 * Tests the query helpers against the scripted backend. SetUp points PathTemp at the test's own
 * folder, where sql.err is written. It also makes every query answer one column N with rows 1, 2
 * and 3, unless the text contains "falha", which throws a server syntax error. Tests read chamadas
 * for the exact statement text, parameters, timeout and call kind the helpers sent, and desk for
 * the boxes shown.
 */
#include "ConsultasFixture.h"
#include "config/ArquivosPrivados.h"
#include "config/Globais.h"
#include "config/IniFile.h"
#include "config/tConfig.h"
#include "data/Consultas.h"
#include "data/tDaoAdo.h"
#include "support/ConfigTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace pdv {
namespace {

using teste::Linhas;

class Consultas : public teste::ComBaseRoteirizada {
protected:
    void SetUp() override
    {
        ComBaseRoteirizada::SetUp();
        PathTemp = pasta.path() + u'/';
        backend->respostaConsulta = [](const QString& sql) {
            if (sql.contains(u"falha")) throw ErroBanco(QStringLiteral("Incorrect syntax near 'falha'."));
            return Linhas({u"N"_qs}, {{1}, {2}, {3}});
        };
    }
};

TEST_F(Consultas, AbreSqlJuntaBrancosETiraOAndDoWhere)
{
    // Runs of blanks become one blank, outer blanks go, and "WHERE AND" loses its AND, leaving two
    // blanks after WHERE; the return value is the row count, 3, and the timeout sent is 600
    // seconds.
    EXPECT_EQ(AbreSql(u"  SELECT  a ,  b  FROM t  WHERE AND  x = 'A  B'  "_qs), 3);
    ASSERT_EQ(chamadas.size(), 1u);
    EXPECT_EQ(chamadas[0].texto, u"SELECT a , b FROM t WHERE  x = 'A B'"_qs);
    EXPECT_EQ(chamadas[0].tempoLimiteS, 600);
    // With no DataSet argument the result opens in base->tQry1, on its first row.
    EXPECT_EQ(base->tQry1.campo(u"N"_qs).inteiro(), 1); // on the first row of tQry1

    DataSet propria;
    // A DataSet passed in gets the result instead of tQry1; a lower-case "where and" is removed
    // the same way.
    AbreSql(u"select 1 from t where and a=1"_qs, &propria);
    EXPECT_EQ(chamadas[1].texto, u"select 1 from t where  a=1"_qs);
    EXPECT_TRUE(propria.ativo());
    // Letters whose capital is longer do not move the place of the AND.
    AbreSql(u"SELECT 'Straße', 'ﬁ' FROM t WHERE AND a = 1"_qs, &propria);
    // Upper-cased, "ß" becomes "SS" and "ﬁ" becomes "FI", two extra characters in all, yet exactly
    // "AND" is removed, with the blanks on both sides kept.
    EXPECT_EQ(chamadas[2].texto, u"SELECT 'Straße', 'ﬁ' FROM t WHERE  a = 1"_qs);
}

// Runs of any length become one blank, inside quotes too; tabs and line breaks stay.
TEST_F(Consultas, AbreSqlJuntaSequenciasDeBrancos)
{
    const struct {
        const char16_t* enviado;
        const char16_t* executado;
    } casos[] = {
        {u"SELECT      a FROM t", u"SELECT a FROM t"},
        {u"SELECT a ,   \n   b FROM\t  t", u"SELECT a , \n b FROM\t t"},
        {u"SELECT a FROM t WHERE x = '     '", u"SELECT a FROM t WHERE x = ' '"},
    };
    for (const auto& c : casos) {
        AbreSql(QString::fromUtf16(c.enviado));
        // In the second case "   \n   " becomes " \n " and "\t  " becomes "\t ", because only runs
        // of spaces are joined.
        EXPECT_EQ(chamadas.back().texto, QString::fromUtf16(c.executado));
    }
}

TEST_F(Consultas, AbreSqlComErroGravaSqlErrEAvisa)
{
    const QString sql = u"SELECT falha FROM usuario WHERE cod1 = 'segredo'"_qs;
    // The failing query throws ErroBanco after showing the statement in a box and writing it to
    // sql.err, in both cases with the quoted value replaced by "****".
    EXPECT_THROW(AbreSql(sql), ErroBanco);
    EXPECT_EQ(
        desk.textosDasCaixas(),
        QStringList{
            u"Falha ao validar a seguinte instrução SQL: \n\nSELECT falha FROM usuario WHERE cod1 = '****'"_qs});
    QFile sqlErr(ArquivoSqlErr());
    ASSERT_TRUE(sqlErr.open(QIODevice::ReadOnly));
    // sql.err holds only this statement and a line break, and neither group nor others can read
    // it.
    EXPECT_EQ(sqlErr.readAll(), QByteArray("SELECT falha FROM usuario WHERE cod1 = '****'\n"));
    EXPECT_EQ(QFileInfo(sqlErr).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    // tQry1 is left closed after the failure.
    EXPECT_FALSE(base->tQry1.ativo());
}

// sql.err lives in a folder of the program's own and is never written through a link.
TEST_F(Consultas, SqlErrNaoSegueLigacoesNemPastaAlheia)
{
    const QString sql = u"SELECT falha"_qs;
    const QString vitima = escreveArquivo(u"vitima.txt"_qs, "não mexer");
    QFile::setPermissions(vitima, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    const auto vitimaIntacta = [&] {
        QFile f(vitima);
        return f.open(QIODevice::ReadOnly) && f.readAll() == QByteArray("não mexer") &&
               (QFileInfo(vitima).permissions() & QFileDevice::ReadOther);
    };
    // sql.err is expected here: under the test folder, in NomePastaTempSistema without its last
    // character; the folder is made beforehand so links can be placed in it.
    const QString pastaPropria = pasta.path() + u'/' + NomePastaTempSistema().chopped(1);
    const QString sqlErr = pastaPropria + u"/sql.err"_qs;

    // A link named sql.err, and then a second name of another file.
    ASSERT_TRUE(QDir().mkpath(pastaPropria));
    // With sql.err a symbolic link to another file, the query still throws, while the linked file
    // keeps its content and permissions and the link itself stays in place.
    ASSERT_EQ(::symlink(QFile::encodeName(vitima).constData(), QFile::encodeName(sqlErr).constData()), 0);
    EXPECT_THROW(AbreSql(sql), ErroBanco);
    EXPECT_TRUE(vitimaIntacta());
    EXPECT_TRUE(QFileInfo(sqlErr).isSymLink());
    ASSERT_TRUE(QFile::remove(sqlErr));
    // A hard link is a second name of the same file; writing through it would change vitima's
    // content, which the next check rules out.
    ASSERT_EQ(::link(QFile::encodeName(vitima).constData(), QFile::encodeName(sqlErr).constData()), 0);
    EXPECT_THROW(AbreSql(sql), ErroBanco);
    EXPECT_TRUE(vitimaIntacta());
    ASSERT_TRUE(QFile::remove(sqlErr));

    // Its own file is replaced whole, and the folder is closed to others.
    EXPECT_THROW(AbreSql(u"SELECT falha, um texto mais longo que o seguinte"_qs), ErroBanco);
    EXPECT_THROW(AbreSql(sql), ErroBanco);
    QFile proprio(sqlErr);
    ASSERT_TRUE(proprio.open(QIODevice::ReadOnly));
    EXPECT_EQ(proprio.readAll(), QByteArray("SELECT falha\n"));
    EXPECT_EQ(QFileInfo(pastaPropria).permissions() & QFileDevice::Permissions(0x0077),
              QFileDevice::Permissions());

    // The folder itself a link to someone else's: nothing is written there.
    const QString alheia = caminho(u"alheia"_qs);
    ASSERT_TRUE(QDir().mkpath(alheia));
    // PathTempSistema now names a link to another folder: AbreSql still throws its ErroBanco,
    // nothing is created in alheia, and ArquivoSqlErr itself refuses the path with ErroPdv.
    PathTempSistema = caminho(u"ligacao/"_qs);
    ASSERT_EQ(::symlink(QFile::encodeName(alheia).constData(),
                        QFile::encodeName(caminho(u"ligacao"_qs)).constData()),
              0);
    EXPECT_THROW(AbreSql(sql), ErroBanco);
    EXPECT_TRUE(QDir(alheia).isEmpty());
    EXPECT_THROW(ArquivoSqlErr(), ErroPdv);
}

TEST_F(Consultas, DepuracaoMostraOSqlSoAoUsuario1)
{
    Depuracao = true;
    // With Depuracao on, a user other than 1 sees nothing; as user 1, both AbreSql and ExecSql
    // show their statement text in a box.
    AbreSql(u"SELECT 1"_qs);
    EXPECT_TRUE(desk.registros.empty());
    CodUsuario = 1;
    AbreSql(u"SELECT 2"_qs);
    ExecSql(u"DELETE FROM t"_qs, false);
    EXPECT_EQ(desk.textosDasCaixas(), (QStringList{u"SELECT 2"_qs, u"DELETE FROM t"_qs}));
}

TEST_F(Consultas, ExecSqlDevolveLinhasMenosUmOuErroReescrito)
{
    backend->respostaExecuta = [](const QString& sql) -> int {
        if (sql.contains(u"falha")) throw ErroBanco(QStringLiteral("Invalid object name 'falha'."));
        return 4;
    };
    // ExecSql returns the number of rows affected; with false, a failure returns -1 and shows no
    // box, while with true it rethrows as "Instrução SQL - <message>\n--\n<statement>" with quoted
    // values masked.
    EXPECT_EQ(ExecSql(u"UPDATE t SET a = 1"_qs, true), 4);
    EXPECT_EQ(ExecSql(u"UPDATE falha SET a = 1"_qs, false), -1);
    EXPECT_TRUE(desk.registros.empty());
    try {
        ExecSql(u"UPDATE falha SET senha = 'x'"_qs, true);
        ADD_FAILURE();
    } catch (const ErroBanco& e) {
        EXPECT_EQ(e.texto(),
                  u"Instrução SQL - Invalid object name 'falha'.\n--\nUPDATE falha SET senha = '****'"_qs);
    }
}

TEST_F(Consultas, FlagsLeituraEEscrita)
{
    backend->procedimentos[u"usp_rflagdb"_qs] = [](const QList<QVariant>& p) {
        ResultadoProcedimento r;
        r.linhas =
            p.value(0) == u"VERSAO"_qs ? Linhas({u"VALOR"_qs}, {{u"9.6   "_qs}}) : Linhas({u"VALOR"_qs}, {});
        return r;
    };
    backend->procedimentos[u"usp_wflagdb"_qs] = [](const QList<QVariant>&) {
        return ResultadoProcedimento{};
    };

    // With Sentinela() FlagDb only reads: "9.6   " comes back trimmed and a flag with no row gives
    // an empty text. Any other value, even an empty QString, is written through usp_wflagdb with
    // name and value and returns empty, hence two reads and then two writes.
    EXPECT_EQ(FlagDb(u"VERSAO"_qs, Sentinela()), u"9.6"_qs);
    EXPECT_EQ(FlagDb(u"NUNCA"_qs, Sentinela()), QString());
    EXPECT_EQ(FlagDb(u"VERSAO"_qs, QString()), QString()); // the empty text writes
    EXPECT_EQ(FlagDb(u"VERCADECF"_qs, u"1.2"_qs), QString());
    ASSERT_EQ(chamadas.size(), 4u);
    EXPECT_EQ(chamadas[2].texto, u"usp_wflagdb"_qs);
    EXPECT_EQ(chamadas[2].parametros, (QList<QVariant>{u"VERSAO"_qs, QString()}));
    EXPECT_EQ(chamadas[3].parametros, (QList<QVariant>{u"VERCADECF"_qs, u"1.2"_qs}));
}

TEST_F(Consultas, PegaNumeroUsaONomeAparadoEMaiusculo)
{
    backend->procedimentos[u"usp_PegaNumero"_qs] = [](const QList<QVariant>&) {
        ResultadoProcedimento r;
        r.retorno = 41;
        return r;
    };
    // The number is the procedure's return value, not a result row; the name is sent trimmed and
    // upper-cased, with a null QVariant as the second parameter.
    EXPECT_EQ(PegaNumero(u" fc_ecf "_qs), 41);
    EXPECT_EQ(chamadas.back().parametros, (QList<QVariant>{u"FC_ECF"_qs, QVariant()}));
}

TEST_F(Consultas, TransacoesNaoSeAninham)
{
    // A second IniciaTransacao while one is open sends nothing; DesfazTransacao(true) rolls back
    // and shows the failure box.
    IniciaTransacao();
    IniciaTransacao();
    ConfirmaTransacao();
    IniciaTransacao();
    DesfazTransacao(true);
    QStringList tipos;
    for (const auto& c : chamadas) tipos << c.tipo;
    EXPECT_EQ(tipos, (QStringList{u"inicia"_qs, u"confirma"_qs, u"inicia"_qs, u"desfaz"_qs}));
    EXPECT_EQ(desk.textosDasCaixas(), QStringList{u"Falha no processamento da transação atual."_qs});
}

TEST_F(Consultas, TransacaoDeUmEscopo)
{
    struct Caso {
        const char* nome;
        Transacao::Aviso aviso;
        bool confirma;
        bool falhaNoMeio;
        bool falhaAoDesfazer;
        QStringList passos;
        QStringList caixas;
    };
    const QString falhou = u"Falha no processamento da transação atual."_qs;
    // Transacao begins in its constructor and rolls back when the scope ends without confirma.
    // With an exception leaving the scope, Avisa shows the failure box and Calado does not. A
    // rollback that itself fails shows nothing and lets the first exception through. A plain exit
    // without confirming rolls back without a box.
    const Caso casos[] = {
        {"confirmada", Transacao::Aviso::Avisa, true, false, false, {u"inicia"_qs, u"confirma"_qs}, {}},
        {"erro, avisa", Transacao::Aviso::Avisa, false, true, false, {u"inicia"_qs, u"desfaz"_qs}, {falhou}},
        {"erro, calada", Transacao::Aviso::Calado, false, true, false, {u"inicia"_qs, u"desfaz"_qs}, {}},
        {"erro e desfazer falha",
         Transacao::Aviso::Avisa,
         false,
         true,
         true,
         {u"inicia"_qs, u"desfaz"_qs},
         {}},
        {"saída sem confirmar",
         Transacao::Aviso::Avisa,
         false,
         false,
         false,
         {u"inicia"_qs, u"desfaz"_qs},
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        chamadas.clear();
        desk.limpa();
        backend->falhaAoDesfazer = c.falhaAoDesfazer;
        try {
            Transacao transacao(c.aviso);
            if (c.falhaNoMeio) throw ErroPdv(u"a primeira falha"_qs);
            if (c.confirma) transacao.confirma();
        } catch (const ErroPdv& e) {
            EXPECT_TRUE(c.falhaNoMeio);
            EXPECT_EQ(e.texto(), u"a primeira falha"_qs); // never the rollback's
        }
        QStringList passos;
        for (const auto& chamada : chamadas) passos << chamada.tipo;
        EXPECT_EQ(passos, c.passos);
        EXPECT_EQ(desk.textosDasCaixas(), c.caixas);
    }
}

TEST_F(Consultas, TransacaoDeixadaSemErroQueNaoDesfazFalha)
{
    backend->falhaAoDesfazer = true;
    // With no exception in flight, a rollback failing at scope end throws its ErroBanco out of the
    // block.
    EXPECT_THROW({ Transacao transacao; }, ErroBanco);
}

TEST_F(Consultas, SincronizaRelogioPeloServidor)
{
    const QDateTime servidor(QDate(2026, 12, 1), QTime(8, 30, 5));
    backend->respostaConsulta = [&](const QString&) {
        return Linhas({u""_qs}, {{servidor}}, {QMetaType::QDateTime});
    };
    // The query is "SELECT getdate()" and answers one unnamed datetime column; the desktop is
    // asked once to set the clock to that time in ISO form, and DataSistema takes its date.
    SincronizaRelogio();
    EXPECT_EQ(chamadas[0].texto, u"SELECT getdate()"_qs);
    const auto relogio = desk.doTipo(u"relogio"_qs);
    ASSERT_EQ(relogio.size(), 1u);
    EXPECT_EQ(QDateTime::fromString(relogio[0].texto, Qt::ISODate), servidor);
    EXPECT_EQ(DataSistema, servidor.date());
}

TEST_F(Consultas, OrigemEJuncaoDoEstoque)
{
    IdEstabelecimento = 7;
    // By default stock comes from the plain estoque table and needs no join; with
    // CompraCustoPorFilial on, it comes from function_estoque_auxiliar of IdEstabelecimento (7),
    // and JuncaoEstoque(3) adds a LEFT JOIN of estoque_aux for branch 3.
    EXPECT_EQ(OrigemEstoque(), u" estoque "_qs);
    EXPECT_EQ(JuncaoEstoque(7), QString());
    tConfig::Carrega(IniFile::deConteudo(teste::ConfigIni({{u"CompraCustoPorFilial"_qs, u"TRUE"_qs}})),
                     u"/o/"_qs);
    EXPECT_EQ(OrigemEstoque(), u"function_estoque_auxiliar(7)"_qs);
    EXPECT_EQ(
        JuncaoEstoque(3),
        u" LEFT JOIN estoque_aux estoque_aux ON estoque_aux.codigo = estoque.codigo  AND estoque_aux.codfil = 3 "_qs);
}

TEST_F(Consultas, TDaoAdoAvisaEPropagaErros)
{
    backend->respostaExecuta = [](const QString& sql) -> int {
        if (sql.contains(u"falha")) throw ErroBanco(QStringLiteral("erro"));
        return 2;
    };
    tDaoAdo dao;
    // tDaoAdo wraps the helpers: Abre returns the row count, Consulta the open result, Executa the
    // rows affected, and Decimal writes a Currency with a dot. On failure each shows its own box
    // naming the statement, with quoted values masked, and rethrows.
    EXPECT_EQ(dao.Abre(u"SELECT n FROM t"_qs), 3);
    EXPECT_EQ(dao.Consulta().campo(u"N"_qs).inteiro(), 1);
    EXPECT_EQ(dao.Executa(u"DELETE FROM t"_qs), 2);
    EXPECT_EQ(dao.Decimal(Currency::deDouble(2.5)), u"2.5"_qs);
    EXPECT_TRUE(desk.registros.empty());

    EXPECT_THROW(dao.Abre(u"SELECT falha"_qs), ErroBanco);
    EXPECT_THROW(dao.Executa(u"UPDATE falha SET cod1 = 'x'"_qs), ErroBanco);
    EXPECT_EQ(
        desk.textosDasCaixas(),
        (QStringList{u"Falha ao carregar a seguinte instrução SQL: \nSELECT falha"_qs,
                     u"Falha ao executar a seguinte instrução SQL: \nUPDATE falha SET cod1 = '****'"_qs}));
}

} // namespace
} // namespace pdv
