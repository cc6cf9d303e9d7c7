// The demo station read back the way the program reads a station: its settings through the
// program's loaders, the off-line files through their readers, the database through the embedded
// backend, the on-line files through the update's readers, and the update run on it with the
// loopback FTP server serving the station's folder "ftp".

#include "config/CatalogoConfig.h"
#include "config/Config.h"
#include "config/Cript.h"
#include "config/Globais.h"
#include "config/IniFile.h"
#include "config/tConfig.h"
#include "config/tUtil.h"
#include "core/Currency.h"
#include "core/DocumentosFiscais.h"
#include "data/BaseDados.h"
#include "data/CatalogoTabelas.h"
#include "data/Consultas.h"
#include "data/registros/tDbfFilial.h"
#include "data/sql/StringConexao.h"
#include "datamodule/zip/ZipLeitor.h"
#include "demo/EstacaoDemo.h"
#include "nfce/tNFCe.h"
#include "schema/atualizacao/AtualizacaoBanco.h"
#include "schema/atualizacao/FilialAtualizacao.h"
#include "schema/atualizacao/TabelasOnLine.h"
#include "schema/atualizacao/Versoes.h"
#include "startup/transferencia/FonteOnLineFtp.h"
#include "support/AmbienteTeste.h"
#include "support/ImprimeQString.h"
#include "support/ServidorFtp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace pdv {
namespace {

using namespace demo;

// Without a source no Internet; with one, the station's own Internet test (config.ini's
// HostsInternet) decides, as in the program.
class SaidaMuda : public SaidaAtualizacao {
public:
    void status(const QString&) override {}
    void aviso(const QString& texto) override { avisos << texto; }
    void tabelasOnLine(const QString& texto, std::optional<Cor> cor) override
    {
        textoOnLine = texto;
        corOnLine = cor;
    }
    bool internetDisponivel() override { return fonte && tUtil::InternetDisponivel(); }
    FonteOnLine* fonteOnLine() override { return fonte; }
    void encerraAplicacao() override {}
    QStringList avisos;
    FonteOnLine* fonte = nullptr;
    QString textoOnLine;
    std::optional<Cor> corOnLine;
};

class EstacaoDemoTeste : public teste::AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        PathTemp = pasta.path() + u'/';
        estacao = CriaEstacaoDemo(caminho(QStringLiteral("estacao")), {}, saida);
        PathSistema = estacao.pasta;
    }
    void TearDown() override
    {
        base.reset();
        LimpaCachesCatalogo();
        AmbienteTeste::TearDown();
    }

    // Opens the station's database the way start-up does: from its DATABASE parameter.
    void abreBase()
    {
        base = std::make_unique<BaseDados>();
        base->dbConnect.defineStringConexao(LeConfig(QStringLiteral("DATABASE")));
        base->dbConnect.abre();
    }
    int linhas(const QString& tabela)
    {
        AbreSql(QStringLiteral("SELECT COUNT(*) AS N FROM ") + tabela, &base->tQry2);
        return base->tQry2.campo(QStringLiteral("N")).inteiro();
    }
    QStringList valores(const QString& sql, const QString& coluna)
    {
        AbreSql(sql, &base->tQry2);
        QStringList lista;
        for (base->tQry2.primeiro(); !base->tQry2.fim(); base->tQry2.proximo())
            lista << base->tQry2.campo(coluna).texto().trimmed();
        return lista;
    }
    QString pastaUtil() const { return estacao.pastaFtp + QStringLiteral("s1/util/"); }
    // The files of the rules archive the server offers, by name, with their non-blank lines.
    QMap<QString, QStringList> regrasDoServidor()
    {
        const QString destino = caminho(QStringLiteral("regras"));
        ZipLeitor zip;
        EXPECT_EQ(zip.extrai(pastaUtil() + QStringLiteral("Regras_w.zip"), destino), ZipLeitor::Sucesso)
            << qPrintable(zip.ultimoErro());
        QMap<QString, QStringList> regras;
        for (const QString& nome : QDir(destino).entryList(QDir::Files)) {
            QFile f(destino + u'/' + nome);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            for (const QString& linha : QString::fromUtf8(f.readAll()).split(u'\n'))
                if (!linha.trimmed().isEmpty()) regras[nome] << linha.trimmed();
        }
        return regras;
    }
    // The NCM codes of the station's products.
    QSet<QString> ncmsDosProdutos() const
    {
        QSet<QString> ncms;
        for (const ProdutoDemo& p : GeraDadosDemo(estacao.produtos, 0).produtos) ncms << p.ncm;
        return ncms;
    }

    SaidaMuda saida;
    EstacaoCriada estacao;
    std::unique_ptr<BaseDados> base;
};

