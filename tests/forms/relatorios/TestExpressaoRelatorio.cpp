// Totals add up as the lines show them: money summed in four decimals and rounded on its decimal
// value, integers summed exactly, however large.

#include "data/dataset/DataSet.h"
#include "forms/relatorios/ExpressaoRelatorio.h"
#include "support/AmbienteTeste.h"
#include "support/BackendRoteirizado.h"
#include "support/ImprimeQString.h"

namespace pdv {
namespace {

using Totais = teste::AmbienteTeste;

QString total(const QString& expressao, Campo::Tipo tipo, const QList<QVariant>& valores,
              const QString& mascara)
{
    DataSet d;
    d.adicionaCampo(QStringLiteral("V"), tipo);
    std::vector<QList<QVariant>> linhas;
    for (const QVariant& v : valores) linhas.push_back({v});
    d.abre(teste::Linhas({QStringLiteral("V")}, std::move(linhas),
                         {tipo == Campo::Tipo::Inteiro ? QMetaType::LongLong : QMetaType::Double}));
    d.ultimo();
    const QVariant v = AvaliaExpressao(expressao, &d, 0, d.numeroLinhas() - 1);
    return ResultadoNumerico(v) ? FormataMascara(mascara, v) : v.toString();
}

TEST_F(Totais, SomasExatas)
{
    const QString moeda = QStringLiteral("###,###,##0.00");
    const struct {
        const char* expressao;
        Campo::Tipo tipo;
        QList<QVariant> valores;
        const char* mascara;
        const char* impresso;
    } casos[] = {
        // A price of 1,005 totals 1,01 (a double sum would give 1,00); 2,675 gives 2,68.
        {"SUM(V)", Campo::Tipo::Moeda, {1.005}, "###,###,##0.00", "1,01"},
        {"SUM(V)", Campo::Tipo::Moeda, {2.675}, "###,###,##0.00", "2,68"},
        {"SUM(V)", Campo::Tipo::Moeda, {-2.675}, "###,###,##0.00", "-2,68"},
        {"SUM(V)", Campo::Tipo::Moeda, {0.1, 0.2, 0.3, 0.4}, "###,###,##0.00", "1,00"},
        {"SUM(V)", Campo::Tipo::Moeda, {1234567.891, 0.004}, "###,###,##0.00", "1.234.567,90"},
        {"SUM(V)", Campo::Tipo::Moeda, {-0.001}, "###,###,##0.00", "0,00"},
        {"SUM(V) * 2", Campo::Tipo::Moeda, {1.005}, "###,###,##0.00", "2,01"},
        // Integers past 10^15 stay exact and print without an exponent.
        {"SUM(V)", Campo::Tipo::Inteiro, {4503599627370496LL, 4503599627370497LL}, "", "9007199254740993"},
        {"SUM(V)", Campo::Tipo::Inteiro, {1, 2, QVariant()}, "", "3"},
        {"SUM(V)", Campo::Tipo::Inteiro, {1500000, 1}, "###,###,##0.00", "1.500.001,00"},
        {"AVG(V)", Campo::Tipo::Moeda, {1.0, 2.0}, "###,###,##0.00", "1,50"},
        {"MAX(V)", Campo::Tipo::Moeda, {1.005, 0.5}, "###,###,##0.00", "1,01"},
        {"COUNT(V)", Campo::Tipo::Moeda, {1.0, 2.0}, "", "2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.expressao);
        EXPECT_EQ(total(QString::fromLatin1(c.expressao), c.tipo, c.valores, QString::fromLatin1(c.mascara)),
                  QString::fromLatin1(c.impresso))
            << c.impresso;
    }
    EXPECT_EQ(FormataMascara(moeda, 2.5), u"2,50"_qs); // plain doubles still print
}

} // namespace
} // namespace pdv
