/*
 * A read-only table model over a DataSet: columns are the visible fields captured by
 * atualizaColunas, rows the count the data set reported, grown when it appends rows. Each cell is
 * read by moving the data set to the cell's row, asking the field for its text, and moving back.
 * Opening or closing the data set resets the whole model, and scrolling to the end asks for
 * another packet through fetchMore.
 */
#include "forms/controles/ModeloDataSet.h"

#include "data/dataset/DataSet.h"

#include <QColor>
#include <QFontMetrics>
#include <QGuiApplication>

namespace pdv {

ModeloDataSet::ModeloDataSet(DataSet* dataset, QObject* parent)
    : QAbstractTableModel(parent), dataset_(dataset)
{
    // Opening and closing rebuild columns and rows through a full reset.
    connect(dataset, &DataSet::aberto, this, &ModeloDataSet::atualizaColunas);
    connect(dataset, &DataSet::fechado, this, &ModeloDataSet::atualizaColunas);
    connect(dataset, &DataSet::linhasAcrescentadas, this, [this](int primeira, int ultima) {
        // Rows below linhas_ were already counted when the reset read numeroLinhas; otherwise,
        // with linhas_ 50 and rows 50 to 99 appended, those fifty are inserted and linhas_ becomes
        // 100.
        if (primeira < linhas_) return; // already announced by a reset
        beginInsertRows({}, primeira, ultima);
        linhas_ = ultima + 1;
        endInsertRows();
    });
    atualizaColunas();
}

void ModeloDataSet::atualizaColunas()
{
    beginResetModel();
    colunas_.clear();
    linhas_ = 0;
    // dataset_ is a QPointer, so a deleted data set leaves an empty model; fields not marked
    // visible get no column.
    if (dataset_) {
        for (const auto& c : dataset_->campos())
            if (c->visivel) colunas_.push_back(c.get());
        if (dataset_->ativo()) linhas_ = dataset_->numeroLinhas();
    }
    endResetModel();
}

const Campo* ModeloDataSet::campoDaColuna(int coluna) const
{
    return coluna >= 0 && coluna < int(colunas_.size()) ? colunas_[size_t(coluna)] : nullptr;
}

int ModeloDataSet::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : linhas_;
}

int ModeloDataSet::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(colunas_.size());
}

QVariant ModeloDataSet::data(const QModelIndex& indice, int papel) const
{
    const Campo* campo = campoDaColuna(indice.column());
    if (!campo || !dataset_ || indice.row() >= linhas_) return {};
    // Alignment comes from the field, always vertically centred.
    if (papel == Qt::TextAlignmentRole) return QVariant::fromValue(campo->alinhamento | Qt::AlignVCenter);
    const bool cor = papel == Qt::ForegroundRole && corDaLinha_;
    if (papel != Qt::DisplayRole && papel != Qt::EditRole && !cor) return {};
    // Text handlers read the data set's current row, as they do everywhere else.
    DataSet& d = *dataset_;
    // The bookmark is restored afterwards so repainting the view does not move the row the rest of
    // the form works on.
    const DataSet::Marcador antes = d.marcador();
    d.vaiPara(indice.row());
    QVariant r;
    if (cor) {
        // No colour leaves the variant invalid, and the view uses its own colour.
        if (const std::optional<Cor> c = corDaLinha_(d)) r = QColor(c->vermelho, c->verde, c->azul);
    } else {
        r = papel == Qt::DisplayRole ? campo->textoExibicao() : campo->textoEdicao();
    }
    d.vaiPara(antes);
    return r;
}

void ModeloDataSet::defineCorDaLinha(CorDaLinha cor)
{
    corDaLinha_ = std::move(cor);
    if (linhas_ > 0)
        Q_EMIT dataChanged(index(0, 0), index(linhas_ - 1, columnCount() - 1), {Qt::ForegroundRole});
}

QVariant ModeloDataSet::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal) return QAbstractTableModel::headerData(secao, orientacao, papel);
    const Campo* campo = campoDaColuna(secao);
    if (!campo) return {};
    if (papel == Qt::DisplayRole) return campo->rotuloExibido();
    if (papel == Qt::SizeHintRole) {
        // Width is the width of '0' times the field's display width plus 8 px: with a 7 px '0' and
        // width 10, 78 px.
        const QFontMetrics medidas(QGuiApplication::font());
        return QSize(medidas.horizontalAdvance(u'0') * campo->larguraExibida() + 8, medidas.height() + 6);
    }
    return {};
}

bool ModeloDataSet::canFetchMore(const QModelIndex& pai) const
{
    // Only while the data set is open and has rows left to fetch; new rows arrive through
    // linhasAcrescentadas.
    return !pai.isValid() && dataset_ && dataset_->ativo() && !dataset_->todosBuscados();
}

void ModeloDataSet::fetchMore(const QModelIndex& pai)
{
    if (canFetchMore(pai)) dataset_->buscaPacote();
}

} // namespace pdv
