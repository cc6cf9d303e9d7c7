#pragma once
// The colour rules of the lookup grid (table confcor): per table, rules that colour a row's text
// when a field's display text compares with a literal or with another field, read once per table.

#include "core/Cor.h"

#include <QString>

#include <optional>
#include <vector>

namespace pdv {

class DataSet;

struct RegraCor {
    QString campo;
    QString operador;           // "=", "<", "<=", ">", ">=", "!="
    QString condicao;           // "\"literal\"" or the name of another field
    QString cor;                // a colour name or number, as the settings write colours
    std::optional<Cor> corLida; // empty when the text is not a colour: the rule colours nothing
};

class CoresGrade {
public:
    // The table's position in the cache, reading its rules the first time (or again with
    // `recarrega`); -1 when the table has no rules.
    int CarregaCores(const QString& tabela, bool recarrega);
    // The colour of the data set's current row by the rules of cache entry `indice` (the last
    // matching rule wins); empty when none matches or `indice` is -1.
    std::optional<Cor> CorDaLinha(int indice, const DataSet& dataset) const;

private:
    struct TabelaCores {
        QString tabela; // upper case
        std::vector<RegraCor> regras;
    };
    int indiceDe(const QString& tabela) const;

    std::vector<TabelaCores> tabelas_;
};

} // namespace pdv
