/*
 * A QTableWidget holding strings, addressed in grid rows where a fixed title row is row 0. With
 * one fixed row, that row lives in the horizontal header items and grid row r is model row r-1;
 * with none, grid and model rows match. Celula, setCelula and the row methods add or subtract
 * fixas_ to move between the two numberings. A private delegate paints every cell, and moveCursor
 * and setColuna share colunaDestino to step over hidden columns. setLinhasFixas moves the title
 * texts between the header and the first model row, so switching keeps them.
 */
#include "forms/controles/Grade.h"

#include "core/Excecoes.h"
#include "core/Formatos.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace pdv {

namespace {
// Draws a cell as the suite's grid does: striped fill, window-text colour, bold current cell,
// numbers against the right edge, a vertical line on the right and no selection colour.
class DesenhoCelula : public QStyledItemDelegate {
public:
    // The grid is the delegate's parent and is read while painting for the fixed-row count, the
    // current index and focus.
    DesenhoCelula(tGrade* grade) : QStyledItemDelegate(grade), grade_(grade) {}

    void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        const QRect r = opcao.rect;
        // Stripes follow grid rows, title included: with one fixed row, model row 0 is grid row 1
        // (odd, Base) and model row 1 is grid row 2 (Midlight).
        const int linha = indice.row() + grade_->LinhasFixas();
        const QPalette& pal = opcao.palette;
        p->save();
        p->setClipRect(r);
        p->fillRect(r, linha % 2 == 1 ? pal.color(QPalette::Base) : pal.color(QPalette::Midlight));

        // Bold text and the focus frame appear only while the grid has focus, so an unfocused grid
        // marks no current cell.
        const bool atual = indice == grade_->currentIndex() && grade_->hasFocus();
        QFont fonte = opcao.font;
        fonte.setBold(atual);
        p->setFont(fonte);
        p->setPen(pal.color(QPalette::Text));
        const QFontMetrics fm(fonte);
        const QString texto = indice.data(Qt::DisplayRole).toString();
        const QString aparado = texto.trimmed();
        // Numeric text ends 2 px inside the right edge: for a cell with left 0 and width 64,
        // r.right() is 63 and x is 64 minus the advance minus 2; other text starts 2 px from the
        // left.
        const int x =
            tGrade::TextoNumerico(aparado) ? r.right() + 1 - fm.horizontalAdvance(aparado) - 2 : r.left() + 2;
        // The text box is centred vertically and drawText takes a baseline, hence the ascent
        // added.
        const int y = r.top() + r.height() / 2 - fm.height() / 2;
        p->drawText(x, y + fm.ascent(), texto);

        // The built-in grid is turned off in the constructor, so this right-edge line is the only
        // column separator.
        p->setPen(pal.color(QPalette::Mid));
        p->drawLine(r.topRight(), r.bottomRight());
        if (atual) {
            QStyleOptionFocusRect foco;
            foco.initFrom(grade_);
            // One pixel narrower so the frame leaves the separator line visible.
            foco.rect = r.adjusted(0, 0, -1, 0);
            foco.backgroundColor = pal.color(QPalette::Base);
            grade_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &foco, p, grade_);
        }
        p->restore();
    }

private:
    tGrade* grade_;
};

// Every out-of-range index in this file raises this same error.
[[noreturn]] void foraDosLimites()
{
    throw ErroPdv(QStringLiteral("Índice da grade fora dos limites."));
}
} // namespace

tGrade::tGrade(QWidget* parent) : QTableWidget(parent)
{
    setItemDelegate(new DesenhoCelula(this));
    // Cells cannot be edited in place; text changes only through setCelula.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid instead of moving between cells.
    setTabKeyNavigation(false);
    setShowGrid(false);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(19);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(64);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    // The original grid's size: five columns and five rows, the title row among them.
    setColumnCount(5);
    // Grid rows: with the default single fixed row, this leaves four model rows.
    setLinhas(5);
}

