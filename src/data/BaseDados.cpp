/*
 * Names the five general queries and the stored-procedure data set and ties them to dbConnect. The
 * newest instance becomes the one Instancia returns and the one the closing hook calls. The
 * destructor removes the hook only when it is still the current instance, then closes every data
 * set before the connection.
 */
#include "data/BaseDados.h"

#include "config/Mensagens.h"

namespace pdv {

namespace {
BaseDados* instancia = nullptr;
}

BaseDados::BaseDados()
{
    int n = 1;
    // Names are given in list order: tQry1 through tQry5.
    for (DataSet* q : {&tQry1, &tQry2, &tQry3, &tQry4, &tQry5}) {
        q->setObjectName(QStringLiteral("tQry%1").arg(n++));
        q->conexao = &dbConnect;
    }
    tStoredProc.setObjectName(QStringLiteral("tStoredProc"));
    tStoredProc.conexao = &dbConnect;
    instancia = this;
    // The hook captures this, so it is cleared in the destructor while this is still the current
    // instance.
    DefineFechamentoDatasets([this] { FechaDatasets(); });
}

BaseDados::~BaseDados()
{
    // When an older instance is destroyed after a newer one was created, the newer one stays
    // registered with its hook.
    if (instancia == this) {
        instancia = nullptr;
        DefineFechamentoDatasets(nullptr);
    }
    // The data sets are closed before the connection they read from.
    FechaDatasets();
    dbConnect.fecha();
}

BaseDados& BaseDados::Instancia()
{
    if (!instancia) throw ErroPdv(QStringLiteral("A base de dados ainda não foi criada."));
    return *instancia;
}

void BaseDados::FechaDatasets()
{
    for (DataSet* q : {&tQry1, &tQry2, &tQry3, &tQry4, &tQry5, &tStoredProc}) q->fecha();
    // A QPointer is null once its data set is destroyed, so such an entry is skipped.
    for (const QPointer<DataSet>& d : registrados_)
        if (d) d->fecha();
}

void BaseDados::RegistraDataset(DataSet* dataset)
{
    registrados_.push_back(dataset);
}

} // namespace pdv