TEST_F(EstacaoDemoTeste, ConfigLidoPeloCarregadorDoPrograma)
{
    const DadosDemo dados = GeraDadosDemo(0, 0);
    const FilialDemo& matriz = dados.filiais.front();
    // The master copy in the on-line folder replaces the local one at start-up: both say the same.
    EXPECT_EQ(IniFile(estacao.pasta + QStringLiteral("config.ini")).conteudo(),
              IniFile(estacao.pastaOnLine + QStringLiteral("config.ini")).conteudo());
    EXPECT_EQ(PathOnLineConfigurado(), estacao.pastaOnLine);
    EXPECT_EQ(CnpjEstabelecimentoConfigurado(), matriz.cnpj);
    EXPECT_TRUE(CnpjConfere(matriz.cnpj));
    EXPECT_TRUE(matriz.cnpj.contains(QRegularExpression(QStringLiteral("[A-Z]"))));

    // CONFIG is scrambled: no key or value reads in a text editor.
    const QByteArray bruto = IniFile(CaminhoConfigIni()).conteudo();
    EXPECT_FALSE(bruto.contains("DATABASE")) << bruto.constData();
    EXPECT_FALSE(bruto.contains("SQLite"));

    const struct {
        const char* chave;
        QString esperado;
    } lidos[] = {
        {"DATABASE", StringConexaoEmbutida(estacao.banco)},
        {"IDESTABELECIMENTO", QStringLiteral("1")},
        {"fiscoEnquadrado", QStringLiteral("1")},
        {"PORTCC", QStringLiteral("1")},
        {"PORTCT", QStringLiteral("2")},
        {"PORTCH", QStringLiteral("3")},
        {"COMPRAPORT", QStringLiteral("4")},
        {"RazaoSocial", matriz.nome + QStringLiteral(" LTDA")},
        {"CIDADE", QStringLiteral("CAMPINAS")},
        {"ESTADO", QStringLiteral("SP")},
        {"ENDERECO", matriz.endereco},
        {"ecf_verao", QStringLiteral("FALSE")}, // one key, whatever the letter case of its readers
    };
    for (const auto& l : lidos) EXPECT_EQ(LeConfig(QString::fromLatin1(l.chave)), l.esperado) << l.chave;
    EXPECT_EQ(tConfig::IdEstabelecimento(), 1);
    EXPECT_EQ(RegimeFiscalDaEstacao(), 1);

    // Every parameter of the store is written, and the whole store loads without a box.
    const IniFile config(CaminhoConfigIni());
    for (const DefinicaoParametro& d : CatalogoConfig())
        EXPECT_TRUE(config.valor(u"CONFIG", ChaveConfigArmazenada(QString::fromLatin1(d.chave)))) << d.chave;
    tConfig::Carrega();
    EXPECT_TRUE(desk.registros.empty());
    EXPECT_TRUE(tConfig::Booleano(u"ECF_USOOFFLINE"));
    EXPECT_FALSE(tConfig::Booleano(u"VLITE"));
    EXPECT_EQ(tConfig::Inteiro(u"EcfTipoEmissaoFiscal"), 1);
    EXPECT_EQ(tConfig::Valor(u"RECMULTA"), Currency(2));
    EXPECT_EQ(tConfig::Texto(u"NfeSerie"), QStringLiteral("1"));
    EXPECT_EQ(tConfig::PathImagens(), estacao.pastaOnLine + QStringLiteral("img/"));

    // Files holding the connection string or passwords are the user's alone.
    const QFile::Permissions outros =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    for (const QString& arquivo :
         {estacao.pasta + QStringLiteral("config.ini"), estacao.pastaOnLine + QStringLiteral("config.ini"),
          estacao.pasta + QStringLiteral("off/offlib.ini"),
          estacao.pasta + QStringLiteral("senhas-demo.txt")})
        EXPECT_FALSE(QFileInfo(arquivo).permissions() & outros) << qPrintable(arquivo);
}

