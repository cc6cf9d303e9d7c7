/*
 * Runs the station's start-up in a fixed order. It sets up folders and the station name, copies
 * the configuration, loads parameters and the receipt printer, connects to the database, checks
 * the database when connected, loads the branch, applies the remaining parameters and shows the
 * status. The steps pass state to each other through globals such as PathTemp, PathSistema,
 * StatusConexao and MultiLojas, and through the models in dados_. Every message and status line
 * goes out through tela_. The connection result decides two things: whether verificaBase runs, and
 * whether the branch is read through the DAO or the DBF loader.
 */
#include "startup/sequencia/SequenciaInicio.h"

#include "config/ArquivosPrivados.h"
#include "config/Config.h"
#include "config/Encerramento.h"
#include "config/Globais.h"
#include "config/Mensagens.h"
#include "config/tConfig.h"
#include "core/Espera.h"
#include "core/Excecoes.h"
#include "core/Formatos.h"
#include "data/CatalogoTabelas.h"
#include "data/Consultas.h"
#include "data/registros/tAmbiente.h"
#include "data/registros/tDaoFilial.h"
#include "data/registros/tDbfFilial.h"
#include "datamodule/UnitDados.h"
#include "schema/atualizacao/Versoes.h"
#include "startup/sequencia/AjustesModelos.h"
#include "startup/sequencia/ParametrosInicio.h"
#include "startup/sequencia/PerifericosInicio.h"
#include "startup/sequencia/TelaInicio.h"

#include <QFileInfo>
#include <QHostInfo>

#include <memory>
#include <optional>

