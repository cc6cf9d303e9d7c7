/*
 * Keeps one process-wide, mutex-guarded list of secret texts with their masks, ordered longest
 * first. RegistraSegredo fills the list and OcultaSegredos applies it by plain text replacement.
 * OcultaValoresCitados does not use the list: a regular expression finds the values a database
 * message quotes after "value" and masks them.
 */
#include "core/Segredos.h"

#include <QList>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>

namespace pdv {

namespace {

// A value shorter than this is registered only through its literal.
constexpr qsizetype MinimoSemAspas = 4;
// A process meets a handful of secrets; the bound keeps a loop that registers many from growing.
constexpr qsizetype MaximoRegistrados = 256;

struct Forma {
    QString texto;
    QString mascara;
};

struct Registro {
    QMutex trava;
    QList<Forma> formas; // longest first, so that a secret inside another is masked last
};

Registro& registro()
{
    static Registro r;
    return r;
}

void acrescenta(QList<Forma>& formas, const QString& texto, const QString& mascara)
{
    if (std::any_of(formas.cbegin(), formas.cend(), [&](const Forma& f) { return f.texto == texto; })) return;
    // When the list is full, the last entry, which is the shortest, is dropped to make room.
    if (formas.size() >= MaximoRegistrados) formas.removeLast();
    // The new form goes before the first shorter one, so equal lengths keep their order of
    // registration; ["abcdef", "abcd"] plus "abcde" gives ["abcdef", "abcde", "abcd"].
    const auto pos = std::find_if(formas.begin(), formas.end(),
                                  [&](const Forma& f) { return f.texto.size() < texto.size(); });
    formas.insert(pos, Forma{texto, mascara});
}

} // namespace

void RegistraSegredo(const QString& segredo, const QString& literal)
{
    if (segredo.trimmed().isEmpty()) return;
    Registro& r = registro();
    QMutexLocker trava(&r.trava);
    if (!literal.isEmpty()) acrescenta(r.formas, literal, QStringLiteral("'****'"));
    if (segredo.size() >= MinimoSemAspas) acrescenta(r.formas, segredo, QStringLiteral("****"));
}

QString OcultaSegredos(const QString& texto)
{
    Registro& r = registro();
    QMutexLocker trava(&r.trava);
    QString resultado = texto;
    for (const Forma& f : std::as_const(r.formas)) resultado.replace(f.texto, f.mascara);
    return resultado;
}

QString OcultaValoresCitados(const QString& mensagem)
{
    // Group 1 keeps the "value is:" prefix in the output; group 2 captures "(" only in the
    // parenthesised form, which selects "(****)" over "'****'". A quoted value may contain doubled
    // quotes.
    static const QRegularExpression citado(
        QStringLiteral(R"(\b(value(?:\s+is)?\s*:?\s*)(?:'(?:[^']|'')*'|(\()[^)]*\)))"),
        QRegularExpression::CaseInsensitiveOption);
    QString r;
    qsizetype ultimo = 0;
    for (auto it = citado.globalMatch(mensagem); it.hasNext();) {
        const auto m = it.next();
        // Copies unchanged the text between the previous match and this one.
        r += QStringView(mensagem).sliced(ultimo, m.capturedStart() - ultimo);
        r += m.captured(1) + (m.captured(2).isEmpty() ? QStringLiteral("'****'") : QStringLiteral("(****)"));
        ultimo = m.capturedEnd();
    }
    r += QStringView(mensagem).sliced(ultimo);
    return r;
}

} // namespace pdv
