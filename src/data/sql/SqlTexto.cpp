/*
 * Builds SQL literals and bracketed names, checks bare numbers, formats dates and decimals, and
 * masks secrets in statement text. MascaraSegredos first hides each secret registered through
 * QuotedStrSegredo. It then masks the quoted values compared with secret columns, and finally
 * passes the text to mascaraInsert, which masks the quoted values that INSERT ... VALUES puts into
 * secret columns.
 */
#include "data/sql/SqlTexto.h"

#include "core/Conversoes.h"
#include "core/Excecoes.h"
#include "core/Segredos.h"

#include <QRegularExpression>
#include <QStringList>

namespace pdv {

namespace {

// Columns whose values must never be shown or logged.
const QStringList ColunasSecretas = {
    QStringLiteral("COD1"),       QStringLiteral("SENHA"), QStringLiteral("CERT_PIN"),
    QStringLiteral("TOKEN_NFCE"), QStringLiteral("CSC"),   QStringLiteral("PASSWORD"),
    QStringLiteral("PWD"),        QStringLiteral("PIN"),   QStringLiteral("SENHANOTASEGURA")};

const QString Mascara = QStringLiteral("'****'");

// Removes one pair of enclosing brackets and keeps the last dotted part, then compares without
// case: "u.Senha" and "[Senha]" both match SENHA.
bool ehSecreta(QString coluna)
{
    coluna = coluna.trimmed();
    if (coluna.startsWith(u'[') && coluna.endsWith(u']')) coluna = coluna.mid(1, coluna.size() - 2);
    const qsizetype ponto = coluna.lastIndexOf(u'.');
    if (ponto >= 0) coluna = coluna.mid(ponto + 1);
    return ColunasSecretas.contains(coluna.trimmed().toUpper());
}

// Splits a parenthesised list at its top-level commas, keeping quoted texts whole.
QStringList divideLista(QStringView lista)
{
    QStringList partes;
    QString atual;
    int nivel = 0;
    bool emTexto = false;
    // A doubled quote inside a literal toggles twice and leaves the state inside the text, so
    // commas and parentheses within 'a''b,c' are not counted.
    for (QChar c : lista) {
        if (c == u'\'')
            emTexto = !emTexto;
        else if (!emTexto && c == u'(')
            ++nivel;
        else if (!emTexto && c == u')')
            --nivel;
        // Parts are kept untrimmed, and callers trim them. For example, "a, f(b,c), 'x,y'" gives
        // "a", " f(b,c)" and " 'x,y'".
        if (!emTexto && nivel == 0 && c == u',') {
            partes << atual;
            atual.clear();
            continue;
        }
        atual += c;
    }
    partes << atual;
    return partes;
}

// The position just after the parenthesis that closes the one at `abre`, or -1.
qsizetype fechaParenteses(const QString& s, qsizetype abre)
{
    int nivel = 0;
    bool emTexto = false;
    // The scan starts at the opening parenthesis itself, which raises the depth to 1; the ')' that
    // brings it back to 0 is the match.
    for (qsizetype i = abre; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'\'')
            emTexto = !emTexto;
        else if (!emTexto && c == u'(')
            ++nivel;
        else if (!emTexto && c == u')' && --nivel == 0)
            return i + 1;
    }
    return -1;
}

QString mascaraInsert(const QString& sql)
{
    static const QRegularExpression insert(QStringLiteral("INSERT\\s+INTO\\s+[\\w\\.\\[\\]]+\\s*\\("),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression values(QStringLiteral("^\\s*VALUES\\s*\\("),
                                           QRegularExpression::CaseInsensitiveOption);
    QString r = sql;
    qsizetype de = 0;
    for (auto m = insert.match(r, de); m.hasMatch(); m = insert.match(r, de)) {
        // The pattern ends with "(", so capturedEnd minus one is that parenthesis.
        const qsizetype abreColunas = m.capturedEnd() - 1;
        const qsizetype fimColunas = fechaParenteses(r, abreColunas);
        if (fimColunas < 0) break;
        // VALUES must follow the column list directly, with only blanks between them. An INSERT
        // ... SELECT is passed over, and the search resumes after its columns.
        const auto v = values.match(r.mid(fimColunas));
        if (!v.hasMatch()) {
            de = fimColunas;
            continue;
        }
        const qsizetype abreValores = fimColunas + v.capturedEnd() - 1;
        const qsizetype fimValores = fechaParenteses(r, abreValores);
        if (fimValores < 0) break;
        const QStringList colunas =
            divideLista(QStringView(r).sliced(abreColunas + 1, fimColunas - abreColunas - 2));
        QStringList valores =
            divideLista(QStringView(r).sliced(abreValores + 1, fimValores - abreValores - 2));
        bool mudou = false;
        for (qsizetype k = 0; k < colunas.size() && k < valores.size(); ++k) {
            // Only a quoted value is masked. Columns beyond the shorter of the two lists are left
            // alone.
            if (ehSecreta(colunas[k]) && valores[k].trimmed().startsWith(u'\'')) {
                valores[k] = u' ' + Mascara + u' ';
                mudou = true;
            }
        }
        // Masking changes the length of the text, so the next search starts from abreValores+1,
        // whose position the replacement does not move.
        if (mudou) r.replace(abreValores + 1, fimValores - abreValores - 2, valores.join(u','));
        de = abreValores + 1;
    }
    return r;
}

} // namespace

// Each quote is doubled, so O'Brien becomes 'O''Brien'.
QString QuotedStr(const QString& texto)
{
    QString r = texto;
    r.replace(u'\'', QStringLiteral("''"));
    return u'\'' + r + u'\'';
}

QString NomeSql(const QString& nome)
{
    QString r = nome;
    r.replace(u']', QStringLiteral("]]"));
    return u'[' + r + u']';
}

QString QuotedStrSegredo(const QString& segredo)
{
    QString literal = QuotedStr(segredo);
    RegistraSegredo(segredo, literal);
    return literal;
}

QString NumeroSql(const QString& texto)
{
    // The trimmed text must be an optional minus, digits and an optional fraction. " 7 " passes as
    // "7", while "1e3", "+1", ".5" and "1,5" raise an error.
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    const QString t = texto.trimmed();
    if (!numero.match(t).hasMatch())
        throw ErroPdv(QStringLiteral("Valor numérico inválido para a instrução SQL: '%1'.").arg(texto));
    return t;
}

QString ValorSqlDecimal(Currency valor)
{
    return CurrToStrCurto(valor, u'.');
}

QString DataSql(int modo, const QDateTime& momento)
{
    // The month comes first whatever the locale, and any modo other than 1 or 2 adds no time.
    QString r = momento.date().toString(QStringLiteral("MM/dd/yyyy"));
    if (modo == 1)
        r += QStringLiteral(" 00:00:00");
    else if (modo == 2)
        r += QStringLiteral(" 23:59:59");
    return u'\'' + r + u'\'';
}

QString MascaraSegredos(const QString& sql)
{
    // column = 'value' (also <>, LIKE), anywhere in the statement.
    static const QRegularExpression comparacao(
        QStringLiteral("([\\w\\.\\[\\]]+)(\\s*(?:=|<>|!=|\\bLIKE\\b)\\s*\\(?\\s*)'(?:[^']|'')*'"),
        QRegularExpression::CaseInsensitiveOption);
    const QString registrados = OcultaSegredos(sql);
    QString r;
    qsizetype ultimo = 0;
    for (auto it = comparacao.globalMatch(registrados); it.hasNext();) {
        const auto m = it.next();
        // A match on a column that is not secret is left in place; it is copied along with the
        // next slice.
        if (!ehSecreta(m.captured(1))) continue;
        r += QStringView(registrados).sliced(ultimo, m.capturedStart() - ultimo);
        r += m.captured(1) + m.captured(2) + Mascara;
        ultimo = m.capturedEnd();
    }
    r += QStringView(registrados).sliced(ultimo);
    return mascaraInsert(r);
}

} // namespace pdv
