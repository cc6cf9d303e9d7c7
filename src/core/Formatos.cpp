/*
 * Both functions take their values from a default-built FormatosRegionais; only
 * DefineFormatosPadrao also restores the time pattern, decimals and symbol.
 */
#include "core/Formatos.h"

namespace pdv {

void DefineFormatosPadrao()
{
    Formatos = FormatosRegionais{};
}

void AjustaFormatosDoFormulario()
{
    const FormatosRegionais brasileiros;
    Formatos.separadorMilhar = brasileiros.separadorMilhar;
    Formatos.separadorDecimal = brasileiros.separadorDecimal;
    Formatos.separadorData = brasileiros.separadorData;
    Formatos.separadorHora = brasileiros.separadorHora;
    Formatos.dataCurta = brasileiros.dataCurta;
    // Trimming before adding one blank keeps repeated calls from piling up spaces.
    Formatos.simboloMoeda = Formatos.simboloMoeda.trimmed() + u' ';
}

} // namespace pdv
