#include "forms/controles/MaskEdit.h"
#include "support/ImprimeQString.h"

#include <gtest/gtest.h>

namespace pdv {
namespace {

// What each mask character becomes in Qt's input mask, and literals that Qt would read as codes.
TEST(MaskEdit, MascaraQt)
{
    const struct {
        const char* mascara;
        const char* qt;
    } casos[] = {
        {"", ""},
        {"00/00/0000;1;_", "00/00/0000;_"},
        {"999-99;0", "999-99; "},
        {"LLL-lll", "AAA-aaa; "},
        {"AaCc#", "NnXx#; "},
        {">LL<ll", ">AA<aa; "},
        // Literals Qt would take as codes are escaped; an escaped one stays a literal.
        {"NX!0", "\\N\\X\\!0; "},
        {"\\A\\-0", "\\A-0; "},
        {"00\\", "00; "}, // a trailing escape has nothing to escape
    };
    for (const auto& c : casos)
        EXPECT_EQ(TMaskEdit::MascaraQt(QString::fromUtf8(c.mascara)), QString::fromUtf8(c.qt)) << c.mascara;
}

} // namespace
} // namespace pdv
