#include "data/embutido/tsql/MensagensSqlServer.h"

#include <iterator>

namespace pdv::tsql {

namespace {

using enum MensagemSqlServer;

struct Entrada {
    MensagemSqlServer mensagem;
    QStringView texto;
    QStringView seguinte = {}; // the message SQL Server raises right after this one (next line); may be empty
};

constexpr QStringView JaExiste = u"There is already an object named '%1' in the database.";
// The line SQL Server adds after a constraint of CREATE TABLE or ALTER TABLE that failed.
constexpr QStringView RestricaoNaoCriada = u"Could not create constraint or index. See previous errors.";

// In the order of the enumerators (checked below).
constexpr Entrada Tabela[] = {
    {SintaxeIncorreta, u"Incorrect syntax near '%1'."},
    {SintaxeIncorretaNoFim, u"Incorrect syntax near the end of the statement."},
    {AspasAbertas, u"Unclosed quotation mark after the character string '%1'."},
    {ComentarioAberto, u"Missing end comment mark '*/'."},
    {TipoInexistente, u"Column, parameter, or variable: cannot find data type %1."},
    {ArgumentosInsuficientes,
     u"An insufficient number of arguments were supplied for the procedure or function %1."},
    {ObjetoInexistente,
     u"Cannot find the object \"%1\" because it does not exist or you do not have permissions."},
    {NomeDeObjetoInvalido, u"Invalid object name '%1'."},
    {ObjetoJaExiste, JaExiste},
    {RestricaoJaExiste, JaExiste, RestricaoNaoCriada},
    // %1 is the kind as SQL Server names it: "table", "index", "procedure"...
    {RemocaoDeInexistente,
     u"Cannot drop the %1 '%2', because it does not exist or you do not have permission."},
    {ColunaRepetida, u"Column names in each table must be unique. Column name '%1' in table '%2' is "
                     u"specified more than once."},
    {ColunaInexistente, u"Column name '%1' does not exist in the target table or view."},
    {ColunaAlteradaInexistente,
     u"ALTER TABLE ALTER COLUMN failed because column '%1' does not exist in table '%2'."},
    {ColunaRemovidaInexistente,
     u"ALTER TABLE DROP COLUMN failed because column '%1' does not exist in table '%2'."},
    {ColunaComDependente, u"The object '%1' is dependent on column '%2'.",
     u"ALTER TABLE DROP COLUMN %2 failed because one or more objects access this column."},
    {ChavePrimariaRepetida, u"Table '%1' already has a primary key defined on it.", RestricaoNaoCriada},
    {ChavePrimariaEmColunaNula, u"Cannot define PRIMARY KEY constraint on nullable column in table '%1'.",
     RestricaoNaoCriada},
    {IndiceJaExiste,
     u"The operation failed because an index or statistics with name '%1' already exists on table '%2'."},
    {IndiceDeRestricao, u"An explicit DROP INDEX is not allowed on index '%1.%2'. It is being used for %3 "
                        u"constraint enforcement."},
    {ReferenciaATabelaInexistente, u"Foreign key '%1' references invalid table '%2'.", RestricaoNaoCriada},
    {ReferenciaSemChave,
     u"There are no primary or candidate keys in the referenced table '%1' that match the "
     u"referencing column list in the foreign key '%2'."},
    {ReferenciaAColunaInexistente,
     u"Foreign key '%1' references invalid column '%2' in referenced table '%3'."},
    {PadraoRepetido, u"Column already has a DEFAULT bound to it.", RestricaoNaoCriada},
    {NaoERestricao, u"'%1' is not a constraint.", u"Could not drop constraint. See previous errors."},
    {ConflitoDeChaveEstrangeira, u"The %1 statement conflicted with the %2 constraint \"%3\". The conflict "
                                 u"occurred in database \"%4\", table \"dbo.%5\", column '%6'."},
    {DadoTruncado, u"String or binary data would be truncated."},
    {EstouroAritmetico, u"Arithmetic overflow error converting numeric to data type numeric."},
    // %4 is the statement: INSERT or UPDATE.
    {NuloNaoPermitido, u"Cannot insert the value NULL into column '%1', table '%2.dbo.%3'; column does not "
                       u"allow nulls. %4 fails."},
    {ConfirmacaoSemInicio, u"The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."},
    {DesfazimentoSemInicio, u"The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."},
    {ProcedimentoInexistente, u"Could not find stored procedure '%1'."},
    {ParametroFaltando, u"Procedure or function '%1' expects parameter #%2, which was not supplied."},
    {ObjetoInvalidoNaBase,
     u"The object '%1' does not exist in database '%2' or is invalid for this operation."},
    {ObjetoSemIndices, u"The object '%1' does not have any indexes, or you do not have permissions."},
    // %1 is the function: left, right, substring.
    {TamanhoInvalido, u"Invalid length parameter passed to the %1 function."},
    {DataInvalida, u"Conversion failed when converting date and/or time from character string."},
    {TextoNaoConverte, u"Conversion failed when converting the varchar value '%1' to data type %2."},
    {ErroDeConversao, u"Error converting data type varchar to %1."},
    {ParteDeDataDesconhecida, u"'%1' is not a recognized datepart option."},
    // %1 is the source type ("int", "numeric", "varchar", "expression"), %2 the target.
    {EstouroNaConversao, u"Arithmetic overflow error converting %1 to data type %2."},
    {TextoEstouraInteiro, u"The conversion of the varchar value '%1' overflowed an %2 column."},
    {DivisaoPorZero, u"Divide by zero error encountered."},
    {ArgumentosDoConcat, u"The concat function requires 2 to 254 arguments."},
    {EmpatesSemOrdem, u"The TOP N WITH TIES clause is not allowed without a corresponding ORDER BY clause."},
    {IdentidadeDesligada,
     u"Cannot insert explicit value for identity column in table '%1' when IDENTITY_INSERT is set to OFF."},
    {TabelaSemIdentidade, u"Table '%1' does not have the identity property. Cannot perform SET operation."},
    {IdentidadeJaLigada,
     u"IDENTITY_INSERT is already ON for table '%1'. Cannot perform SET operation for table '%2'."},
    {EscapeInvalido, u"The invalid escape character \"%1\" was specified in a %2 predicate."},
    // %1 is the kind of constraint: PRIMARY KEY or UNIQUE KEY.
    {ChaveRepetida, u"Violation of %1 constraint '%2'. Cannot insert duplicate key in object 'dbo.%3'."},
    {LinhaRepetida, u"Cannot insert duplicate key row in object 'dbo.%1' with unique index '%2'."},
};

constexpr bool emOrdem()
{
    for (size_t i = 0; i < std::size(Tabela); ++i)
        if (size_t(Tabela[i].mensagem) != i) return false;
    return std::size(Tabela) == size_t(LinhaRepetida) + 1;
}
static_assert(emOrdem(), "one entry per message, in the order of the enumerators");

void acrescentaPreenchido(QString& saida, QStringView modelo, std::span<const QStringView> valores)
{
    for (qsizetype i = 0; i < modelo.size(); ++i) {
        const char16_t c = modelo[i].unicode();
        const char16_t d = i + 1 < modelo.size() ? modelo[i + 1].unicode() : u'\0';
        const size_t n = d >= u'1' && d <= u'9' ? size_t(d - u'0') : 0;
        if (c == u'%' && n >= 1 && n <= valores.size()) {
            saida += valores[n - 1];
            ++i;
        } else {
            saida += QChar(c);
        }
    }
}

} // namespace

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

} // namespace pdv::tsql
