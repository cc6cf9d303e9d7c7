#include "demo/EstacaoDemo.h"

#include "config/ArquivosPrivados.h"
#include "config/CatalogoConfig.h"
#include "config/Config.h"
#include "config/IniFile.h"
#include "core/Excecoes.h"
#include "data/BaseDados.h"
#include "datamodule/zip/ZipEscritor.h"
#include "demo/CertificadoDemo.h"
#include "demo/FiliaisDbf.h"
#include "nfce/tNFCe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

namespace pdv::demo {

namespace {

// Simples Nacional: the regime most small shops are in.
constexpr int EnquadramentoDemo = 1;

using Parametros = QList<QPair<QString, QString>>;

// Every parameter of the store with its type's neutral value, so that the file shows the technician
// all of them, then the values a start-up reads outside the store, then the demo's own choices.
Parametros ParametrosConfig(const DadosDemo& d, const QString& database, const QString& senhaFtp)
{
    const FilialDemo& matriz = d.filiais.front();
    const CidadeDemo& cidade = d.cidade(matriz.cidade);
    Parametros p;
    for (const DefinicaoParametro& def : CatalogoConfig()) {
        QString valor;
        switch (def.tipo) {
        case TipoParametro::Booleano:
            valor = QStringLiteral("FALSE");
            break;
        case TipoParametro::Inteiro:
            valor = QStringLiteral("0");
            break;
        case TipoParametro::Valor:
            valor = QStringLiteral("0,00");
            break;
        case TipoParametro::Texto:
        case TipoParametro::Cor:
            break;
        }
        if (def.vazioVale) valor = QString::fromLatin1(def.vazioVale);
        p.append({QString::fromLatin1(def.chave), valor});
    }
    const Parametros escolhidos = {
        {QStringLiteral("DATABASE"), database},
        {QStringLiteral("IDESTABELECIMENTO"), QString::number(matriz.codigo)},
        {QStringLiteral("RazaoSocial"), matriz.nome + QStringLiteral(" LTDA")},
        {QStringLiteral("CIDADE"), cidade.nome},
        {QStringLiteral("ESTADO"), cidade.uf},
        {QStringLiteral("CADCIDADE"), QString::number(cidade.codigo)},
        {QStringLiteral("ENDERECO"), matriz.endereco},
        {QStringLiteral("NUMERO"), QString::number(matriz.numero)},
        {QStringLiteral("COMPLEM"), matriz.complemento},
        {QStringLiteral("BAIRRO"), matriz.bairro},
        {QStringLiteral("CEP"), matriz.cep},
        {QStringLiteral("FONE"), matriz.fone},
        {QStringLiteral("EMAIL"), matriz.email},
        {QStringLiteral("SITE"), QStringLiteral("www.boacompra.exemplo.com.br")},
        // Carteira, cartão, cheque and compras: codes of PORTADOR the suite's other programs register.
        {QStringLiteral("PORTCC"), QStringLiteral("1")},
        {QStringLiteral("PORTCT"), QStringLiteral("2")},
        {QStringLiteral("PORTCH"), QStringLiteral("3")},
        {QStringLiteral("COMPRAPORT"), QStringLiteral("4")},
        {QStringLiteral("fiscoEnquadrado"), QString::number(EnquadramentoDemo)},
        {QStringLiteral("fiscoPis"), QStringLiteral("0,65")},
        {QStringLiteral("fiscoCofins"), QStringLiteral("3,00")},
        {QStringLiteral("fiscoSimples"), QStringLiteral("4,00")},
        {QStringLiteral("nfeTpEmis"), QStringLiteral("1")},
        {QStringLiteral("nfeAmbiente"), QStringLiteral("2")}, // homologação: nothing the demo sends counts
        {QStringLiteral("DatabasePacketRecords"), QStringLiteral("0")},
        {QStringLiteral("pdvDescMaxVnd"), QStringLiteral("10,00")},
        {QStringLiteral("pdvDescMaxItem"), QStringLiteral("5,00")},
        {QStringLiteral("Ecf_NViasRecebimento"), QStringLiteral("1")},
        {QStringLiteral("EcfCodificacaoItem"), QStringLiteral("3")},
        {QStringLiteral("PRINTLINHA"), QStringLiteral("48")},
        {QStringLiteral("ECF_IMPRESSAOITEMAITEM"), QStringLiteral("FALSE")},
        {QStringLiteral("ECF_DADOSCABECALHO"), QStringLiteral("TRUE")},
        {QStringLiteral("MSGCUPOM1"), QStringLiteral("OBRIGADO PELA PREFERÊNCIA!")},
        {QStringLiteral("MSGCUPOM2"), QStringLiteral("VOLTE SEMPRE")},
        {QStringLiteral("CALCBALANCA"), QStringLiteral("0")},
        {QStringLiteral("SincReplic"), QStringLiteral("FALSE")},
        {QStringLiteral("DEBUG"), QStringLiteral("FALSE")},
        {QStringLiteral("CliLimiteObrigatorio"), QStringLiteral("FALSE")},
        {QStringLiteral("ECF_USOOFFLINE"), QStringLiteral("TRUE")},
        {QStringLiteral("RECCARENCIA"), QStringLiteral("5")},
        {QStringLiteral("RECMULTA"), QStringLiteral("2,00")},
        {QStringLiteral("RECJUROS"), QStringLiteral("1,00")},
        {QStringLiteral("PdvNDias"), QStringLiteral("30")},
        {QStringLiteral("PdvNMaxParcela"), QStringLiteral("6")},
        {QStringLiteral("NomeComanda"), QStringLiteral("COMANDA")},
        {QStringLiteral("CORZEBRARELAT"), QStringLiteral("$00F5EBE1")},
        // The suite's on-line server is the loopback one scripts/demo.sh starts on the folder "ftp".
        {QStringLiteral("FTP_HOST"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("FTP_PORTA"), QString::number(PortaFtpDemo)},
        {QStringLiteral("FTP_USUARIO"), UsuarioFtpDemo},
        {QStringLiteral("FTP_SENHA"), senhaFtp},
        {QStringLiteral("FTP_TLS"), QStringLiteral("NENHUM")},
    };
    for (const auto& [chave, valor] : escolhidos) {
        auto mesma = std::find_if(p.begin(), p.end(), [&](const auto& par) {
            return par.first.compare(chave, Qt::CaseInsensitive) == 0;
        });
        if (mesma != p.end())
            mesma->second = valor;
        else
            p.append({chave, valor});
    }
    return p;
}

void grava(const IniFile& ini, bool privado, QStringList& arquivos)
{
    if (!ini.salva(privado ? IniFile::Acesso::Privado : IniFile::Acesso::Comum))
        throw ErroPdv(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(ini.caminho()));
    arquivos << ini.caminho();
}

void gravaConfig(const QString& arquivo, const Parametros& parametros, const QString& pathOnLine,
                 const QString& cnpj, QStringList& arquivos)
{
    IniFile config(arquivo);
    for (const auto& [chave, valor] : parametros) EscreveConfig(config, chave, valor);
    config.escreve(QStringLiteral("OUTROS"), QStringLiteral("PathOnLine"), pathOnLine);
    config.escreve(QStringLiteral("OUTROS"), QStringLiteral("CnpjEstabelecimento"), cnpj);
    // The Internet test knocks on the demo's server: the update loads the on-line tables when it
    // is up, and says there is no connection when it is not.
    config.escreve(QStringLiteral("OUTROS"), QStringLiteral("HostsInternet"),
                   QStringLiteral("127.0.0.1:%1").arg(PortaFtpDemo));
    // The DATABASE string and the demo's settings are the station's secrets.
    grava(config, ArquivoGuardaSegredos(arquivo), arquivos);
}

void gravaPrnConf(const QString& arquivo, QStringList& arquivos)
{
    // A receipt printer on the generic driver and no scale: the demo needs no device.
    static const QPair<const char*, const char*> valores[] = {
        {"MODOIMP", "G"},          {"ECF_MODELO", "NENHUM"},
        {"ECF_SPOOL", "LPT1"},     {"ECF_VELOCIDADE", "9600"},
        {"ECF_GUILHOTINA", "N"},   {"ECF_GAVETA", "N"},
        {"BALANCA", "N"},          {"BALANCADLL", "NENHUMA"},
        {"PORTABALANCA", "COM1"},  {"BITSSEGUNDOBALANCA", "9600"},
        {"BITSDADOSBALANCA", "8"}, {"PARIDADEBALANCA", "NONE"},
        {"NDECIMAISBALANCA", "3"},
    };
    IniFile prn(arquivo);
    for (const auto& [chave, valor] : valores)
        prn.escreve(QStringLiteral("PDV"), QString::fromLatin1(chave), QString::fromLatin1(valor));
    grava(prn, false, arquivos);
}

void gravaOffLib(const QString& arquivo, const QList<UsuarioDemo>& usuarios, QStringList& arquivos)
{
    IniFile offLib(arquivo);
    for (const UsuarioDemo& u : usuarios) {
        EscreveOffLib(offLib, QStringLiteral("US%1").arg(u.codigo), u.nome);
        EscreveOffLib(offLib, QStringLiteral("USCF%1").arg(u.codigo), DireitosArmazenados(u));
    }
    grava(offLib, true, arquivos);
}

QString senhaAleatoria()
{
    // Not derived from the seed: a demo folder copied to a real station must not share its passwords.
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QChar(u'0'));
}

void removeArquivo(const QString& arquivo)
{
    if (QFileInfo::exists(arquivo) && !QFile::remove(arquivo))
        throw ErroPdv(
            QStringLiteral("Não foi possível apagar o arquivo %1 da estação anterior.").arg(arquivo));
}

// Only the files a demo station consists of, and those the program and the printer simulator
// wrote there: a folder given by mistake loses nothing else.
void removeEstacao(const QString& pasta, const QString& banco)
{
    for (const char* nome :
         {"config.ini", "online/config.ini", "prn_conf.ini", "off/offlib.ini", "off/FILIAIS.DBF", "nfce.ini",
          "NFC-e/Certificados/matriz.pfx", "NFC-e/Certificados/filial-jundiai.pem", "ecf_simulador.ini",
          "senhas-demo.txt", "ecf_uso.ini", "ecf_Retorno.ini", "ecf_simulador.log",
          "ftp/s1/util/Regras_w.zip", "ftp/s1/util/IBPTax.csv"})
        removeArquivo(pasta + QString::fromLatin1(nome));
    for (const char* sufixo : {"", "-wal", "-shm", "-journal"})
        removeArquivo(banco + QString::fromLatin1(sufixo));
}

// The NFC-e folder with its settings and two certificates: the head office's, a PKCS#12 file valid
// for a year, and the branch's, expiring in ten days, so that the expiry warning can be seen.
QString gravaNFCe(const EstacaoCriada& e, const DadosDemo& d, QStringList& arquivos)
{
    const QString pasta = e.pasta + QStringLiteral("NFC-e/Certificados/");
    if (!QDir().mkpath(pasta) || !QDir().mkpath(e.pasta + QStringLiteral("NFC-e/Contingencia")))
        throw ErroPdv(QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta));
    const QString ini = e.pasta + QStringLiteral("nfce.ini");
    tNFCe::GravaConfigNFCe(ini, QStringLiteral("Ambiente"), QStringLiteral("Homologação"));
    tNFCe::GravaConfigNFCe(ini, QStringLiteral("Serie"), QStringLiteral("1"));
    tNFCe::GravaConfigNFCe(ini, QStringLiteral("COO"), QStringLiteral("1"));
    arquivos << ini;

