#pragma once
// The shared data module: owns the database connection and the suite's datasets for the life
// of the process.

#include "data/BaseDados.h"

#include <QObject>

namespace pdv {

class TDados : public QObject {
    Q_OBJECT
public:
    explicit TDados(QObject* parent = nullptr);

    // The connection and the general queries (`dbConnect`, `tQry1` .. `tQry5`, `tStoredProc`).
    BaseDados base;
};

} // namespace pdv
