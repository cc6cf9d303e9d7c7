/*
 * Turns the DATABASE setting into what the connection needs: an ODBC string for SQL Server or the
 * file of the embedded database, plus a description that leaves out the password. LeParesConexao
 * reads the key=value pairs by ADO rules and refuses any key given twice. InterpretaStringConexao
 * registers each password as a secret and then takes one of three paths. A string with Driver or
 * DSN is passed on unchanged once ODBC rules are shown to read it the same way; Provider=SQLite
 * selects the embedded file; anything else is translated from ADO keys into a new ODBC string.
 */
#include "data/sql/StringConexao.h"

#include "core/Excecoes.h"
#include "core/Segredos.h"

#include <optional>

namespace pdv {

namespace {

// Being [[noreturn]], it can end a function that returns a value, as it does in criptografia.
[[noreturn]] void invalida(const QString& motivo)
{
    throw ErroPdv(QStringLiteral("String de acesso a base de dados (DATABASE) inválida: %1.").arg(motivo));
}

// Compares the whole string without case, so "data source" equals "Data Source".
bool igual(const QString& a, const char* b)
{
    return a.compare(QLatin1StringView(b), Qt::CaseInsensitive) == 0;
}

bool ehBranco(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// ---- reading ---------------------------------------------------------------------------------

// Reads key=value pairs. The ADO way, a value may be quoted; the ODBC way (the driver manager's),
// quotes are ordinary characters and only braces delimit.
class Leitor {
public:
    enum class Regras { Ado, Odbc };
    Leitor(const QString& t, Regras regras) : t_(t), regras_(regras) {}

    // Blanks and stray ";" between pairs are skipped, so "a=1;;b=2;" gives two pairs and a blank
    // text gives none. A key runs up to "=", and reaching ";" or the end first, as in "a;b=2", is
    // an error.
    QList<ParConexao> pares()
    {
        QList<ParConexao> lista;
        for (;;) {
            while (i_ < t_.size() && (ehBranco(t_[i_]) || t_[i_] == u';')) ++i_;
            if (i_ >= t_.size()) break;
            const qsizetype inicio = i_;
            while (i_ < t_.size() && t_[i_] != u'=' && t_[i_] != u';') ++i_;
            if (i_ >= t_.size() || t_[i_] != u'=') invalida(QStringLiteral("esperado chave=valor"));
            const QString chave = t_.mid(inicio, i_ - inicio).trimmed();
            if (chave.isEmpty()) invalida(QStringLiteral("chave vazia"));
            ++i_;
            // valor leaves the position at the ";" after the value, or at the end; the next pass
            // skips it.
            lista.append({chave, valor()});
        }
        return lista;
    }

private:
    QString valor()
    {
        pulaBrancos();
        if (i_ >= t_.size()) return {};
        const QChar c = t_[i_];
        // Quotes delimit a value only by ADO rules; by ODBC rules a leading quote is part of a
        // plain value.
        if (regras_ == Regras::Ado && (c == u'"' || c == u'\'')) return fechaDepois(entre(c));
        if (c == u'{') return fechaDepois(entre(u'}'));
        const qsizetype inicio = i_;
        while (i_ < t_.size() && t_[i_] != u';') ++i_;
        return t_.mid(inicio, i_ - inicio).trimmed();
    }

    // A delimited value; the closing character doubled stands for itself, except by the driver
    // manager's rules (unixODBC ends a braced value at its first "}").
    QString entre(QChar fecha)
    {
        ++i_;
        QString v;
        for (;;) {
            if (i_ >= t_.size()) invalida(QStringLiteral("valor sem o delimitador final"));
            if (t_[i_] == fecha) {
                // By ADO rules a doubled closing character stands for one, so 'it''s' gives it's.
                // By ODBC rules the first one ends the value.
                if (regras_ == Regras::Ado && i_ + 1 < t_.size() && t_[i_ + 1] == fecha) {
                    v += fecha;
                    i_ += 2;
                    continue;
                }
                ++i_;
                return v;
            }
            v += t_[i_++];
        }
    }

    QString fechaDepois(QString v)
    {
        pulaBrancos();
        // Only blanks may come between a delimited value and the ";" or the end, so "{a}b" is
        // refused rather than joined.
        if (i_ < t_.size() && t_[i_] != u';') invalida(QStringLiteral("texto depois de um valor delimitado"));
        return v;
    }

    void pulaBrancos()
    {
        while (i_ < t_.size() && ehBranco(t_[i_])) ++i_;
    }

    // Holds a reference to the caller's text, so a Leitor must not outlive the string it reads.
    const QString& t_;
    const Regras regras_;
    qsizetype i_ = 0;
};

// Looks for any of the given names and keeps the last match. It returns nullopt when none occurs,
// so a key that is present with an empty value differs from an absent key.
std::optional<QString> valorDe(const QList<ParConexao>& pares, std::initializer_list<const char*> chaves)
{
    std::optional<QString> achado;
    for (const ParConexao& p : pares)
        for (const char* c : chaves)
            if (igual(p.chave, c)) achado = p.valor; // the last one wins, as in ADO and ODBC
    return achado;
}

bool verdadeiro(const QString& v)
{
    // Only these words count as true; any other value, an empty one included, is false.
    return igual(v, "true") || igual(v, "yes") || igual(v, "sspi") || v == QStringLiteral("1");
}

// Whether the connection must be encrypted. A value this station cannot honour is refused rather
// than read as "no": a string that asks for encryption never connects without it.
bool criptografia(const ParConexao& p)
{
    // The value is trimmed and compared without case, so " Mandatory " is true and "OPTIONAL"
    // false.
    const QString v = p.valor.trimmed();
    for (const char* sim : {"true", "yes", "1", "mandatory"})
        if (igual(v, sim)) return true;
    for (const char* nao : {"false", "no", "0", "optional"})
        if (igual(v, nao)) return false;
    if (igual(v, "strict"))
        throw ErroPdv(QStringLiteral("DATABASE pede \"%1=Strict\" (TDS 8), que o driver ODBC desta estação "
                                     "não oferece. Use \"%1=Mandatory\": a conexão continua criptografada.")
                          .arg(p.chave));
    invalida(QStringLiteral("\"%1\" espera Mandatory, Optional, True ou False").arg(p.chave));
}

// ---- ADO keys --------------------------------------------------------------------------------

enum class Destino {
    Servidor,
    Banco,
    Usuario,
    Senha,
    Aplicacao,
    Estacao,
    TempoLimite,
    SegurancaIntegrada,
    Criptografia,
    Provedor
};

struct ChaveAdo {
    const char* nome;
    Destino destino;
};

// Keys read from an ADO string; any other key (Persist Security Info, Auto Translate, Packet Size,
// Use Procedure for Prepare, ...) means nothing to the ODBC driver and is dropped.
constexpr ChaveAdo ChavesAdo[] = {
    {"Data Source", Destino::Servidor},
    {"Server", Destino::Servidor},
    {"Address", Destino::Servidor},
    {"Addr", Destino::Servidor},
    {"Network Address", Destino::Servidor},
    {"Initial Catalog", Destino::Banco},
    {"Database", Destino::Banco},
    {"User ID", Destino::Usuario},
    {"UID", Destino::Usuario},
    {"User", Destino::Usuario},
    {"Password", Destino::Senha},
    {"PWD", Destino::Senha},
    {"Application Name", Destino::Aplicacao},
    {"APP", Destino::Aplicacao},
    {"Workstation ID", Destino::Estacao},
    {"WSID", Destino::Estacao},
    {"Connect Timeout", Destino::TempoLimite},
    {"Connection Timeout", Destino::TempoLimite},
    {"Timeout", Destino::TempoLimite},
    {"Integrated Security", Destino::SegurancaIntegrada},
    {"Trusted_Connection", Destino::SegurancaIntegrada},
    {"Use Encryption for Data", Destino::Criptografia},
    {"Encrypt", Destino::Criptografia},
    {"Provider", Destino::Provedor},
};

// temUsuario and temSenha record that the key was present, so an empty Password still writes
// "PWD=" while an absent one writes nothing.
struct Ado {
    QString servidor, banco, usuario, senha, aplicacao, estacao, provedor;
    bool temUsuario = false, temSenha = false, segurancaIntegrada = false, criptografia = false;
    int tempoLimite = 0;
};

Ado leAdo(const QList<ParConexao>& pares)
{
    Ado a;
    QList<const ChaveAdo*> lidas;
    for (const ParConexao& p : pares) {
        const ChaveAdo* chave = nullptr;
        // Names in the table differ even when case is ignored, so at most one entry matches a key.
        for (const ChaveAdo& c : ChavesAdo)
            if (igual(p.chave, c.nome)) chave = &c;
        if (!chave) continue;
        // Two names of one setting ("Data Source" and "Server"): which one counts is a guess.
        for (const ChaveAdo* lida : lidas)
            if (lida->destino == chave->destino)
                invalida(QStringLiteral("\"%1\" e \"%2\" dizem a mesma coisa; deixe apenas uma delas")
                             .arg(QLatin1StringView(lida->nome), QLatin1StringView(chave->nome)));
        // The entry is remembered, not the key text, so that "Server" after "Addr" is caught as
        // the same setting.
        lidas << chave;
        switch (chave->destino) {
        case Destino::Servidor:
            a.servidor = p.valor;
            break;
        case Destino::Banco:
            a.banco = p.valor;
            break;
        case Destino::Usuario:
            a.usuario = p.valor;
            a.temUsuario = true;
            break;
        case Destino::Senha:
            a.senha = p.valor;
            a.temSenha = true;
            break;
        case Destino::Aplicacao:
            a.aplicacao = p.valor;
            break;
        case Destino::Estacao:
            a.estacao = p.valor;
            break;
        case Destino::TempoLimite: {
            bool ok = false;
            const int s = p.valor.toInt(&ok);
            // A negative count or a text that is not an integer, such as "15s", is refused; 0 is
            // accepted.
            if (!ok || s < 0) invalida(QStringLiteral("\"%1\" não é um número de segundos").arg(p.chave));
            a.tempoLimite = s;
            break;
        }
        case Destino::SegurancaIntegrada:
            a.segurancaIntegrada = verdadeiro(p.valor);
            break;
        case Destino::Criptografia:
            a.criptografia = criptografia(p);
            break;
        case Destino::Provedor:
            a.provedor = p.valor;
            break;
        }
    }
    return a;
}

// host[\instance][,port], with the "tcp:" prefix and the local-machine names SQL Server accepts.
struct Servidor {
    QString host, instancia;
    int porta = 0;
};

// The port is split off at the last comma and the instance at the first backslash. For example,
// "tcp:srv\inst,1500" gives host srv, instance inst and port 1500.
Servidor leServidor(QString texto)
{
    texto = texto.trimmed();
    if (texto.startsWith(QStringLiteral("tcp:"), Qt::CaseInsensitive)) texto = texto.mid(4).trimmed();
    Servidor s;
    const qsizetype virgula = texto.lastIndexOf(u',');
    if (virgula >= 0) {
        bool ok = false;
        s.porta = texto.mid(virgula + 1).trimmed().toInt(&ok);
        // A comma with no number after it, or a port outside 1..65535, is refused. Without a comma
        // the port stays 0, meaning none was given.
        if (!ok || s.porta < 1 || s.porta > 65535) invalida(QStringLiteral("porta do servidor inválida"));
        texto = texto.left(virgula).trimmed();
    }
    const qsizetype barra = texto.indexOf(u'\\');
    s.host = (barra >= 0 ? texto.left(barra) : texto).trimmed();
    if (barra >= 0) s.instancia = texto.mid(barra + 1).trimmed();
    // Only the host is renamed, and "(LOCAL)" matches as well, since igual ignores case.
    if (s.host == QStringLiteral(".") || igual(s.host, "(local)")) s.host = QStringLiteral("localhost");
    return s;
}

// ---- writing ---------------------------------------------------------------------------------

// unixODBC 2.3 ends a braced value at its first "}" and reads on from there, and FreeTDS 1.3 does
// not undo a doubled "}}": neither honours ODBC's escape, so a "}" could let a value add keys
// (even another Driver). Such values are refused; ";" "=" "{" and blanks are safe inside braces.
QString valorOdbc(const QString& valor, const QString& chaveAdo)
{
    for (QChar c : valor) {
        if (c == u'}')
            throw ErroPdv(
                QStringLiteral("O valor de \"%1\" em DATABASE contém o caractere \"}\", que a conexão "
                               "ODBC não aceita com segurança. Altere esse valor (e, se for a "
                               "senha, a senha do login no SQL Server).")
                    .arg(chaveAdo));
        // Control characters below U+0020, such as a newline, are refused as well.
        if (c.unicode() < 0x20)
            throw ErroPdv(QStringLiteral("O valor de \"%1\" em DATABASE contém um caractere de controle.")
                              .arg(chaveAdo));
    }
    // A value is braced only when it must be: when it holds ";", "{" or "=", or has a blank at
    // either end that a reader would trim. So "p;w" becomes "{p;w}", and "abc" stays bare.
    const bool chaves = valor.contains(u';') || valor.contains(u'{') || valor.contains(u'=') ||
                        (!valor.isEmpty() && (ehBranco(valor.front()) || ehBranco(valor.back())));
    return chaves ? u'{' + valor + u'}' : valor;
}

class Escritor {
public:
    void par(const char* chave, const QString& valor, const QString& chaveAdo)
    {
        // chaveAdo names the setting in any error that valorOdbc raises. The fixed pairs pass an
        // empty name, since their values are constants.
        texto_ += QLatin1StringView(chave) + u'=' + valorOdbc(valor, chaveAdo) + u';';
    }
    // Driver names often hold blanks; braces always, as ODBC writes them.
    void driver(const QString& nome)
    {
        texto_ += QStringLiteral("Driver={") + valorOdbc(nome, QStringLiteral("driver ODBC")) +
                  QStringLiteral("};");
    }
    QString texto() const { return texto_; }

private:
    QString texto_;
};

// The driver is recognised by name alone: any name containing "freetds" or "tdsodbc", whatever the
// case.
bool ehFreeTds(const QString& driver)
{
    return driver.contains(QStringLiteral("freetds"), Qt::CaseInsensitive) ||
           driver.contains(QStringLiteral("tdsodbc"), Qt::CaseInsensitive);
}

bool provedorSqlServer(const QString& provedor)
{
    // These are matched as prefixes, so a name that only adds to one of them, such as "SQLNCLI11",
    // is accepted.
    static const char* const conhecidos[] = {"SQLOLEDB", "SQLNCLI", "MSOLEDBSQL"};
    for (const char* p : conhecidos)
        if (provedor.startsWith(QLatin1StringView(p), Qt::CaseInsensitive)) return true;
    return false;
}

QString descricao(const QString& servidor, const QString& banco)
{
    // The text shown in place of the connection string, for example "srv\inst,1500/loja", or the
    // server alone when no database is named.
    return banco.isEmpty() ? servidor : servidor + u'/' + banco;
}

// Checks the ADO settings and then writes, in a fixed order, an ODBC string for the driver asked
// for, or for FreeTDS when none is.
StringConexao traduzAdo(const QList<ParConexao>& pares, const QString& driverPedido)
{
    const Ado a = leAdo(pares);
    // A string with no Provider at all is taken as SQL Server; only a named provider that is not
    // one of SQL Server's is refused.
    if (!a.provedor.isEmpty() && !provedorSqlServer(a.provedor))
        throw ErroPdv(QStringLiteral("O provedor \"%1\" de DATABASE não é suportado. Use um provedor do SQL "
                                     "Server (SQLOLEDB) ou \"Provider=SQLite;Data Source=<arquivo>\".")
                          .arg(a.provedor));
    if (a.segurancaIntegrada)
        throw ErroPdv(QStringLiteral("DATABASE usa a segurança integrada do Windows (Integrated Security ou "
                                     "Trusted_Connection), que não funciona nesta estação. Configure em "
                                     "DATABASE um login do SQL Server, com usuário (User ID) e senha "
                                     "(Password)."));
    const Servidor s = leServidor(a.servidor);
    if (s.host.isEmpty())
        throw ErroPdv(QStringLiteral("DATABASE não informa o servidor do SQL Server (Data Source). Informe o "
                                     "servidor, por exemplo \"Data Source=servidor\\instancia\"."));
    // User ID must be present and not empty, while the password may be missing or empty.
    if (!a.temUsuario || a.usuario.isEmpty())
        throw ErroPdv(QStringLiteral("DATABASE não informa o usuário do SQL Server (User ID). Configure em "
                                     "DATABASE um login do SQL Server, com usuário (User ID) e senha "
                                     "(Password)."));

    const QString driver =
        driverPedido.trimmed().isEmpty() ? QStringLiteral("FreeTDS") : driverPedido.trimmed();
    const bool freeTds = ehFreeTds(driver);
    QString servidor = s.host;
    // An explicit port wins over the instance name, as with SQL Server's own clients.
    if (!s.instancia.isEmpty() && s.porta == 0) servidor += u'\\' + s.instancia;
    // FreeTDS takes the port in a Port key of its own, and other drivers take it after a comma in
    // Server. For host srv, instance inst and port 1500, FreeTDS gets Server=srv;Port=1500 and the
    // others get Server=srv,1500.
    if (!freeTds && s.porta != 0) servidor += u',' + QString::number(s.porta);

    Escritor e;
    e.driver(driver);
    e.par("Server", servidor, QStringLiteral("Data Source"));
    // With FreeTDS and no instance, Port=1433 is written when no port was given. With an instance
    // and no port, no Port is written, and Server carries srv\inst.
    if (freeTds && (s.instancia.isEmpty() || s.porta != 0))
        e.par("Port", QString::number(s.porta != 0 ? s.porta : 1433), QStringLiteral("Data Source"));
    if (!a.banco.isEmpty()) e.par("Database", a.banco, QStringLiteral("Initial Catalog"));
    e.par("UID", a.usuario, QStringLiteral("User ID"));
    if (a.temSenha) e.par("PWD", a.senha, QStringLiteral("Password"));
    if (!a.aplicacao.isEmpty()) e.par("APP", a.aplicacao, QStringLiteral("Application Name"));
    if (!a.estacao.isEmpty()) e.par("WSID", a.estacao, QStringLiteral("Workstation ID"));
    if (freeTds) {
        // 7.3 is understood by SQL Server 2008 and later; older servers answer with their own version.
        e.par("TDS_Version", QStringLiteral("7.3"), {});
        e.par("ClientCharset", QStringLiteral("UTF-8"), {});
        // Each driver is asked for encryption in its own words: Encryption=require for FreeTDS,
        // Encrypt=yes for the others.
        if (a.criptografia) e.par("Encryption", QStringLiteral("require"), {});
    } else if (a.criptografia) {
        e.par("Encrypt", QStringLiteral("yes"), {});
    }

    StringConexao r;
    r.tipo = StringConexao::Tipo::SqlServer;
    r.odbc = e.texto();
    // The description keeps the instance and port as they were given, however the driver string
    // places them, and it never includes the user or the password.
    QString mostrado = s.host;
    if (!s.instancia.isEmpty()) mostrado += u'\\' + s.instancia;
    if (s.porta != 0) mostrado += u',' + QString::number(s.porta);
    r.descricaoSegura = descricao(mostrado, a.banco);
    // The connect timeout travels in its own field and is not written into the ODBC string.
    r.tempoLimiteConexaoS = a.tempoLimite;
    return r;
}

bool pedeOdbcDireto(const QList<ParConexao>& pares)
{
    return valorDe(pares, {"Driver", "DSN"}).has_value();
}

// Two lists are equal only when they hold the same pairs in the same order, with keys and values
// compared with case.
bool mesmosPares(const QList<ParConexao>& a, const QList<ParConexao>& b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].chave != b[i].chave || a[i].valor != b[i].valor) return false;
    return true;
}

// A Driver or DSN makes the driver manager load a library, so the string goes to it only when it
// is an ODBC string as a whole, read the same way by us and by the driver manager.
void confereOdbcDireto(const QString& database, const QList<ParConexao>& pares)
{
    // Presence alone is enough to refuse, so even "Provider=" with an empty value is refused here.
    if (valorDe(pares, {"Provider"}))
        throw ErroPdv(
            QStringLiteral("DATABASE mistura \"Provider\" com \"Driver\" ou \"DSN\". Use uma "
                           "string ADO (Provider=SQLOLEDB;Data Source=...), uma string ODBC "
                           "(Driver=...;Server=...) ou \"Provider=SQLite;Data Source=<arquivo>\"."));
    // Keys are counted pair by pair because valorDe keeps only the last. Since repeated keys were
    // already refused, this catches a Driver given together with a DSN.
    int bibliotecas = 0;
    for (const ParConexao& p : pares)
        if (igual(p.chave, "Driver") || igual(p.chave, "DSN")) ++bibliotecas;
    if (bibliotecas > 1)
        throw ErroPdv(QStringLiteral("DATABASE informa mais de um \"Driver\" ou \"DSN\". Deixe apenas um."));
    QList<ParConexao> comoOdbc;
    // Reads the text again by ODBC rules, where quotes are plain characters. If that read fails,
    // the empty list makes the comparison fail. For example, PWD='a;b' gives a;b by ADO rules, but
    // by ODBC rules it gives 'a and then a broken pair, so the string is refused.
    try {
        comoOdbc = Leitor(database, Leitor::Regras::Odbc).pares();
    } catch (const ErroPdv&) {
    }
    if (!mesmosPares(pares, comoOdbc))
        throw ErroPdv(
            QStringLiteral("DATABASE é uma string ODBC com um valor entre aspas ou com \"}}\" entre "
                           "chaves, que o ODBC não lê como o ADO. Numa string ODBC, escreva entre "
                           "chaves ({...}) o valor que contém \";\", sem \"}\" dentro dele."));
}

// The string is passed on unchanged. Only the description is built: from a server key, from "DSN"
// followed by its name, or from just "ODBC".
StringConexao passaDireto(const QString& database, const QList<ParConexao>& pares)
{
    StringConexao r;
    r.tipo = StringConexao::Tipo::SqlServer;
    r.odbc = database;
    QString servidor = valorDe(pares, {"Server", "Servername", "Address", "Data Source"}).value_or(QString());
    if (servidor.isEmpty()) {
        const auto dsn = valorDe(pares, {"DSN"});
        servidor = dsn ? QStringLiteral("DSN ") + *dsn : QStringLiteral("ODBC");
    }
    r.descricaoSegura =
        descricao(servidor, valorDe(pares, {"Database", "Initial Catalog"}).value_or(QString()));
    return r;
}

} // namespace

