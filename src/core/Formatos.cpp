#include "core/Formatos.h"

#include <QLocale>

namespace pdv {

void DefineFormatosPadrao()
{
    Formatos = FormatosRegionais{};
}

void DefineFormatosDoSistema()
{
    const QLocale sistema = QLocale::system();
    FormatosRegionais f;
    f.separadorDecimal = sistema.decimalPoint().at(0);
    f.separadorMilhar = sistema.groupSeparator().isEmpty() ? QChar(u' ') : sistema.groupSeparator().at(0);
    f.dataCurta = sistema.dateFormat(QLocale::ShortFormat);
    f.horaLonga = sistema.timeFormat(QLocale::LongFormat);
    f.simboloMoeda = sistema.currencySymbol();
    Formatos = f;
}

void AjustaFormatosDoFormulario()
{
    const FormatosRegionais brasileiros;
    Formatos.separadorMilhar = brasileiros.separadorMilhar;
    Formatos.separadorDecimal = brasileiros.separadorDecimal;
    Formatos.separadorData = brasileiros.separadorData;
    Formatos.separadorHora = brasileiros.separadorHora;
    Formatos.dataCurta = brasileiros.dataCurta;
    Formatos.simboloMoeda = Formatos.simboloMoeda.trimmed() + u' ';
}

} // namespace pdv
