#pragma once
// One database system behind the connection: Microsoft SQL Server through ODBC, or the embedded
// database. Every statement is T-SQL as the program composes it; each backend runs it its own way.

#include "core/Excecoes.h"
#include "data/conexao/Cursor.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace pdv {

// The ordinary error kind of the database: the server's (or driver's) own text. Never holds a
// password or a connection string.
class ErroBanco : public ErroPdv {
public:
    using ErroPdv::ErroPdv;
};

struct ResultadoProcedimento {
    std::unique_ptr<Cursor> linhas; // the procedure's result set; null when it returns none
    int retorno = 0;                // the procedure's return value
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
    // Calls a stored procedure (the suite's or a system one such as sp_columns) with input parameters.
    virtual ResultadoProcedimento procedimento(const QString& nome, const QList<QVariant>& parametros,
                                               int tempoLimiteS) = 0;

    virtual void iniciaTransacao() = 0;
    virtual void confirmaTransacao() = 0;
    virtual void desfazTransacao() = 0;
    virtual bool emTransacao() const = 0;
};

} // namespace pdv
