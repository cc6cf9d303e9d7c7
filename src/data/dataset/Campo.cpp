/*
 * Reads a field's value through its data set's current row and converts it on demand. Each typed
 * getter returns the type's zero or empty value for null, and the integer, number and date getters
 * raise ErroConversao when the value cannot be read as that type. Text for grids and forms comes
 * from a per-field handler when one is set, or else from the type's default rendering with the
 * program's date, time and decimal formats.
 */
#include "data/dataset/Campo.h"

#include "core/Conversoes.h"
#include "core/Excecoes.h"
#include "core/Formatos.h"
#include "data/dataset/DataSet.h"

namespace pdv {

Campo::Campo(DataSet* dataset, QString nome_, Tipo tipo_, int tamanho_)
    : nome(std::move(nome_)), tipo(tipo_), tamanho(tamanho_), dataset_(dataset)
{
    // Numeric types are right-aligned by default; the field can still be changed afterwards.
    if (tipo == Tipo::Inteiro || tipo == Tipo::Numero || tipo == Tipo::Moeda) alinhamento = Qt::AlignRight;
}

int Campo::larguraExibida() const
{
    if (larguraExibicao > 0) return larguraExibicao;
    switch (tipo) {
    case Tipo::Texto:
        // A text column with no known size shows 20 characters.
        return tamanho > 0 ? tamanho : 20;
    case Tipo::Inteiro:
        return 10;
    case Tipo::Numero:
    case Tipo::Moeda:
        return 12;
    case Tipo::Data:
        return 10;
    case Tipo::DataHora:
        return 18;
    case Tipo::Booleano:
        return 5;
    case Tipo::Memo:
    case Tipo::Binario:
        return 10;
    }
    return 10;
}

QVariant Campo::valor() const
{
    // Null without a data set, when it is closed or when it has no rows; otherwise the current row
    // decides, which for a lookup field means a search in the lookup data set.
    if (!dataset_ || !dataset_->ativo() || dataset_->vazio()) return {};
    return dataset_->valorNaLinha(*this, dataset_->linhaAtual());
}

bool Campo::ehNulo() const
{
    return valor().isNull();
}

QString Campo::texto() const
{
    const QVariant v = valor();
    if (v.isNull()) return {};
    // Dates take the short-date format through textoPadrao rather than QVariant's own text; edit
    // mode, so no display format applies.
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) return textoPadrao(false);
    return v.toString();
}

int Campo::inteiro() const
{
    const qint64 v = inteiroLongo();
    // Values beyond int's range raise rather than wrap.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw ErroConversao(QStringLiteral("Valor do campo %1 fora do intervalo de um inteiro.").arg(nome));
    return int(v);
}

qint64 Campo::inteiroLongo() const
{
    const QVariant v = valor();
    if (v.isNull()) return 0;
    bool ok = false;
    const qint64 r = v.toLongLong(&ok);
    if (ok) return r;
    // Fallback for text such as "12.0", which the integer parse rejects: the double 12 is whole
    // and gives 12, while "12.5" raises.
    const double d = v.toDouble(&ok);
    if (ok && d == double(qint64(d))) return qint64(d);
    throw ErroConversao(
        QStringLiteral("'%1' não é um valor inteiro válido para o campo %2.").arg(v.toString(), nome));
}

double Campo::numero() const
{
    const QVariant v = valor();
    if (v.isNull()) return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw ErroConversao(
            QStringLiteral("'%1' não é um valor numérico válido para o campo %2.").arg(v.toString(), nome));
    return d;
}

Currency Campo::moeda() const
{
    const QVariant v = valor();
    if (v.isNull()) return {};
    // Integer values are scaled exactly into the currency's raw form, with no pass through double.
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return Currency::deBruto(v.toLongLong() * Currency::Escala);
    return Currency::deDouble(numero());
}

QDateTime Campo::dataHora() const
{
    const QVariant v = valor();
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    const QDateTime d = v.toDateTime();
    if (!d.isValid())
        throw ErroConversao(
            QStringLiteral("'%1' não é uma data válida para o campo %2.").arg(v.toString(), nome));
    return d;
}

bool Campo::booleano() const
{
    const QVariant v = valor();
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toUpper();
        // Text counts as true only for 1, S, TRUE or T after trimming and upper-casing, so "s" is
        // true and "N" or "sim" are false.
        return t == u"1" || t == u"S" || t == u"TRUE" || t == u"T";
    }
    return v.toBool();
}

QString Campo::textoPadrao(bool exibicao) const
{
    const QVariant v = valor();
    if (v.isNull()) return {};
    if (exibicao && !formatoExibicao.isEmpty() &&
        (tipo == Tipo::Numero || tipo == Tipo::Moeda || tipo == Tipo::Inteiro))
        return FormatFloat(formatoExibicao, numero());
    switch (tipo) {
    case Tipo::Data:
        return dataHora().date().toString(Formatos.dataCurta);
    case Tipo::DataHora: {
        const QDateTime d = dataHora();
        // A date-time at midnight shows only its date.
        if (d.time() == QTime(0, 0)) return d.date().toString(Formatos.dataCurta);
        return d.toString(Formatos.dataCurta + u' ' + Formatos.horaLonga);
    }
    case Tipo::Numero: {
        // Up to 15 significant digits, with the decimal point swapped for the configured
        // separator: 3.5 gives "3,5" when that separator is ','.
        QString t = QString::number(numero(), 'g', 15);
        return t.replace(u'.', Formatos.separadorDecimal);
    }
    case Tipo::Moeda:
        return CurrToStrCurto(moeda(), Formatos.separadorDecimal);
    case Tipo::Booleano:
        return booleano() ? QStringLiteral("True") : QStringLiteral("False");
    case Tipo::Binario:
        return QStringLiteral("(BLOB)");
    default:
        return v.toString();
    }
}

QString Campo::textoExibicao() const
{
    // The handler receives true here and false from textoEdicao, and it replaces the default text
    // entirely.
    return aoObterTexto ? aoObterTexto(*this, true) : textoPadrao(true);
}

QString Campo::textoEdicao() const
{
    return aoObterTexto ? aoObterTexto(*this, false) : textoPadrao(false);
}

} // namespace pdv
