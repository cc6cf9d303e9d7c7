#pragma once
// A column type as T-SQL declares it ("NUMERIC ( 9,3 )", "[varchar](60)", "INT IDENTITY(1,1)"):
// its parts, the SQLite type the table is created with, what SQL Server's sp_columns reports and
// the program's type of its values: one table of types carries them all.

#include <QString>
#include <QVariant>

namespace pdv::tsql {

enum class ClasseTipo { Texto, Inteiro, Decimal, Data, Logico, Binario };

struct MetricasColuna {
    QVariant dataType, typeName, precision, length, scale, radix, sqlDataType, datetimeSub, charOctetLength;
    int ssDataType = 0;
};

struct TipoDeclarado {
    QString nome;      // lower case: "numeric", "varchar", "int"...
    int precisao = -1; // first size argument; -1 when absent; INT_MAX for MAX
    int escala = -1;   // second size argument
    bool identidade = false;
    qint64 semente = 1, incremento = 1;

    // ErroBanco when the text is not a type.
    static TipoDeclarado le(const QString& texto);

    ClasseTipo classe() const;
    bool texto() const { return classe() == ClasseTipo::Texto; }
    // The most characters a value may have (CHAR, VARCHAR and their N forms; 1 when the size is
    // not written); 0 when there is no limit.
    int limiteTexto() const;
    // NUMERIC and DECIMAL: the digits before the point (precision minus scale, 18 and 0 when not
    // written); -1 for every other type.
    int digitosInteiros() const;
    int escalaDecimal() const { return escala < 0 ? 0 : escala; }
    // Every value of `outro` fits this type unchanged: same class and storage, no smaller limit.
    bool aceitaTudoDe(const TipoDeclarado& outro) const;
    // The type the SQLite column is declared with; its name gives the column's affinity and lets
    // the backend type result columns.
    QString sqlite() const;
    MetricasColuna metricas(bool nula) const;
};

// The class of a SQLite declared type, as written by TipoDeclarado::sqlite() (or any T-SQL name).
ClasseTipo classeDoTipo(const QString& declarado);
// The program's type for a result column declared so; a text when the type is unknown.
QMetaType::Type TipoQtDoTipo(const QString& declarado);

} // namespace pdv::tsql
