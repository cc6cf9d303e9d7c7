// The on-line tables: the rules and IBPT files read into their tables, and the update fetching
// them from the loopback FTP server, with the server up, down, or missing a file.

#include "config/Globais.h"
#include "core/Formatos.h"
#include "data/Consultas.h"
#include "data/sql/SqlTexto.h"
#include "schema/AtualizacaoFixture.h"
#include "schema/atualizacao/AtualizacaoBanco.h"
#include "schema/atualizacao/TabelasOnLine.h"
#include "startup/transferencia/FonteOnLineFtp.h"
#include "support/ServidorOnLine.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTcpServer>

namespace pdv {
namespace {

using teste::ArquivosOnLine;
using teste::AtualizacaoFixture;
using teste::ServidorOnLine;

// Fields are split on ';'. The first is the code, trimmed and zero-padded to 8 digits (1234 to
// 00001234). The fourth is the description, trimmed and cut at 50 characters. The fifth and sixth
// are the rates, and fields beyond them are ignored. Nine-digit or negative codes are skipped,
// while a header, an empty line, or a missing, empty or malformed rate throws ErroConversao.
TEST(LinhaIbpt, CamposDaLinha)
{
    const struct {
        const char* linha;
        const char* esperado; // "ncm|description|national|imported", "-" when skipped, "erro"
    } casos[] = {
        {"1234;0;0;Produto;13.45;17.8;0;0", "00001234|Produto|13.45|17.8"},
        {" 01012100 ;ex;tipo;  Cavalos  ;4.2;6", "01012100|Cavalos|4.2|6"},
        {"99999999;;;D;0;0", "99999999|D|0|0"},
        {"123456789;;;Nove dígitos;1;1", "-"},
        {"-5;;;Negativo;1;1", "-"},
        {"1;;;xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx;1;1",
         "00000001|xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx|1|1"}, // the description is cut at 50
        {"1;;;Vírgula;1,5;2", "00000001|Vírgula|1.5|2"},
        {"codigo;ex;tipo;descricao;nacional;importado", "erro"},
        {"", "erro"},
        {"1;;;Sem alíquotas", "erro"},
        {"1;;;Alíquota vazia;;1", "erro"},
        {"1;;;Alíquota ruim;1.2.3;1", "erro"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        QString obtido;
        try {
            const auto l = LeLinhaIbpt(QString::fromUtf8(c.linha));
            // A skipped line becomes "-". Otherwise the rates go through ValorSqlDecimal, which
            // writes a "." point, so "1,5" ends as "1.5".
            obtido = !l ? u"-"_qs
                        : QStringList{l->ncm, l->descricao, ValorSqlDecimal(l->aliquotaNacional),
                                      ValorSqlDecimal(l->aliquotaImportados)}
                              .join(u'|');
        } catch (const ErroConversao&) {
            obtido = u"erro"_qs;
        }
        EXPECT_EQ(obtido, QString::fromUtf8(c.esperado));
    }
}

// The file's "." rates do not depend on the station's locale.
TEST(LinhaIbpt, PontoDecimalEmQualquerIdioma)
{
    // Captures the process-wide default locale so it can be restored after the loop and later
    // tests see it unchanged.
    const QLocale antes;
    for (const auto idioma : {QLocale::English, QLocale::German, QLocale::Portuguese}) {
        QLocale::setDefault(QLocale(idioma));
        const auto l = LeLinhaIbpt(u"22021000;;;Água;12.34;5.6"_qs);
        ASSERT_TRUE(l);
        EXPECT_EQ(ValorSqlDecimal(l->aliquotaNacional), u"12.34"_qs);
    }
    QLocale::setDefault(antes);
}

// Runs the full update against a loopback FTP server, writing the station's config.ini to point at
// it or at a dead port.
class TabelasOnLine : public AtualizacaoFixture {
protected:
    void SetUp() override
    {
        AtualizacaoFixture::SetUp();
        // The update's output reaches the FTP source through this pointer. It is set after the
        // base SetUp and points at a member that lives as long as the test.
        saida.fonte = &fonte;
    }
    // The server, and the station pointed at it.
    void sobe(const ArquivosOnLine& arquivos = {})
    {
        // Serves the files under the "online" folder. A port of 0 means the server could not
        // listen, and its error text is printed.
        servidor = std::make_unique<ServidorOnLine>(caminho(u"online"_qs), arquivos);
        ASSERT_NE(servidor->porta(), 0) << qPrintable(servidor->erro());
        escreveArquivo(u"config.ini"_qs, ServidorOnLine::Config(servidor->porta()));
    }
    // The station pointed at a port where nothing listens.
    void foraDoAr()
    {
        // Takes a loopback port from the system and closes it at once, so nothing in this process
        // listens there when the update connects.
        QTcpServer livre;
        livre.listen(QHostAddress::LocalHost);
        const quint16 porta = livre.serverPort();
        livre.close();
        escreveArquivo(u"config.ini"_qs, ServidorOnLine::Config(porta));
    }
    // Returns the path escreveArquivo wrote, which the tests pass straight to CarregaIbpt.
    QString escreve(const QString& nome, const QByteArray& conteudo)
    {
        return escreveArquivo(nome, conteudo);
    }

    FonteOnLineFtp fonte;
    std::unique_ptr<ServidorOnLine> servidor;
};

// Expected rows in linhasDe's form: rows joined by "; ", columns by "|", with codes already padded
// to 8 digits.
const QString Regras1 = QStringLiteral("REGRA 1 A; REGRA 1 B");
const QString Ibpt =
    QStringLiteral("00001234|Produto de teste|13.45|17.8; 01012100|Cavalos reprodutores|4.2|6");

TEST_F(TabelasOnLine, AtualizacaoCompletaComOServidor)
{
    abre(Modelo::Base);
    sobe();
    AtualizacaoBanco(saida).Atualiza();
    EXPECT_EQ(FlagDb(u"VERSAO"_qs, Sentinela()), u"9.6"_qs);
    EXPECT_EQ(linhasDe(u"SELECT conteudo FROM fc_regraw1"_qs), Regras1);
    EXPECT_EQ(linhasDe(u"SELECT conteudo FROM fc_regraw2"_qs), u"REGRA 2 A"_qs);
    EXPECT_EQ(linhasDe(u"SELECT ncm, descricao, aliqnac, aliqimp FROM ibpt_ncm ORDER BY ncm"_qs), Ibpt);
    EXPECT_EQ(saida.textoOnLine, u"Tabelas Internas atualizada!"_qs);
    EXPECT_EQ(saida.corOnLine, Azul);
    // These checks fix the order: the contents message, then rules 1/2, then rules 2/2.
    const auto regras = saida.statusMostrados.indexOf(u"Atualizando regras de tabelas on-line 1/2..."_qs);
    EXPECT_GT(regras, saida.statusMostrados.indexOf(u"Atualizando tabelas de conteúdo on-line..."_qs));
    EXPECT_GT(saida.statusMostrados.indexOf(u"Atualizando regras de tabelas on-line 2/2..."_qs), regras);
    EXPECT_FALSE(saida.statusAberto);
    EXPECT_TRUE(desk.registros.empty());
}

// With the server down the run throws AbortoSilencioso after one desk warning, shows no closing
// message and leaves VERSAO at 0.00.00. A second run with the server up therefore repeats the
// whole update and reaches 9.6.
TEST_F(TabelasOnLine, ServidorForaDoArTerminaEmSilencioEASegundaExecucaoCompleta)
{
    abre(Modelo::Base);
    foraDoAr();
    EXPECT_THROW(AtualizacaoBanco(saida).Atualiza(), AbortoSilencioso);
    ASSERT_EQ(desk.registros.size(), 1u);
    EXPECT_EQ(desk.registros[0].texto, u"Não foi possível acessar conteúdo on-line."_qs);
    EXPECT_EQ(desk.registros[0].titulo, u"Atenção"_qs);
    EXPECT_TRUE(saida.avisos.isEmpty()); // no closing message
    EXPECT_FALSE(saida.statusAberto);
    EXPECT_EQ(saida.encerramentos, 0);
    EXPECT_EQ(FlagDb(u"VERSAO"_qs, Sentinela()), u"0.00.00"_qs);

    sobe();
    AtualizacaoBanco(saida).Atualiza();
    EXPECT_EQ(FlagDb(u"VERSAO"_qs, Sentinela()), u"9.6"_qs);
    EXPECT_EQ(linhasDe(u"SELECT ncm, descricao, aliqnac, aliqimp FROM ibpt_ncm ORDER BY ncm"_qs), Ibpt);
    // Only the completed run counts toward the closing count.
    EXPECT_EQ(saida.encerramentos, 1);
}

TEST_F(TabelasOnLine, ArquivoQueNaoChegaTerminaEmSilencio)
{
    abre(Modelo::Atualizada);
    sobe();
    // Removing the IBPT file from the server's util folder makes the transfer fail after the rules
    // were fetched.
    ASSERT_TRUE(QFile::remove(servidor->pastaUtil() + u"IBPTax.csv"_qs));
    // The version the failed run must leave in place.
    FlagDb(u"VERSAO"_qs, u"9.5"_qs);
    EXPECT_THROW(AtualizacaoBanco(saida).Atualiza(), AbortoSilencioso);
    ASSERT_EQ(desk.registros.size(), 1u);
    EXPECT_EQ(desk.registros[0].texto, u"Falha ao receber conteúdo on-line."_qs);
    EXPECT_EQ(FlagDb(u"VERSAO"_qs, Sentinela()), u"9.5"_qs);
    // The rules came before and stay loaded.
    EXPECT_EQ(linhasDe(u"SELECT conteudo FROM fc_regraw1"_qs), Regras1);
}

TEST_F(TabelasOnLine, RegrasRecusadasGuardamAsAntigasEAAtualizacaoSegue)
{
    abre(Modelo::Atualizada);
    sobe();
    ExecSql(u"INSERT INTO fc_regraw1 (conteudo) VALUES ('ANTIGA 1')"_qs, true);
    ExecSql(u"INSERT INTO fc_regraw2 (conteudo) VALUES ('ANTIGA 2')"_qs, true);
    // Any statement containing 'REGRA 1 B' fails. Table 1 then keeps only its old row, with 'REGRA
    // 1 A' gone too, while table 2 still loads and the update ends as a success.
    banco->falha = [](const QString& sql) { return sql.contains(u"'REGRA 1 B'"_qs); };
    AtualizacaoBanco(saida).Atualiza();
    EXPECT_EQ(linhasDe(u"SELECT conteudo FROM fc_regraw1"_qs), u"ANTIGA 1"_qs);
    EXPECT_EQ(linhasDe(u"SELECT conteudo FROM fc_regraw2"_qs), u"REGRA 2 A"_qs);
    EXPECT_EQ(saida.textoOnLine, u"Tabelas Internas atualizada!"_qs);
}

TEST_F(TabelasOnLine, LinhaRuimDoIbptNomeiaALinhaEGuardaATabela)
{
    abre(Modelo::Atualizada);
    ExecSql(u"INSERT INTO ibpt_ncm (ncm, descricao, aliqnac, aliqimp) VALUES ('00000001', 'ANTIGA', 1, 2)"_qs,
            true);
    const QString arquivo = escreve(u"IBPTax.csv"_qs, "1234;0;0;A;1.5;2\n2;0;0;B;1;1\nxyz;0;0;C;1;1\n");
    try {
        CarregaIbpt(arquivo);
        ADD_FAILURE() << "a line that is not valid was loaded";
    } catch (const ErroPdv& e) {
        EXPECT_TRUE(e.texto().contains(u"linha 3"_qs)) << qPrintable(e.texto());
        EXPECT_TRUE(e.texto().contains(u"xyz"_qs)) << qPrintable(e.texto());
    }
    EXPECT_EQ(linhasDe(u"SELECT ncm, descricao FROM ibpt_ncm"_qs), u"00000001|ANTIGA"_qs);
}

TEST_F(TabelasOnLine, CodigoRepetidoFicaComAUltimaLinha)
{
    abre(Modelo::Atualizada);
    // Windows-1252, as the suite's older files are.
    CarregaIbpt(escreve(u"IBPTax.csv"_qs, "7;0;0;Primeira;1;1\r\n7;0;0;Segunda \xe9;2;2\r\n"));
    EXPECT_EQ(linhasDe(u"SELECT ncm, descricao, aliqnac FROM ibpt_ncm"_qs), u"00000007|Segunda é|2"_qs);
}

TEST_F(TabelasOnLine, ArquivoQueNaoEhUmArquivoComum)
{
    abre(Modelo::Atualizada);
    // A directory named like a file, and a missing file, both end in ErroPdv.
    QDir().mkpath(caminho(u"pasta.ini"_qs));
    EXPECT_THROW(CarregaRegras(caminho(u"pasta.ini"_qs), u"fc_regraw1"_qs), ErroPdv);
    EXPECT_THROW(CarregaIbpt(caminho(u"ausente.csv"_qs)), ErroPdv);
}

} // namespace
} // namespace pdv
