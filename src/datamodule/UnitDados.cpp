/*
 * Builds the data module. It names the five scratch and fiscal data sets, binds each to the shared
 * connection and registers it with `base`, then registers every model's data set the same way so
 * that all of them are tracked by the one BaseDados.
 */
#include "datamodule/UnitDados.h"

namespace pdv {

TDados::TDados(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Dados"));
    const std::pair<DataSet*, const char*> proprios[] = {
        {&tRasc, "tRasc"},
        {&tSeek, "tSeek"},
        {&tTableRasc, "tTableRasc"},
        {&FiscoStoreProc, "FiscoStoreProc"},
        {&FiscoStoreProc2, "FiscoStoreProc2"},
    };
    for (const auto& [dataset, nome] : proprios) {
        dataset->setObjectName(QString::fromLatin1(nome));
        dataset->conexao = &base.dbConnect;
        base.RegistraDataset(dataset);
    }
    for (const auto& modelo : modelos.modelos()) base.RegistraDataset(modelo.get());
}

} // namespace pdv
