// The update engine on the embedded database: whole runs, their gates, their failure and restart.

#include "config/Globais.h"
#include "data/CatalogoTabelas.h"
#include "data/Consultas.h"
#include "data/embutido/BackendEmbutido.h"
#include "schema/AtualizacaoFixture.h"
#include "schema/atualizacao/AtualizacaoBanco.h"
#include "schema/atualizacao/CriadorBase.h"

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

// MOVINT.POSAB: the follow-up of MOVINT.STATUS drops it in the run that adds STATUS, and every later
// run adds it again, as the catalogue says. The structures compared here leave it out.
QString semPosab(QString estrutura)
{
    return estrutura.remove(u"MOVINT|POSAB|char|1||1|\n"_qs);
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
    a.Atualiza();

    EXPECT_EQ(versao(), u"9.6"_qs);
    EXPECT_EQ(FlagDb(u"MD5_EGI"_qs, Sentinela()), u"2"_qs);
    EXPECT_EQ(FlagDb(u"VERPAF"_qs, Sentinela()), u"1.02|v110"_qs);
    EXPECT_EQ(saida.avisos, QStringList{ListaModulos});
    EXPECT_EQ(saida.encerramentos, 1);
    EXPECT_FALSE(saida.statusAberto);
    // Without a source of on-line files the tables stay as they were.
    EXPECT_EQ(saida.textoOnLine, u"Tabelas Internas não atualizada."_qs);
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

TEST_F(AtualizacaoFixture, UmaExecucaoChegaAEstruturaFinal)
{
    // The base lacks these columns, which only the column lists add: each type change, index and
    // default of the catalogue that needs one waits for the lists and is in place after one run.
    abre(Modelo::Atualizada);
    const struct {
        const char* linha; // TABLE|COLUMN|TYPE|PRECISION|SCALE as sp_columns reports it
    } finais[] = {
        {"CLIENTE|COMPLEM|VARCHAR|30|"},      {"EMBALAGEM|EMBLINK|VARCHAR|15|"},
        {"RECBO|REMESSA|INT|10|0"},           {"ESTOQUE|ASSINATURA|CHAR|100|"},
        {"ESTOQUE|MULTIPLO|NUMERIC|6|2"},     {"ESTOQUE|EMBLINK|VARCHAR|15|"},
        {"CLIENTE|REFCIA|VARCHAR|60|"},       {"FC_REGSECF|VNDBRUTA|NUMERIC|10|2"},
        {"FC_REGSECF|CANC_ICM|NUMERIC|10|2"}, {"FC_REGSECF|CANC_ISS|NUMERIC|10|2"},
        {"ICOMPRA|ALIQST|NUMERIC|7|4"},       {"VENDAI|DESCACRES|NUMERIC|7|2"},
        {"PRODCAVE|DESCACRES|NUMERIC|7|2"},   {"FC_NF|NFE_KEY|VARCHAR|44|"},
        {"FC_NF|OBSF|VARCHAR|600|"},          {"AT_RNEIO|TRANSPORT|NUMERIC|6|0"},
        {"RAZALOJA|INFO|CHAR|12|"},           {"GR_ARQ|CNTFIXO|CHAR|13|"},
        {"RECEBER|OBS|VARCHAR|200|"},
    };
    for (const auto& f : finais) {
        const QString linha = QString::fromLatin1(f.linha);
        EXPECT_TRUE(colunas(linha.section(u'|', 0, 0)).contains(linha + u'\n')) << f.linha;
    }
    ColunasTabela(u"IBALANCO"_qs);
    DataSet& sp = base->tStoredProc;
    bool achou = false;
    for (sp.primeiro(); !sp.fim(); sp.proximo())
        if (sp.campo(u"COLUMN_NAME"_qs).texto() == u"LOTE"_qs) {
            achou = true;
            EXPECT_EQ(sp.campo(u"COLUMN_DEF"_qs).texto(), u"((0))"_qs);
        }
    EXPECT_TRUE(achou);
    IndicesTabela(u"FC_NF"_qs);
    QStringList indices;
    for (sp.primeiro(); !sp.fim(); sp.proximo()) indices << sp.campo(u"index_name"_qs).texto();
    EXPECT_TRUE(indices.contains(u"FC_NF_idx_NUMERO"_qs)) << qPrintable(indices.join(u' '));
}

TEST_F(AtualizacaoFixture, BaseCompletaNaoCriaNada)
{
    abre(Modelo::Atualizada);
    const QString antes = estrutura();
    banco->instrucoes.clear();
    banco->modificacoes.clear();
    AtualizacaoBanco a(saida);
    a.Atualiza();

    EXPECT_EQ(a.versaoBase(), u"9.6"_qs);
    // ESTOUT.DESCCOMP is added and dropped again in every run, the GR_ARQI identity is tried in
    // every run (its test never matches the cache), and MOVINT.POSAB, dropped by the follow-up of
    // MOVINT.STATUS in the first run, comes back in the second: all as the catalogue says.
    const QStringList esperadas = {u" ALTER TABLE ESTOUT ADD DESCCOMP CHAR ( 250 )  "_qs,
                                   u" ALTER TABLE GR_ARQI ADD [ID] [int] IDENTITY (1, 1) NOT NULL "_qs,
                                   u" ALTER TABLE MOVINT ADD POSAB CHAR ( 1 )  "_qs};
    for (const auto& sql : banco->modificacoes) {
        EXPECT_FALSE(sql.contains(u"CREATE TABLE"_qs, Qt::CaseInsensitive)) << qPrintable(sql);
        if (sql.contains(u" ADD "_qs) && !sql.contains(u"CONSTRAINT"_qs) && !sql.contains(u"DEFAULT"_qs)) {
            EXPECT_TRUE(esperadas.contains(sql)) << qPrintable(sql);
        }
    }
    EXPECT_FALSE(
        contemCom(saida.statusMostrados, u"Efetivando ajustes anterior"_qs)); // 9.6 is past every gate
    EXPECT_EQ(saida.avisos, QStringList{u"Concluído."_qs});
    // One run reached the final structure: a second one leaves it as it was, but for POSAB.
    const QString depois = estrutura();
    EXPECT_NE(semPosab(depois), depois);
    EXPECT_EQ(semPosab(depois), antes);
}

TEST_F(AtualizacaoFixture, BaseMaisNovaQueOProgramaNaoEhTocada)
{
    abre(Modelo::Atualizada);
    FlagDb(u"VERSAO"_qs, u"10.0"_qs);
    const QString antes = estrutura();
    banco->modificacoes.clear();
    try {
        AtualizacaoBanco(saida).Atualiza();
        ADD_FAILURE() << "a newer database was updated";
    } catch (const ErroPdv& e) {
        EXPECT_TRUE(e.texto().contains(u"10.0"_qs) && e.texto().contains(u"9.6"_qs)) << qPrintable(e.texto());
    }
    EXPECT_TRUE(banco->modificacoes.isEmpty()) << qPrintable(banco->modificacoes.join(u'\n'));
    EXPECT_EQ(versao(), u"10.0"_qs);
    EXPECT_EQ(estrutura(), antes);
    EXPECT_EQ(saida.encerramentos, 0);
}

TEST_F(AtualizacaoFixture, OutraEstacaoAtualizandoImpedeOInicio)
{
    abre(Modelo::Base);
    // Another station: a connection of its own to the same file.
    auto outra = std::make_unique<BackendEmbutido>(caminho(u"base.db"_qs));
    outra->abre();
    auto trava = outra->trava(u"pdv_atualizacao_estrutura"_qs);
    ASSERT_NE(trava, nullptr);
    banco->modificacoes.clear();
    try {
        AtualizacaoBanco(saida).Atualiza();
        ADD_FAILURE() << "the update ran beside another one";
    } catch (const ErroPdv& e) {
        EXPECT_TRUE(e.texto().startsWith(u"Atualização do banco de dados em andamento em outra estação."_qs))
            << qPrintable(e.texto());
    }
    EXPECT_TRUE(banco->modificacoes.isEmpty());
    EXPECT_THROW(CriaBaseDados(u"0.00.00"_qs, saida), ErroPdv);

    trava.reset(); // the other station finished
    AtualizacaoBanco(saida).Atualiza();
    EXPECT_EQ(versao(), u"9.6"_qs);
    // The lock ended with the run: the other station can take it again.
    EXPECT_NE(outra->trava(u"pdv_atualizacao_estrutura"_qs), nullptr);
}

TEST_F(AtualizacaoFixture, BaseInicialSoNumaBaseVazia)
{
    abre(Modelo::Atualizada);
    banco->modificacoes.clear();
    EXPECT_THROW(CriaBaseDados(u"0.00.00"_qs, saida), ErroPdv);
    EXPECT_TRUE(banco->modificacoes.isEmpty());
    EXPECT_EQ(versao(), u"9.6"_qs);

    // No version yet, but a table of the suite is there.
    abre(Modelo::Vazia);
    ExecSql(u"CREATE TABLE CLIENTE (CODIGO numeric(6,0) NOT NULL)"_qs, true);
    banco->modificacoes.clear();
    try {
        CriaBaseDados(u"0.00.00"_qs, saida);
        ADD_FAILURE() << "the base was created over a table in use";
    } catch (const ErroPdv& e) {
        EXPECT_TRUE(e.texto().contains(u"CLIENTE"_qs)) << qPrintable(e.texto());
    }
    EXPECT_TRUE(banco->modificacoes.isEmpty());
    EXPECT_EQ(colunas(u"FLAGS_IN"_qs), QString());
}

// A base created at a version past the gated column list already has those columns, and the tables
// that hold them: the update from it ends with the same structure as from a new installation's base.
TEST_F(AtualizacaoFixture, BaseDeVersaoAntigaChegaAMesmaEstrutura)
{
    abre(Modelo::Atualizada);
    const QString esperada = estrutura();

    abre(Modelo::Vazia);
    CriaBaseDados(u"3.05"_qs, saida);
    EXPECT_EQ(versao(), u"3.05"_qs);
    for (const char* t :
         {"ESTOQUE|PESOL|NUMERIC|9|3", "AT_CONSIG|CODFIL|NUMERIC|4|0", "ESTOUT|CSTIPI|CHAR|2|"}) {
        const QString linha = QString::fromLatin1(t);
        EXPECT_TRUE(colunas(linha.section(u'|', 0, 0)).contains(linha)) << t;
    }
    AtualizacaoBanco(saida).Atualiza();
    EXPECT_EQ(versao(), u"9.6"_qs);
    // Past 3.02 the update leaves the gated procedures and triggers as the database has them: this
    // base, made without them, stays without them.
    QString semPortaoFechado = esperada;
    for (const auto& fase : CatalogoEsquema::Padrao().objetos)
        for (const auto& o : fase.objetos)
            if (!o.versao.isEmpty() && o.nome != u"usp_wflagdb" && o.nome != u"usp_rflagdb" &&
                o.nome != u"usp_ChecaAliqInterUF")
                semPortaoFechado.remove(u"object "_qs + o.nome + u' ' + o.xtype() + u'\n');
    // ESTOQUE.CST and its default, dropped from bases before 2.03.12, stay in this one.
    const QString obtida = estrutura();
    QStringList semCst;
    for (const QString& linha : obtida.split(u'\n'))
        if (!linha.startsWith(u"ESTOQUE|CST|"_qs) && !linha.contains(u"DF_ESTOQUE_CST"_qs)) semCst << linha;
    EXPECT_NE(semCst.size(), obtida.count(u'\n') + 1);
    EXPECT_EQ(semCst.join(u'\n'), semPortaoFechado);
}

TEST_F(AtualizacaoFixture, VersaoVaziaAbreTodasAsPortas)
{
    abre(Modelo::Atualizada);
    FlagDb(u"VERSAO"_qs, QString());
    AtualizacaoBanco a(saida);
    a.Atualiza();
    EXPECT_EQ(a.versaoBase(), u"0.00.00"_qs);
    EXPECT_TRUE(saida.statusMostrados.contains(u"Efetivando ajustes anterior a versão 8.1.1 ..."_qs));
    EXPECT_EQ(versao(), u"9.6"_qs);
}

TEST_F(AtualizacaoFixture, RecriacoesSobPortaEsvaziamAsTabelas)
{
    abre(Modelo::Atualizada);
    ExecSql(u"INSERT INTO CURVAABC (FLAGTIPO, VALORA, VALORB, VALORC) VALUES ('A', 70, 20, 10)"_qs, true);
    ExecSql(u"INSERT INTO SYS_LOGSERVICE (SERVICO, DESCRICAO, DATAHORA) VALUES ('s', 'd', GETDATE())"_qs,
            true);

    FlagDb(u"VERSAO"_qs, u"8.5"_qs); // past CURVAABC's gate, not SYS_LOGSERVICE's
    AtualizacaoBanco(saida).Atualiza();
    EXPECT_EQ(linhas(u"CURVAABC"_qs), 1 + 3); // with the three default rows, which the first run added
    EXPECT_EQ(linhas(u"SYS_LOGSERVICE"_qs), 0);

    FlagDb(u"VERSAO"_qs, u"8.1.1"_qs);
    AtualizacaoBanco(saida).Atualiza();
    // Emptied, then given its default rows again.
    EXPECT_EQ(linhas(u"CURVAABC"_qs), 3);
}

TEST_F(AtualizacaoFixture, TabelasObsoletasSaoApagadas)
{
    abre(Modelo::Atualizada);
    ExecSql(u"CREATE TABLE ESTLOCDEP (CODIGO int NOT NULL)"_qs, true);
    ExecSql(u"CREATE TABLE ESTQTLOCDEP (CODIGO int NOT NULL)"_qs, true);
    AtualizacaoBanco(saida).Atualiza();
    EXPECT_EQ(colunas(u"ESTLOCDEP"_qs), QString());
    EXPECT_EQ(colunas(u"ESTQTLOCDEP"_qs), QString());
    EXPECT_TRUE(saida.statusMostrados.contains(u"Verificando ESTLOCDEP..."_qs));
}

TEST_F(AtualizacaoFixture, SemInternet)
{
    abre(Modelo::Atualizada);
    saida.internet = false;
    AtualizacaoBanco(saida).Atualiza();
    EXPECT_EQ(saida.avisos,
              QStringList{
                  u"Concluído.\nSem conexão com Internet: alguns recursos não puderam ser atualizados."_qs});
    EXPECT_EQ(saida.textoOnLine, u"Tabelas Internas não atualizada."_qs);
    EXPECT_EQ(saida.corOnLine, Vermelho);
}

TEST_F(AtualizacaoFixture, CriaCampo)
{
    abre(Modelo::Atualizada);
    AtualizacaoBanco a(saida);
    // Present with another type: left alone.
    EXPECT_FALSE(a.CriaCampo(u" estoque "_qs, u"pesol"_qs, u"varchar"_qs, u"10"_qs, QString(), QString()));
    EXPECT_TRUE(colunas(u"ESTOQUE"_qs).contains(u"ESTOQUE|PESOL|NUMERIC|9|3"_qs));

    ExecSql(u"INSERT INTO ULTREG (TABELA, CODIGO) VALUES ('X', 1)"_qs, true);
    banco->modificacoes.clear();
    // VARCHAR: a CHAR(2) holds 'A ' and 'A ' + 'B' would not fit, as on SQL Server.
    EXPECT_TRUE(a.CriaCampo(u"ultreg"_qs, u"novo"_qs, u"varchar"_qs, u"2"_qs,
                            u" UPDATE ULTREG SET NOVO = 'A' ; ; UPDATE ULTREG SET NOVO = NOVO + 'B' "_qs,
                            u"default('0')"_qs));
    EXPECT_EQ(banco->modificacoes,
              QStringList({u" ALTER TABLE ULTREG ADD NOVO VARCHAR ( 2 )  default('0')"_qs,
                           u"UPDATE ULTREG SET NOVO = 'A' "_qs, u"UPDATE ULTREG SET NOVO = NOVO + 'B' "_qs}));
    AbreSql(u"SELECT NOVO FROM ULTREG"_qs);
    EXPECT_EQ(base->tQry1.campo(u"NOVO"_qs).texto(), u"AB"_qs);
    EXPECT_TRUE(saida.statusMostrados.contains(u"Implementação de Campo - ULTREG.NOVO.VARCHAR"_qs));
}

TEST_F(AtualizacaoFixture, CriaCampoDesfazQuandoOComplementoFalha)
{
    abre(Modelo::Atualizada);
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
    abre(Modelo::Atualizada);
    ExecSql(u"ALTER TABLE ULTREG ADD VELHO int"_qs, true);
    ExecSql(u"ALTER TABLE ULTREG ADD ANTIGO char(1)"_qs, true);
    ExecSql(u"INSERT INTO ULTREG (TABELA, CODIGO, VELHO) VALUES ('X', 5, 1)"_qs, true);
    ExecSql(u"INSERT INTO FIELDSCON (TABELA, CAMPO, INDICE) VALUES ('ULTREG', 'VELHO', 1)"_qs, true);
    ExecSql(u"INSERT INTO FIELDSCON (TABELA, CAMPO, INDICE) VALUES ('ULTREG', 'ANTIGO', 2)"_qs, true);
    banco->modificacoes.clear();
    AtualizacaoBanco a(saida);
    a.ApagaCampo(u" ultreg "_qs, {u"ausente"_qs, u"velho"_qs, u"antigo"_qs});
    // The columns there go in one statement.
    ASSERT_FALSE(banco->modificacoes.isEmpty());
    EXPECT_EQ(banco->modificacoes.front(), u" ALTER TABLE ULTREG DROP COLUMN VELHO, ANTIGO"_qs);
    EXPECT_FALSE(colunas(u"ULTREG"_qs).contains(u"|VELHO|"_qs));
    EXPECT_FALSE(colunas(u"ULTREG"_qs).contains(u"|ANTIGO|"_qs));
    AbreSql(u"SELECT CODIGO FROM ULTREG WHERE TABELA = 'X'"_qs);
    EXPECT_EQ(base->tQry1.campo(u"CODIGO"_qs).inteiro(), 5);
    EXPECT_EQ(linhas(u"FIELDSCON"_qs), 0);
    EXPECT_TRUE(saida.statusMostrados.contains(u"Apagando AUSENTE de ULTREG"_qs));
}

TEST_F(AtualizacaoFixture, CriacaoDeTabelaInterrompidaNaoDeixaMetadeDaTabela)
{
    // A failure at any statement of a table's creation leaves no trace of the table, so that the next
    // run creates it whole: keys, indexes, defaults and foreign keys.
    const auto tabela = [](const QString& nome) {
        for (const auto& fase : CatalogoEsquema::Padrao().tabelas)
            for (const auto& entrada : fase.entradas)
                if (const auto* t = std::get_if<TabelaExigida>(&entrada); t && t->nome == nome) return *t;
        throw ErroPdv(nome);
    };
    for (const QString& nome : {u"AT_FUNARIO_EQUIPESUPERVISOR"_qs, u"INDEXADOR"_qs}) {
        SCOPED_TRACE(qPrintable(nome));
        const TabelaExigida t = tabela(nome);
        abre(Modelo::Base);
        int total = 0;
        BackendEmbutido::DefineRastreio([&](const QString&, const QVariantList&) { ++total; });
        AtualizacaoBanco(saida).CriaTabela(t);
        BackendEmbutido::DefineRastreio(nullptr);
        const QString inteira = estrutura();
        ASSERT_TRUE(inteira.contains(nome + u'|'));

        for (int n = 1; n <= total; ++n) {
            SCOPED_TRACE(n);
            abre(Modelo::Base);
            const QString antes = estrutura();
            int contador = 0;
            BackendEmbutido::DefineRastreio([&](const QString&, const QVariantList&) {
                if (++contador == n) throw ErroBanco(u"Falha provocada pelo teste."_qs);
            });
            EXPECT_ANY_THROW(AtualizacaoBanco(saida).CriaTabela(t));
            BackendEmbutido::DefineRastreio(nullptr);
            EXPECT_EQ(estrutura(), antes);
            AtualizacaoBanco(saida).CriaTabela(t);
            EXPECT_EQ(estrutura(), inteira);
        }
    }
}

TEST_F(AtualizacaoFixture, FalhaNoMeioERetomada)
{
    // An interrupted run and one restart end where one uninterrupted run ends.
    abre(Modelo::Atualizada, u"referencia.db"_qs);
    const QString esperada = estrutura();
    for (const char* falha : {
             "CREATE TABLE [dbo].[FC_MDFE]",                 // among the table creations
             " ALTER TABLE compra ALTER COLUMN BASEICMS",    // among the type changes
             " ALTER TABLE CLIENTE ADD DTULTVND ",           // in the column list
             " ALTER TABLE recbo ALTER COLUMN remessa int ", // among the changes that waited
         }) {
        SCOPED_TRACE(falha);
        abre(Modelo::Base);
        const QString texto = QString::fromLatin1(falha);
        banco->falha = [texto](const QString& sql) { return sql.startsWith(texto); };
        SaidaGravada interrompida;
        EXPECT_THROW(AtualizacaoBanco(interrompida).Atualiza(), ErroPdv);
        EXPECT_FALSE(interrompida.statusAberto);
        EXPECT_TRUE(interrompida.avisos.isEmpty());
        EXPECT_EQ(interrompida.encerramentos, 0);
        EXPECT_EQ(versao(), u"0.00.00"_qs);

        banco->falha = nullptr;
        AtualizacaoBanco(saida).Atualiza();
        EXPECT_EQ(versao(), u"9.6"_qs);
        EXPECT_EQ(semPosab(estrutura()), esperada);
    }
}

} // namespace
} // namespace pdv
