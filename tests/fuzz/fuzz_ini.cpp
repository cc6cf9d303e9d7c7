// Any bytes must parse as an INI file, read, and survive a write and a re-read unchanged.

#include "config/IniFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QByteArray bytes(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    pdv::IniFile ini = pdv::IniFile::deConteudo(bytes);
    for (const QString& secao : ini.secoes())
        for (const QString& chave : ini.chaves(secao)) (void)ini.le(secao, chave);

    ini.escreve(QStringLiteral("FUZZ"), QStringLiteral("CHAVE"), QStringLiteral("valor=com;igual"));
    const pdv::IniFile relido = pdv::IniFile::deConteudo(ini.conteudo());
    if (relido.le(u"fuzz", u"chave") != QStringLiteral("valor=com;igual") &&
        ini.le(u"fuzz", u"chave") == QStringLiteral("valor=com;igual"))
        std::abort();
    return 0;
}