void tGrade::setLinhasFixas(int n)
{
    // Any positive count becomes 1, so at most one fixed row exists; an unchanged count returns
    // before any text is moved.
    n = n > 0 ? 1 : 0;
    if (n == fixas_) return;
    const int colunas = columnCount();
    if (n == 0) {
        // The title row becomes an ordinary first row.
        QStringList titulos;
        // Read while fixas_ is still 1, so row 0 returns the header texts.
        for (int c = 0; c < colunas; ++c) titulos << Celula(c, 0);
        // fixas_ is cleared before writing, so row 0 now addresses the newly inserted model row;
        // Linhas() stays the same.
        fixas_ = 0;
        insertRow(0);
        for (int c = 0; c < colunas; ++c) setCelula(c, 0, titulos.at(c));
        setHorizontalHeaderLabels(QStringList());
        horizontalHeader()->hide();
    } else {
        QStringList titulos;
        // With fixas_ still 0, row 0 reads the first model row, whose texts become the titles.
        for (int c = 0; c < colunas; ++c) titulos << Celula(c, 0);
        removeRow(0);
        // Set after removeRow, so the writes below go to header items; a grid that had only that
        // row gets a blank data row so at least one remains.
        fixas_ = 1;
        horizontalHeader()->show();
        if (rowCount() == 0) insertRow(0);
        for (int c = 0; c < colunas; ++c) setCelula(c, 0, titulos.at(c));
    }
    garanteCelulaAtual();
}

void tGrade::setLinhas(int n)
{
    // Clamped so one data row always remains: with one fixed row, setLinhas(0) gives one model row
    // and setLinhas(5) gives four.
    setRowCount(std::max(n, fixas_ + 1) - fixas_);
    garanteCelulaAtual();
}

void tGrade::garanteCelulaAtual()
{
    // Row changes can leave no current cell; moveCursor falls back to Qt's default moves without
    // one.
    if (!currentIndex().isValid() && rowCount() > 0 && columnCount() > 0) setCurrentCell(0, 0);
}

QString tGrade::Celula(int coluna, int linha) const
{
    // Unlike setCelula, reading out of range never throws: a bad column, or a row past the end,
    // reads as empty.
    if (coluna < 0 || coluna >= columnCount()) return {};
    if (linha < fixas_) {
        const QTableWidgetItem* titulo = horizontalHeaderItem(coluna);
        return titulo ? titulo->text() : QString();
    }
    const QTableWidgetItem* celula = item(linha - fixas_, coluna);
    return celula ? celula->text() : QString();
}

void tGrade::setCelula(int coluna, int linha, const QString& texto)
{
    if (coluna < 0 || coluna >= columnCount() || linha < 0 || linha >= Linhas()) foraDosLimites();
    if (linha < fixas_) {
        auto* titulo = new QTableWidgetItem(texto);
        titulo->setTextAlignment(
            (TextoNumerico(texto.trimmed()) && !texto.trimmed().isEmpty() ? Qt::AlignRight : Qt::AlignLeft) |
            Qt::AlignVCenter);
        setHorizontalHeaderItem(coluna, titulo);
        return;
    }
    QTableWidgetItem* celula = item(linha - fixas_, coluna);
    if (!celula) {
        // Items are created on first write, enabled and selectable but not editable; a cell never
        // written has no item and reads as empty.
        celula = new QTableWidgetItem;
        celula->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(linha - fixas_, coluna, celula);
    }
    celula->setText(texto);
}

int tGrade::LarguraColuna(int coluna) const
{
    // Returning -1 for a hidden column lets a width read and written back through setLarguraColuna
    // keep it hidden.
    return isColumnHidden(coluna) ? -1 : columnWidth(coluna);
}

void tGrade::setLarguraColuna(int coluna, int largura)
{
    setColumnHidden(coluna, largura < 0);
    if (largura >= 0) setColumnWidth(coluna, largura);
}

int tGrade::Coluna() const
{
    // With no current cell these report column 0 and the first data row.
    return std::max(currentColumn(), 0);
}

int tGrade::Linha() const
{
    return std::max(currentRow(), 0) + fixas_;
}

void tGrade::setColuna(int coluna)
{
    if (coluna < 0 || coluna >= columnCount()) foraDosLimites();
    // A hidden target is replaced by the next visible column in the direction of the move; when
    // there is none the cell stays put and no error is raised.
    const int destino = colunaDestino(coluna, Coluna());
    if (destino >= 0) setCurrentCell(std::max(currentRow(), 0), destino);
}

