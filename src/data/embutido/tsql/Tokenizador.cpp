/*
 * Splits T-SQL text into tokens and writes tokens back as text for SQLite. tokens scans the text
 * once; at each position the first character picks one branch, which consumes a whole run and
 * records where it started and ended in the source, so spaces and comments are kept as tokens too.
 * significativos drops those two kinds. escreve rebuilds text from a token slice, choosing where a
 * blank goes and quoting identifiers and strings again.
 */
#include "data/embutido/tsql/Tokenizador.h"

#include "data/embutido/tsql/MensagensSqlServer.h"
#include "data/embutido/tsql/PalavrasChave.h"

#include "data/sql/SqlTexto.h"

namespace pdv::tsql {

namespace {

bool inicioDePalavra(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'#';
}

bool dentroDePalavra(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$';
}

[[noreturn]] void aspasAbertas(const QString& resto)
{
    FalhaSqlServer(MensagemSqlServer::AspasAbertas, resto);
}

// Reads a quoted run starting after the opening character; `fecha` doubled stands for itself.
QString leDelimitado(const QString& sql, int& i, QChar fecha)
{
    QString valor;
    const int inicio = i;
    while (true) {
        if (i >= sql.size()) aspasAbertas(sql.mid(inicio));
        if (sql[i] == fecha) {
            if (i + 1 < sql.size() && sql[i + 1] == fecha) {
                valor += fecha;
                i += 2;
                continue;
            }
            ++i;
            return valor;
        }
        valor += sql[i++];
    }
}

const QStringList& simbolosDuplos()
{
    static const QStringList s = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                  QStringLiteral("!="), QStringLiteral("!<"), QStringLiteral("!>"),
                                  QStringLiteral("||")};
    return s;
}

} // namespace

Tokens Tokenizador::tokens(const QString& sql)
{
    Tokens saida;
    int i = 0;
    const int n = int(sql.size());
    while (i < n) {
        const int inicio = i;
        const QChar c = sql[i];
        Token t;
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace()) ++i;
            t.tipo = TipoToken::Espaco;
            t.texto = sql.mid(inicio, i - inicio);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
            t.tipo = TipoToken::Comentario;
            t.texto = sql.mid(inicio, i - inicio);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            // T-SQL block comments nest.
            int nivel = 0;
            do {
                if (i + 1 < n && sql[i] == u'/' && sql[i + 1] == u'*') {
                    ++nivel;
                    i += 2;
                } else if (i + 1 < n && sql[i] == u'*' && sql[i + 1] == u'/') {
                    --nivel;
                    i += 2;
                } else {
                    ++i;
                }
            } while (nivel > 0 && i < n);
            if (nivel > 0) FalhaSqlServer(MensagemSqlServer::ComentarioAberto);
            t.tipo = TipoToken::Comentario;
            t.texto = sql.mid(inicio, i - inicio);
        } else if (c == u'\'' || ((c == u'N' || c == u'n') && i + 1 < n && sql[i + 1] == u'\'')) {
            // Both 'x' and N'x' give a Texto token holding only x; the N prefix is not kept.
            i += c == u'\'' ? 1 : 2;
            t.tipo = TipoToken::Texto;
            t.texto = leDelimitado(sql, i, u'\'');
        } else if (c == u'[') {
            ++i;
            t.tipo = TipoToken::Identificador;
            t.texto = leDelimitado(sql, i, u']');
        } else if (c == u'"') {
            ++i;
            t.tipo = TipoToken::Identificador;
            t.texto = leDelimitado(sql, i, u'"');
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            // 0x followed by hex digits is one number; otherwise digits and dots are taken
            // greedily, so "1.2.3" is one token.
            if (c == u'0' && i + 1 < n && (sql[i + 1] == u'x' || sql[i + 1] == u'X')) {
                i += 2;
                while (i < n && isxdigit(sql[i].toLatin1())) ++i;
            } else {
                while (i < n && (sql[i].isDigit() || sql[i] == u'.')) ++i;
                // An exponent is taken only when a digit follows the e and its optional sign:
                // "1e5" and "2E-3" are numbers, while in "1e" the e starts a word.
                if (i < n && (sql[i] == u'e' || sql[i] == u'E')) {
                    int j = i + 1;
                    if (j < n && (sql[j] == u'+' || sql[j] == u'-')) ++j;
                    if (j < n && sql[j].isDigit()) {
                        i = j;
                        while (i < n && sql[i].isDigit()) ++i;
                    }
                }
            }
            t.tipo = TipoToken::Numero;
            t.texto = sql.mid(inicio, i - inicio);
        } else if (c == u'@') {
            ++i;
            // "@x" and "@@ROWCOUNT" both keep their at-signs in the token text.
            if (i < n && sql[i] == u'@') ++i;
            while (i < n && dentroDePalavra(sql[i])) ++i;
            t.tipo = TipoToken::Variavel;
            t.texto = sql.mid(inicio, i - inicio);
        } else if (inicioDePalavra(c)) {
            while (i < n && dentroDePalavra(sql[i])) ++i;
            // #name: a temporary table, whose name SQLite needs quoted.
            t.tipo = c == u'#' ? TipoToken::Identificador : TipoToken::Palavra;
            t.texto = sql.mid(inicio, i - inicio);
        } else {
            // The two-character operators are tried first, so "<=" is one token and "<" alone
            // another; at the end of the text mid gives one character.
            const QString dois = sql.mid(i, 2);
            t.tipo = TipoToken::Simbolo;
            if (simbolosDuplos().contains(dois)) {
                t.texto = dois;
                i += 2;
            } else {
                t.texto = QString(c);
                ++i;
            }
        }
        t.inicio = inicio;
        t.fim = i;
        saida.push_back(std::move(t));
    }
    return saida;
}

