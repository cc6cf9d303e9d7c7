#pragma once
// The Windows code page (1252) that the suite's older stations write their files and tables in.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace pdv {

// `bytes` read as Windows-1252; the five codes it leaves undefined keep their Latin-1 value.
QString DeWindows1252(QByteArrayView bytes);
// `bytes` read as UTF-8 when they are valid UTF-8, else as Windows-1252: a file of either kind.
QString DeUtf8OuWindows1252(QByteArrayView bytes);
// `texto` in Windows-1252, "?" for each character it cannot hold; DeWindows1252 reads it back.
QByteArray ParaWindows1252(QStringView texto);

} // namespace pdv
