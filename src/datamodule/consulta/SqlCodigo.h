#pragma once
// The SELECT a model stands for: its data fields, its lookup fields as LEFT JOINs of the related
// tables, the product table's profit columns and the hiding of inactive users.

#include <QString>

namespace pdv {

class DataSet;
class ModelosDados;

// Whether the model stands for a table (its statement is the bare table name).
bool EhModeloDeTabela(const DataSet& modelo);

// With `todos`, every field; otherwise the visible ones and the keys. `modelos` gives the
// per-branch product model (tEstoque_aux) for the product table.
QString SQL_CODIGO(const DataSet& modelo, bool todos, const ModelosDados& modelos);

} // namespace pdv
