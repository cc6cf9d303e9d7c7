// Helper process of the locale test: sets the formats up as the programs do when they start and
// prints how the suite's stored values read and show. Usage: pdv_auxiliar_formatos

#include "config/Parametros.h"
#include "core/Conversoes.h"
#include "core/Formatos.h"
#include "desktop/UtilJanelas.h"

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QTextStream>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    pdv::DefineFormatosPadrao();
    QTextStream saida(stdout);
    QLineEdit hora;
    hora.setText(QStringLiteral(" 7:5 "));
    pdv::checkHora(&hora);
    saida << "hora=" << hora.text() << '\n';
    saida << "multa="
          << pdv::CurrToStr2(4, false, pdv::ParametroValor(QStringLiteral("RECMULTA"), QStringLiteral("2,5")))
          << '\n';
    saida << "juros="
          << pdv::CurrToStr2(4, false,
                             pdv::ParametroValor(QStringLiteral("RECJUROS"), QStringLiteral("1,25%")))
          << '\n';
    saida << "data=" << QDate(2026, 7, 9).toString(pdv::Formatos.dataCurta) << '\n';
    saida << "moeda=" << pdv::Formatos.simboloMoeda << "|\n";
    return 0;
}
