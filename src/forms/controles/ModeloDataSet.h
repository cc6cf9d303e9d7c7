#pragma once
// Shows a data set in a grid: one column per visible field, captions and widths from the fields,
// and the next packet of rows fetched as the user scrolls to the end.

#include "core/Cor.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

namespace pdv {

class Campo;
class DataSet;

class ModeloDataSet : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloDataSet(DataSet* dataset, QObject* parent = nullptr);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& pai) const override;
    void fetchMore(const QModelIndex& pai) override;

    // The field shown in a grid column; re-read after changing the fields' visibility.
    const Campo* campoDaColuna(int coluna) const;
    void atualizaColunas();

    // The text colour of a row, asked with that row current (the lookup grid's colour rules);
    // the grid's own colour when it gives none.
    using CorDaLinha = std::function<std::optional<Cor>(const DataSet&)>;
    void defineCorDaLinha(CorDaLinha cor);

private:
    QPointer<DataSet> dataset_;
    std::vector<const Campo*> colunas_;
    int linhas_ = 0;
    CorDaLinha corDaLinha_;
};

} // namespace pdv
