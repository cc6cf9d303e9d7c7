#pragma once
// The shared connection and the general query objects on it. The data module owns the one
// instance for the life of the process; tests create their own.

#include "data/conexao/Conexao.h"
#include "data/dataset/DataSet.h"

#include <QPointer>

#include <functional>

namespace pdv {

class BaseDados {
public:
    BaseDados();
    ~BaseDados();
    BaseDados(const BaseDados&) = delete;
    BaseDados& operator=(const BaseDados&) = delete;

    // The living instance; ErroPdv when there is none.
    static BaseDados& Instancia();

    Conexao dbConnect;
    DataSet tQry1, tQry2, tQry3, tQry4, tQry5;
    DataSet tStoredProc;

    // Closes the general queries and every data set registered by the data module.
    void FechaDatasets();
    void RegistraDataset(DataSet* dataset);

private:
    std::vector<QPointer<DataSet>> registrados_; // a data set that goes first is skipped
};

} // namespace pdv
