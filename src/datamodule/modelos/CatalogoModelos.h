#pragma once
// The data module's models as data: each model's table and lookup fields (modelos.txt), its
// columns from the schema catalogue's final structure, the captions of its fields (rotulos.txt)
// and the display handlers bound to its fields. The models' data sets are built from here.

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
    // ErroPdv naming the file and the line when `modelos` is not a valid model list, or `rotulos`
    // not a valid caption list for those models (rotulos.txt).
    static CatalogoModelos Le(const QString& modelos, const QString& rotulos = {});

    const std::vector<Modelo>& modelos() const { return modelos_; }
    const Modelo* modelo(const QString& nome) const; // any case; null when missing

    // The caption a grid shows for the model's field (any case): the field's own caption
    // (rotulos.txt: its table's, for a column; the model's, for a lookup or calculated field),
    // else the one of every column of that name (modelos.txt); empty when neither gives one.
    QString rotulo(const Modelo& modelo, const QString& campo) const;
    bool oculto(const QString& coluna) const { return ocultos_.contains(coluna.toUpper()); }

private:
    void leRotulos(const QString& texto);

    std::vector<Modelo> modelos_;
    QHash<QString, QString> rotulos_;       // by upper-case column name, in every table
    QHash<QString, QString> rotulosTabela_; // by "TABLE.COLUMN", upper case
    QHash<QString, QString> rotulosModelo_; // by "TMODEL.FIELD", upper case
    QSet<QString> ocultos_;
    QHash<QString, int> porNome_;
};

} // namespace pdv
