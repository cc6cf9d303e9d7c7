// Any bytes received as an archive must extract inside the target folder or be refused; never
// crash, and never write anything outside that folder.

#include "datamodule/zip/ZipLeitor.h"

#include "PastaFuzz.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QDir raiz(pdv::fuzz::Pasta());
    const QString pacote = raiz.filePath(QStringLiteral("pacote.zip"));
    const QString destino = raiz.filePath(QStringLiteral("dentro/destino"));
    QDir(raiz.filePath(QStringLiteral("dentro"))).removeRecursively();
    QFile arquivo(pacote);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    arquivo.write(reinterpret_cast<const char*>(dados), qint64(tamanho));
    arquivo.close();

    pdv::ZipLeitor leitor;
    (void)leitor.extrai(pacote, destino);

    // Only the archive, and what went into the destination, may exist.
    QDirIterator i(raiz.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                   QDirIterator::Subdirectories);
    while (i.hasNext()) {
        const QString relativo = raiz.relativeFilePath(i.next());
        if (relativo != u"pacote.zip" && relativo != u"dentro" && !relativo.startsWith(u"dentro/destino"))
            std::abort();
    }
    return 0;
}