TEST_F(EstacaoDemoTeste, ArquivosOffLineEImpressora)
{
    const QString prn = estacao.pasta + QStringLiteral("prn_conf.ini");
    for (const auto& [chave, valor] : {std::pair{"MODOIMP", "G"}, std::pair{"Ecf_Modelo", "NENHUM"},
                                       std::pair{"ECF_SPOOL", "LPT1"}, std::pair{"balanca", "N"}})
        EXPECT_EQ(LeIni(prn, QStringLiteral("PDV"), QString::fromLatin1(chave)), QString::fromLatin1(valor))
            << chave;

    // The off-line login reads the user's name and the rights text as cod1 stores it.
    ASSERT_EQ(estacao.usuarios.size(), 2);
    for (const UsuarioDemo& u : estacao.usuarios) {
        EXPECT_EQ(LeOffLib(QStringLiteral("US%1").arg(u.codigo)), u.nome);
        EXPECT_TRUE(Cript(LeOffLib(QStringLiteral("USCF%1").arg(u.codigo)), 0, 0)
                        .contains(QStringLiteral(";SENHA=") + u.senha + u';'))
            << u.codigo;
    }
    EXPECT_EQ(estacao.usuarios[0].nome, QStringLiteral("ADMIN"));

    const DadosDemo dados = GeraDadosDemo(0, 0);
    for (const FilialDemo& esperada : dados.filiais) {
        tDbfFilial f;
        f.Carregar(esperada.codigo);
        EXPECT_EQ(f.Codigo(), esperada.codigo);
        EXPECT_EQ(f.Nome(), esperada.nome);
        EXPECT_EQ(f.Cnpj(), esperada.cnpj);
        EXPECT_EQ(f.Endereco(), esperada.endereco);
        EXPECT_EQ(f.Numero(), esperada.numero);
        EXPECT_EQ(f.Cep(), esperada.cep);
        EXPECT_EQ(f.Fantasia(), esperada.fantasia); // accents survive the Windows code page
        EXPECT_EQ(f.EnquadramentoFiscal(), 1);
    }
}

// The NFC-e settings in homologation and the two certificates: the head office's PKCS#12 file
// (listed by its file name until its PIN is given) valid for a year, the branch's expiring soon.
TEST_F(EstacaoDemoTeste, NFCeComDoisCertificados)
{
    tNFCe nfce;
    EXPECT_EQ(nfce.CodigoAmbiente(), QStringLiteral("2"));
    EXPECT_EQ(tNFCe::LeConfigNFCe(QStringLiteral("Serie")), QStringLiteral("1"));
    QStringList nomes;
    nfce.ListaCertificados(nomes);
    const DadosDemo dados = GeraDadosDemo(0, 0);
    const QString filial = dados.filiais.back().nome + QStringLiteral(":");
    ASSERT_EQ(nomes.size(), 2) << qPrintable(nomes.join(u" | "));
    EXPECT_TRUE(nomes[0].startsWith(filial)) << qPrintable(nomes[0]);
    EXPECT_EQ(nomes[1], QStringLiteral("matriz.pfx"));

    const QDateTime agora = QDateTime::currentDateTime();
    const qint64 diasFilial = agora.daysTo(nfce.kit().GetVencimentoCertificado(nomes[0]));
    EXPECT_TRUE(diasFilial >= 9 && diasFilial <= 10) << diasFilial;
    nfce.kit().PinCertificado = estacao.pinCertificado;
    const qint64 diasMatriz = agora.daysTo(nfce.kit().GetVencimentoCertificado(QStringLiteral("matriz.pfx")));
    EXPECT_TRUE(diasMatriz >= 364 && diasMatriz <= 366) << diasMatriz;

    // Each branch is bound to one of them, by the name the list gives it, as the main window shows.
    abreBase();
    const QString filiais = u"SELECT CODIGO, CERT_TIPO, CERT_NFCE FROM FILIAIS ORDER BY CODIGO"_qs;
    EXPECT_EQ(valores(filiais, u"CERT_NFCE"_qs), (QStringList{nomes[1], nomes[0]}));
    EXPECT_EQ(valores(filiais, u"CERT_TIPO"_qs), (QStringList{u"A1"_qs, u"A1"_qs}));
}

