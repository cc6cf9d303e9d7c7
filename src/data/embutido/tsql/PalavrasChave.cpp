/*
 * Keeps each keyword's classes as a bit mask, one bit per ClassePalavra, joined with "|" in the
 * table's rows. A hash from the keyword's text to its mask is built from the table on first use.
 * EhPalavraDe upper-cases a word token, looks it up, and tests the bit it is asked about.
 */
#include "data/embutido/tsql/PalavrasChave.h"

#include <QHash>

namespace pdv::tsql {

namespace {

// One-letter names so that each row fits on a line. Each is a single bit of ClassePalavra.
constexpr unsigned E = unsigned(ClassePalavra::EspacoAntesDeParenteses);
constexpr unsigned N = unsigned(ClassePalavra::NaoEhFuncao);
constexpr unsigned R = unsigned(ClassePalavra::Reservada);
constexpr unsigned T = unsigned(ClassePalavra::FimDoTipo);
constexpr unsigned O = unsigned(ClassePalavra::TipoDeObjeto);
constexpr unsigned I = unsigned(ClassePalavra::IniciaInstrucao);
constexpr unsigned D = unsigned(ClassePalavra::DicaDeTabela);
constexpr unsigned S = unsigned(ClassePalavra::OpcaoSet);

// `texto` is upper case, since lookups upper-case the token before searching. `classes` is the OR
// of the row's bits.
struct Palavra {
    const char* texto;
    unsigned classes;
};

// E: blank before "(", N: not a function, R: reserved, T: ends a type, O: object kind,
// I: starts a statement, D: table hint, S: SET option.
constexpr Palavra Palavras[] = {
    {"ALL", E},
    {"AND", E | N},
    {"ANSI_NULLS", S},
    {"ANSI_PADDING", S},
    {"ANSI_WARNINGS", S},
    {"ARITHABORT", S},
    {"AS", E | N | R},
    {"BEGIN", I},
    {"BETWEEN", E | N},
    {"BREAK", I},
    {"BY", E | N},
    {"CASE", E | N},
    {"CHECK", E | T},
    {"CLUSTERED", O},
    {"COLLATE", T},
    {"COMMIT", I},
    {"CONCAT_NULL_YIELDS_NULL", S},
    {"CONSTRAINT", T},
    {"CONTINUE", I},
    {"CROSS", R},
    {"DATABASE", O},
    {"DATEFORMAT", S},
    {"DECLARE", I},
    {"DEFAULT", E | R | T},
    {"DISTINCT", E},
    {"ELSE", E | N},
    {"EXCEPT", R},
    {"EXEC", I},
    {"EXECUTE", I},
    {"EXISTS", N},
    {"FOREIGN", T},
    {"FROM", E | N | R},
    {"FULL", R},
    {"FUNCTION", O},
    {"GRANT", I},
    {"GROUP", R},
    {"HAVING", E | N | R},
    {"HOLDLOCK", D},
    {"IF", E | I},
    {"IN", E | N},
    {"INDEX", E | O},
    {"INNER", R},
    {"INTERSECT", R},
    {"INTO", E},
    {"IS", E | N},
    {"JOIN", E | R},
    {"KEY", E},
    {"LANGUAGE", S},
    {"LEFT", R},
    {"LIKE", E | N},
    {"LIMIT", E | R},
    {"LOCK_TIMEOUT", S},
    {"NOCOUNT", S},
    {"NOLOCK", D},
    {"NONCLUSTERED", O},
    {"NOT", E | N | T},
    {"NULL", T},
    {"ON", E | N | R},
    {"OR", E | N},
    {"ORDER", R},
    {"OUTER", R},
    {"PAGLOCK", D},
    {"PRIMARY", T},
    {"PRINT", I},
    {"PROC", O},
    {"PROCEDURE", O},
    {"QUOTED_IDENTIFIER", S},
    {"RAISERROR", E | N | I},
    {"READCOMMITTED", D},
    {"READPAST", D},
    {"READUNCOMMITTED", D},
    {"REFERENCES", E | T},
    {"RETURN", E | N | I},
    {"RIGHT", R},
    {"ROLLBACK", I},
    {"ROWGUIDCOL", T},
    {"ROWLOCK", D},
    {"SCHEMA", O},
    {"SELECT", E | N | R},
    {"SERIALIZABLE", D},
    {"SET", E | N | R},
    {"SPARSE", T},
    {"STATISTICS", O},
    {"TABLE", E | O},
    {"TABLOCK", D},
    {"TABLOCKX", D},
    {"THEN", E | N},
    {"THROW", I},
    {"TRANSACTION", S},
    {"TRIGGER", O},
    {"TRUNCATE", I},
    {"UNION", E | R},
    {"UNIQUE", E | T | O},
    {"UPDLOCK", D},
    {"VALUES", E | N | R},
    {"VIEW", O},
    {"WHEN", E | N},
    {"WHERE", E | N | R},
    {"WHILE", I},
    {"WITH", R},
    {"XACT_ABORT", S},
    {"XLOCK", D},
};

// Built once from Palavras; fromLatin1 reads the ASCII keywords as written.
const QHash<QString, unsigned>& classes()
{
    static const QHash<QString, unsigned> porPalavra = [] {
        QHash<QString, unsigned> h;
        for (const Palavra& p : Palavras) h.insert(QString::fromLatin1(p.texto), p.classes);
        return h;
    }();
    return porPalavra;
}

} // namespace

// Example: the token "select" becomes "SELECT", whose mask is E | N | R, so asking for Reservada
// gives true. A word missing from the table gets the mask 0 from value(), so it belongs to no
// class.
bool EhPalavraDe(const Token& t, ClassePalavra classe)
{
    if (t.tipo != TipoToken::Palavra) return false;
    // The AND with the single bit, converted to bool.
    return classes().value(t.texto.toUpper()) & unsigned(classe);
}

} // namespace pdv::tsql
