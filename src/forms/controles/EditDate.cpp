#include "forms/controles/EditDate.h"

#include "core/Formatos.h"

#include <optional>

namespace pdv {

namespace {
std::function<QDate()> relogio;

// A part of the text read with "0" put in front, so that blanks give 0; nothing when it is no number.
std::optional<int> numero(const QString& parte)
{
    bool ok = false;
    const int v = (QStringLiteral("0") + parte.trimmed()).toInt(&ok);
    if (!ok) return std::nullopt;
    return v;
}

bool bissexto(int ano)
{
    return ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0);
}

int diasDoMes(int ano, int mes)
{
    static constexpr int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return mes == 2 && bissexto(ano) ? 29 : dias[mes - 1];
}

QString doisDigitos(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

// A year written with one or two digits falls in the hundred years that begin fifty before now.
int anoNaJanela(int ano, int anoAtual)
{
    const int base = anoAtual - 50;
    int a = ano + base / 100 * 100;
    if (a < base) a += 100;
    return a;
}
} // namespace

TEditDate::TEditDate(QWidget* parent) : TMaskEdit(parent)
{
    setEditMask(QStringLiteral("99/99/9999;1; "));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // the original boxes keep their width
    resize(sizeHint());
}

QSize TEditDate::sizeHint() const
{
    return TamanhoPara(65, QStringLiteral("00/00/0000"));
}

void TEditDate::DefineHoje(std::function<QDate()> hoje)
{
    relogio = std::move(hoje);
}

QDate TEditDate::Hoje()
{
    return relogio ? relogio() : QDate::currentDate();
}

TEditDate::Conclusao TEditDate::ConcluiData(const QString& texto, const QDate& hoje)
{
    Conclusao r{texto, false};
    auto mes = numero(texto.mid(3, 2));
    auto ano = numero(texto.mid(6, 4));
    const auto dia = numero(texto.mid(0, 2));
    if (!mes || !ano || !dia) return r;
    if (*mes == 0) mes = hoje.month();
    if (*ano == 0) ano = hoje.year();

    if (*mes <= 12 && *dia > diasDoMes(*ano, *mes))
        r.texto =
            doisDigitos(diasDoMes(*ano, *mes)) + u'/' + doisDigitos(*mes) + u'/' + QString::number(*ano);
    r.texto = r.texto.left(2) + u'/' + doisDigitos(*mes) + u'/' + QString::number(*ano);

    // Read back as a date: the day must be written, and the date must exist.
    const QString textoDia = r.texto.left(2).trimmed();
    bool ok = false;
    const int d = textoDia.toInt(&ok);
    if (!ok || textoDia.isEmpty()) return r;
    const int a = QString::number(*ano).size() <= 2 ? anoNaJanela(*ano, hoje.year()) : *ano;
    const QDate data(a, *mes, d);
    if (!data.isValid()) return r;
    r.texto = data.toString(QStringLiteral("dd/MM/yyyy"));

    if (a < 1900 || a > 2100) r.texto = r.texto.left(6) + QString::number(a < 1900 ? 1900 : 2070);
    r.valida = true;
    return r;
}

void TEditDate::DoEnter()
{
    if (text() == MascaraVazia && autoEnter_) setText(Hoje().toString(Formatos.dataCurta));
    selectAll();
    // No enter event, as in the original control.
}

void TEditDate::DoExit()
{
    if (text() != MascaraVazia) {
        Formatos.dataCurta = QStringLiteral("dd/MM/yyyy");
        const Conclusao c = ConcluiData(text(), Hoje());
        setText(c.texto);
        if (!c.valida) {
            RetomaFoco();
            Caixa(QStringLiteral("Data inválida."), QStringLiteral("Atenção"), DesktopService::Icone::Erro);
        }
    } else if (autoExit_) {
        setText(Hoje().toString(Formatos.dataCurta));
    }
    TMaskEdit::DoExit();
}

} // namespace pdv
