// Any bytes saved as FILIAIS.DBF must load a branch, find none, or fail with the program's own
// error kind, in time bounded by the file's size; never crash or read past the file.

#include "config/Globais.h"
#include "core/Excecoes.h"
#include "data/registros/tDaoDbf.h"
#include "data/registros/tDbfFilial.h"

#include "PastaFuzz.h"

#include <QDir>
#include <QFile>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    pdv::PathSistema = pdv::fuzz::Pasta() + u'/';
    QDir().mkpath(pdv::PathSistema + QStringLiteral("off"));
    QFile arquivo(pdv::PathSistema + QStringLiteral("off/FILIAIS.DBF"));
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    arquivo.write(reinterpret_cast<const char*>(dados), qint64(tamanho));
    arquivo.close();
    try {
        pdv::tDbfFilial filial;
        filial.Carregar(1);
        pdv::tDaoDbf dbf;
        dbf.AbreTabela(QStringLiteral("FILIAIS.DBF"));
        (void)dbf.Localiza(QStringLiteral("NOME"), QStringLiteral("Loja 2"));
        if (dbf.TemCampo(QStringLiteral("CNPJ"))) (void)dbf.Texto(QStringLiteral("CNPJ"));
    } catch (const pdv::ErroPdv&) {
    }
    return 0;
}
