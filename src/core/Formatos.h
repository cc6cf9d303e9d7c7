#pragma once
// Process-wide number and date formats: the Brazilian ones the suite's stored values are written
// in, from the start of the process, whatever the station's locale (LANG=C or en_US included).

#include <QChar>
#include <QString>

namespace pdv {

struct FormatosRegionais {
    QChar separadorDecimal = u',';
    QChar separadorMilhar = u'.';
    QChar separadorData = u'/';
    QChar separadorHora = u':';
    QString dataCurta = QStringLiteral("dd/MM/yyyy"); // Qt pattern
    QString horaLonga = QStringLiteral("HH:mm:ss");   // Qt pattern
    int decimaisMoeda = 2;
    QString simboloMoeda = QStringLiteral("R$ ");
};

inline FormatosRegionais Formatos;

// The Brazilian formats: "," decimals, "." thousands, "/" dates, ":" times, "dd/mm/yyyy",
// "hh:mm:ss", "R$ ". Every program of the suite sets them when it starts.
void DefineFormatosPadrao();
// What every base window sets when it is created: the Brazilian separators and short date, and the
// currency symbol trimmed with one blank after it ("R$" becomes "R$ "); the rest is left as it is.
void AjustaFormatosDoFormulario();

} // namespace pdv
