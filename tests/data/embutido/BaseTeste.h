#pragma once
// Fixtures of the embedded backend's tests: a database file in the test's folder with a fixed
// clock, and a small catalogue in memory for the translator's tables of cases.

#include "data/embutido/BackendEmbutido.h"
#include "data/embutido/tsql/Tokenizador.h"
#include "data/embutido/tsql/Tradutor.h"
#include "schema/catalogo/CatalogoEsquema.h"
#include "schema/catalogo/ModeloObjeto.h"
#include "support/AmbienteTeste.h"
#include "support/ImprimeQString.h"

#include <QDebug>

#include <ostream>

// Readable values in failure messages.
inline void PrintTo(const QVariant& v, std::ostream* os)
{
    QString s;
    QDebug(&s).nospace() << v;
    *os << s.toStdString();
}

namespace pdv::teste {

// Runs one step alone on a statement: the SQLite text it leaves (or, for a step that takes the
// statement over, its statements joined by "\n", after a line "-- TABLE: CREATE TABLE ..." for
// each table whose text it replaces).
template <typename P> QString aplica(const QString& sql, const tsql::Catalogo& catalogo)
{
    tsql::Contexto ctx(tsql::Tokenizador::significativos(sql), sql, catalogo);
    ctx.traduzPadrao = [&](const tsql::Tokens& t) { return tsql::Tokenizador::escreve(t); };
    P().exec(ctx);
    if (!ctx.tratado) return tsql::Tokenizador::escreve(ctx.tokens);
    QStringList linhas;
    for (const auto& [tabela, texto] : ctx.definicoesNovas)
        linhas << QStringLiteral("-- %1: %2").arg(tabela, texto);
    return (linhas + ctx.saida).join(u'\n');
}

// ESTOQUE (CODIGO numeric, NOME varchar, VENDA numeric, DATA datetime) and CLIENTE (CODIGO int,
// NOME varchar(40), UF char(2)).
inline tsql::CatalogoMemoria catalogoExemplo()
{
    tsql::CatalogoMemoria c;
    tsql::TabelaNoBanco e;
    e.nome = QStringLiteral("ESTOQUE");
    e.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("NUMERIC(6)"), false},
                 {QStringLiteral("NOME"), QStringLiteral("VARCHAR(40)"), true},
                 {QStringLiteral("VENDA"), QStringLiteral("NUMERIC(9,2)"), true},
                 {QStringLiteral("DATA"), QStringLiteral("DATETIME"), true}};
    e.indices = {{QStringLiteral("PK_ESTOQUE"), {QStringLiteral("CODIGO")}, true, true, true, true},
                 {QStringLiteral("IX_ESTOQUE_NOME"), {QStringLiteral("NOME")}, false, false, false, false}};
    e.padroes = {{QStringLiteral("DF_ESTOQUE_VENDA"), QStringLiteral("D"), QStringLiteral("ESTOQUE"),
                  QStringLiteral("VENDA"), QStringLiteral("0")}};
    tsql::TabelaNoBanco cli;
    cli.nome = QStringLiteral("CLIENTE");
    cli.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("INT"), false},
                   {QStringLiteral("NOME"), QStringLiteral("VARCHAR(40)"), true},
                   {QStringLiteral("UF"), QStringLiteral("CHAR(2)"), true}};
    c.tabelas = {e, cli};
    c.objetos = {{QStringLiteral("PK_ESTOQUE"), QStringLiteral("PK"), QStringLiteral("ESTOQUE"), {}, {}},
                 {QStringLiteral("DF_ESTOQUE_VENDA"), QStringLiteral("D"), QStringLiteral("ESTOQUE"),
                  QStringLiteral("VENDA"), QStringLiteral("0")},
                 {QStringLiteral("usp_existe"),
                  QStringLiteral("P"),
                  {},
                  {},
                  QStringLiteral("CREATE PROCEDURE usp_existe AS SELECT 1")},
                 {QStringLiteral("fn_dobro"),
                  QStringLiteral("FN"),
                  {},
                  {},
                  QStringLiteral(
                      "CREATE FUNCTION fn_dobro (@x int) RETURNS numeric(9, 2) AS BEGIN RETURN @x * 2 END")}};
    return c;
}

struct CasoTraducao {
    const char* tsql;
    const char* sqlite;
};

// A database file of its own, open, with GETDATE() fixed at 2019-03-05 10:20:30.
class BaseEmbutida : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        BackendEmbutido::DefineRelogio([] { return QDateTime(QDate(2019, 3, 5), QTime(10, 20, 30)); });
        arquivo = caminho(QStringLiteral("base.db"));
        banco = std::make_unique<BackendEmbutido>(arquivo, ArquivoBase::CriaSeFaltar);
        banco->abre();
    }
    void TearDown() override
    {
        banco.reset();
        BackendEmbutido::DefineRelogio({});
        AmbienteTeste::TearDown();
    }

    int exec(const QString& sql) { return banco->executa(sql, 600); }
    // SQL Server's message the batch fails with; "(aceito)" when it runs.
    QString erro(const QString& sql)
    {
        try {
            exec(sql);
        } catch (const ErroBanco& e) {
            return e.texto();
        }
        return QStringLiteral("(aceito)");
    }
    // Every row of a query, values as the cursor gives them.
    std::vector<QList<QVariant>> linhas(const QString& sql)
    {
        std::vector<QList<QVariant>> r;
        auto c = banco->consulta(sql, 600);
        if (!c) return r;
        QList<QVariant> l;
        while (c->proxima(l)) r.push_back(l);
        return r;
    }
    QVariant valor(const QString& sql)
    {
        const auto r = linhas(sql);
        return r.empty() || r[0].isEmpty() ? QVariant() : r[0][0];
    }
    // Creates one of the suite's procedures from the text the update installs.
    void instalaProcedimento(const QString& nome)
    {
        exec(TextoObjeto(CatalogoEsquema::Padrao().objeto(nome), {}));
    }

    QString arquivo;
    std::unique_ptr<BackendEmbutido> banco;
};

} // namespace pdv::teste

namespace pdv::teste {

// A DDL case: the statement and lines that its translation must hold, in this order.
struct CasoDdl {
    const char* tsql;
    std::vector<const char*> linhas;
};

template <typename P> void confereDdl(const CasoDdl& c, const tsql::Catalogo& catalogo)
{
    const QString saida = aplica<P>(QString::fromUtf8(c.tsql), catalogo) + u'\n';
    qsizetype de = 0;
    for (const char* l : c.linhas) {
        const qsizetype achada = saida.indexOf(QString::fromUtf8(l) + u'\n', de);
        EXPECT_GE(achada, 0) << c.tsql << "\n  falta: " << l << "\n  saída:\n" << saida.toStdString();
        if (achada >= 0) de = achada + qsizetype(strlen(l)) + 1;
    }
}

// The SQL Server message a statement fails with.
template <typename P> QString erroDe(const char* sql, const tsql::Catalogo& catalogo)
{
    try {
        aplica<P>(QString::fromUtf8(sql), catalogo);
    } catch (const ErroBanco& e) {
        return e.texto();
    }
    return QStringLiteral("(sem erro)");
}

struct CasoErro {
    const char* tsql;
    const char* erro;
};

} // namespace pdv::teste
