#pragma once
// Lets GoogleTest show a QString as text in failure messages.

#include <QString>

#include <ostream>

inline void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}
