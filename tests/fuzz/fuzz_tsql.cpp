// Any text must tokenize and translate to SQLite, or fail with the database error kind; never crash.

#include "data/embutido/tsql/TipoDeclarado.h"
#include "data/embutido/tsql/Tokenizador.h"
#include "data/embutido/tsql/Tradutor.h"
#include "data/sql/Backend.h"

#include <cstdint>

namespace {

// Built once on the first call and shared by every later input, so the catalog's setup cost is not
// paid per run. It gives the translator one table, ESTOQUE, with three columns (one of them
// IDENTITY), a primary-key index on CODIGO and a default on NOME, plus one procedure object,
// usp_x.
const pdv::tsql::CatalogoMemoria& catalogo()
{
    static const pdv::tsql::CatalogoMemoria c = [] {
        pdv::tsql::CatalogoMemoria m;
        pdv::tsql::TabelaNoBanco t;
        t.nome = QStringLiteral("ESTOQUE");
        t.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("NUMERIC(6)"), false},
                     {QStringLiteral("NOME"), QStringLiteral("VARCHAR(40)"), true},
                     {QStringLiteral("ID"), QStringLiteral("INT IDENTITY(1,1)"), false}};
        t.indices = {{QStringLiteral("PK_ESTOQUE"), {QStringLiteral("CODIGO")}, true, true, true, true}};
        t.padroes = {{QStringLiteral("DF_N"), QStringLiteral("D"), QStringLiteral("ESTOQUE"),
                      QStringLiteral("NOME"), QStringLiteral("'x'")}};
        m.tabelas.push_back(t);
        m.objetos.push_back({QStringLiteral("usp_x"),
                             QStringLiteral("P"),
                             {},
                             {},
                             QStringLiteral("CREATE PROCEDURE usp_x AS SELECT 1")});
        return m;
    }();
    return c;
}

} // namespace

// The input goes through two separate try blocks. An ErroBanco from the tokenizer or translator
// does not stop TipoDeclarado from reading the same text. Any other exception kind escapes and is
// reported by the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    // QString::fromUtf8 turns invalid byte sequences into replacement characters, so the readers
    // below only ever see well-formed text.
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    try {
        (void)pdv::tsql::Tokenizador::escreve(pdv::tsql::Tokenizador::tokens(sql));
        pdv::tsql::Tradutor tradutor(catalogo());
        (void)tradutor.traduzLote(sql);
    } catch (const pdv::ErroBanco&) {
    }
    try {
        (void)pdv::tsql::TipoDeclarado::le(sql).metricas(true);
    } catch (const pdv::ErroBanco&) {
    }
    return 0;
}