void tGrade::setLinha(int linha)
{
    if (linha < fixas_ || linha >= Linhas()) foraDosLimites();
    setCurrentCell(linha - fixas_, Coluna());
}

int tGrade::colunaDestino(int alvo, int atual) const
{
    if (!isColumnHidden(alvo)) return alvo;
    const int passo = alvo > atual ? 1 : -1;
    // Replacements never reach column 0 or the last column: with five columns, moving right from 1
    // into hidden 2 checks only column 3.
    for (int k = alvo + passo; k > 0 && k < columnCount() - 1; k += passo)
        if (!isColumnHidden(k)) return k;
    return -1;
}

QModelIndex tGrade::moveCursor(CursorAction acao, Qt::KeyboardModifiers modificadores)
{
    const QModelIndex atual = currentIndex();
    if (!atual.isValid()) return QTableWidget::moveCursor(acao, modificadores);
    int alvo;
    int linha = atual.row();
    switch (acao) {
    case MoveLeft:
        alvo = atual.column() - 1;
        break;
    case MoveRight:
        alvo = atual.column() + 1;
        break;
    case MoveHome:
        alvo = 0;
        // Home goes to the first column, and with Ctrl also to the first row; End likewise to the
        // last.
        if (modificadores & Qt::ControlModifier) linha = 0;
        break;
    case MoveEnd:
        alvo = columnCount() - 1;
        if (modificadores & Qt::ControlModifier) linha = rowCount() - 1;
        break;
    default:
        // Up, Down and page moves keep Qt's behaviour and do not skip hidden columns.
        return QTableWidget::moveCursor(acao, modificadores);
    }
    if (alvo < 0 || alvo >= columnCount()) return atual;
    const int destino = colunaDestino(alvo, atual.column());
    // Home into a hidden column 0 searches leftwards, finds nothing and keeps the current cell.
    return destino < 0 ? atual : model()->index(linha, destino, rootIndex());
}

bool tGrade::TextoNumerico(const QString& texto)
{
    // An empty or all-blank text counts as numeric, which is why setCelula tests emptiness as
    // well.
    for (QChar c : texto)
        if (!(c.isDigit() || c == u'%' || c == u'-' || c == Formatos.separadorDecimal ||
              c == Formatos.separadorMilhar))
            return false;
    return true;
}

bool tGrade::linhaEmBranco(int linha) const
{
    // Blank means every cell trims to empty; grid row 0 checks the titles when they are fixed.
    for (int c = 0; c < columnCount(); ++c)
        if (!Celula(c, linha).trimmed().isEmpty()) return false;
    return true;
}

void tGrade::Limpa()
{
    // Starts at grid row 1 whatever fixas_ is, so without a fixed row the first ordinary row keeps
    // its texts; setLinhas then leaves one data row.
    for (int r = std::max(1, fixas_); r < Linhas(); ++r)
        for (int c = 0; c < columnCount(); ++c) delete takeItem(r - fixas_, c);
    setLinhas(fixas_ + 1);
}

void tGrade::IncluiLinha(const QStringList& textos)
{
    // Searches grid rows from 0, title included, and grows the grid by one blank row when none is
    // free, so at most one growth happens.
    int livre = -1;
    while (livre < 0) {
        for (int r = 0; r < Linhas() && livre < 0; ++r)
            if (linhaEmBranco(r)) livre = r;
        if (livre < 0) setLinhas(Linhas() + 1);
    }
    // Texts beyond the column count are ignored; fewer texts leave the remaining cells as they
    // were.
    for (int c = 0; c < std::min(int(textos.size()), columnCount()); ++c) setCelula(c, livre, textos.at(c));
    // The current row becomes the last row, which is the filled row only when the free row found
    // was the last one.
    setLinha(Linhas() - 1);
}

void tGrade::PrimeiraLinha()
{
    // Grid row 1: the first data row when a title row is fixed, the second row otherwise.
    setLinha(1);
}

bool tGrade::Localiza(int coluna, const QString& texto)
{
    // Compares trimmed texts case-sensitively and stops at the first match.
    const QString procurado = texto.trimmed();
    for (int r = 0; r < Linhas(); ++r) {
        if (Celula(coluna, r).trimmed() == procurado) {
            setLinha(r); // the fixed title row cannot be current: the grid's index error
            return true;
        }
    }
    return false;
}

} // namespace pdv
