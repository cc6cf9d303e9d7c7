#pragma once
// The Windows code page (1252) that the suite's older stations write their files and tables in.

#include <QByteArrayView>
#include <QString>

namespace pdv {

// `bytes` read as Windows-1252; the five codes it leaves undefined keep their Latin-1 value.
QString DeWindows1252(QByteArrayView bytes);

} // namespace pdv