// The loopback server's folder as the update reads it: the rules archive with its two files, the
// IBPT table with one valid line for each NCM code of the products; and the settings that lead
// the update, and scripts/demo.sh, to the server.
TEST_F(EstacaoDemoTeste, PastaDoServidorOnLine)
{
    EXPECT_EQ(estacao.pastaFtp, estacao.pasta + QStringLiteral("ftp/"));
    for (const char* nome : {"Regras_w.zip", "IBPTax.csv"})
        EXPECT_TRUE(estacao.arquivos.contains(pastaUtil() + QString::fromLatin1(nome))) << nome;

    const QMap<QString, QStringList> regras = regrasDoServidor();
    EXPECT_EQ(regras.keys(), (QStringList{QStringLiteral("Regra_w1.ini"), QStringLiteral("Regra_w2.ini")}));

    QFile ibpt(pastaUtil() + QStringLiteral("IBPTax.csv"));
    ASSERT_TRUE(ibpt.open(QIODevice::ReadOnly));
    const QByteArray conteudo = ibpt.readAll();
    QSet<QString> ncms;
    for (const QString& linha : QString::fromUtf8(conteudo).split(u'\n', Qt::SkipEmptyParts)) {
        SCOPED_TRACE(linha.toStdString());
        std::optional<LinhaIbpt> l;
        ASSERT_NO_THROW(l = LeLinhaIbpt(linha));
        ASSERT_TRUE(l);
        EXPECT_FALSE(ncms.contains(l->ncm)); // one line per code
        ncms << l->ncm;
        EXPECT_FALSE(l->descricao.isEmpty());
        // IBPT_NCM keeps rates as numeric(4,2); imported goods bear more.
        EXPECT_GT(l->aliquotaNacional, Currency(0));
        EXPECT_GT(l->aliquotaImportados, l->aliquotaNacional);
        EXPECT_LT(l->aliquotaImportados, Currency(100));
    }
    EXPECT_EQ(ncms, ncmsDosProdutos());
    // The same products give the same file.
    const EstacaoCriada outra = CriaEstacaoDemo(caminho(QStringLiteral("outra")), {}, saida);
    QFile outroIbpt(outra.pastaFtp + QStringLiteral("s1/util/IBPTax.csv"));
    ASSERT_TRUE(outroIbpt.open(QIODevice::ReadOnly));
    EXPECT_EQ(outroIbpt.readAll(), conteudo);
    // Its password is its own, not one the program carries.
    EXPECT_NE(outra.senhaFtp, estacao.senhaFtp);

    const QString porta = QString::number(PortaFtpDemo);
    const struct {
        const char* chave;
        QString esperado;
    } ftp[] = {{"FTP_HOST", QStringLiteral("127.0.0.1")},
               {"FTP_PORTA", porta},
               {"FTP_USUARIO", QStringLiteral("demo")},
               {"FTP_SENHA", estacao.senhaFtp},
               {"FTP_TLS", QStringLiteral("NENHUM")}};
    for (const auto& c : ftp) EXPECT_EQ(LeConfig(QString::fromLatin1(c.chave)), c.esperado) << c.chave;
    EXPECT_TRUE(estacao.senhaFtp.contains(QRegularExpression(QStringLiteral("^\\d{6}$"))))
        << qPrintable(estacao.senhaFtp);
    EXPECT_EQ(IniFile(CaminhoConfigIni()).le(u"OUTROS", u"HostsInternet"),
              QStringLiteral("127.0.0.1:") + porta);

    // scripts/demo.sh starts the server with the last three words of this line.
    QFile senhas(estacao.pasta + QStringLiteral("senhas-demo.txt"));
    ASSERT_TRUE(senhas.open(QIODevice::ReadOnly));
    const QStringList linhas =
        QString::fromUtf8(senhas.readAll())
            .split(u'\n')
            .filter(QRegularExpression(QStringLiteral("^Servidor FTP on-line \\([^)]*\\): ")));
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas.front().section(QStringLiteral("): "), 1).split(u' '),
              (QStringList{QStringLiteral("demo"), estacao.senhaFtp, porta}));
}

