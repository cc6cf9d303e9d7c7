// The suite's procedures the program calls, run from the text the update installs: flags and
// sequence numbers.

#include "BaseTeste.h"

#include <QProcess>

#include <set>

namespace pdv::teste {
namespace {

// Creates the two tables the three procedures read and write before installing them, so every test
// starts with FLAGS_IN and ULTREG empty.
class Procedimentos : public BaseEmbutida {
protected:
    void SetUp() override
    {
        BaseEmbutida::SetUp();
        // CODIGO is the primary key, so a write for a code that already exists can only replace
        // its value; the Flags test checks that one row remains after five writes.
        exec(QStringLiteral("CREATE TABLE FLAGS_IN (CODIGO char(20) NOT NULL, VALOR char(60) NULL, "
                            "CONSTRAINT PK_FLAGS_IN PRIMARY KEY CLUSTERED (CODIGO))"));
        exec(QStringLiteral("CREATE TABLE ULTREG (TABELA varchar(8) NOT NULL, CODIGO int NOT NULL)"));
        for (const char* p : {"usp_rflagdb", "usp_wflagdb", "usp_PegaNumero"})
            instalaProcedimento(QString::fromLatin1(p));
    }
    // The number comes back as the procedure's return value, not as a result set; the second
    // argument is sent as NULL.
    int pegaNumero(const QString& nome)
    {
        return banco->procedimento(QStringLiteral("usp_PegaNumero"), {nome, QVariant()}, 600).retorno;
    }
    // VALOR of usp_rflagdb's rows, "(nenhuma)" when there is none.
    QString leFlag(const QString& nome)
    {
        // A null linhas means the call gave no result set at all, which is reported apart from a
        // result set with no rows.
        auto r = banco->procedimento(QStringLiteral("usp_rflagdb"), {nome}, 600);
        if (!r.linhas) return QStringLiteral("(sem resultado)");
        // Only the first column's name is checked, and it is compared in upper case.
        EXPECT_EQ(r.linhas->colunas().value(0).nome.toUpper(), QStringLiteral("VALOR"));
        QList<QVariant> l;
        if (!r.linhas->proxima(l)) return QStringLiteral("(nenhuma)");
        return l[0].toString().trimmed(); // VALOR is a CHAR(60)
    }
    void gravaFlag(const QString& nome, const QVariant& valor)
    {
        banco->procedimento(QStringLiteral("usp_wflagdb"), {nome, valor}, 600);
    }
};

// Writes use "VERSAO" and reads use "versao", so each step also checks that a flag's code is
// matched without regard to case.
TEST_F(Procedimentos, Flags)
{
    EXPECT_EQ(leFlag(QStringLiteral("VERSAO")), QStringLiteral("(nenhuma)"));
    const struct {
        QVariant grava;
        const char* le;
    } passos[] = {
        {QStringLiteral("3.10"), "3.10"},
        {QStringLiteral("3.11"), "3.11"}, // replaces, never a second row
        {QStringLiteral(""), ""},         // an empty value is written
        {QVariant(), ""},                 // a null value changes nothing
        {QStringLiteral("it's"), "it's"},
    };
    for (const auto& p : passos) {
        gravaFlag(QStringLiteral("VERSAO"), p.grava);
        EXPECT_EQ(leFlag(QStringLiteral("versao")), QString::fromUtf8(p.le)) << p.le;
    }
    // Five writes to the same code leave one row: the empty step and the null step did not add one
    // either.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM flags_in")), QVariant(1LL));
}

// ULTREG holds the next number to hand out, so the first call returns 1 and leaves 2. Setting it
// to 500 through 'venda' reaches the VENDA row, so the next call returns 500 and leaves 501. OUTRA
// starts its own count at 1 and does not touch VENDA.
TEST_F(Procedimentos, PegaNumero)
{
    EXPECT_EQ(pegaNumero(QStringLiteral("VENDA")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT codigo FROM ultreg WHERE tabela = 'VENDA'")), QVariant(2LL));
    EXPECT_EQ(pegaNumero(QStringLiteral("VENDA")), 2);
    exec(QStringLiteral("UPDATE ultreg SET codigo = 500 WHERE tabela = 'venda'"));
    EXPECT_EQ(pegaNumero(QStringLiteral("venda")), 500);
    EXPECT_EQ(pegaNumero(QStringLiteral("OUTRA")), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT codigo FROM ultreg WHERE tabela = 'VENDA'")), QVariant(501LL));
}

TEST_F(Procedimentos, ChamadasPeloLoteEProcedimentosDesconhecidos)
{
    // The same procedures called by EXEC inside a batch, with and without the dbo. prefix.
    exec(QStringLiteral("EXEC usp_wflagdb 'VERSAO', '3.10'"));
    EXPECT_EQ(valor(QStringLiteral("EXEC dbo.usp_rflagdb 'VERSAO'")).toString().trimmed(),
              QStringLiteral("3.10"));
    // An empty text from a batch is a text, not NULL.
    exec(QStringLiteral("EXEC usp_wflagdb 'VAZIO', ''"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM flags_in WHERE codigo = 'VAZIO' AND valor = ''")),
              QVariant(1LL));
    // An unknown name must fail with SQL Server's own message; reaching FAIL means nothing was
    // thrown.
    try {
        banco->procedimento(QStringLiteral("usp_nada"), {}, 600);
        FAIL();
    } catch (const ErroBanco& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Could not find stored procedure 'usp_nada'."));
    }
    // A known procedure called without its argument must throw too.
    EXPECT_THROW(banco->procedimento(QStringLiteral("usp_PegaNumero"), {}, 600), ErroBanco);
}

TEST_F(Procedimentos, QuatroProcessosNuncaRecebemOMesmoNumero)
{
    // Four helpers take 2500 numbers each, 10000 in all. There are 10000 distinct values, the
    // least is 1 and the greatest is 10000, so each number from 1 to 10000 came out exactly once,
    // with no repeat and no gap.
    const int porProcesso = 2500, processos = 4;
    banco.reset(); // the helpers are the only users of the file
    std::vector<std::unique_ptr<QProcess>> auxiliares;
    const QStringList argumentos = {arquivo, QStringLiteral("CONC"), QString::number(porProcesso)};
    for (int i = 0; i < processos; ++i) {
        auxiliares.push_back(std::make_unique<QProcess>());
        auxiliares.back()->start(QStringLiteral(PDV_AUXILIAR_PEGA_NUMERO), argumentos);
    }
    std::set<int> numeros;
    size_t total = 0;
    for (const auto& p : auxiliares) {
        // waitForFinished takes milliseconds, so each helper gets up to 240 seconds. On a nonzero
        // exit its standard error is printed.
        ASSERT_TRUE(p->waitForFinished(240000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        // Each helper prints one number per line. The empty piece after the final newline is
        // skipped, so it is not counted as a 0.
        for (const QByteArray& linha : p->readAllStandardOutput().split('\n'))
            if (!linha.isEmpty()) {
                numeros.insert(linha.toInt());
                ++total;
            }
    }
    EXPECT_EQ(total, size_t(processos * porProcesso));
    EXPECT_EQ(numeros.size(), size_t(processos * porProcesso));
    EXPECT_EQ(*numeros.begin(), 1);
    EXPECT_EQ(*numeros.rbegin(), processos * porProcesso);
}

} // namespace
} // namespace pdv::teste