namespace pdv {

namespace {

// The server's declared size of a column, as the catalogue procedure reports it.
std::optional<int> precisaoNoServidor(DataSet& procedimento, const QString& tabela, const QString& coluna)
{
    // The lookup reads `procedimento` right after ColunasTabela(tabela). An inactive dataset, or a
    // column name not found (compared without letter case), gives no size, and the caller then
    // leaves the model's field as it was.
    ColunasTabela(tabela);
    if (!procedimento.ativo() ||
        !procedimento.localiza(QStringLiteral("COLUMN_NAME"), {coluna}, DataSet::SemCaixa))
        return std::nullopt;
    // PRECISION is the reported size. For example, a NOME column reported as 120 gives 120.
    return procedimento.campo(QStringLiteral("PRECISION")).inteiro();
}

// The field takes the server's size; the grid keeps showing it as wide as before.
void tomaTamanho(Campo& campo, int tamanho, bool mantemLargura = true)
{
    // A zero larguraExibicao means no explicit width. The width the field shows now is frozen
    // before tamanho changes, so a bigger server size does not widen the grid. A width already set
    // is kept, and with mantemLargura false the width is left to follow the new size.
    if (mantemLargura && campo.larguraExibicao == 0) campo.larguraExibicao = campo.larguraExibida();
    campo.tamanho = tamanho;
}

} // namespace

// Order matters here. Folders and the station name come first because later steps use PathTemp and
// PathSistema. tConfig::Carrega runs only after the config.ini copy attempt. Branch identification
// comes after the connection attempt because it chooses its loader from it.
void SequenciaInicio::Executa()
{
    tela_.LimpaFilial();
    pastasEEstacao();
    copiaConfiguracao();

    tela_.Status(QStringLiteral("Carregando parâmetros do Config..."));
    tConfig::Carrega();

    tela_.Status(QStringLiteral("Aguarde, carregando base print..."));
    ConfiguraImpressoraCupom(tela_.impressorasInstaladas());

    tela_.Status(QStringLiteral("Aguarde, acessando base de dados..."));
    PacoteRegistros = LePacoteRegistros();
    ConfigRelatorio = ConfiguracaoRelatorio{};
    // The state starts at 2, the same value conecta leaves on failure. Only a successful open sets
    // it to 1.
    StatusConexao = 2;
    MultiLojas = false;
    MultiAnalisesAtiva = false;

    tela_.Status(QStringLiteral("Aguarde, iniciando tratamento de tabelas na base de dados..."));
    LimpaCachesCatalogo();
    dados_.cores = CoresGrade{};

    conecta();
    // Without a connection, the clock sync, NFC-e series, branch count, column sizes and version
    // check are all skipped.
    if (StatusConexao == 1 && dados_.base.dbConnect.aberta()) verificaBase();
    // This runs with or without a connection. identificaFilial itself picks the database or the
    // DBF loader.
    identificaFilial();

    tela_.Status(QStringLiteral("Aguarde, setando variáveis internas..."));
    CarregaParametrosInicio();
    AjustesModelos::Padrao().aplica(dados_.modelos);
    ConfiguraBalanca();
    AvisaPortadores();

    tela_.Status(QStringLiteral("Aguarde, tratando status geral do sistema..."));
    MostraStatus(Sentinela());
    tela_.Status(QStringLiteral("Aguarde..."));
    // Builds a SQL column fragment that expects aliases r and c in the query that uses it. Rows
    // with r.tipo 'L' always give '0'. A null c.locdep gives '0' when EST_QUANTLOC is set and 'D'
    // otherwise. Any other value is cast to VARCHAR(10).
    ExpressaoLocalEstoque =
        QStringLiteral(" CASE WHEN r.tipo = 'L' THEN '0' ELSE CASE WHEN c.locdep IS NULL THEN ") +
        (tConfig::Booleano(u"EST_QUANTLOC") ? QStringLiteral("'0'") : QStringLiteral("'D'")) +
        QStringLiteral(" ELSE CAST ( c.locdep AS VARCHAR( 10 ) ) END END as locdep ");
    tela_.Anime(4);
    Aguarda(1500);
}

void SequenciaInicio::pastasEEstacao()
{
    DataSistema = QDate::currentDate();
    const QString temp = PastaTempPadrao().trimmed();
    // An invalid temporary folder asks for the end but, unlike the private-folder failure below,
    // calls no Abortar. The sequence goes on with PathTemp exactly as typed.
    if (QFileInfo(temp).isDir()) {
        PathTemp = ComBarraFinal(temp);
    } else {
        PathTemp = temp;
        Mensagem(QStringLiteral("Diretório temporário não configurado ou inválido."));
        PedeEncerramento();
    }
    // ComBarraFinal is applied again because the invalid branch stored PathTemp without a final
    // separator.
    PathTempSistema = ComBarraFinal(PathTemp) + NomePastaTempSistema();
    try {
        // Called only for its check: it raises ErroPdv when the private temporary folder cannot be
        // had.
        PastaTempSistemaPrivada();
    } catch (const ErroPdv& e) {
        // Nothing after this could keep its files: the true reason, once, and the program ends.
        Mensagem(e.texto());
        PedeEncerramento();
        Abortar();
    }
    PathSistema = ComBarraFinal(PastaSistemaPadrao().trimmed());
    Formatos.dataCurta = QStringLiteral("dd/MM/yyyy");
    // Tests can set nomeDoComputador; when it is unset, the host name is used.
    const QString nome = nomeDoComputador ? nomeDoComputador() : QHostInfo::localHostName();
    // A blank name becomes "?". Otherwise the name is trimmed and upper-cased, so " caixa-01 "
    // becomes "CAIXA-01".
    NomeEstacao = nome.trimmed().isEmpty() ? QStringLiteral("?") : nome.trimmed().toUpper();
    CodUsuario = 0;
    NomeUsuario.clear();
}

// Any failure inside is reduced to one message and start-up continues with whatever configuration
// is already in place.
void SequenciaInicio::copiaConfiguracao()
{
    tela_.Status(QStringLiteral("Verificando configuração Off-Line..."));
    try {
        const QString servidor = qEnvironmentVariable("PATHSERVIDOR").trimmed();
        // The server path comes only from the PATHSERVIDOR environment variable.
        PathServidor = ComBarraFinal(servidor);
        PathOnLine = PathOnLineConfigurado();
        if (PathOnLine.isEmpty()) Erro(QStringLiteral("\"PathOnLine\" não configurado."));
        if (!QFileInfo(PathOnLine).isDir())
            Erro(QStringLiteral("Caminho para atualização de arquivos on-line está inacessível ou "
                                "inválido.\nCaminho:  ") +
                 PathOnLine);
        // Texts compared exactly: a path written in another letter case is another folder here.
        if (PathSistema != PathOnLine) tela_.cp(QStringLiteral("config.ini"));
    } catch (const AbortoSilencioso&) {
        Mensagem(QStringLiteral("Não foi possível atualizar os registros base da rede."));
    } catch (const ErroPdv&) {
        Mensagem(QStringLiteral("Não foi possível atualizar os registros base da rede."));
    }
}

// A blank DATABASE setting raises its error outside the try below, so that error leaves Executa. A
// failed open does not: it only leaves StatusConexao at 2.
void SequenciaInicio::conecta()
{
    tela_.Status(QStringLiteral("Aguarde, estabelecendo conexão a base de dados..."));
    QString database = LeConfig(QStringLiteral("DATABASE")).trimmed();
    if (database.isEmpty()) Erro(QStringLiteral("String de acesso a base de dados não configurada."));
    // The connection string always ends with ";", so "Data Source=srv" becomes "Data Source=srv;".
    if (!database.endsWith(u';')) database += u';';
    Conexao& conexao = dados_.base.dbConnect;
    // The connection is closed first so the new string is set on a closed connection.
    conexao.fecha();
    conexao.defineStringConexao(database);
    try {
        conexao.abre();
        StatusConexao = 1;
    } catch (const ErroPdv& e) {
        StatusConexao = 2;
        // The reason below tells the technician what to mend (a wrong path, a server down).
        Mensagem(QStringLiteral("Não foi possível acessar a base de dados central.\n\n") +
                 QString::fromUtf8(e.what()));
        // The connection is closed again after a failed open, so the checks after conecta find it
        // not open.
        conexao.fecha();
    }
}

// Reads from the open connection what the rest of start-up depends on: the clock, the NFC-e
// series, the branch count, the real column sizes and the version.
void SequenciaInicio::verificaBase()
{
    SincronizaRelogio();
    DataSet consulta;
    // A database older than the NFC-e settings has no sys_nfce: no series, and the version check
    // below still gets to offer the update.
    AbreSql(QStringLiteral("SELECT name FROM sysobjects WHERE name = 'sys_nfce'"), &consulta);
    if (!consulta.vazio())
        AbreSql(QStringLiteral("select * from sys_nfce s where s.[key] = 'seriesForaNFCe'"), &consulta);
    // No table, no row or no "value" field leaves the series empty. Otherwise ";" is prefixed, so
    // "2;3" becomes ";2;3".
    tConfig::DefineSeriesForaNFCe(consulta.vazio() || !consulta.achaCampo(QStringLiteral("value"))
                                      ? QString()
                                      : u';' + consulta.campo(QStringLiteral("value")).texto());
    AbreSql(QStringLiteral("SELECT COUNT( * ) AS QNTLOJAS FROM filiais"), &consulta);
    // More than one row in filiais turns on the multi-store mode; exactly one, or none, leaves it
    // off.
    MultiLojas = consulta.campo(QStringLiteral("QNTLOJAS")).inteiro() > 1;
    ajustaTamanhos();

    // The stored VERSAO flag, or Sentinela() when there is none, is compared with "3.09". When
    // VersaoAteh holds, the user is told and the update window opens modally before start-up goes
    // on.
    if (VersaoAteh(FlagDb(QStringLiteral("VERSAO"), Sentinela()), QStringLiteral("3.09"))) {
        Mensagem(QStringLiteral("Versão do sistema desatualizado."));
        tela_.AbreAtualizacao();
    }
}

void SequenciaInicio::ajustaTamanhos()
{
    ModelosDados& m = dados_.modelos;
    DataSet& procedimento = dados_.base.tStoredProc;
    // Looks up a field by model name and field name, both given as Latin-1 literals.
    const auto campo = [&](const char* modelo, const char* nome) -> Campo& {
        return m.modelo(QString::fromLatin1(modelo)).campo(QString::fromLatin1(nome));
    };

    tela_.Status(QStringLiteral("Verificando cumprimento do campo \"Descrição\" do estoque..."));
    if (const auto p = precisaoNoServidor(procedimento, QStringLiteral("estoque"), QStringLiteral("NOME")))
        tomaTamanho(campo("tEstoque", "NOME"), *p);

    tela_.Status(QStringLiteral("Verificando cumprimento de campos em Filiais..."));
    if (const auto p =
            precisaoNoServidor(procedimento, QStringLiteral("Filiais"), QStringLiteral("CERT_NFCE")))
        tomaTamanho(campo("tFiliais", "CERT_NFCE"), *p);
    if (const auto p =
            precisaoNoServidor(procedimento, QStringLiteral("Filiais"), QStringLiteral("CERT_PIN")))
        tomaTamanho(campo("tFiliais", "CERT_PIN"), *p, false);

    tela_.Status(QStringLiteral("Verificando cumprimento do campo \"Descrição\" em locais..."));
    if (const auto p = precisaoNoServidor(procedimento, QStringLiteral("locais"), QStringLiteral("NOME"))) {
        Campo& nome = campo("tLocais", "NOME");
        tomaTamanho(nome, *p);
        Campo& doEstoque = campo("tEstoque", "LOCALNOME");
        // LOCALNOME in the stock model copies both the size and the width of the locais name, so
        // the two columns always match.
        doEstoque.tamanho = nome.tamanho;
        doEstoque.larguraExibicao = nome.larguraExibicao;
    }

    tela_.Status(QStringLiteral("Verificando cumprimento do campo \"EAN\" em estcod..."));
    if (const auto p = precisaoNoServidor(procedimento, QStringLiteral("estcod"), QStringLiteral("EAN"))) {
        // An EAN column under 14 characters stops start-up with an error. For example, 13 is
        // refused and 14 or more is accepted.
        if (*p < 14)
            Erro(QStringLiteral(
                "Tamanho do campo \"EAN\" da tabela \"ESTCOD\" deve ser maior ou igual a 14."));
        tomaTamanho(campo("tEstcod", "EAN"), *p);
    }
}

// Loads the configured branch into the environment and shows it in four lines on the start-up
// window.
void SequenciaInicio::identificaFilial()
{
    IdEstabelecimento = tConfig::IdEstabelecimento();
    std::unique_ptr<tMdlFilial> filial;
    // The DAO loader reads from the open connection; the DBF loader is used when there is none.
    if (dados_.base.dbConnect.aberta())
        filial = std::make_unique<tDaoFilial>();
    else
        filial = std::make_unique<tDbfFilial>();
    // A zero establishment ID ends the program here, before anything is loaded.
    if (IdEstabelecimento == 0) {
        Mensagem(QStringLiteral("ID. do Estabelecimento não informado ou inválido."));
        PedeEncerramento();
        Abortar();
    }
    filial->Carregar(IdEstabelecimento);
    tAmbiente::DefineFilial(*filial);
    // Reads back what tAmbiente now holds as the current branch, not the local loader.
    const tMdlFilial& f = *tAmbiente::FilialAtual();
    // A branch without a city gives an empty name and state, so the third line starts with " - ".
    const QString cidade = f.Cidade() ? f.Cidade()->Nome() : QString();
    const QString uf = f.Cidade() ? f.Cidade()->Uf() : QString();
    tela_.MostraFilial({
        f.Nome(),
        f.Endereco() + QStringLiteral(" Nº ") + QString::number(f.Numero()) + u' ' + f.Complemento() +
            QStringLiteral(" - ") + f.Bairro(),
        cidade + QStringLiteral(" - ") + uf + QStringLiteral("   CEP: ") + f.Cep(),
        QStringLiteral("CNPJ: ") + f.Cnpj() + QStringLiteral(" :: Insc. Estadual: ") + f.InscEstadual(),
    });
}

} // namespace pdv
