#pragma once
// What the lookup window keeps between openings for the whole process: the statement it last
// showed (holding the user's last search) and the row that was current when it closed, so that
// reopening the same lookup shows the same search and row.

#include "data/dataset/DataSet.h"

#include <QString>

#include <optional>

namespace pdv {

class ConsultaModelos;

class MemoriaBrowser {
public:
    // The statement the lookup window opens on the model, searched by `primeiroCampo`: every
    // field when that field is empty or visible, else the visible ones and the keys. The last
    // statement when it holds this one; otherwise this one, which opens empty (no row has a null
    // primary key) so that the user searches, except for the few small tables that open whole.
    QString instrucao(ConsultaModelos& consultas, DataSet& modelo, const QString& primeiroCampo);

    // The row to go back to, while it belongs to the statement remembered.
    std::optional<DataSet::Marcador> marcador() const { return marcador_; }
    // After the window closed on a result: its statement and current row.
    void lembra(const QString& instrucao, DataSet::Marcador marcador);

private:
    QString instrucao_;
    std::optional<DataSet::Marcador> marcador_;
};

} // namespace pdv
