/*
 * Helpers that act on a single control. checkHora reads an "hh:mm" field by fixed positions,
 * rewrites it in the long time format or reports it as invalid and puts the focus back.
 * ComboBoxLocate selects the first combo item with a given prefix.
 */
#include "desktop/UtilJanelas.h"

#include "core/Caixas.h"
#include "core/Conversoes.h"
#include "core/Excecoes.h"
#include "core/Formatos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTime>

namespace pdv {

void checkHora(QLineEdit* edit)
{
    const QString texto = edit->text();
    // A field holding only the separator counts as left blank and is accepted as is.
    if (texto.trimmed() == u":") return;
    // A default QTime is invalid, so a conversion error caught below ends in the invalid-time
    // message.
    QTime hora;
    try {
        // Hour from characters 0–1 and minute from 3–4. Values out of range, such as 25 or 61,
        // give an invalid time.
        const int h = StrToInt2(texto.mid(0, 2));
        const int m = StrToInt2(texto.mid(3, 2));
        hora = QTime::fromString(lStr(2, QString::number(h), QStringLiteral("0")) + u':' +
                                     lStr(2, QString::number(m), QStringLiteral("0")),
                                 QStringLiteral("HH:mm"));
    } catch (const ErroConversao&) {
    }
    if (!hora.isValid()) {
        edit->setFocus();
        CaixaInformacao(QStringLiteral("A hora informada é inválida."));
        return;
    }
    edit->setText(hora.toString(Formatos.horaLonga));
}

int ComboBoxLocate(QComboBox* combo, const QString& texto)
{
    // Clears the selection first, so a search with no match leaves nothing selected. An empty
    // texto matches the first item, because every string starts with "".
    combo->setCurrentIndex(-1);
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).startsWith(texto, Qt::CaseSensitive)) {
            combo->setCurrentIndex(i);
            return i;
        }
    }
    return -1;
}

} // namespace pdv
