/*
 * Exercises the SQL Server backend without a real server, in three ways. A closed loopback port
 * checks that a refused connection fails fast, with the driver's text and no credentials. An
 * unopened backend checks that commands and bad input are refused locally. A fake TDS listener
 * captures the login record that the ODBC chain actually sends. ServidorTdsFalso binds a free
 * loopback port in its constructor and accepts a single client on a background thread; login()
 * joins that thread, so it is meant to be called once the client has connected or given up.
 */
#include "data/conexao/Conexao.h"
#include "data/sql/StringConexao.h"
#include "data/sqlserver/BackendSqlServer.h"
#include "support/AmbienteTeste.h"
#include "support/ImprimeQString.h"

#include <QElapsedTimer>
#include <QTcpServer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include <functional>

namespace pdv {
namespace {

// A loopback port with nothing listening.
quint16 portaFechada()
{
    // listen's default port is 0, so the system picks a free port. The server stops listening when
    // s is destroyed at return, leaving the returned number with no listener, so a connect to it
    // is refused.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

// Plays the first two steps of a SQL Server on loopback (pre-login, then reading the login record)
// and hangs up, so that what the ODBC chain really sends can be checked. The client then fails.
class ServidorTdsFalso {
public:
    // Texts decoded from the login record; all stay empty when no record of the expected size
    // arrived.
    struct Login {
        QString usuario, senha, aplicacao, servidor, banco;
    };

    ServidorTdsFalso()
    {
        // end is zero-initialised, so its port is 0 and bind takes a free one. getsockname then
        // reads the chosen port back into porta before the thread starts, so a client can be
        // pointed at it as soon as the constructor returns.
        escuta_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in end{};
        end.sin_family = AF_INET;
        end.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tam = sizeof end;
        ::bind(escuta_, reinterpret_cast<sockaddr*>(&end), tam);
        ::listen(escuta_, 1);
        ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&end), &tam);
        porta = ntohs(end.sin_port);
        thread_ = std::thread([this] { atende(); });
    }
    // Shutting the listening socket down is meant to make a still-blocked accept fail, so atende
    // returns at its s < 0 check and the join does not wait for a client that never came.
    ~ServidorTdsFalso()
    {
        ::shutdown(escuta_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        ::close(escuta_);
    }
    // Joins the serving thread before reading login_, so the value is read only after atende has
    // finished writing it. Later calls find the thread already joined and return the same value.
    Login login()
    {
        if (thread_.joinable()) thread_.join();
        return login_;
    }

    quint16 porta = 0;

private:
    // Loops because recv may return fewer bytes than asked. A zero return (peer closed) or a
    // negative one (error or SO_RCVTIMEO expiry) ends the loop with false.
    static bool le(int s, char* p, size_t n)
    {
        while (n > 0) {
            const ssize_t r = ::recv(s, p, n, 0);
            if (r <= 0) return false;
            p += r;
            n -= size_t(r);
        }
        return true;
    }
    // Reads one packet: an 8-byte header whose bytes 2 and 3 hold the big-endian total length,
    // header included, then the body. For header bytes 00 2F the length is 47 and the body read is
    // 39 bytes. Returns an empty array if either read fails.
    static QByteArray pacote(int s)
    {
        char cab[8];
        if (!le(s, cab, 8)) return {};
        const int tamanho = (quint8(cab[2]) << 8 | quint8(cab[3])) - 8;
        QByteArray corpo(tamanho, '\0');
        return le(s, corpo.data(), size_t(tamanho)) ? corpo : QByteArray();
    }
    void atende()
    {
        const int s = ::accept(escuta_, nullptr, nullptr);
        if (s < 0) return;
        // Without a receive time-out, a client that connects and then sends nothing would keep le
        // waiting, and with it login() and the destructor's join.
        timeval espera{10, 0};
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &espera, sizeof espera);
        // The canned reply is sent only after a first packet arrived; the next packet is taken as
        // the login record.
        if (!pacote(s).isEmpty()) {
            // VERSION and ENCRYPTION (not supported), then the terminator.
            static const char resposta[] = {4, 1, 0,  26, 0, 0,      1,  0, 0, 0,      11, 0, 6,
                                            1, 0, 17, 0,  1, '\xff', 15, 0, 7, '\xd0', 0,  0, 2};
            ::send(s, resposta, sizeof resposta, MSG_NOSIGNAL);
            const QByteArray l = pacote(s);
            // The record must reach past the nine offset/length pairs (indices 0 to 8) that start
            // at byte 36 before any pair is read.
            if (l.size() >= 36 + 9 * 4) {
                // Each pair holds a little-endian 2-byte offset into the record and a 2-byte
                // length counted in UTF-16 characters, hence 2 * n bytes. mid clips the slice if
                // it runs past the end.
                const auto campo = [&](int i, bool senha = false) {
                    const int pos = 36 + 4 * i;
                    const int ini = quint8(l[pos]) | quint8(l[pos + 1]) << 8;
                    const int n = quint8(l[pos + 2]) | quint8(l[pos + 3]) << 8;
                    QByteArray b = l.mid(ini, 2 * n);
                    if (senha)
                        for (char& c : b) {
                            // Undoes the password scrambling byte by byte: XOR with 0xA5, then
                            // swap the two nibbles. Byte 0xB3 gives 0x16, then 0x61.
                            const quint8 x = quint8(c) ^ 0xA5;
                            c = char(quint8(x >> 4 | x << 4));
                        }
                    return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData()), b.size() / 2);
                };
                // Field 0 is skipped; 1 to 4 are user, password, application and server, and 8 is
                // the database, matching the order of Login's members.
                login_ = {campo(1), campo(2, true), campo(3), campo(4), campo(8)};
            }
        }
        ::close(s);
    }

    int escuta_ = -1;
    std::thread thread_;
    Login login_;
};

