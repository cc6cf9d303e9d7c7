#pragma once
// Splits a catalogue file into records: one per line, fields separated by "|", the last field
// taking the rest of the line; a field written between double quotes keeps its blanks.

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace pdv {

struct RegistroCatalogo {
    QString tipo;       // the first field
    QStringList campos; // the fields after it
    int linha = 0;      // 1-based, for error messages
};

// `formatos` gives, for each record type, how many fields follow the type. ErroPdv naming the file
// and line for an unknown type or a line with too few fields.
std::vector<RegistroCatalogo> LeRegistrosCatalogo(const QString& texto, const QString& arquivo,
                                                  const QHash<QString, int>& formatos);

// The text of a compiled-in catalogue file (":/esquema/<nome>"); ErroPdv when it is missing.
QString TextoCatalogo(const QString& nome);

} // namespace pdv
