#pragma once
// A stream of result rows, read one at a time so that a data set holds only the rows it fetched.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <vector>

namespace pdv {

struct DescricaoColuna {
    QString nome;
    QMetaType::Type tipo = QMetaType::QString;
    int tamanho = 0; // characters of a text column; 0 when unknown
};

class Cursor {
public:
    virtual ~Cursor() = default;
    virtual const QList<DescricaoColuna>& colunas() const = 0;
    // Reads the next row (one value per column, null for SQL NULL); false after the last row.
    virtual bool proxima(QList<QVariant>& linha) = 0;
};

// Rows already in memory: results that the program builds itself (emulated catalogue, procedure outputs).
class CursorMemoria : public Cursor {
public:
    CursorMemoria(QList<DescricaoColuna> colunas, std::vector<QList<QVariant>> linhas)
        : colunas_(std::move(colunas)), linhas_(std::move(linhas))
    {
    }
    const QList<DescricaoColuna>& colunas() const override { return colunas_; }
    bool proxima(QList<QVariant>& linha) override
    {
        if (proxima_ >= linhas_.size()) return false;
        linha = std::move(linhas_[proxima_++]);
        return true;
    }

private:
    QList<DescricaoColuna> colunas_;
    std::vector<QList<QVariant>> linhas_;
    size_t proxima_ = 0;
};

} // namespace pdv
