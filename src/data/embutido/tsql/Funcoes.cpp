/*
 * Lists the T-SQL functions the translator knows. Each has a result kind, an implementation and
 * argument counts where one is given, or just a name and result kind otherwise. Funcoes exposes
 * the whole table, and FuncaoTsql finds one entry by name, ignoring case, through a hash built
 * once.
 */
#include "data/embutido/tsql/Funcoes.h"

#include "data/embutido/ConversaoValores.h"
#include "data/embutido/FuncoesData.h"
#include "data/embutido/FuncoesTexto.h"
#include "data/embutido/FuncoesTsql.h"

#include <QHash>
#include <QString>

namespace pdv::tsql {

namespace {

using R = ResultadoFuncao;
using namespace pdv::embutido;

// Lookup goes through the hash, so order here only shows in what Funcoes returns.
constexpr Funcao Tabela[] = {
    // Texts.
    {"LEFT", R::Texto, fLeft, 2, 2},
    {"RIGHT", R::Texto, fRight, 2, 2},
    {"UPPER", R::Texto, fUpper, 1, 1},
    {"LOWER", R::Texto, fLower, 1, 1},
    {"LTRIM", R::Texto, fLTrim, 1, 1},
    {"RTRIM", R::Texto, fRTrim, 1, 1},
    {"REPLACE", R::Texto, fReplace, 3, 3},
    {"SUBSTRING", R::Texto, fSubstring, 3, 3},
    {"TRIM", R::Texto},
    {"SUBSTR", R::Texto},
    {"CHAR", R::Texto},
    {"NCHAR", R::Texto},
    {"STR", R::Texto},
    {"SPACE", R::Texto, fSpace, 1, 1},
    {"REPLICATE", R::Texto, fReplicate, 2, 2},
    {"NEWID", R::Texto, fNewId, 0, 0, false},
    {"CONCAT", R::Texto, fConcat, -1, -1}, // any count: SQL Server's message outside 2 to 254
    {"QUOTENAME", R::Texto},
    {"DATENAME", R::Texto},
    {"REVERSE", R::Texto},
    {"STUFF", R::Texto, fStuff, 4, 4},
    {"FORMAT", R::Texto},
    // Integers.
    {"LEN", R::Inteiro, fLen, 1, 1},
    {"CHARINDEX", R::Inteiro, fCharIndex, 2, 3},
    {"DAY", R::Inteiro, fDay, 1, 1},
    {"MONTH", R::Inteiro, fMonth, 1, 1},
    {"YEAR", R::Inteiro, fYear, 1, 1},
    {"DATEPART", R::Inteiro, fDatePart, 2, 2},
    {"DATEDIFF", R::Inteiro, fDateDiff, 3, 3},
    {"DATALENGTH", R::Inteiro, fDataLength, 1, 1},
    {"COUNT", R::Inteiro},
    {"ASCII", R::Inteiro},
    {"UNICODE", R::Inteiro},
    {"ISNUMERIC", R::Inteiro},
    // Registered by the backend, which keeps the counts.
    {"PDV_TRANCOUNT", R::Inteiro},
    {"PDV_ROWCOUNT", R::Inteiro},
    {"SCOPE_IDENTITY", R::Decimal},
    // Dates.
    {"GETDATE", R::Data, fGetDate, 0, 0, false},
    {"DATEADD", R::Data, fDateAdd, 3, 3},
    {"PDV_SOMADATA", R::Data, fSomaData, 2, 2},
    // Decimals.
    {"SQRT", R::Decimal},
    {"EXP", R::Decimal},
    {"LOG", R::Decimal},
    {"RAND", R::Decimal},
    // Typed by their arguments.
    {"ABS", R::DoArgumento},
    {"ROUND", R::DoArgumento, fRound, 2, 3},
    {"FLOOR", R::DoArgumento},
    {"CEILING", R::DoArgumento},
    {"SUM", R::DoArgumento},
    {"AVG", R::DoArgumento},
    {"SIGN", R::DoArgumento},
    {"POWER", R::DoArgumento},
    {"ISNULL", R::DoPrimeiroConhecido, fIsNull, 2, 2},
    {"COALESCE", R::DoPrimeiroConhecido},
    {"IFNULL", R::DoPrimeiroConhecido},
    {"MIN", R::DoPrimeiroConhecido},
    {"MAX", R::DoPrimeiroConhecido},
    {"NULLIF", R::DoPrimeiroConhecido},
    {"PDV_CONVERT", R::DoTipoConvertido, fConvert, 2, 3},
    {"PDV_VALOR", R::DoTipoConvertido, fValor, 2, 2},
    // A decimal written with its scale's digits, before it becomes a text.
    {"PDV_CASAS", R::Texto, fCasas, 2, 2},
    // The divisor of "/" and "%", which fails when it is zero.
    {"PDV_DIVISOR", R::DoArgumento, fDivisor, 1, 1},
    // Raises its argument as the statement's error.
    {"PDV_ERRO", R::Desconhecido, fErro, 1, 1},
};

} // namespace

std::span<const Funcao> Funcoes()
{
    // The span views the static array, so it stays valid for the program's whole run.
    return Tabela;
}

const Funcao* FuncaoTsql(QStringView nome)
{
    // Built on the first call; local static initialisation runs once even with several threads.
    static const QHash<QString, const Funcao*> porNome = [] {
        QHash<QString, const Funcao*> h;
        for (const Funcao& f : Tabela) h.insert(QString::fromLatin1(f.nome), &f);
        return h;
    }();
    // Names are upper-cased, so "getdate" finds GETDATE. An unknown name gives nullptr.
    return porNome.value(nome.toString().toUpper());
}

} // namespace pdv::tsql
