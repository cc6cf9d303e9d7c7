/*
 * Rewrites text literals in mm/dd/yyyy form with an optional time, or in ISO yyyy-mm-dd form with
 * a required time, as yyyy-MM-ddTHH:mm:ss. Milliseconds are added only when they are not zero.
 * Protected literals, those over 30 characters and those naming no valid date or time are left as
 * they are.
 */
#include "data/embutido/tsql/passos/PassoDataLiteral.h"

#include <QDateTime>
#include <QRegularExpression>

namespace pdv::tsql {

void PassoDataLiteral::exec(Contexto& ctx) const
{
    static const QRegularExpression americana(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?\s*$)"));
    static const QRegularExpression iso(QStringLiteral(
        R"(^\s*(\d{4})-(\d{2})-(\d{2})\s+(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?\s*$)"));
    for (Token& t : ctx.tokens) {
        // Protected marks a literal that PassoConvert reads with an explicit style.
        if (t.tipo != TipoToken::Texto || t.protegido || t.texto.size() > 30) continue;
        int ano, mes, dia;
        QRegularExpressionMatch m = americana.match(t.texto);
        if (m.hasMatch()) {
            // The first group is the month, the second the day.
            mes = m.captured(1).toInt();
            dia = m.captured(2).toInt();
            ano = m.captured(3).toInt();
        } else {
            // A bare "yyyy-mm-dd" with no time does not match and stays as it is.
            m = iso.match(t.texto);
            if (!m.hasMatch()) continue;
            ano = m.captured(1).toInt();
            mes = m.captured(2).toInt();
            dia = m.captured(3).toInt();
        }
        const QDate data(ano, mes, dia);
        // A missing time group is empty and reads as 0; the fraction is padded on the right, so
        // ".5" gives 500 ms.
        const QTime hora(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                         m.captured(7).leftJustified(3, u'0').toInt());
        // A month 2, day 30 literal is not a valid QDate and keeps its text.
        if (!data.isValid() || !hora.isValid()) continue;
        t.texto = QDateTime(data, hora)
                      .toString(hora.msec() ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")
                                            : QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    }
}

} // namespace pdv::tsql
