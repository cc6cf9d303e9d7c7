// The suite's values are Brazilian whatever the station's locale: a program started under
// LANG=C.UTF-8 or en_US.UTF-8 reads "2,5" as two and a half and shows times without a zone.

#include "support/ImprimeQString.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace pdv {
namespace {

TEST(Formatos, ProcessoBrasileiroEmQualquerLocale)
{
    for (const char* lang : {"C.UTF-8", "en_US.UTF-8", "pt_BR.UTF-8"}) {
        SCOPED_TRACE(lang);
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
        ambiente.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(lang));
        p.setProcessEnvironment(ambiente);
        p.start(QStringLiteral(PDV_AUXILIAR_FORMATOS), {});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()),
                  u"hora=07:05:00\nmulta=2,5000\njuros=1,2500\ndata=09/07/2026\nmoeda=R$ |\n"_qs)
            << p.readAllStandardError().constData();
    }
}

} // namespace
} // namespace pdv
