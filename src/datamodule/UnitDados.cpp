#include "datamodule/UnitDados.h"

namespace pdv {

TDados::TDados(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Dados"));
}

} // namespace pdv
