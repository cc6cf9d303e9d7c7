#pragma once
// The suite's small utilities that work on a control: the time field check and the combo box search.

#include <QString>

class QComboBox;
class QLineEdit;

namespace pdv {

// Normalises a "hh:mm" field to the long time format, or reports "A hora informada é inválida.".
void checkHora(QLineEdit* edit);

// Selects the first item that begins with `texto` (case matters); its index, or -1.
int ComboBoxLocate(QComboBox* combo, const QString& texto);

} // namespace pdv