TEST_F(EstacaoDemoTeste, BaseAntigaComOsDados)
{
    abreBase();
    const QString versao = FlagDb(QStringLiteral("VERSAO"), Sentinela());
    EXPECT_EQ(versao, VersaoEstruturaDemo);
    // Start-up opens the update for any version up to "3.09", compared as text.
    EXPECT_LE(versao.compare(QStringLiteral("3.09")), 0);

    const struct {
        const char* tabela;
        int linhas;
    } contagens[] = {{"FILIAIS", 2},
                     {"CIDADES", 8},
                     {"USUARIO", 2},
                     {"ESTOQUE", estacao.produtos},
                     {"ESTCOD", estacao.codigosBarras},
                     {"CLIENTE", estacao.clientes},
                     {"GRUPO", 9},
                     {"SUBGRUPO", 16},
                     {"ALIQUOTA", 6}};
    for (const auto& c : contagens) EXPECT_EQ(linhas(QString::fromLatin1(c.tabela)), c.linhas) << c.tabela;
    EXPECT_EQ(estacao.produtos, 3000);
    EXPECT_EQ(estacao.clientes, 2000);
    EXPECT_GT(estacao.codigosBarras, estacao.produtos);

    // Every reference points at a row.
    EXPECT_EQ(linhas(QStringLiteral("ESTOQUE e WHERE NOT EXISTS (SELECT 1 FROM SUBGRUPO s WHERE s.CODIGO = "
                                    "e.SUBGRUPO) OR NOT EXISTS (SELECT 1 FROM ALIQUOTA a WHERE a.CODIGO = "
                                    "e.ALIQUOTA)")),
              0);
    EXPECT_EQ(linhas(QStringLiteral(
                  "ESTCOD c WHERE NOT EXISTS (SELECT 1 FROM ESTOQUE e WHERE e.CODIGO = c.CODIGO)")),
              0);
    EXPECT_EQ(linhas(QStringLiteral("CLIENTE c WHERE NOT EXISTS (SELECT 1 FROM CIDADES m WHERE m.CODIGO = "
                                    "c.MUNICIPIO)")),
              0);

    int alfanumericos = 0;
    for (const QString& documento :
         valores(QStringLiteral("SELECT CPFCGC FROM CLIENTE"), QStringLiteral("CPFCGC"))) {
        const bool cnpj = documento.size() == 18;
        EXPECT_TRUE(cnpj ? CnpjConfere(documento) : CpfConfere(documento)) << qPrintable(documento);
        if (cnpj && documento.contains(QRegularExpression(QStringLiteral("[A-Z]")))) ++alfanumericos;
    }
    EXPECT_GT(alfanumericos, 0);
    for (const QString& ean : valores(QStringLiteral("SELECT EAN FROM ESTCOD"), QStringLiteral("EAN")))
        EXPECT_EQ(DigitoGtin(ean.chopped(1)), ean.right(1).toInt()) << qPrintable(ean);

    // The login reads the password from the scrambled rights text.
    for (const UsuarioDemo& u : estacao.usuarios) {
        const QStringList cod1 =
            valores(QStringLiteral("SELECT COD1 FROM USUARIO WHERE CODIGO = %1").arg(u.codigo),
                    QStringLiteral("COD1"));
        ASSERT_EQ(cod1.size(), 1);
        EXPECT_TRUE(Cript(cod1.front(), 0, 0).contains(QStringLiteral(";SENHA=") + u.senha + u';'))
            << u.codigo;
    }
}

