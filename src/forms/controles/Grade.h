#pragma once
// Simple string grid: a title row over data rows filled in the order they are placed, striped,
// the current cell in bold, and moves that step over hidden columns (a negative width hides one).
// Rows are numbered as in the suite: row 0 is the title row, data rows start at 1.

#include <QTableWidget>

namespace pdv {

class tGrade : public QTableWidget {
    Q_OBJECT
    Q_PROPERTY(int Indexar READ Indexar WRITE setIndexar)
public:
    explicit tGrade(QWidget* parent = nullptr);

    // A column number kept with the grid (-1: none); the rows are never reordered by it.
    int Indexar() const { return indexar_; }
    void setIndexar(int v) { indexar_ = v; }

    // 1 (the default): row 0 is a fixed title row; 0: row 0 is an ordinary row.
    int LinhasFixas() const { return fixas_; }
    void setLinhasFixas(int n);
    // Rows counted with the title row; never fewer than the fixed rows plus one.
    int Linhas() const { return rowCount() + fixas_; }
    void setLinhas(int n);
    int Colunas() const { return columnCount(); }
    void setColunas(int n) { setColumnCount(n); }

    QString Celula(int coluna, int linha) const;
    void setCelula(int coluna, int linha, const QString& texto);
    // -1 for a hidden column.
    int LarguraColuna(int coluna) const;
    // A negative width hides the column.
    void setLarguraColuna(int coluna, int largura);

    // The current cell; moving into a hidden column follows the same rule as the keys.
    int Coluna() const;
    int Linha() const;
    void setColuna(int coluna);
    // A row that does not exist or is fixed raises an error, as the original grid did.
    void setLinha(int linha);

    void Limpa();
    void IncluiLinha(const QStringList& textos);
    void PrimeiraLinha();
    bool Localiza(int coluna, const QString& texto);

    // Whether a cell's text is drawn against the right edge: digits, "%", "-" and the separators only.
    static bool TextoNumerico(const QString& texto);

protected:
    QModelIndex moveCursor(CursorAction acao, Qt::KeyboardModifiers modificadores) override;

private:
    // The column a move from `atual` into `alvo` ends in, or -1 when it is refused.
    int colunaDestino(int alvo, int atual) const;
    bool linhaEmBranco(int linha) const;
    void garanteCelulaAtual();

    int indexar_ = -1;
    int fixas_ = 1;
};

} // namespace pdv
