/*
 * Pins down how connection strings are parsed and translated. ADO-style SQL Server strings become
 * FreeTDS or other-driver ODBC strings plus a description without credentials, whole ODBC strings
 * pass unchanged, and SQLite strings become an embedded file path. Malformed or dangerous strings
 * are refused with a message naming the problem. Parameterised suites keep one case per rule,
 * named by nome. LeParesConexao, the key=value reader, is checked directly and also used to prove
 * that translated output cannot gain keys.
 */
#include "data/sql/StringConexao.h"
#include "support/AmbienteTeste.h"
#include "support/ImprimeQString.h"

namespace pdv {
namespace {

using Tipo = StringConexao::Tipo;

// One translation: the ADO input, the driver name (empty for the default FreeTDS), the exact ODBC
// result, and the expected description, which shows server and database but never user or
// password.
struct CasoTraducao {
    const char* nome;
    QString database;
    QString driver;
    QString odbc;
    QString descricao;
};

// Makes gtest print only the case name, so failure output shows which case failed without its
// connection string.
void PrintTo(const CasoTraducao& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class TraducaoAdo : public ::testing::TestWithParam<CasoTraducao> {};

// Every FreeTDS result ends with these two keys, after the translated ones and before Encryption
// when that is present.
const QString FimFreeTds = QStringLiteral("TDS_Version=7.3;ClientCharset=UTF-8;");

// With no port and no instance, Port=1433 is added; an instance without a port keeps the
// server\instance form with no Port; an explicit port wins and the instance is dropped. Keys match
// in any case with blanks trimmed, (local) becomes localhost and tcp: is stripped. Another driver
// gets server,port and no FreeTDS suffix. Values with ';' or edge blanks go in braces, ADO quotes
// are undone, and only APP, WSID and Encryption survive from the extra keys.
INSTANTIATE_TEST_SUITE_P(
    Casos, TraducaoAdo,
    ::testing::Values(
        CasoTraducao{"HostCatalogoUsuarioSenha",
                     "Provider=SQLOLEDB.1;Password=segredo;Persist Security Info=True;User ID=sa;"
                     "Initial Catalog=QUARVELIN;Data Source=SRV01",
                     {},
                     "Driver={FreeTDS};Server=SRV01;Port=1433;Database=QUARVELIN;UID=sa;PWD=segredo;" +
                         FimFreeTds,
                     "SRV01/QUARVELIN"},
        CasoTraducao{
            "InstanciaSemPortaUsaAFormaDoFreeTds",
            "Provider=SQLNCLI10;Data Source=SRV01\\SQLEXPRESS;Initial Catalog=db;User ID=u;Password=p",
            {},
            "Driver={FreeTDS};Server=SRV01\\SQLEXPRESS;Database=db;UID=u;PWD=p;" + FimFreeTds,
            "SRV01\\SQLEXPRESS/db"},
        CasoTraducao{"PortaExplicitaVenceAInstancia",
                     "Provider=SQLOLEDB;Data Source=tcp:10.0.0.5\\INST,1500;Database=db;UID=u;PWD=p",
                     {},
                     "Driver={FreeTDS};Server=10.0.0.5;Port=1500;Database=db;UID=u;PWD=p;" + FimFreeTds,
                     "10.0.0.5\\INST,1500/db"},
        CasoTraducao{"ChavesSemCasoEBrancosEmVolta",
                     "  provider = msoledbsql ; data source =  (local) , 1433 ; initial catalog = db ; "
                     "user id = u ;password = p ; ",
                     {},
                     "Driver={FreeTDS};Server=localhost;Port=1433;Database=db;UID=u;PWD=p;" + FimFreeTds,
                     "localhost,1433/db"},
        CasoTraducao{"SinonimosDoServidorEDoUsuario",
                     "Address=srv;User=u;Password=p",
                     {},
                     "Driver={FreeTDS};Server=srv;Port=1433;UID=u;PWD=p;" + FimFreeTds,
                     "srv"},
        CasoTraducao{"ChavesExtrasMapeadasOuDescartadas",
                     "Provider=SQLOLEDB;Data Source=srv;Initial Catalog=db;User ID=u;Password=p;"
                     "Application Name=PDV Config;Workstation ID=CAIXA01;Connect Timeout=30;"
                     "Auto Translate=True;Packet Size=4096;Use Encryption for Data=True;"
                     "Integrated Security=False",
                     {},
                     "Driver={FreeTDS};Server=srv;Port=1433;Database=db;UID=u;PWD=p;APP=PDV Config;"
                     "WSID=CAIXA01;" +
                         FimFreeTds + "Encryption=require;",
                     "srv/db"},
        // The values of the newer OLE DB driver: Mandatory encrypts, Optional does not.
        CasoTraducao{"EncryptMandatory",
                     "Provider=MSOLEDBSQL19;Data Source=srv;User ID=u;Password=p;Encrypt=Mandatory",
                     {},
                     "Driver={FreeTDS};Server=srv;Port=1433;UID=u;PWD=p;" + FimFreeTds +
                         "Encryption=require;",
                     "srv"},
        CasoTraducao{"EncryptOptional",
                     "Data Source=srv;User ID=u;Password=p;Encrypt=optional",
                     {},
                     "Driver={FreeTDS};Server=srv;Port=1433;UID=u;PWD=p;" + FimFreeTds,
                     "srv"},
        CasoTraducao{"OutroDriverUsaAFormaDaMicrosoft",
                     "Provider=SQLOLEDB;Data Source=srv\\INST,1500;Initial Catalog=db;User ID=u;Password=p",
                     "ODBC Driver 18 for SQL Server",
                     "Driver={ODBC Driver 18 for SQL Server};Server=srv,1500;Database=db;UID=u;PWD=p;",
                     "srv\\INST,1500/db"},
        CasoTraducao{"ValoresEntreAspasAdo",
                     "Provider=SQLOLEDB;Data Source=\"srv\";Initial Catalog='meu;banco';User ID=\"u\";"
                     "Password='it''s \"x\"'",
                     {},
                     "Driver={FreeTDS};Server=srv;Port=1433;Database={meu;banco};UID=u;PWD=it's \"x\";" +
                         FimFreeTds,
                     "srv/meu;banco"},
        CasoTraducao{"SenhaComBrancosNasPontasFicaEntreChaves",
                     "Data Source=srv;User ID=u;Password=\" a b \"",
                     {},
                     "Driver={FreeTDS};Server=srv;Port=1433;UID=u;PWD={ a b };" + FimFreeTds,
                     "srv"},
        CasoTraducao{"TentativasDeInjecaoFicamDentroDoValor",
                     "Data Source=srv;User ID='u;DSN=x';Password=\"p;Driver={evil;UID=sa\"",
                     {},
                     "Driver={FreeTDS};Server=srv;Port=1433;UID={u;DSN=x};PWD={p;Driver={evil;UID=sa};" +
                         FimFreeTds,
                     "srv"}),
    [](const auto& info) { return std::string(info.param.nome); });

// The result must be SqlServer and match both the ODBC string and the description exactly, key
// order included.
TEST_P(TraducaoAdo, GeraAStringOdbc)
{
    const CasoTraducao& c = GetParam();
    const StringConexao s = InterpretaStringConexao(c.database, c.driver);
    EXPECT_EQ(s.tipo, Tipo::SqlServer);
    EXPECT_EQ(s.odbc, c.odbc);
    EXPECT_EQ(s.descricaoSegura, c.descricao);
}

// Whatever a value holds, reading the result back yields the same keys, in order, with their values.
TEST(TraducaoAdoSeguranca, ValorNuncaAcrescentaChaves)
{
    // Each password tries to end its value and start another key, or opens a brace that never
    // closes.
    const QString senhas[] = {QStringLiteral("a;UID=sa"), QStringLiteral("{x;Driver=y"),
                              QStringLiteral("';DROP TABLE usuario;--"), QStringLiteral("=;=;")};
    for (const QString& senha : senhas) {
        // The password goes in as an ADO double-quoted value with inner quotes doubled, so the ADO
        // reader itself sees a single value.
        const QString database = QStringLiteral("Data Source=srv;User ID=u;Password=\"%1\"")
                                     .arg(QString(senha).replace(u'"', QStringLiteral("\"\"")));
        const QList<ParConexao> pares = LeParesConexao(InterpretaStringConexao(database).odbc);
        QStringList chaves;
        for (const ParConexao& p : pares) chaves.append(p.chave);
        // With only server, user and password given, the output must be exactly these seven keys;
        // an extra or shifted key would mean part of the password escaped PWD.
        EXPECT_EQ(chaves,
                  (QStringList{"Driver", "Server", "Port", "UID", "PWD", "TDS_Version", "ClientCharset"}))
            << senha.toStdString();
        // Index 4 is PWD; reading it back must give the password unchanged, so the quoting is
        // reversible.
        EXPECT_EQ(pares.at(4).valor, senha);
    }
}

// One refused input and a fragment its error text must contain, compared case-insensitively.
struct CasoRecusa {
    const char* nome;
    QString database;
    QString trecho; // part of the message
};

void PrintTo(const CasoRecusa& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class RecusaAdo : public ::testing::TestWithParam<CasoRecusa> {};

// Refusals cover integrated logins, a missing or port-only server, a missing user, an out-of-range
// port such as 99999, a closing brace in user or password, control characters, a non-SQL Server
// provider, bad quoting, fragments without '=', a non-numeric time-out, an empty string, repeated
// keys or synonyms, unknown Encrypt values (Strict included), ODBC keys mixed into ADO strings,
// and ODBC strings whose braces read ambiguously.
INSTANTIATE_TEST_SUITE_P(
    Casos, RecusaAdo,
    ::testing::Values(
        CasoRecusa{"SegurancaIntegradaSspi",
                   "Provider=SQLOLEDB.1;Integrated Security=SSPI;Initial Catalog=db;Data Source=srv",
                   "login do SQL Server"},
        CasoRecusa{"TrustedConnection", "Data Source=srv;Trusted_Connection=yes;User ID=u",
                   "login do SQL Server"},
        CasoRecusa{"SemServidor", "Provider=SQLOLEDB;Initial Catalog=db;User ID=u;Password=p", "servidor"},
        CasoRecusa{"ServidorSoComPorta", "Data Source=,1433;User ID=u;Password=p", "servidor"},
        CasoRecusa{"SemUsuario", "Data Source=srv;Password=p", "User ID"},
        CasoRecusa{"PortaInvalida", "Data Source=srv,99999;User ID=u;Password=p", "porta"},
        CasoRecusa{"ChaveFechandoNaSenha", "Data Source=srv;User ID=u;Password=x}DRIVER=evil",
                   "\"Password\""},
        CasoRecusa{"ChaveFechandoNoUsuario", "Data Source=srv;User ID='a};UID=sa';Password=p", "\"User ID\""},
        CasoRecusa{"CaractereDeControle",
                   QStringLiteral("Data Source=srv;User ID=u;Password=a") + QChar(0) + "b", "controle"},
        CasoRecusa{"ProvedorDesconhecido", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=c:\\x.mdb",
                   "provedor"},
        CasoRecusa{"AspaSemFim", "Data Source=srv;Password='abc", "inválida"},
        CasoRecusa{"TextoDepoisDaAspa", "Data Source=srv;Password='abc'def;User ID=u", "inválida"},
        CasoRecusa{"FragmentoSemIgual", "Data Source=srv;lixo;User ID=u", "inválida"},
        CasoRecusa{"TempoLimiteNaoNumerico", "Data Source=srv;User ID=u;Connect Timeout=dez", "segundos"},
        CasoRecusa{"Vazia", "  ;  ", "não configurada"},
        // ADO and ODBC take the last of repeated keys: one added at the end would switch the database.
        CasoRecusa{"ProvedorRepetido", "Provider=SQLite;Data Source=x.db;provider=SQLOLEDB;User ID=u",
                   "mais de uma vez"},
        CasoRecusa{"ServidorRepetido", "Data Source=srv;User ID=u;Data Source=outro", "mais de uma vez"},
        CasoRecusa{"SinonimosDoServidor", "Data Source=srv;Server=outro;User ID=u", "mesma coisa"},
        CasoRecusa{"SinonimosDaSenha", "Data Source=srv;User ID=u;Password=a;PWD=b", "mesma coisa"},
        CasoRecusa{"EncryptStrict", "Data Source=srv;User ID=u;Encrypt=Strict", "Mandatory"},
        CasoRecusa{"EncryptDesconhecido", "Data Source=srv;User ID=u;Encrypt=talvez", "Mandatory"},
        // A Driver or DSN loads a library: only a whole ODBC string may name one.
        CasoRecusa{"DriverDepoisDoSqlite", "Provider=SQLite;Data Source=x.db;Driver=/tmp/evil.so", "mistura"},
        CasoRecusa{"DsnComProvedorAdo", "Provider=SQLOLEDB;DSN=evil;Data Source=srv;User ID=u", "mistura"},
        CasoRecusa{"DriverDentroDeSenhaSemFim", "Data Source=srv;User ID=u;Password='x;Driver=/tmp/evil.so",
                   "inválida"},
        CasoRecusa{"DriverNaoLidoComoOdbc", "Driver={FreeTDS};Server=srv;PWD='x;Driver=/tmp/evil.so'",
                   "entre chaves"},
        // The driver manager ends a braced value at its first "}" and would read a Driver after it.
        CasoRecusa{"ChaveDobradaNumaStringOdbc", "Driver={FreeTDS};PWD={x}};Driver=/tmp/evil.so;}",
                   "entre chaves"},
        CasoRecusa{"DoisDrivers", "Driver={FreeTDS};Server=srv;Driver=/tmp/evil.so", "mais de um"},
        CasoRecusa{"OdbcQueNaoSeLe", "Driver=FreeTDS;Server=srv;PWD={a}b};Driver=evil", "inválida"}),
    [](const auto& info) { return std::string(info.param.nome); });

// Any refusal must be an ErroPdv holding the expected fragment. No message may contain evil, so
// injected text is never echoed back.
TEST_P(RecusaAdo, ErroClaroSemASenha)
{
    const CasoRecusa& c = GetParam();
    try {
        InterpretaStringConexao(c.database);
        FAIL() << "aceitou " << c.database.toStdString();
    } catch (const ErroPdv& e) {
        EXPECT_TRUE(e.texto().contains(c.trecho, Qt::CaseInsensitive)) << e.texto().toStdString();
        EXPECT_FALSE(e.texto().contains(QStringLiteral("evil"))) << e.texto().toStdString();
    }
}

TEST(TraducaoAdo, TempoLimiteDeConexaoLido)
{
    // Connect Timeout is read as whole seconds; when absent the field is 0.
    EXPECT_EQ(InterpretaStringConexao("Data Source=srv;User ID=u;Connect Timeout=45").tempoLimiteConexaoS,
              45);
    EXPECT_EQ(InterpretaStringConexao("Data Source=srv;User ID=u").tempoLimiteConexaoS, 0);
}

// A string with a Driver or DSN key, in any case or spacing, is kept unchanged even when another
// driver name is passed. Only the description is derived, shown as DSN plus its name for a DSN.
TEST(StringOdbc, DriverOuDsnPassamSemMudanca)
{
    const struct {
        QString database;
        QString descricao;
    } casos[] = {
        {"Driver={FreeTDS};Server=srv;Port=1433;Database=db;UID=u;PWD={a;b}", "srv/db"},
        {"DSN=quarvelin;UID=u;PWD=p", "DSN quarvelin"},
        {"uid=u; dsn = loja ;Database=db", "DSN loja/db"},
        {"Driver=FreeTDS;Server=srv;PWD={a;b=c}", "srv"},
    };
    for (const auto& c : casos) {
        const StringConexao s = InterpretaStringConexao(c.database, QStringLiteral("Outro"));
        EXPECT_EQ(s.tipo, Tipo::SqlServer);
        EXPECT_EQ(s.odbc, c.database);
        EXPECT_EQ(s.descricaoSegura, c.descricao);
    }
}

// Provider=SQLite gives the embedded type, with Data Source as the file path (quotes undone,
// semicolons kept) and no ODBC string.
TEST(StringEmbutida, SqliteComArquivo)
{
    const struct {
        QString database;
        QString arquivo;
    } casos[] = {
        {"Provider=SQLite;Data Source=dados/pdv.db;", "dados/pdv.db"},
        {" provider = sqlite ; data source = /var/lib/pdv/base.db ", "/var/lib/pdv/base.db"},
        {"Provider=SQLite;Data Source=\"pasta com;ponto e virgula/x.db\"", "pasta com;ponto e virgula/x.db"},
    };
    for (const auto& c : casos) {
        const StringConexao s = InterpretaStringConexao(c.database);
        EXPECT_EQ(s.tipo, Tipo::Embutido);
        EXPECT_EQ(s.arquivo, c.arquivo);
        EXPECT_TRUE(s.odbc.isEmpty());
    }
    // Without a Data Source there is no file to open, so the string is refused.
    EXPECT_THROW(InterpretaStringConexao("Provider=SQLite;"), ErroPdv);
}

TEST(LeParesConexao, AspasChavesEBrancos)
{
    // The ';;' segment is skipped, so six segments give five pairs. Blanks around keys and
    // unquoted values are trimmed. A doubled quote inside single or double quotes, or a doubled
    // closing brace inside braces, stands for one character. A key with nothing after '=' keeps an
    // empty value.
    const QList<ParConexao> pares =
        LeParesConexao(QStringLiteral(" a = 1 ;; b='x;''y' ; c = \"q\"\"r\" ;d={e;}}f}; g="));
    ASSERT_EQ(pares.size(), 5);
    EXPECT_EQ(pares[0].chave, "a");
    EXPECT_EQ(pares[0].valor, "1");
    EXPECT_EQ(pares[1].valor, "x;'y");
    EXPECT_EQ(pares[2].valor, "q\"r");
    EXPECT_EQ(pares[3].valor, "e;}f");
    EXPECT_EQ(pares[4].chave, "g");
    EXPECT_EQ(pares[4].valor, "");
}

} // namespace
} // namespace pdv
