// Any bytes saved in the certificate folder, under each name a user might give them, must be
// listed, skipped with a note, or give no expiry; never crash or read past the file.

#include "nfce/KitNFCe.h"

#include "PastaFuzz.h"

#include <QDir>
#include <QFile>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QString certificados = pdv::fuzz::Pasta() + QStringLiteral("/Certificados");
    QDir(certificados).removeRecursively();
    QDir().mkpath(certificados);
    for (const char* nome : {"a.pem", "b.cer", "c.pfx"}) {
        QFile arquivo(certificados + u'/' + QString::fromLatin1(nome));
        if (!arquivo.open(QIODevice::WriteOnly)) return 0;
        arquivo.write(reinterpret_cast<const char*>(dados), qint64(tamanho));
    }
    pdv::TspdNFCe kit;
    kit.DiretorioCertificados = certificados;
    kit.DiretorioLog = pdv::fuzz::Pasta() + QStringLiteral("/Log");
    kit.PinCertificado = QStringLiteral("1234");
    QStringList nomes;
    kit.ListarCertificados(nomes);
    for (const QString& nome : nomes) (void)kit.GetVencimentoCertificado(nome);
    return 0;
}
