#include "core/CodigoWindows.h"

#include <QStringDecoder>

namespace pdv {

namespace {
// Windows-1252 where it differs from Latin-1 (0x80 to 0x9F); 0 for the codes it leaves undefined.
constexpr char16_t Cp1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

QString DeWindows1252(QByteArrayView bytes)
{
    QString texto(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        texto[i] = (c >= 0x80 && c < 0xA0 && Cp1252[c - 0x80]) ? QChar(Cp1252[c - 0x80]) : QChar(c);
    }
    return texto;
}

QString DeUtf8OuWindows1252(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    return utf8.hasError() ? DeWindows1252(bytes) : texto;
}

QByteArray ParaWindows1252(QStringView texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        char byte = '?';
        if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
            byte = char(c);
        } else if (c < 0xA0) {
            if (!Cp1252[c - 0x80]) byte = char(c); // undefined in 1252, as DeWindows1252 reads it
        } else {
            for (int j = 0; j < 32; ++j) {
                if (Cp1252[j] == c) byte = char(0x80 + j);
            }
            // one "?" for a character outside the basic plane, not one per half
            if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) ++i;
        }
        bytes += byte;
    }
    return bytes;
}

} // namespace pdv
