#pragma once
// One database system behind the connection: Microsoft SQL Server through ODBC, or the embedded
// database. Every statement is T-SQL as the program composes it; each backend runs it its own way.

#include "core/Excecoes.h"
#include "core/Segredos.h"
#include "data/sql/Cursor.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace pdv {

// Limits in seconds for opening a connection and for a command that gives none of its own.
inline constexpr int TempoLimiteConexaoS = 20;
inline constexpr int TempoLimiteComandoS = 600;

// The ordinary error kind of the database: the server's (or driver's) own text. Never holds a
// password or a connection string, nor the stored values a message quotes.
class ErroBanco : public ErroPdv {
public:
    explicit ErroBanco(const QString& texto) : ErroPdv(OcultaValoresCitados(texto)) {}
};

// Whether opening the embedded database may create its file. A station's connection opens an
// existing file only, so a mistyped path is an error and not a new, empty database; only the
// commands that set up a new database create one.
enum class ArquivoBase { Existente, CriaSeFaltar };

struct ResultadoProcedimento {
    std::unique_ptr<Cursor> linhas; // the procedure's result set; null when it returns none
    int retorno = 0;                // the procedure's return value
};

// An exclusive lock that every station of the database sees. It ends when the object goes, and
// also when the process dies.
class TravaBanco {
public:
    virtual ~TravaBanco() = default;
};

// Lock names become a file name or a SQL literal: letters, digits and "_" only (ErroBanco otherwise).
inline void VerificaNomeTrava(const QString& recurso)
{
    bool valido = !recurso.isEmpty();
    for (const QChar c : recurso) valido = valido && c.unicode() < 128 && (c.isLetterOrNumber() || c == u'_');
    if (!valido) throw ErroBanco(QStringLiteral("Nome de trava inválido: %1.").arg(recurso));
}

// A statement whose text cannot be encoded (a lone UTF-16 surrogate, from a paste or a damaged
// file) would reach the database altered or fail there with no useful text: it is refused first.
inline void VerificaTextoCodificavel(QStringView texto)
{
    if (!texto.isValidUtf16())
        throw ErroBanco(QStringLiteral("O texto a gravar contém um caractere inválido (metade de um par "
                                       "UTF-16), que o banco de dados não pode guardar. Apague e digite "
                                       "de novo o valor em que ele foi colado e tente novamente."));
}

struct ResultadoLote {
    std::unique_ptr<Cursor> linhas; // the batch's first result set; null when it has none
    int afetadas = -1;              // rows its INSERT, UPDATE and DELETE statements changed; -1: none ran
};

class Backend {
public:
    virtual ~Backend() = default;

    // Opens the connection; ErroBanco with the driver's text when it cannot.
    virtual void abre() = 0;
    virtual void fecha() = 0;
    virtual bool aberto() const = 0;

    // Runs a statement or batch and returns the rows of its result set (null when it has none).
    virtual std::unique_ptr<Cursor> consulta(const QString& sql, int tempoLimiteS) = 0;
    // Runs a statement or batch that returns no rows; the number of rows it affected, or -1.
    virtual int executa(const QString& sql, int tempoLimiteS) = 0;
    // Runs a batch as a person typed it: its first result set, or the rows it changed.
    virtual ResultadoLote lote(const QString& sql, int tempoLimiteS) = 0;
    // Calls a stored procedure (the suite's or a system one such as sp_columns) with input parameters.
    virtual ResultadoProcedimento procedimento(const QString& nome, const QList<QVariant>& parametros,
                                               int tempoLimiteS) = 0;

    virtual void iniciaTransacao() = 0;
    virtual void confirmaTransacao() = 0;
    virtual void desfazTransacao() = 0;
    virtual bool emTransacao() const = 0;

    // Takes the exclusive lock named `recurso` (letters, digits and "_") without waiting; null when
    // another connection holds it.
    virtual std::unique_ptr<TravaBanco> trava(const QString& recurso) = 0;
};

} // namespace pdv
