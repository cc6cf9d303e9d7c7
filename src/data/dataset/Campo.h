#pragma once
// A field of a data set: a column of its rows (or a looked-up value) with the presentation
// attributes that grids, lookups, reports and forms read.

#include "core/Currency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

namespace pdv {

class DataSet;

class Campo {
public:
    enum class Tipo { Texto, Inteiro, Numero, Moeda, Data, DataHora, Booleano, Memo, Binario };
    enum FlagProvedor { NaAtualizacao = 1, NoWhere = 2, NaChave = 4, Oculto = 8 };

    // Value of another data set shown in this field: the row of `dataset` whose `camposChave`
    // equal this data set's `camposOrigem` gives `campoResultado`.
    struct Lookup {
        DataSet* dataset = nullptr;
        QString camposOrigem; // ";"-separated, in this data set
        QString camposChave;  // ";"-separated, in the lookup data set
        QString campoResultado;
    };

    // Text of a value for display (`exibicao` true) or editing; replaces the type's default text.
    using Manipulador = std::function<QString(const Campo& campo, bool exibicao)>;

    Campo(DataSet* dataset, QString nome, Tipo tipo, int tamanho = 0);

    // Presentation.
    QString nome;
    Tipo tipo;
    int tamanho = 0;
    QString rotulo;          // display label; the name when empty
    int larguraExibicao = 0; // in characters; from the type and size when 0
    bool visivel = true;
    int flagsProvedor = NaAtualizacao | NoWhere;
    bool obrigatorio = false;
    QString mascaraEdicao;
    QString formatoExibicao; // of a number on display ("0.00%"); the type's own text when empty
    Qt::Alignment alinhamento = Qt::AlignLeft;
    bool somenteLeitura = false;
    Manipulador aoObterTexto;
    Lookup lookup;          // used when `lookup.dataset` is set
    bool calculado = false; // no column fills it: the SELECT builder leaves it out
    QString origem;

    QString rotuloExibido() const { return rotulo.isEmpty() ? nome : rotulo; }
    int larguraExibida() const;
    bool ehLookup() const { return lookup.dataset != nullptr; }

    // Value in the data set's current row (null when the data set is empty or closed).
    QVariant valor() const;
    bool ehNulo() const;
    QString texto() const; // empty for null
    int inteiro() const;   // ErroConversao when the value is not a whole number
    qint64 inteiroLongo() const;
    double numero() const;
    Currency moeda() const;
    QDateTime dataHora() const;
    bool booleano() const;

    QString textoExibicao() const;
    QString textoEdicao() const;

    DataSet* dataset() const { return dataset_; }
    int coluna() const { return coluna_; }

private:
    friend class DataSet;
    QString textoPadrao(bool exibicao) const;

    DataSet* dataset_;
    int coluna_ = -1; // position in the row; -1 for a lookup field
};

} // namespace pdv