    const QString pin = senhaAleatoria();
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    const auto grava = [&](const QString& arquivo, const QByteArray& conteudo) {
        QFile f(pasta + arquivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size())
            throw ErroPdv(QStringLiteral("Não foi possível gravar o certificado %1.").arg(f.fileName()));
        f.setPermissions(PermissoesPrivadas);
        arquivos << f.fileName();
    };
    grava(ArquivoCertificadoMatriz,
          CertificadoDemo(SujeitoCertificado(d.filiais.front()), agora.addYears(1)).pkcs12(pin));
    grava(QStringLiteral("filial-jundiai.pem"),
          CertificadoDemo(SujeitoCertificado(d.filiais.back()), agora.addDays(10)).pem());
    return pin;
}

void gravaArquivo(const QString& arquivo, const QByteArray& conteudo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size())
        throw ErroPdv(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
}

// A rate in hundredths of a percent as the IBPT file writes it: "." and two decimals.
QString aliquotaIbpt(int centesimos)
{
    return QStringLiteral("%1.%2").arg(centesimos / 100).arg(centesimos % 100, 2, 10, QChar(u'0'));
}

// The IBPT table of the demo's products: one line per NCM code, in code order, described by the
// product group it comes from; the state rate is the group's ICMS rate, the federal ones follow
// from the code, so that the same products always give the same file.
QByteArray ConteudoIbpt(const DadosDemo& d)
{
    std::map<QString, const ProdutoDemo*> porNcm;
    for (const ProdutoDemo& p : d.produtos) porNcm.try_emplace(p.ncm, &p);
    QByteArray texto;
    for (const auto& [ncm, p] : porNcm) {
        QString descricao = d.subgrupos.at(p->subgrupo - 1).nome.toLower();
        descricao[0] = descricao[0].toUpper();
        const int nacional = 400 + int(ncm.toLongLong() % 2600);
        const int importados = nacional + 300 + int(ncm.toLongLong() % 700);
        texto += QStringList{ncm,
                             QString(),
                             QStringLiteral("0"),
                             descricao,
                             aliquotaIbpt(nacional),
                             aliquotaIbpt(importados),
                             aliquotaIbpt(d.aliquotas.at(p->aliquota - 1).valorCentesimos),
                             aliquotaIbpt(0)}
                     .join(u';')
                     .toUtf8() +
                 '\n';
    }
    return texto;
}

// The fiscal rules archive: its contents go to their tables line by line, uninterpreted.
constexpr const char* RegraW1 =
    "; Regras fiscais de demonstração: CFOP da venda ao consumidor por CST do ICMS\n"
    "CST=000;CFOP=5102;DESCRICAO=VENDA DE MERCADORIA TRIBUTADA INTEGRALMENTE\n"
    "CST=040;CFOP=5102;DESCRICAO=VENDA DE MERCADORIA ISENTA\n"
    "CST=060;CFOP=5405;DESCRICAO=VENDA DE MERCADORIA COM ICMS RETIDO POR ST\n"
    "CST=102;CFOP=5102;DESCRICAO=VENDA DO SIMPLES NACIONAL SEM CRÉDITO\n";
constexpr const char* RegraW2 = "; Regras fiscais de demonstração: substituição tributária por NCM\n"
                                "NCM=22021000;CEST=0300700;MVA=40,00\n"
                                "NCM=22030000;CEST=0302100;MVA=70,00\n"
                                "NCM=19053100;CEST=1705000;MVA=35,00\n";

// The loopback FTP server's folder, laid out as the suite's server: "s1/util" holds the rules
// archive and the IBPT table the update reloads.
void gravaFtp(const EstacaoCriada& e, const DadosDemo& d, QStringList& arquivos)
{
    const QString util = e.pastaFtp + QStringLiteral("s1/util/");
    if (!QDir().mkpath(util)) throw ErroPdv(QStringLiteral("Não foi possível criar a pasta %1.").arg(util));
    const QTemporaryDir regras;
    if (!regras.isValid()) throw ErroPdv(QStringLiteral("Não foi possível criar uma pasta temporária."));
    ZipEscritor zip;
    for (const auto& [nome, conteudo] :
         {std::pair{"Regra_w1.ini", RegraW1}, std::pair{"Regra_w2.ini", RegraW2}}) {
        zip.arquivos << regras.filePath(QString::fromLatin1(nome));
        gravaArquivo(zip.arquivos.last(), QByteArray(conteudo));
    }
    zip.compacta(util + QStringLiteral("Regras_w.zip"));
    arquivos << util + QStringLiteral("Regras_w.zip");
    gravaArquivo(util + QStringLiteral("IBPTax.csv"), ConteudoIbpt(d));
    arquivos << util + QStringLiteral("IBPTax.csv");
}

// The printer simulator's settings: a Bematech printer on COM1, with a grand total to show.
void gravaSimulador(const QString& arquivo, QStringList& arquivos)
{
    static const QPair<const char*, const char*> valores[] = {
        {"Fabricante", "Bematech"}, {"Porta", "COM1"},       {"Modelo", "MP-4200 TH FI II"},
        {"Marca", "BEMATECH"},      {"Tipo", "ECF-IF"},      {"NumeroSerie", "BE0910101000112233"},
        {"NumeroCaixa", "1"},       {"CodModeloFiscal", ""}, {"GrandeTotal", "15230.75"},
        {"IdFabricante", "1"},
    };
    IniFile ini(arquivo);
    for (const auto& [chave, valor] : valores)
        ini.escreve(QStringLiteral("SIMULADOR"), QString::fromLatin1(chave), QString::fromLatin1(valor));
    grava(ini, false, arquivos);
}

// The demo's passwords where its user finds them again (only the owner can read the file).
void gravaSenhas(const EstacaoCriada& e, QStringList& arquivos)
{
    QString texto = QStringLiteral("Usuários de demonstração (código, nome, senha):\n");
    for (const UsuarioDemo& u : e.usuarios)
        texto += QStringLiteral("%1 %2 %3\n").arg(u.codigo).arg(u.nome, u.senha);
    texto += QStringLiteral("PIN do certificado NFC-e/Certificados/matriz.pfx: %1\n").arg(e.pinCertificado);
    // scripts/demo.sh starts the loopback server with this line's last three words.
    texto += QStringLiteral("Servidor FTP on-line (usuário, senha, porta): %1 %2 %3\n")
                 .arg(UsuarioFtpDemo, e.senhaFtp)
                 .arg(PortaFtpDemo);
    QFile f(e.pasta + QStringLiteral("senhas-demo.txt"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || !f.setPermissions(PermissoesPrivadas) ||
        f.write(texto.toUtf8()) < 0)
        throw ErroPdv(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(f.fileName()));
    arquivos << f.fileName();
}

} // namespace

QString StringConexaoEmbutida(const QString& arquivo)
{
    QString valor = arquivo;
    // Quoted the ADO way only when the path would otherwise break the key=value list.
    if (valor.contains(QRegularExpression(QStringLiteral("[;\"'{}]|^\\s|\\s$"))))
        valor = u'"' + valor.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return QStringLiteral("Provider=SQLite;Data Source=") + valor;
}

EstacaoCriada CriaEstacaoDemo(const QString& pasta, const OpcoesEstacaoDemo& opcoes, SaidaAtualizacao& saida)
{
    EstacaoCriada e;
    e.pasta = ComBarraFinal(QDir(pasta).absolutePath());
    e.pastaOnLine = e.pasta + QStringLiteral("online/");
    e.banco = e.pasta + QStringLiteral("dados/demo.db");
    e.pastaFtp = e.pasta + QStringLiteral("ftp/");
    if (QFileInfo::exists(e.pasta + QStringLiteral("config.ini"))) {
        if (!opcoes.substituir)
            throw ErroPdv(QStringLiteral("A pasta %1 já tem uma estação (config.ini). Use --substituir para "
                                         "criar outra no seu lugar.")
                              .arg(e.pasta));
    }
    // Left-overs of a run that failed are replaced too: they hold no station.
    removeEstacao(e.pasta, e.banco);
    for (const QString& sub : {QStringLiteral("online"), QStringLiteral("off"), QStringLiteral("dados")})
        if (!QDir().mkpath(e.pasta + sub))
            throw ErroPdv(QStringLiteral("Não foi possível criar a pasta %1.").arg(e.pasta + sub));

    saida.status(QStringLiteral("Gerando os dados de demonstração..."));
    const DadosDemo dados = GeraDadosDemo(opcoes.produtos, opcoes.clientes);
    e.usuarios = {{1, QStringLiteral("ADMIN"), senhaAleatoria(), true},
                  {2, QStringLiteral("OPERADOR DE CAIXA"), senhaAleatoria(), false}};
    e.senhaFtp = senhaAleatoria();
    e.filiais = int(dados.filiais.size());
    e.produtos = int(dados.produtos.size());
    e.clientes = int(dados.clientes.size());
    for (const ProdutoDemo& p : dados.produtos) e.codigosBarras += int(p.codigosBarras.size());

    try {
        const QString database = StringConexaoEmbutida(e.banco);
        {
            BaseDados base;
            base.dbConnect.defineStringConexao(database);
            base.dbConnect.abre(ArquivoBase::CriaSeFaltar);
            CriaBaseDemo(dados, e.usuarios, saida);
        }
        e.arquivos << e.banco;
        gravaPrnConf(e.pasta + QStringLiteral("prn_conf.ini"), e.arquivos);
        gravaOffLib(e.pasta + QStringLiteral("off/offlib.ini"), e.usuarios, e.arquivos);
        GravaFiliaisDbf(e.pasta + QStringLiteral("off/FILIAIS.DBF"), dados, EnquadramentoDemo);
        e.arquivos << e.pasta + QStringLiteral("off/FILIAIS.DBF");
        e.pinCertificado = gravaNFCe(e, dados, e.arquivos);
        gravaSimulador(e.pasta + QStringLiteral("ecf_simulador.ini"), e.arquivos);
        gravaFtp(e, dados, e.arquivos);
        gravaSenhas(e, e.arquivos);
        // config.ini last: it is what makes the folder a station.
        const Parametros parametros = ParametrosConfig(dados, database, e.senhaFtp);
        const QString cnpj = dados.filiais.front().cnpj;
        gravaConfig(e.pastaOnLine + QStringLiteral("config.ini"), parametros, e.pastaOnLine, cnpj,
                    e.arquivos);
        gravaConfig(e.pasta + QStringLiteral("config.ini"), parametros, e.pastaOnLine, cnpj, e.arquivos);
    } catch (...) {
        saida.status(Sentinela());
        try {
            removeEstacao(e.pasta, e.banco);
        } catch (const ErroPdv&) {
            // The first error is the one the technician needs.
        }
        throw;
    }
    return e;
}

} // namespace pdv::demo
