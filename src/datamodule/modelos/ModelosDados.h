#pragma once
// The data sets of the data module's models, built from the catalogue of models: one data set
// per model with its persistent fields (columns, calculated fields, lookup fields), their
// captions, key flags, visibility, display handlers and the start-up rules, and the designed
// layout that ReconfiguraFields restores.

#include "data/dataset/DataSet.h"

#include <QHash>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace pdv {

class Conexao;
struct Modelo;

class ModelosDados {
public:
    explicit ModelosDados(Conexao* conexao);
    ~ModelosDados();
    ModelosDados(const ModelosDados&) = delete;
    ModelosDados& operator=(const ModelosDados&) = delete;

    // The model's data set ("tReceber"; any case); ErroPdv naming it when there is none.
    DataSet& modelo(const QString& nome) const;
    DataSet* achaModelo(const QString& nome) const;
    const std::vector<std::unique_ptr<DataSet>>& modelos() const { return modelos_; }

    // Every model back to its designed field order and visibility (each login).
    void ReconfiguraFields();
    // Copies the presentation of `origem`'s fields to the fields of the same name in `destino`.
    static void CopiaApresentacao(const DataSet& origem, DataSet& destino);

private:
    using Layout = std::vector<std::pair<QString, bool>>; // field, visible; in designed order

    void criaCampos(DataSet& dataset, const Modelo& modelo);
    void aplicaRegrasDeInicio();

    std::vector<std::unique_ptr<DataSet>> modelos_;
    QHash<QString, DataSet*> porNome_;
    std::vector<std::pair<DataSet*, Layout>> layouts_;
};

} // namespace pdv
