#pragma once
// Column definitions and constraints as CREATE TABLE and ALTER TABLE write them, and what adding a
// constraint to a table means here (unique indexes for keys, catalogue records for the others).

#include "data/embutido/tsql/Catalogo.h"
#include "data/embutido/tsql/Token.h"

#include <optional>

namespace pdv::tsql {

struct RestricaoDeclarada {
    enum Tipo { Primaria, Unica, Estrangeira, Verificacao, Padrao } tipo = Primaria;
    QString nome;        // empty: SQL Server makes one up
    QStringList colunas; // keys ("COL" or "COL(-)" for descending); the column of a default
    bool clustered = false, clusteredExplicito = false;
    QString referencia;              // the referenced table of a foreign key
    QStringList colunasReferidas;    // its columns; empty: the table's primary key
    QString aoExcluir, aoAtualizar;  // "CASCADE", "SET NULL", "NO ACTION"...; empty when not written
    bool verificaExistentes = false; // ALTER TABLE ADD without NOCHECK: the rows there must obey it
    QString texto;                   // the definition as written; a default's expression
};

struct ColunaDeclarada {
    ColunaNoBanco coluna;
    std::vector<RestricaoDeclarada> restricoes; // the column's own default, key and reference
};

// Is the word at `i` the start of a table constraint (CONSTRAINT, PRIMARY, UNIQUE, FOREIGN, CHECK)?
bool inicioDeRestricao(const Tokens& t, size_t i);
// Parses a column definition in [de, ate); `fonte` is the text the tokens' positions refer to.
ColunaDeclarada leColuna(const Tokens& t, size_t de, size_t ate, const QString& fonte);
// Parses a column definition and adds the column to `tabela`, the table being created or altered,
// so that a later column of the same statement sees it. ErroBanco for a name `tabela` already has
// (checked before the type; the message names `tabela` as held: the catalogue's spelling for ALTER
// TABLE) or an unknown type. Returns the column with its own constraints, not yet applied.
ColunaDeclarada acrescentaColuna(TabelaNoBanco& tabela, const Tokens& t, size_t de, size_t ate,
                                 const QString& fonte);
// Parses a table constraint in [de, ate) (including DEFAULT x FOR col).
RestricaoDeclarada leRestricao(const Tokens& t, size_t de, size_t ate, const QString& fonte);

// Adds a constraint to table `tabela` (already holding the definition being built) and appends the
// SQLite statements that create it. ErroBanco with SQL Server's messages for a name already used,
// a second primary key, a missing column or table. Returns true when the table must be rebuilt
// (a default changed).
bool aplicaRestricao(TabelaNoBanco& tabela, RestricaoDeclarada r, const Catalogo& catalogo, QStringList& sql,
                     const std::vector<QString>& nomesNovos = {});

} // namespace pdv::tsql