TEST_F(EstacaoDemoTeste, RecusaEstacaoExistenteSemSubstituir)
{
    const QByteArray config = IniFile(CaminhoConfigIni()).conteudo();
    escreveArquivo(QStringLiteral("estacao/notas.txt"), "do técnico");
    // What the program wrote there last time: a new station starts without it.
    escreveArquivo(QStringLiteral("estacao/ecf_uso.ini"), "[ECF]\nNOMECOM=X\n");
    abreBase();
    ExecSql(QStringLiteral("INSERT INTO GRUPO (CODIGO, NOME) VALUES (99, 'MARCA')"), true);
    base.reset();

    try {
        CriaEstacaoDemo(estacao.pasta, {}, saida);
        ADD_FAILURE() << "an existing station was replaced";
    } catch (const ErroPdv& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("--substituir"))) << qPrintable(e.texto());
    }
    abreBase();
    EXPECT_EQ(linhas(QStringLiteral("GRUPO WHERE CODIGO = 99")), 1);
    base.reset();
    EXPECT_EQ(IniFile(CaminhoConfigIni()).conteudo(), config);

    OpcoesEstacaoDemo substituir;
    substituir.substituir = true;
    const EstacaoCriada nova = CriaEstacaoDemo(estacao.pasta, substituir, saida);
    EXPECT_EQ(nova.pasta, estacao.pasta);
    abreBase();
    EXPECT_EQ(linhas(QStringLiteral("GRUPO WHERE CODIGO = 99")), 0);
    EXPECT_EQ(linhas(QStringLiteral("ESTOQUE")), nova.produtos);
    // Only the station's own files are replaced.
    EXPECT_TRUE(QFile::exists(estacao.pasta + QStringLiteral("notas.txt")));
    EXPECT_FALSE(QFile::exists(estacao.pasta + QStringLiteral("ecf_uso.ini")));
}

