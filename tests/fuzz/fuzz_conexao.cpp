// Any DATABASE text must translate or be refused with the program's own error kind. What reaches
// the ODBC driver manager names exactly one Driver or DSN and no Provider, read alike by ODBC's
// rules and by ours: no value can add a key or choose the library that gets loaded.

#include "core/Excecoes.h"
#include "data/sql/StringConexao.h"

#include <cstdint>
#include <cstdlib>

namespace {

bool igual(const QString& a, const char* b)
{
    return a.compare(QLatin1StringView(b), Qt::CaseInsensitive) == 0;
}

void confere(const QString& database, const pdv::StringConexao& s)
{
    if (s.tipo != pdv::StringConexao::Tipo::SqlServer) return;
    const bool traduzida = s.odbc != database;
    const QList<pdv::ParConexao> pares = pdv::LeParesConexao(s.odbc);
    int bibliotecas = 0;
    for (const pdv::ParConexao& p : pares) {
        if (igual(p.chave, "Driver") || igual(p.chave, "DSN")) ++bibliotecas;
        if (igual(p.chave, "Provider")) std::abort();
        // A "}" inside a value we wrote is where our reading and the driver manager's would part.
        if (traduzida && p.valor.contains(u'}')) std::abort();
    }
    if (bibliotecas != 1) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    try {
        confere(texto, pdv::InterpretaStringConexao(texto));
        confere(texto, pdv::InterpretaStringConexao(texto, QStringLiteral("ODBC Driver 18 for SQL Server")));
    } catch (const pdv::ErroPdv&) {
    }
    return 0;
}