class SqlServer : public teste::AmbienteTeste {};

// The password holds a quoted semicolon, so the check that it is hidden also covers ADO quote
// handling on the error path.
TEST_F(SqlServer, PortaFechadaFalhaLogoComOTextoDoDriver)
{
    const StringConexao s = InterpretaStringConexao(
        QStringLiteral("Provider=SQLOLEDB.1;Data Source=127.0.0.1,%1;Initial Catalog=QUARVELIN;"
                       "User ID=usuario_pdv;Password='Senha;Secreta'")
            .arg(portaFechada()));
    BackendSqlServer backend(s.odbc, TempoLimiteConexaoS);
    QElapsedTimer relogio;
    relogio.start();
    try {
        backend.abre();
        FAIL() << "abriu uma porta fechada";
    } catch (const ErroBanco& e) {
        // Well under the 20 s login time-out: a refused connection is not waited for.
        EXPECT_LT(relogio.elapsed(), 15000);
        EXPECT_TRUE(e.texto().contains(QStringLiteral("FreeTDS"))) << e.texto().toStdString();
        EXPECT_FALSE(e.texto().contains(QStringLiteral("usuario_pdv"))) << e.texto().toStdString();
        EXPECT_FALSE(e.texto().contains(QStringLiteral("Secreta"))) << e.texto().toStdString();
    }
    // A failed abre must leave neither an open connection nor a transaction flag behind.
    EXPECT_FALSE(backend.aberto());
    EXPECT_FALSE(backend.emTransacao());
}

// After a failed open, the connection reports closed and refuses to hand out its backend rather
// than returning an unconnected one.
TEST_F(SqlServer, ConexaoQueNaoAbreFicaFechada)
{
    Conexao conexao;
    conexao.defineStringConexao(
        QStringLiteral("Provider=SQLOLEDB;Data Source=127.0.0.1,%1;User ID=u;Password=p;")
            .arg(portaFechada()));
    EXPECT_THROW(conexao.abre(), ErroBanco);
    EXPECT_FALSE(conexao.aberta());
    EXPECT_THROW(conexao.backend(), ErroBanco);
}

// abre is never called, so each kind of command must be refused with ErroBanco, and the refused
// iniciaTransacao must not set the transaction flag.
TEST_F(SqlServer, BackendFechadoRecusaComandos)
{
    BackendSqlServer backend(QStringLiteral("Driver={FreeTDS};Server=127.0.0.1;Port=1;UID=u;PWD=p;"), 20);
    EXPECT_THROW(backend.consulta(QStringLiteral("SELECT 1"), 600), ErroBanco);
    EXPECT_THROW(backend.executa(QStringLiteral("DELETE FROM x"), 600), ErroBanco);
    EXPECT_THROW(backend.procedimento(QStringLiteral("usp_rflagdb"), {QStringLiteral("VERSAO")}, 600),
                 ErroBanco);
    EXPECT_THROW(backend.iniciaTransacao(), ErroBanco);
    EXPECT_FALSE(backend.emTransacao());
}

