#pragma once

#include "data/sql/Cursor.h"

#include <QList>
#include <QVariant>

namespace pdv::teste {

// A cursor that counts how many rows were read from it, to show what packets fetch.
class CursorContado : public Cursor {
public:
    CursorContado(int total, int* lidas) : total_(total), lidas_(lidas)
    {
        colunas_ = {{QStringLiteral("CODIGO"), QMetaType::LongLong, 0},
                    {QStringLiteral("NOME"), QMetaType::QString, 40}};
    }
    const QList<DescricaoColuna>& colunas() const override { return colunas_; }
    bool proxima(QList<QVariant>& linha) override
    {
        if (*lidas_ >= total_) return false;
        ++*lidas_;
        linha = {qlonglong(*lidas_), QStringLiteral("Item %1").arg(*lidas_)};
        return true;
    }

private:
    QList<DescricaoColuna> colunas_;
    int total_;
    int* lidas_;
};

} // namespace pdv::teste
