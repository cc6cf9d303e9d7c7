/*
 * Holds SQL Server's message texts and error numbers in one array indexed by the enumerator's
 * value, and answers three questions from it: a message's text with its values filled in, its
 * number, and the number of a text already raised. A compile-time check keeps the array in the
 * enumerators' order, because every lookup indexes it directly by `size_t(m)`. Filling goes
 * through one helper that copies a template character by character and substitutes %1 to %9. The
 * reverse lookup turns each entry's first line into a regular expression once, on its first call,
 * and tries them in table order.
 */
#include "data/embutido/tsql/MensagensSqlServer.h"

#include <QRegularExpression>

#include <iterator>
#include <utility>
#include <vector>

namespace pdv::tsql {

namespace {

using enum MensagemSqlServer;

// One row of the table. `mensagem` is read only by the order check; lookups go by position.
struct Entrada {
    MensagemSqlServer mensagem;
    int numero; // SQL Server's error number (ERROR_NUMBER())
    QStringView texto;
    // Filled with the same values as `texto`, so it may use the same placeholders:
    // ColunaComDependente repeats %2 here.
    QStringView seguinte = {}; // the message SQL Server raises right after this one (next line); may be empty
};

// Shared by ObjetoJaExiste and RestricaoJaExiste, which both have number 2714 and differ only by
// the second line RestricaoJaExiste adds.
constexpr QStringView JaExiste = u"There is already an object named '%1' in the database.";
// The line SQL Server adds after a constraint of CREATE TABLE or ALTER TABLE that failed.
constexpr QStringView RestricaoNaoCriada = u"Could not create constraint or index. See previous errors.";

// In the order of the enumerators (checked below).
constexpr Entrada Tabela[] = {
    {SintaxeIncorreta, 102, u"Incorrect syntax near '%1'."},
    {SintaxeIncorretaNoFim, 102, u"Incorrect syntax near the end of the statement."},
    {AspasAbertas, 105, u"Unclosed quotation mark after the character string '%1'."},
    {ComentarioAberto, 113, u"Missing end comment mark '*/'."},
    {TipoInexistente, 2715, u"Column, parameter, or variable: cannot find data type %1."},
    {ArgumentosInsuficientes, 313,
     u"An insufficient number of arguments were supplied for the procedure or function %1."},
    {ObjetoInexistente, 4902,
     u"Cannot find the object \"%1\" because it does not exist or you do not have permissions."},
    {NomeDeObjetoInvalido, 208, u"Invalid object name '%1'."},
    {ObjetoJaExiste, 2714, JaExiste},
    {RestricaoJaExiste, 2714, JaExiste, RestricaoNaoCriada},
    // %1 is the kind as SQL Server names it: "table", "index", "procedure"...
    {RemocaoDeInexistente, 3701,
     u"Cannot drop the %1 '%2', because it does not exist or you do not have permission."},
    {ColunaRepetida, 2705,
     u"Column names in each table must be unique. Column name '%1' in table '%2' is "
     u"specified more than once."},
    {ColunaInexistente, 1911, u"Column name '%1' does not exist in the target table or view."},
    {ColunaAlteradaInexistente, 4924,
     u"ALTER TABLE ALTER COLUMN failed because column '%1' does not exist in table '%2'."},
    {ColunaRemovidaInexistente, 4924,
     u"ALTER TABLE DROP COLUMN failed because column '%1' does not exist in table '%2'."},
    {ColunaComDependente, 5074, u"The object '%1' is dependent on column '%2'.",
     u"ALTER TABLE DROP COLUMN %2 failed because one or more objects access this column."},
    {ChavePrimariaRepetida, 1779, u"Table '%1' already has a primary key defined on it.", RestricaoNaoCriada},
    {ChavePrimariaEmColunaNula, 8111,
     u"Cannot define PRIMARY KEY constraint on nullable column in table '%1'.", RestricaoNaoCriada},
    {IndiceJaExiste, 1913,
     u"The operation failed because an index or statistics with name '%1' already exists on table '%2'."},
    {IndiceDeRestricao, 3723,
     u"An explicit DROP INDEX is not allowed on index '%1.%2'. It is being used for %3 "
     u"constraint enforcement."},
    {ReferenciaATabelaInexistente, 1767, u"Foreign key '%1' references invalid table '%2'.",
     RestricaoNaoCriada},
    {ReferenciaSemChave, 1776,
     u"There are no primary or candidate keys in the referenced table '%1' that match the "
     u"referencing column list in the foreign key '%2'."},
    {ReferenciaAColunaInexistente, 1770,
     u"Foreign key '%1' references invalid column '%2' in referenced table '%3'."},
    {PadraoRepetido, 1781, u"Column already has a DEFAULT bound to it.", RestricaoNaoCriada},
    {NaoERestricao, 3728, u"'%1' is not a constraint.", u"Could not drop constraint. See previous errors."},
    {ConflitoDeChaveEstrangeira, 547,
     u"The %1 statement conflicted with the %2 constraint \"%3\". The conflict "
     u"occurred in database \"%4\", table \"dbo.%5\", column '%6'."},
    {DadoTruncado, 8152, u"String or binary data would be truncated."},
    {EstouroAritmetico, 8115, u"Arithmetic overflow error converting numeric to data type numeric."},
    // %4 is the statement: INSERT or UPDATE.
    {NuloNaoPermitido, 515,
     u"Cannot insert the value NULL into column '%1', table '%2.dbo.%3'; column does not "
     u"allow nulls. %4 fails."},
    {ConfirmacaoSemInicio, 3902, u"The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."},
    {DesfazimentoSemInicio, 3903,
     u"The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."},
    {ProcedimentoInexistente, 2812, u"Could not find stored procedure '%1'."},
    {ParametroFaltando, 201, u"Procedure or function '%1' expects parameter #%2, which was not supplied."},
    {ObjetoInvalidoNaBase, 15009,
     u"The object '%1' does not exist in database '%2' or is invalid for this operation."},
    {ObjetoSemIndices, 15472, u"The object '%1' does not have any indexes, or you do not have permissions."},
    // %1 is the function: left, right, substring.
    {TamanhoInvalido, 537, u"Invalid length parameter passed to the %1 function."},
    {DataInvalida, 241, u"Conversion failed when converting date and/or time from character string."},
    {TextoNaoConverte, 245, u"Conversion failed when converting the varchar value '%1' to data type %2."},
    {ErroDeConversao, 8114, u"Error converting data type varchar to %1."},
    {ParteDeDataDesconhecida, 155, u"'%1' is not a recognized datepart option."},
    // %1 is the source type ("int", "numeric", "varchar", "expression"), %2 the target.
    {EstouroNaConversao, 8115, u"Arithmetic overflow error converting %1 to data type %2."},
    {TextoEstouraInteiro, 248, u"The conversion of the varchar value '%1' overflowed an %2 column."},
    {DivisaoPorZero, 8134, u"Divide by zero error encountered."},
    {ArgumentosDoConcat, 189, u"The concat function requires 2 to 254 arguments."},
    {EmpatesSemOrdem, 1062,
     u"The TOP N WITH TIES clause is not allowed without a corresponding ORDER BY clause."},
    {IdentidadeDesligada, 544,
     u"Cannot insert explicit value for identity column in table '%1' when IDENTITY_INSERT is set to OFF."},
    {TabelaSemIdentidade, 8106,
     u"Table '%1' does not have the identity property. Cannot perform SET operation."},
    {IdentidadeJaLigada, 8107,
     u"IDENTITY_INSERT is already ON for table '%1'. Cannot perform SET operation for table '%2'."},
    {EscapeInvalido, 506, u"The invalid escape character \"%1\" was specified in a %2 predicate."},
    // %1 is the kind of constraint: PRIMARY KEY or UNIQUE KEY.
    {ChaveRepetida, 2627,
     u"Violation of %1 constraint '%2'. Cannot insert duplicate key in object 'dbo.%3'."},
    {LinhaRepetida, 2601, u"Cannot insert duplicate key row in object 'dbo.%1' with unique index '%2'."},
    {ParametroNaoInformado, 201,
     u"Procedure or function '%1' expects parameter '%2', which was not supplied."},
    {ArgumentosDemais, 8144, u"Procedure or function %1 has too many arguments specified."},
    {ParametroInexistente, 8145, u"%1 is not a parameter for procedure %2."},
    {VariavelNaoDeclarada, 137, u"Must declare the scalar variable \"%1\"."},
    {VariavelRepetida, 134,
     u"The variable name '%1' has already been declared. Variable names must be unique within a query "
     u"batch or stored procedure."},
    {ForaDeLaco, 135, u"Cannot use a BREAK statement outside the scope of a WHILE statement."},
    {ContinueForaDeLaco, 136, u"Cannot use a CONTINUE statement outside the scope of a WHILE statement."},
    {ParametroNaoESaida, 8162,
     u"The formal parameter \"%1\" was not declared as an OUTPUT parameter, but the "
     u"actual parameter passed in requested output."},
    {NumeroDoThrow, 35100,
     u"Error number %1 in the THROW statement is outside the valid range. Specify an error number in "
     u"the valid range of 50000 to 2147483647."},
    {ColunaInvalida, 207, u"Invalid column name '%1'."},
    {IdentificadorNaoLigado, 4104, u"The multi-part identifier \"%1\" could not be bound."},
    {ColunaAmbigua, 209, u"Ambiguous column name '%1'."},
    {TextoCriptografado, 15471, u"The text for object '%1' is encrypted."},
    {ObjetoSemTexto, 15197, u"There is no text for object '%1'."},
    {TransacaoTerminadaNoGatilho, 3609, u"The transaction ended in the trigger. The batch has been aborted."},
    {NivelExcedido, 217,
     u"Maximum stored procedure, function, trigger, or view nesting level exceeded (limit 32)."},
};

// Fails when an entry's enumerator is not its index, or when the count is not NivelExcedido + 1.
// The count check takes NivelExcedido as the last enumerator, so a new enumerator added after it
// must become the new bound here.
constexpr bool emOrdem()
{
    for (size_t i = 0; i < std::size(Tabela); ++i)
        if (size_t(Tabela[i].mensagem) != i) return false;
    return std::size(Tabela) == size_t(NivelExcedido) + 1;
}
static_assert(emOrdem(), "one entry per message, in the order of the enumerators");

// Appends rather than returns, so the second line goes into the same string. Only one digit is
// read after "%": "%10" is %1 followed by "0". Example: "Column '%1' in table '%2'" with {"A",
// "B"} gives "Column 'A' in table 'B'".
void acrescentaPreenchido(QString& saida, QStringView modelo, std::span<const QStringView> valores)
{
    for (qsizetype i = 0; i < modelo.size(); ++i) {
        const char16_t c = modelo[i].unicode();
        // The character after `c`, or '\0' at the end, so a trailing "%" is copied as it is.
        const char16_t d = i + 1 < modelo.size() ? modelo[i + 1].unicode() : u'\0';
        // 0 when `d` is not 1 to 9, which also leaves "%0" as written.
        const size_t n = d >= u'1' && d <= u'9' ? size_t(d - u'0') : 0;
        if (c == u'%' && n >= 1 && n <= valores.size()) {
            saida += valores[n - 1];
            // Skips the digit that was just replaced.
            ++i;
        } else {
            saida += QChar(c);
        }
    }
}

} // namespace

// The entry is looked up by position. The second line is added after a newline only when the entry
// has one. Example: RestricaoJaExiste with {"PK_T"} gives "There is already an object named 'PK_T'
// in the database." and then "Could not create constraint or index. See previous errors." on the
// next line.
QString PreencheSqlServer(MensagemSqlServer m, std::span<const QStringView> valores)
{
    const Entrada& e = Tabela[size_t(m)];
    QString texto;
    acrescentaPreenchido(texto, e.texto, valores);
    if (!e.seguinte.isEmpty()) {
        texto += u'\n';
        acrescentaPreenchido(texto, e.seguinte, valores);
    }
    return texto;
}

// Several messages share a number: 2714, 4924, 201 and 8115 each appear twice.
int NumeroSqlServer(MensagemSqlServer m)
{
    return Tabela[size_t(m)].numero;
}

// Only each entry's first line becomes a pattern, so a text that also carries its second line
// still matches. Example: "Invalid object name 'T'." matches the pattern built from "Invalid
// object name '%1'." and gives 208.
int NumeroDoTextoSqlServer(const QString& texto)
{
    // Each message's first line as a pattern: the values become wildcards.
    static const auto padroes = [] {
        // Built once, on the first call. A function-local static's initialization runs only once,
        // also when threads call at the same time.
        std::vector<std::pair<QRegularExpression, int>> p;
        for (const Entrada& e : Tabela) {
            static const QRegularExpression marca(QStringLiteral("%[1-9]"));
            // Splits the template at each placeholder. Each literal piece is escaped so that "."
            // and "(" in the texts match only themselves.
            QStringList partes = e.texto.toString().split(marca);
            for (QString& parte : partes) parte = QRegularExpression::escape(parte);
            // Each value becomes ".*". With DotMatchesEverythingOption a value may hold a newline.
            const QString modelo = partes.join(QStringLiteral(".*"));
            // "\A" ties the pattern to the start of the text. "(\n|\z)" makes the first line end
            // where the text ends or where a newline follows.
            p.emplace_back(QRegularExpression(QStringLiteral("\\A") + modelo + QStringLiteral("(\\n|\\z)"),
                                              QRegularExpression::DotMatchesEverythingOption),
                           e.numero);
        }
        return p;
    }();
    // Patterns are tried in table order and the first match wins. ObjetoJaExiste and
    // RestricaoJaExiste have the same first line, and both give 2714.
    for (const auto& [padrao, numero] : padroes)
        if (padrao.match(texto).hasMatch()) return numero;
    // A text that no pattern matches gives 0.
    return 0;
}

} // namespace pdv::tsql