QList<ParConexao> LeParesConexao(const QString& texto)
{
    // Read by ADO rules, which accept quoted values; errors in the text propagate as ErroPdv from
    // invalida.
    const QList<ParConexao> pares = Leitor(texto, Leitor::Regras::Ado).pares();
    // ADO and ODBC take the last of repeated keys, so a second Provider or Data Source added at the
    // end would silently change the database: a key given twice is refused.
    for (qsizetype i = 0; i < pares.size(); ++i)
        for (qsizetype j = 0; j < i; ++j)
            if (pares[i].chave.compare(pares[j].chave, Qt::CaseInsensitive) == 0)
                invalida(QStringLiteral("a chave \"%1\" aparece mais de uma vez; deixe apenas uma")
                             .arg(pares[i].chave));
    return pares;
}

StringConexao InterpretaStringConexao(const QString& database, const QString& driver)
{
    const QList<ParConexao> pares = LeParesConexao(database);
    // An empty or blank setting, or one made only of ";", gives no pairs and is reported as not
    // configured.
    if (pares.isEmpty()) throw ErroPdv(QStringLiteral("String de acesso a base de dados não configurada."));
    for (const ParConexao& p : pares)
        if (igual(p.chave, "Password") || igual(p.chave, "PWD")) RegistraSegredo(p.valor);
    if (pedeOdbcDireto(pares)) {
        confereOdbcDireto(database, pares);
        return passaDireto(database, pares);
    }

    const auto provedor = valorDe(pares, {"Provider"});
    // SQLite is matched after trimming and without case. Its Data Source is the file, taken as
    // written, and it also serves as the description.
    if (provedor && igual(provedor->trimmed(), "SQLite")) {
        StringConexao r;
        r.tipo = StringConexao::Tipo::Embutido;
        r.arquivo = valorDe(pares, {"Data Source"}).value_or(QString());
        if (r.arquivo.isEmpty())
            throw ErroPdv(QStringLiteral("DATABASE não informa o arquivo da base de dados (Data Source)."));
        r.descricaoSegura = r.arquivo;
        return r;
    }
    // Everything else, a string with no Provider included, is read as ADO settings for SQL Server.
    return traduzAdo(pares, driver);
}

} // namespace pdv
