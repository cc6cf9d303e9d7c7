#pragma once
// The shared data module: owns the database connection, the general queries and the models of
// the suite's tables for the life of the process.

#include "data/BaseDados.h"
#include "datamodule/consulta/ConsultaModelos.h"
#include "datamodule/consulta/CoresGrade.h"
#include "datamodule/consulta/MemoriaBrowser.h"
#include "datamodule/ftp/ClienteFtp.h"
#include "datamodule/modelos/ModelosDados.h"
#include "datamodule/progresso/ProgressoTransferencia.h"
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
    // Scratch data sets on the connection; `tSeek` receives the direct look-ups of a model.
    DataSet tRasc, tSeek, tTableRasc;
    // Callers of the fiscal procedures, beside the general `tStoredProc`.
    DataSet FiscoStoreProc, FiscoStoreProc2;
    // One data set per model ("tReceber", "tUsers", ...), closed with the other data sets.
    ModelosDados modelos{&base.dbConnect};
    // A model's SELECT with the user's column layout, and the look-up into `tSeek`.
    ConsultaModelos consultas{modelos, tSeek};
    // The lookup grid's colour rules per table, read on first use.
    CoresGrade cores;
    // The lookup window's last statement and row, for the life of the process.
    MemoriaBrowser memoriaBrowser;
    // The archive the program packs (its list starts empty) and the one that extracts received ones.
    ZipEscritor tZip;
    ZipLeitor tUnzip;
    // The FTP client and the progress display its transfers feed.
    ProgressoTransferencia progressoFtp;
    ClienteFtp IdFTP{&progressoFtp};
};

} // namespace pdv
