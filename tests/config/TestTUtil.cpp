/*
 * Tests the tUtil helpers: TCP reachability and the internet check against loopback servers, CPF
 * and CNPJ validation, setting the clock through the desktop service, and thin wrappers for
 * numbers and message boxes. The fixture lowers the shared static tUtil::TempoLimiteConexaoMs for
 * each test and puts it back afterwards. The network checks use a QTcpServer listening on loopback
 * for an open port and portaFechada for a port with no listener. The internet check reads its host
 * list from the config.ini that the test writes.
 */
#include "config/tUtil.h"
#include "support/AmbienteTeste.h"

#include <QTcpServer>

namespace pdv {
namespace {

class TUtil : public teste::AmbienteTeste {
protected:
    void SetUp() override
    {
        teste::AmbienteTeste::SetUp();
        // Shortens the connection wait so that attempts that fail do not stall the suite.
        tUtil::TempoLimiteConexaoMs = 2000;
    }
    void TearDown() override
    {
        // Puts back 10000 so later tests do not inherit the short timeout.
        tUtil::TempoLimiteConexaoMs = 10000;
        teste::AmbienteTeste::TearDown();
    }

    // A loopback port with nothing listening.
    static quint16 portaFechada()
    {
        // The port is bound here and released when the server goes out of scope, so nothing is
        // listening on it once the function returns.
        QTcpServer s;
        s.listen(QHostAddress::LocalHost);
        return s.serverPort();
    }
};

TEST_F(TUtil, HostAlcancavelNoLoopback)
{
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    // A numeric address and a host name both reach the listening port.
    EXPECT_TRUE(tUtil::HostAlcancavel(QStringLiteral("127.0.0.1"), servidor.serverPort()));
    EXPECT_TRUE(tUtil::HostAlcancavel(QStringLiteral("localhost"), servidor.serverPort()));
    EXPECT_FALSE(tUtil::HostAlcancavel(QStringLiteral("127.0.0.1"), portaFechada()));
    EXPECT_FALSE(tUtil::HostAlcancavel(QStringLiteral("1.2.3.x"), 80)); // not an address
    // A blank host throws instead of returning false; the port argument has a default.
    EXPECT_THROW(tUtil::HostAlcancavel(QStringLiteral("  ")), ErroPdv);
}

// InternetDisponivel is true when any host:port in HostsInternet accepts a connection; entries are
// separated by semicolons and blanks around them are trimmed.
TEST_F(TUtil, InternetDisponivelUsaOsHostsConfigurados)
{
    QTcpServer servidor;
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost));
    const QString fechado = QStringLiteral("127.0.0.1:%1").arg(portaFechada());
    const QString aberto = QStringLiteral("127.0.0.1:%1").arg(servidor.serverPort());

    escreveArquivo(QStringLiteral("config.ini"),
                   QStringLiteral("[OUTROS]\nHostsInternet=%1;%1").arg(fechado).toUtf8());
    EXPECT_FALSE(tUtil::InternetDisponivel());
    escreveArquivo(QStringLiteral("config.ini"),
                   QStringLiteral("[OUTROS]\nHostsInternet= %1 ; %2").arg(fechado, aberto).toUtf8());
    EXPECT_TRUE(tUtil::InternetDisponivel());

    // Without config.ini the list falls back to the built-in HostsInternetPadrao, which has three
    // entries.
    QFile::remove(caminho(QStringLiteral("config.ini")));
    EXPECT_EQ(tUtil::HostsInternet(), tUtil::HostsInternetPadrao);
    EXPECT_EQ(tUtil::HostsInternetPadrao.size(), 3);
}