Tokens Tokenizador::significativos(const QString& sql)
{
    Tokens todos = tokens(sql);
    Tokens saida;
    saida.reserve(todos.size());
    for (auto& t : todos)
        if (t.tipo != TipoToken::Espaco && t.tipo != TipoToken::Comentario) saida.push_back(std::move(t));
    return saida;
}

QString Tokenizador::nomeSqlite(const QString& nome)
{
    QString n = nome;
    // Inner double quotes are doubled: a"b becomes "a""b".
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

QString Tokenizador::escreve(const Tokens& tokens, size_t de, size_t ate)
{
    // ate is clamped, so a slice reaching past the end writes up to the last token.
    ate = std::min(ate, tokens.size());
    QString s;
    const Token* anterior = nullptr;
    bool unarioAnterior = false;
    for (size_t i = de; i < ate; ++i) {
        const Token& t = tokens[i];
        // A blank goes before every token but the first, except before , ) . ; and after ( and .
        // or a unary sign.
        bool espaco = anterior != nullptr;
        if (anterior) {
            if (t.ehSimbolo(u",") || t.ehSimbolo(u")") || t.ehSimbolo(u".") || t.ehSimbolo(u";"))
                espaco = false;
            if (anterior->ehSimbolo(u"(") || anterior->ehSimbolo(u".") || unarioAnterior) espaco = false;
            // A "(" sticks to a bracketed name or to a bare word outside EspacoAntesDeParenteses,
            // as in a function call.
            if (t.ehSimbolo(u"(") && (anterior->tipo == TipoToken::Identificador ||
                                      (anterior->tipo == TipoToken::Palavra &&
                                       !EhPalavraDe(*anterior, ClassePalavra::EspacoAntesDeParenteses))))
                espaco = false;
        }
        // A sign right after an operator, "(" or "," is unary: it sticks to what follows.
        unarioAnterior = (t.ehSimbolo(u"-") || t.ehSimbolo(u"+")) &&
                         (!anterior || (anterior->tipo == TipoToken::Simbolo && !anterior->ehSimbolo(u")")) ||
                          EhPalavraDe(*anterior, ClassePalavra::EspacoAntesDeParenteses));
        // Tracing f ( a , - 1 ) with f outside that class: "f(", "a", ",", then " -" marked unary
        // after the comma, then "1" sticks to it, giving "f(a, -1)".
        if (espaco) s += u' ';
        switch (t.tipo) {
        case TipoToken::Identificador:
            s += nomeSqlite(t.texto);
            break;
        case TipoToken::Texto:
            s += QuotedStr(t.texto);
            break;
        // Spaces and comments write nothing but still become the previous token, so the spacing
        // rules see them.
        case TipoToken::Espaco:
        case TipoToken::Comentario:
            break;
        default:
            s += t.texto;
        }
        anterior = &t;
    }
    return s;
}

} // namespace pdv::tsql