// The program's first start on the station, with the loopback server serving its folder "ftp":
// the old database reaches the current structure with its data, and the on-line tables are loaded.
TEST_F(EstacaoDemoTeste, AtualizacaoLevaAVersaoAtualComOsDados)
{
    // The server on a free port (the demo's may be taken here) and the station pointed at it, with
    // the tests' user; everything else as the station was made.
    teste::ServidorFtp servidor(estacao.pastaFtp, caminho(QStringLiteral("diario.txt")));
    ASSERT_NE(servidor.porta(), 0) << qPrintable(servidor.erro());
    IniFile config(CaminhoConfigIni());
    EscreveConfig(config, QStringLiteral("FTP_PORTA"), QString::number(servidor.porta()));
    EscreveConfig(config, QStringLiteral("FTP_USUARIO"), teste::ServidorFtp::Usuario);
    EscreveConfig(config, QStringLiteral("FTP_SENHA"), teste::ServidorFtp::Senha);
    config.escreve(QStringLiteral("OUTROS"), QStringLiteral("HostsInternet"),
                   QStringLiteral("127.0.0.1:%1").arg(servidor.porta()));
    ASSERT_TRUE(config.salva(IniFile::Acesso::Privado));
    FonteOnLineFtp fonte;
    saida.fonte = &fonte;

    abreBase();
    DefineFilialAtualizacao(tConfig::IdEstabelecimento(), RegimeFiscalDaEstacao(), {});
    AtualizacaoBanco atualizacao(saida);
    atualizacao.Atualiza();
    EXPECT_EQ(FlagDb(QStringLiteral("VERSAO"), Sentinela()), QStringLiteral("9.6"));
    ASSERT_EQ(saida.avisos.size(), 1);
    EXPECT_FALSE(saida.avisos.front().contains(QStringLiteral("Falha")));
    EXPECT_FALSE(saida.avisos.front().contains(QStringLiteral("Internet")))
        << qPrintable(saida.avisos.front());
    EXPECT_TRUE(desk.registros.empty());
    EXPECT_EQ(saida.textoOnLine, QStringLiteral("Tabelas Internas atualizada!"));
    EXPECT_EQ(saida.corOnLine, Azul);

    // The on-line tables hold what the station's server offers.
    const QMap<QString, QStringList> regras = regrasDoServidor();
    EXPECT_EQ(linhas(QStringLiteral("FC_REGRAW1")), regras.value(QStringLiteral("Regra_w1.ini")).size());
    EXPECT_EQ(linhas(QStringLiteral("FC_REGRAW2")), regras.value(QStringLiteral("Regra_w2.ini")).size());
    EXPECT_GT(linhas(QStringLiteral("FC_REGRAW1")), 0);
    EXPECT_GT(linhas(QStringLiteral("FC_REGRAW2")), 0);
    EXPECT_EQ(linhas(QStringLiteral("IBPT_NCM")), ncmsDosProdutos().size());
    // Every product finds its tax burden, as the sale's product query joins it.
    EXPECT_EQ(linhas(QStringLiteral("ESTOQUE e WHERE NOT EXISTS (SELECT 1 FROM IBPT_NCM i WHERE i.NCM = "
                                    "e.CODNCM)")),
              0);

    // The data fix-ups of the run.
    EXPECT_EQ(valores(QStringLiteral("SELECT NOME FROM USUARIO WHERE CODIGO = 1"), QStringLiteral("NOME")),
              QStringList{QStringLiteral("ADMIN")});
    EXPECT_EQ(linhas(QStringLiteral("CURVAABC")), 3);
    EXPECT_TRUE(atualizacao.existeObjeto(QStringLiteral("FK_ESTOQUE_FORNEC")));

    for (const auto& [tabela, n] :
         {std::pair{"FILIAIS", 2}, std::pair{"CIDADES", 8}, std::pair{"USUARIO", 2},
          std::pair{"ESTOQUE", estacao.produtos}, std::pair{"ESTCOD", estacao.codigosBarras},
          std::pair{"CLIENTE", estacao.clientes}})
        EXPECT_EQ(linhas(QString::fromLatin1(tabela)), n) << tabela;
    // The columns the update added took the installation's branch and regime.
    EXPECT_EQ(valores(QStringLiteral("SELECT ENQUADFISCO FROM FILIAIS ORDER BY CODIGO"),
                      QStringLiteral("ENQUADFISCO")),
              (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(linhas(QStringLiteral("CLIENTE WHERE CODFIL = 1")), estacao.clientes);
}

// The data set alone: the same seed gives the same rows, another seed others, and every value fits
// the columns of the structure the database is created at.
TEST(DadosDemo, DeterministicoEDentroDasColunas)
{
    const DadosDemo a = GeraDadosDemo(500, 300);
    const DadosDemo b = GeraDadosDemo(500, 300);
    const DadosDemo outra = GeraDadosDemo(500, 300, SementeDemo + 1);
    ASSERT_EQ(a.produtos.size(), 500);
    ASSERT_EQ(a.clientes.size(), 300);
    int iguais = 0;
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(a.clientes[i].nome, b.clientes[i].nome);
        EXPECT_EQ(a.clientes[i].documento, b.clientes[i].documento);
        iguais += a.clientes[i].documento == outra.clientes[i].documento;
    }
    EXPECT_EQ(iguais, 0);
    for (int i = 0; i < 500; ++i) EXPECT_EQ(a.produtos[i].nome, b.produtos[i].nome);

    QSet<QString> codigos;
    for (const ProdutoDemo& p : a.produtos) {
        EXPECT_LE(p.nome.size(), 40) << qPrintable(p.nome);
        EXPECT_GT(p.vendaCentavos, p.custoCentavos) << qPrintable(p.nome);
        for (const QString& ean : p.codigosBarras) {
            EXPECT_LE(ean.size(), 14);
            EXPECT_FALSE(codigos.contains(ean)) << qPrintable(ean);
            codigos << qPrintable(ean);
        }
    }
    for (const ClienteDemo& c : a.clientes) {
        EXPECT_LE(c.nome.size(), 40) << qPrintable(c.nome);
        EXPECT_LE(c.endereco.size(), 40) << qPrintable(c.endereco);
        EXPECT_LE(c.bairro.size(), 30) << qPrintable(c.bairro);
        EXPECT_LE(c.complemento.size(), 10) << qPrintable(c.complemento);
        EXPECT_LE(c.email.size(), 60) << qPrintable(c.email);
        EXPECT_LE(c.fone1.size(), 17) << qPrintable(c.fone1);
        EXPECT_NO_THROW(a.cidade(c.cidade));
    }
}

TEST(DadosDemo, StringConexaoDeCaminhosComSeparadores)
{
    for (const QString& arquivo :
         {QStringLiteral("/srv/pdv/demo.db"), QStringLiteral("/srv/a;b/demo.db"),
          QStringLiteral("/srv/\"x\"/demo.db"), QStringLiteral("/srv/dir /demo.db ")}) {
        const StringConexao s = InterpretaStringConexao(StringConexaoEmbutida(arquivo));
        EXPECT_EQ(s.tipo, StringConexao::Tipo::Embutido) << qPrintable(arquivo);
        EXPECT_EQ(s.arquivo, arquivo);
    }
}

} // namespace
} // namespace pdv