// Each row gives the expected result of the CPF check, the CNPJ check and the check accepting
// either; punctuation is ignored, and numbers made of one repeated digit pass the single checks
// but fail the combined one.
TEST_F(TUtil, CpfCnpj)
{
    const struct {
        const char* texto;
        bool cpf, cnpj, qualquer;
    } casos[] = {
        {"529.982.247-25", true, false, true},
        {"52998224725", true, false, true},
        {"529.982.247-24", false, false, false},
        {"11.222.333/0001-81", false, true, true},
        {"11222333000181", false, true, true},
        {"11.222.333/0001-80", false, false, false},
        {"111.111.111-11", true, false, false}, // check digits right, but all digits the same
        {"00000000000000", false, true, false},
        {"5299822472", false, false, false},
        {"", false, false, false},
        {"abc", false, false, false},
        // The alphanumeric CNPJ: letters in the first twelve positions, in either case.
        {"12.ABC.345/01DE-35", false, true, true},
        {"12abc34501de35", false, true, true},
        {"12.ABC.345/01DE-36", false, false, false},
        {"12.ABC.345/01DE-3E", false, false, false},
        {"1114447773A", false, false, false},
    };
    for (const auto& c : casos) {
        const QString t = QString::fromLatin1(c.texto);
        EXPECT_EQ(tUtil::CpfValido(t), c.cpf) << c.texto;
        EXPECT_EQ(tUtil::CnpjValido(t), c.cnpj) << c.texto;
        EXPECT_EQ(tUtil::CpfCnpjValido(t), c.qualquer) << c.texto;
    }
}

// The desktop service records the time as ISO text with the milliseconds cut rather than rounded,
// so .789 never turns into the next second.
TEST_F(TUtil, AjustaRelogioPeloDesktopNoSegundo)
{
    const QDateTime momento(QDate(2026, 12, 12), QTime(14, 30, 15, 789));
    EXPECT_TRUE(tUtil::AjustaRelogio(momento));
    const auto r = desk.doTipo(QStringLiteral("relogio"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(QDateTime::fromString(r[0].texto, Qt::ISODate),
              QDateTime(QDate(2026, 12, 12), QTime(14, 30, 15)));
    // When the service reports that the clock cannot be changed, AjustaRelogio returns false.
    desk.relogioAjustavel = false;
    EXPECT_FALSE(tUtil::AjustaRelogio(momento));
}

TEST_F(TUtil, NumerosECaixas)
{
    // With true FormataNumero truncates 2.349 to 2,34, while Arredonda rounds the half in 2.345 up
    // to 2.35.
    EXPECT_EQ(tUtil::FormataNumero(2, true, Currency::deDouble(2.349)), QStringLiteral("2,34"));
    EXPECT_EQ(tUtil::Arredonda(2, Currency::deDouble(2.345)), Currency::deDouble(2.35));
    EXPECT_EQ(tUtil::ParaNumero(QStringLiteral("1.000,5")), Currency::deDouble(1000.5));
    EXPECT_EQ(tUtil::ParaInteiro(QString()), 0);
    EXPECT_EQ(tUtil::SoDigitos(QStringLiteral(" ")), QString());
    EXPECT_EQ(tUtil::Escolhe(true, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a"));
    EXPECT_EQ(tUtil::Escolhe(false, qint64(1), qint64(2)), 2);

    // The three box wrappers use the Informacao, Aviso and Pergunta icons in that order;
    // AvisoAborta throws AbortoSilencioso after its box is recorded.
    tUtil::Informacao(QStringLiteral("i"));
    EXPECT_THROW(tUtil::AvisoAborta(QStringLiteral("a")), AbortoSilencioso);
    // No answer is scripted, so the true result comes from the box's default.
    EXPECT_TRUE(tUtil::Pergunta(QStringLiteral("p"), QStringLiteral("Sim")));
    const auto caixas = desk.doTipo(QStringLiteral("caixa"));
    ASSERT_EQ(caixas.size(), 3u);
    EXPECT_EQ(caixas[0].icone, DesktopService::Icone::Informacao);
    EXPECT_EQ(caixas[1].icone, DesktopService::Icone::Aviso);
    EXPECT_EQ(caixas[2].icone, DesktopService::Icone::Pergunta);
}

} // namespace
} // namespace pdv
