#pragma once
// Process-wide number and date formats. They start as the user's regional ones; every base
// window (and start-up) switches them to the Brazilian ones the suite works with.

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

// The Brazilian formats: "," decimals, "." thousands, "/" dates, ":" times, "dd/mm/yyyy".
void DefineFormatosPadrao();
// The formats of the user's locale, as in force before any base window exists.
void DefineFormatosDoSistema();
// What every base window sets when it is created: the Brazilian separators and short date, and the
// currency symbol trimmed with one blank after it ("R$" becomes "R$ "); the rest is left as it is.
void AjustaFormatosDoFormulario();

} // namespace pdv
