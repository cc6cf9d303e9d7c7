// The update engine on the embedded database: whole runs, their gates, their failure and restart.

#include "data/Consultas.h"
#include "schema/AtualizacaoFixture.h"
#include "schema/atualizacao/AtualizacaoBanco.h"
#include "schema/atualizacao/CriadorBase.h"
#include "startup/Globais.h"

namespace pdv {
namespace {

using teste::AtualizacaoFixture;
using teste::SaidaGravada;

QString versao()
{
    return FlagDb(QStringLiteral("VERSAO"), Sentinela());
}

bool contemCom(const QStringList& textos, const QString& trecho)
{
    for (const auto& t : textos)
        if (t.contains(trecho, Qt::CaseInsensitive)) return true;
    return false;
}

const QString ListaModulos = QStringLiteral(
    "Alguns módulos sofreram modificaçães em suas versões.\nOs executáveis a seguir deverão ser "
    "atualizados:\n\n"
    "    :: Pré-Venda\n    :: DAV\n    :: Revizi_DAR\n    :: DOVIDE\n    :: Sinc_PAFECF\n    :: PAF-ECF\n\n"
    "A inobservância deste ato impedirá o funcionamento dos mesmos.");

TEST_F(AtualizacaoFixture, BaseNovaChegaAVersaoAtual)
{
    abre(Modelo::Base);
    EXPECT_EQ(versao(), u"0.00.00"_qs);
    AtualizacaoBanco a(saida);
    a.ProcessarRelat();

    EXPECT_EQ(versao(), u"9.6"_qs);
    EXPECT_EQ(FlagDb(u"MD5_EGI"_qs, Sentinela()), u"2"_qs);
    EXPECT_EQ(FlagDb(u"VERPAF"_qs, Sentinela()), u"1.02|v110"_qs);
    EXPECT_EQ(saida.avisos, QStringList{ListaModulos});
    EXPECT_EQ(saida.encerramentos, 1);
    EXPECT_FALSE(saida.statusAberto);
    EXPECT_EQ(saida.textoOnLine, QString());
    // Every gate was open.
    for (const char* gate : {"8.1.1", "8.9.1", "9.2.1", "9.5.1", "6.9"})
        EXPECT_TRUE(saida.statusMostrados.contains(u"Efetivando ajustes anterior a versão "_qs +
                                                   QString::fromLatin1(gate) + u" ..."_qs))
            << gate;
    // Tables of each phase, columns of both lists, and the drops at the end.
    for (const char* t : {"AT_RNEIO_DEV|ID_AT_RNEIO|INT|", "DAVPRE|CODIGO|", "SYS_LOGSERVICE|CODIGO|",
                          "ESTOQUE|PESOL|NUMERIC|9|3", "AT_FUNARIO_VENDORADICAFV|CODCLIAFV|NUMERIC|6|0",
                          "FILIAIS|ENQUADFISCO|CHAR|1|"}) {
        const QString linha = QString::fromLatin1(t);
        EXPECT_TRUE(colunas(linha.section(u'|', 0, 0)).contains(linha)) << t;
    }
    for (const char* t : {"ESTOUT|DESCCOMP|", "ESTOUT|CSTPIS|", "CLISEGTO|TABELA|", "AT_TRANSPORT|TIPO|",
                          "ESTENCOMENDA|CODCOMPRA|"})
        EXPECT_FALSE(colunas(QString::fromLatin1(t).section(u'|', 0, 0)).contains(QString::fromLatin1(t)))
            << t;
}

TEST_F(AtualizacaoFixture, BaseCompletaNaoCriaNada)
{
    abre(Modelo::Convergida);
    const QString antes = estrutura();
    banco->instrucoes.clear();
    banco->modificacoes.clear();
    AtualizacaoBanco a(saida);
    a.ProcessarRelat();

    EXPECT_EQ(a.versaoBase(), u"9.6"_qs);
    // ESTOUT.DESCCOMP is added and dropped again in every run, and the GR_ARQI identity is tried
    // in every run (its test never matches the cache): both as the catalogue says.
    const QStringList esperadas = {u" ALTER TABLE ESTOUT ADD DESCCOMP CHAR ( 250 )  "_qs,
                                   u" ALTER TABLE GR_ARQI ADD [ID] [int] IDENTITY (1, 1) NOT NULL "_qs};
    for (const auto& sql : banco->modificacoes) {
        EXPECT_FALSE(sql.contains(u"CREATE TABLE"_qs, Qt::CaseInsensitive)) << qPrintable(sql);
        if (sql.contains(u" ADD "_qs) && !sql.contains(u"CONSTRAINT"_qs) && !sql.contains(u"DEFAULT"_qs)) {
            EXPECT_TRUE(esperadas.contains(sql)) << qPrintable(sql);
        }
    }
    EXPECT_FALSE(
        contemCom(saida.statusMostrados, u"Efetivando ajustes anterior"_qs)); // 9.6 is past every gate
    EXPECT_EQ(saida.avisos, QStringList{u"Concluído."_qs});
    EXPECT_EQ(estrutura(), antes);
}

TEST_F(AtualizacaoFixture, VersaoVaziaAbreTodasAsPortas)
{
    abre(Modelo::Convergida);
    FlagDb(u"VERSAO"_qs, QString());
    AtualizacaoBanco a(saida);
    a.ProcessarRelat();
    EXPECT_EQ(a.versaoBase(), u"0.00.00"_qs);
    EXPECT_TRUE(saida.statusMostrados.contains(u"Efetivando ajustes anterior a versão 8.1.1 ..."_qs));
    EXPECT_EQ(versao(), u"9.6"_qs);
}

TEST_F(AtualizacaoFixture, RecriacoesSobPortaEsvaziamAsTabelas)
{
    abre(Modelo::Convergida);
    ExecSql(u"INSERT INTO CURVAABC (FLAGTIPO, VALORA, VALORB, VALORC) VALUES ('A', 70, 20, 10)"_qs, true);
    ExecSql(u"INSERT INTO SYS_LOGSERVICE (SERVICO, DESCRICAO, DATAHORA) VALUES ('s', 'd', GETDATE())"_qs,
            true);

    FlagDb(u"VERSAO"_qs, u"8.5"_qs); // past CURVAABC's gate, not SYS_LOGSERVICE's
    AtualizacaoBanco(saida).ProcessarRelat();
    EXPECT_EQ(linhas(u"CURVAABC"_qs), 1);
    EXPECT_EQ(linhas(u"SYS_LOGSERVICE"_qs), 0);

    FlagDb(u"VERSAO"_qs, u"8.1.1"_qs);
    AtualizacaoBanco(saida).ProcessarRelat();
    EXPECT_EQ(linhas(u"CURVAABC"_qs), 0);
}

TEST_F(AtualizacaoFixture, TabelasObsoletasSaoApagadas)
{
    abre(Modelo::Convergida);
    ExecSql(u"CREATE TABLE ESTLOCDEP (CODIGO int NOT NULL)"_qs, true);
    ExecSql(u"CREATE TABLE ESTQTLOCDEP (CODIGO int NOT NULL)"_qs, true);
    AtualizacaoBanco(saida).ProcessarRelat();
    EXPECT_EQ(colunas(u"ESTLOCDEP"_qs), QString());
    EXPECT_EQ(colunas(u"ESTQTLOCDEP"_qs), QString());
    EXPECT_TRUE(saida.statusMostrados.contains(u"Verificando ESTLOCDEP..."_qs));
}

TEST_F(AtualizacaoFixture, SemInternet)
{
    abre(Modelo::Convergida);
    saida.internet = false;
    AtualizacaoBanco(saida).ProcessarRelat();
    EXPECT_EQ(saida.avisos,
              QStringList{
                  u"Concluído.\nSem conexão com Internet: alguns recursos não puderam ser atualizados."_qs});
    EXPECT_EQ(saida.textoOnLine, QString());
}

TEST_F(AtualizacaoFixture, CriaCampo)
{
    abre(Modelo::Convergida);
    AtualizacaoBanco a(saida);
    // Present with another type: left alone.
    EXPECT_FALSE(a.CriaCampo(u" estoque "_qs, u"pesol"_qs, u"varchar"_qs, u"10"_qs, QString(), QString()));
    EXPECT_TRUE(colunas(u"ESTOQUE"_qs).contains(u"ESTOQUE|PESOL|NUMERIC|9|3"_qs));

    ExecSql(u"INSERT INTO ULTREG (TABELA, CODIGO) VALUES ('X', 1)"_qs, true);
    banco->modificacoes.clear();
    EXPECT_TRUE(a.CriaCampo(u"ultreg"_qs, u"novo"_qs, u"char"_qs, u"2"_qs,
                            u" UPDATE ULTREG SET NOVO = 'A' ; ; UPDATE ULTREG SET NOVO = NOVO + 'B' "_qs,
                            u"default('0')"_qs));
    EXPECT_EQ(banco->modificacoes,
              QStringList({u" ALTER TABLE ULTREG ADD NOVO CHAR ( 2 )  default('0')"_qs,
                           u"UPDATE ULTREG SET NOVO = 'A' "_qs, u"UPDATE ULTREG SET NOVO = NOVO + 'B' "_qs}));
    AbreSql(u"SELECT NOVO FROM ULTREG"_qs);
    EXPECT_EQ(base->tQry1.campo(u"NOVO"_qs).texto(), u"AB"_qs);
    EXPECT_TRUE(saida.statusMostrados.contains(u"Implementação de Campo - ULTREG.NOVO.CHAR"_qs));
}

TEST_F(AtualizacaoFixture, CriaCampoDesfazQuandoOComplementoFalha)
{
    abre(Modelo::Convergida);
    AtualizacaoBanco a(saida);
    try {
        a.CriaCampo(u"ULTREG"_qs, u"OUTRO"_qs, u"INT"_qs, QString(),
                    u"UPDATE TABELA_QUE_NAO_EXISTE SET X = 1"_qs, QString());
        ADD_FAILURE() << "the follow-up should have failed";
    } catch (const ErroPdv& e) {
        EXPECT_TRUE(e.texto().startsWith(u"Instrução SQL - "_qs)) << qPrintable(e.texto());
    }
    EXPECT_FALSE(colunas(u"ULTREG"_qs).contains(u"ULTREG|OUTRO|"_qs));
    ASSERT_FALSE(desk.registros.empty());
    EXPECT_EQ(desk.registros.back().texto, u"Falha no processamento da transação atual."_qs);
    EXPECT_FALSE(base->dbConnect.backend().emTransacao());
}

TEST_F(AtualizacaoFixture, NomesComSublinhadoSaoCuringas)
{
    abre(Modelo::Vazia);
    ExecSql(u"CREATE TABLE FLAGS_IN (CODIGO char(20) NOT NULL, VALOR char(60) NULL)"_qs, true);
    ExecSql(u"CREATE TABLE ABXC (A int NOT NULL)"_qs, true);
    AtualizacaoBanco a(saida);
    a.ProcessaTable(u"ab_c"_qs);
    EXPECT_EQ(a.camposTabela(), u"AB_C|A|INT|10|0\n"_qs); // the requested name, not the row's
}

TEST_F(AtualizacaoFixture, ApagaCampo)
{
    abre(Modelo::Convergida);
    ExecSql(u"ALTER TABLE ULTREG ADD VELHO int"_qs, true);
    ExecSql(u"INSERT INTO FIELDSCON (TABELA, CAMPO, INDICE) VALUES ('ULTREG', 'VELHO', 1)"_qs, true);
    AtualizacaoBanco a(saida);
    a.ApagaCampo(u" ultreg "_qs, {u"ausente"_qs, u"velho"_qs});
    EXPECT_FALSE(colunas(u"ULTREG"_qs).contains(u"|VELHO|"_qs));
    EXPECT_EQ(linhas(u"FIELDSCON"_qs), 0);
    EXPECT_TRUE(saida.statusMostrados.contains(u"Apagando AUSENTE de ULTREG"_qs));
}

TEST_F(AtualizacaoFixture, FalhaNoMeioERetomada)
{
    const struct {
        const char* falha;
        Modelo referencia;
    } casos[] = {
        // Among the table creations: the run started again is the one that was interrupted.
        {"CREATE TABLE [dbo].[FC_MDFE]", Modelo::Atualizada},
        // In the column list, after the type changes: those find the columns added before the failure
        // one run earlier than an uninterrupted run does, so the two agree once both have run again.
        {" ALTER TABLE CLIENTE ADD DTULTVND ", Modelo::Convergida},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.falha);
        abre(c.referencia, u"referencia.db"_qs);
        const QString esperada = estrutura();

        abre(Modelo::Base);
        const QString falha = QString::fromLatin1(c.falha);
        banco->falha = [falha](const QString& sql) { return sql.startsWith(falha); };
        SaidaGravada interrompida;
        EXPECT_THROW(AtualizacaoBanco(interrompida).ProcessarRelat(), ErroPdv);
        EXPECT_FALSE(interrompida.statusAberto);
        EXPECT_TRUE(interrompida.avisos.isEmpty());
        EXPECT_EQ(interrompida.encerramentos, 0);
        EXPECT_EQ(versao(), u"0.00.00"_qs);

        banco->falha = nullptr;
        AtualizacaoBanco(saida).ProcessarRelat();
        EXPECT_EQ(versao(), u"9.6"_qs);
        if (c.referencia == Modelo::Convergida) AtualizacaoBanco(saida).ProcessarRelat();
        EXPECT_EQ(estrutura(), esperada);
    }
}

} // namespace
} // namespace pdv
