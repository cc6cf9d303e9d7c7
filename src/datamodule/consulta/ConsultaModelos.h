#pragma once
// What the lookup of records asks of the models: a model's SELECT with the user's column layout
// applied first, and the direct look-up of a typed code into the seek data set.

#include "datamodule/consulta/LayoutColunas.h"

#include <QString>

namespace pdv {

class DataSet;
class ModelosDados;

class ConsultaModelos {
public:
    ConsultaModelos(ModelosDados& modelos, DataSet& tSeek) : modelos_(modelos), tSeek_(tSeek) {}

    // The model's statement (SQL_CODIGO) after its table's per-user layout, read once per table.
    QString SQL_CODIGO(DataSet& modelo, bool todos);

    // Looks the typed value up in the model's field: "%name" searches a text field with LIKE, any
    // other value by equality; a value for a number or date field must be one. True when rows
    // were found (they are in tSeek, shown as the model shows them). A blank value finds nothing;
    // a failure tells the user "Não foi possível efetuar a pesquisa." and finds nothing.
    bool Pesquisa(DataSet& modelo, const QString& campo, const QString& valor);

private:
    ModelosDados& modelos_;
    DataSet& tSeek_;
    LayoutColunas layouts_;
};

} // namespace pdv
