#pragma once
// The shared data module: owns the database connection, the general queries and the models of
// the suite's tables for the life of the process.

#include "data/BaseDados.h"
#include "datamodule/modelos/ModelosDados.h"
#include "datamodule/zip/ZipEscritor.h"
#include "datamodule/zip/ZipLeitor.h"

#include <QObject>

namespace pdv {

class TDados : public QObject {
    Q_OBJECT
public:
    explicit TDados(QObject* parent = nullptr);

    // The connection and the general queries (`dbConnect`, `tQry1` .. `tQry5`, `tStoredProc`).
    BaseDados base;
    // One data set per model ("tReceber", "tUsers", ...), closed with the other data sets.
    ModelosDados modelos{&base.dbConnect};
    // The archive the program packs (its list starts empty) and the one that extracts received ones.
    ZipEscritor zip;
    ZipLeitor unzip;
};

} // namespace pdv
