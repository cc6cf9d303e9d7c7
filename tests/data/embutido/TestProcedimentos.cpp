// The suite's procedures run natively: flags and sequence numbers.

#include "BaseTeste.h"

#include <QProcess>

#include <set>

namespace pdv::teste {
namespace {

class Procedimentos : public BaseEmbutida {
protected:
    void SetUp() override
    {
        BaseEmbutida::SetUp();
        exec(QStringLiteral("CREATE TABLE FLAGS_IN (CODIGO char(20) NOT NULL, VALOR char(60) NULL, "
                            "CONSTRAINT PK_FLAGS_IN PRIMARY KEY CLUSTERED (CODIGO))"));
        exec(QStringLiteral("CREATE TABLE ULTREG (TABELA varchar(8) NOT NULL, CODIGO int NOT NULL)"));
    }
    int pegaNumero(const QString& nome)
    {
        return banco->procedimento(QStringLiteral("usp_PegaNumero"), {nome}, 600).retorno;
    }
    // VALOR of usp_rflagdb's rows, "(nenhuma)" when there is none.
    QString leFlag(const QString& nome)
    {
        auto r = banco->procedimento(QStringLiteral("usp_rflagdb"), {nome}, 600);
        if (!r.linhas) return QStringLiteral("(sem resultado)");
        EXPECT_EQ(r.linhas->colunas().value(0).nome, QStringLiteral("VALOR"));
        QList<QVariant> l;
        if (!r.linhas->proxima(l)) return QStringLiteral("(nenhuma)");
        return l[0].toString();
    }
    void gravaFlag(const QString& nome, const QVariant& valor)
    {
        banco->procedimento(QStringLiteral("usp_wflagdb"), {nome, valor}, 600);
    }
};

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
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM flags_in")), QVariant(1LL));
}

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
    exec(QStringLiteral("EXEC usp_wflagdb 'VERSAO', '3.10'"));
    EXPECT_EQ(valor(QStringLiteral("EXEC dbo.usp_rflagdb 'VERSAO'")), QVariant(QStringLiteral("3.10")));
    // An empty text from a batch is a text, not NULL.
    exec(QStringLiteral("EXEC usp_wflagdb 'VAZIO', ''"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM flags_in WHERE codigo = 'VAZIO' AND valor = ''")),
              QVariant(1LL));
    try {
        banco->procedimento(QStringLiteral("usp_nada"), {}, 600);
        FAIL();
    } catch (const ErroBanco& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Could not find stored procedure 'usp_nada'."));
    }
    EXPECT_THROW(banco->procedimento(QStringLiteral("usp_PegaNumero"), {}, 600), ErroBanco);
}

TEST_F(Procedimentos, DoisProcessosNuncaRecebemOMesmoNumero)
{
    const int porProcesso = 10000;
    banco.reset(); // the helpers are the only users of the file
    QProcess a, b;
    const QStringList argumentos = {arquivo, QStringLiteral("CONC"), QString::number(porProcesso)};
    a.start(QStringLiteral(PDV_AUXILIAR_PEGA_NUMERO), argumentos);
    b.start(QStringLiteral(PDV_AUXILIAR_PEGA_NUMERO), argumentos);
    ASSERT_TRUE(a.waitForFinished(240000));
    ASSERT_TRUE(b.waitForFinished(240000));
    ASSERT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    ASSERT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    std::set<int> numeros;
    size_t total = 0;
    for (QProcess* p : {&a, &b})
        for (const QByteArray& linha : p->readAllStandardOutput().split('\n'))
            if (!linha.isEmpty()) {
                numeros.insert(linha.toInt());
                ++total;
            }
    EXPECT_EQ(total, size_t(2 * porProcesso));
    EXPECT_EQ(numeros.size(), size_t(2 * porProcesso));
    EXPECT_EQ(*numeros.begin(), 1);
    EXPECT_EQ(*numeros.rbegin(), 2 * porProcesso);
}

} // namespace
} // namespace pdv::teste
