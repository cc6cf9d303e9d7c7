#pragma once
// The data module's models as data: each model's table and lookup fields (modelos.txt), its
// columns from the schema catalogue's final structure, and the display handlers bound to its
// fields. The models' data sets are built from here.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace pdv {

struct LookupModelo {
    QString campo; // the lookup field's name
    QString modeloRelacionado;
    QString campoResultado; // in the related model
    QString chavePropria;   // in this model
    QString chaveRelacionada;
};

struct Modelo {
    QString nome;   // "tReceber"
    QString tabela; // "RECEBER"
    std::vector<LookupModelo> lookups;
    QStringList calculados;           // fields with no column of the table
    QHash<QString, QString> formatos; // display format by upper-case field name
    // The model's field names in order: the table's columns, the calculated fields, then the
    // lookup fields (a lookup named as a column takes its place).
    QStringList campos() const;
    bool temCampo(const QString& nome) const;
    const LookupModelo* lookup(const QString& campo) const;
};

class CatalogoModelos {
public:
    static const CatalogoModelos& Padrao();
    // ErroPdv naming the line when the text is not a valid model list.
    static CatalogoModelos Le(const QString& texto);

    const std::vector<Modelo>& modelos() const { return modelos_; }
    const Modelo* modelo(const QString& nome) const; // any case; null when missing

    // The caption of a column the suite repeats; empty for the others.
    QString rotulo(const QString& coluna) const { return rotulos_.value(coluna.toUpper()); }
    bool oculto(const QString& coluna) const { return ocultos_.contains(coluna.toUpper()); }

private:
    std::vector<Modelo> modelos_;
    QHash<QString, QString> rotulos_;
    QSet<QString> ocultos_;
    QHash<QString, int> porNome_;
};

} // namespace pdv
