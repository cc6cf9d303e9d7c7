#include "datamodule/UnitDados.h"

namespace pdv {

TDados::TDados(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Dados"));
    for (const auto& modelo : modelos.modelos()) base.RegistraDataset(modelo.get());
}

} // namespace pdv