// Expects ErroPdv, not the ErroBanco a closed backend gives, so the name is judged before the
// closed state is.
TEST_F(SqlServer, NomeDeProcedimentoRuimRecusadoAntesDoServidor)
{
    BackendSqlServer backend(QStringLiteral("Driver={FreeTDS};Server=127.0.0.1;Port=1;UID=u;PWD=p;"), 20);
    EXPECT_THROW(backend.procedimento(QStringLiteral("usp_x;DROP TABLE a"), {}, 600), ErroPdv);
}

TEST_F(SqlServer, TextoNaoCodificavelRecusadoAntesDoServidor)
{
    BackendSqlServer backend(QStringLiteral("Driver={FreeTDS};Server=127.0.0.1;Port=1;UID=u;PWD=p;"), 20);
    // A lone high surrogate cannot be encoded, so each command carrying it, in SQL text or as a
    // parameter, must be refused with the invalid-character message.
    const QString metade(QChar(0xD800));
    // True only for an ErroBanco with that message; no exception gives false, and any other
    // exception propagates and fails the test.
    const auto recusado = [](const std::function<void()>& chamada) {
        try {
            chamada();
        } catch (const ErroBanco& e) {
            return e.texto().contains(QStringLiteral("caractere inválido"));
        }
        return false;
    };
    EXPECT_TRUE(recusado([&] { backend.executa(u"UPDATE x SET a = '"_qs + metade + u"'"_qs, 600); }));
    EXPECT_TRUE(recusado([&] { backend.consulta(u"SELECT '"_qs + metade + u"'"_qs, 600); }));
    EXPECT_TRUE(recusado([&] { backend.procedimento(u"usp_wflagdb"_qs, {u"VERSAO"_qs, metade}, 600); }));
}

// The whole chain (QODBC, unixODBC, FreeTDS) delivers the translated values intact, however they
// are quoted, and none of them turns into another key.
TEST_F(SqlServer, ValoresChegamIntactosAoServidor)
{
    // Each case carries ODBC delimiters, braces, quotes, edge blanks or non-ASCII text that a
    // wrong quoting step would cut, alter or turn into extra keys.
    const struct {
        QString usuario, senha, banco;
    } casos[] = {
        {"usuario_pdv", "simples", "QUARVELIN"},
        {"u;DSN=x", "p;UID=sa;Driver={y", "meu;banco={z"},
        {" com brancos ", "'aspas'\"duplas\"", "d'Ávila"},
    };
    for (const auto& c : casos) {
        ServidorTdsFalso servidor;
        // Writes a value as an ADO double-quoted literal with inner double quotes doubled, so a
        // value holding 'aspas'"duplas" reaches the parser as one quoted value.
        const auto ado = [](QString v) { return u'"' + v.replace(u'"', QStringLiteral("\"\"")) + u'"'; };
        const StringConexao s = InterpretaStringConexao(
            QStringLiteral(
                "Provider=SQLOLEDB;Data Source=127.0.0.1,%1;Initial Catalog=%2;User ID=%3;Password=%4;"
                "Application Name=pdvconfig")
                .arg(servidor.porta)
                .arg(ado(c.banco), ado(c.usuario), ado(c.senha)));
        BackendSqlServer backend(s.odbc, TempoLimiteConexaoS);
        // abre is expected to fail because the fake server hangs up after the login record; only
        // its message is checked, and it must not echo the password.
        try {
            backend.abre();
        } catch (const ErroBanco& e) {
            EXPECT_FALSE(e.texto().contains(c.senha)) << e.texto().toStdString();
        }
        // Blocks until the fake server has parsed the record, so the comparisons see its final
        // values.
        const ServidorTdsFalso::Login login = servidor.login();
        EXPECT_EQ(login.usuario, c.usuario);
        EXPECT_EQ(login.senha, c.senha);
        EXPECT_EQ(login.banco, c.banco);
        EXPECT_EQ(login.aplicacao, QStringLiteral("pdvconfig"));
        EXPECT_FALSE(backend.aberto());
    }
}

} // namespace
} // namespace pdv
