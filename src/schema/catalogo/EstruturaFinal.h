#pragma once
// The tables and columns a database has once the update has run on a new installation's base:
// each table's definition, the columns the lists add, the columns the structure changes add or
// retype, less those they drop; columns in the order the database has them. The data module's
// models take their fields from here.

#include "schema/catalogo/CatalogoEsquema.h"

#include <QHash>

namespace pdv {

class EstruturaFinal {
public:
    explicit EstruturaFinal(const CatalogoEsquema& catalogo);
    // Of the compiled-in catalogue, worked out once.
    static const EstruturaFinal& Padrao();

    // The table's columns (any case); empty when the update leaves no such table.
    const QList<ColunaExigida>& colunas(const QString& tabela) const;
    QStringList tabelas() const; // upper case, sorted
    // The columns of the table's primary key as its definition gives it; empty when it has none.
    QStringList chave(const QString& tabela) const;

private:
    void define(const TabelaExigida& tabela);
    void aplica(const InstrucaoEstrutura& instrucao);

    QHash<QString, QList<ColunaExigida>> colunas_; // by upper-case table name
    QHash<QString, QStringList> chaves_;
};

} // namespace pdv
