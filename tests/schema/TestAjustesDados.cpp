// The update's data fix-ups on seeded rows: the early, vendor and late ones under their gates and
// conditions, and the rights fix-up, including runs that stop after them and are started again.

#include "config/Cript.h"
#include "config/Globais.h"
#include "data/Consultas.h"
#include "data/sql/SqlTexto.h"
#include "schema/AtualizacaoFixture.h"
#include "schema/atualizacao/AtualizacaoBanco.h"

namespace pdv {
namespace {

using teste::AtualizacaoFixture;

// Appended by the rights fix-up to users other than 1, only when the starting version calls for
// it; the expected strings below end with it.
const QString DireitoNovo = QStringLiteral("nSuperPermiteDescAcimaSupervisorPlano;");

// An on-line server that cannot be reached: the run ends silently after the rights fix-up.
class ServidorForaDoAr : public FonteOnLine {
public:
    // Refusing the connection is what ends each run with AbortoSilencioso in
    // ExecucaoRetomadaNaoRepeteAjustes; nothing is ever received, so the other members do nothing.
    bool conecta() override { return false; }
    void desconecta() override {}
    bool recebe(const QString&) override { return false; }
    void descompacta(const QString&) override {}
    QString pasta() const override { return QStringLiteral("/nenhuma/"); }
};

class AjustesDados : public AtualizacaoFixture {
protected:
    // VERSAO is written before the run, so every version gate in Atualiza compares against this
    // starting version; a finished run then writes 9.6 over it.
    void atualizaDe(const QString& versao)
    {
        FlagDb(QStringLiteral("VERSAO"), versao);
        AtualizacaoBanco(saida).Atualiza();
    }
    // Sends the batch, several statements at once, to the connection's backend; an error surfaces
    // as ErroPdv, which ChaveDoFornecedorDepoisDeLimparOsOrfaos relies on.
    void executa(const QString& sql) { base->dbConnect.backend().executa(sql, 600); }
    // The user's rights as the login reads them.
    QString direitos(int usuario)
    {
        // defineDireitos stores with Cript(..., 1, 0); reading back with Cript(..., 0, 0) gives
        // the plain text the tests compare.
        AbreSql(QStringLiteral("SELECT cod1 FROM usuario WHERE codigo = %1").arg(usuario));
        return Cript(base->tQry1.campo(QStringLiteral("cod1")).texto(), 0, 0);
    }
    void defineDireitos(int usuario, const QString& direitos)
    {
        // Replaces the whole cod1, so each case starts from known rights whatever the model
        // database held.
        ExecSql(QStringLiteral("UPDATE usuario SET cod1 = %1 WHERE codigo = %2")
                    .arg(QuotedStr(Cript(direitos, 1, 0)))
                    .arg(usuario),
                true);
    }
};

TEST_F(AjustesDados, NomeDoAdministradorECurvaAbcUmaVezSo)
{
    abre(Modelo::Atualizada);
    // User 1 gets a name other than ADMIN, CURVAABC loses its C and F rows and row E gets valora
    // 50, so each fix-up has something to do.
    executa(u"INSERT INTO usuario (codigo, nome) VALUES (1, 'FULANO') "
            "INSERT INTO usuario (codigo, nome) VALUES (2, 'CAIXA') "
            "DELETE FROM curvaabc WHERE flagtipo IN ('C', 'F') "
            "UPDATE curvaabc SET valora = 50 WHERE flagtipo = 'E'"_qs);
    // The second run must find ADMIN and all three rows already there and change nothing, which
    // shows the fix-ups can be repeated.
    for (int execucao = 1; execucao <= 2; ++execucao) {
        SCOPED_TRACE(execucao);
        AtualizacaoBanco(saida).Atualiza();
        EXPECT_EQ(linhasDe(u"SELECT codigo, nome FROM usuario ORDER BY codigo"_qs), u"1|ADMIN; 2|CAIXA"_qs);
        // The rows missing are added; the one there keeps its values.
        EXPECT_EQ(linhasDe(u"SELECT flagtipo, valora, valorb, valorc FROM curvaabc ORDER BY flagtipo"_qs),
                  u"C|70|90|100; E|50|90|100; F|70|90|100"_qs);
    }
}

TEST_F(AjustesDados, ChaveDoFornecedorDepoisDeLimparOsOrfaos)
{
    abre(Modelo::Atualizada);
    // Without the key the orphan with supplier 99 could not be inserted; the fix-up has to clear
    // it before it can add the key back.
    executa(u"ALTER TABLE estoque DROP CONSTRAINT FK_ESTOQUE_FORNEC"_qs);
    executa(u"INSERT INTO cliente (codigo, nome) VALUES (1, 'FORNECEDOR') "
            "INSERT INTO estoque (codigo, nome, fornec) VALUES (1, 'A', 1) "
            "INSERT INTO estoque (codigo, nome, fornec) VALUES (2, 'B', 99) "
            "INSERT INTO estoque (codigo, nome, fornec) VALUES (3, 'C', NULL)"_qs);
    AtualizacaoBanco a(saida);
    // Guards the premise: if the drop had failed, the key found afterwards would prove nothing.
    ASSERT_FALSE(a.existeObjeto(u"FK_ESTOQUE_FORNEC"_qs));
    a.Atualiza();
    // Row 2 pointed at no client and is nulled; row 3 was already null; row 1 keeps its supplier.
    // Nulls print as "-".
    EXPECT_EQ(linhasDe(u"SELECT codigo, fornec FROM estoque ORDER BY codigo"_qs), u"1|1; 2|-; 3|-"_qs);
    EXPECT_TRUE(a.existeObjeto(u"FK_ESTOQUE_FORNEC"_qs));
    // The restored key refuses a supplier that does not exist.
    EXPECT_THROW(executa(u"INSERT INTO estoque (codigo, nome, fornec) VALUES (4, 'D', 77)"_qs), ErroPdv);
    // The keys that were there are not touched again.
    EXPECT_FALSE(banco->instrucoes.filter(u"FK_ESTOQUE_FABRIC"_qs).filter(u"alter table"_qs).size());
}

// Each gated fix-up, seeded together and run once from a version that opens every gate; then the
// same rows from a version past them stay as they were.
TEST_F(AjustesDados, AjustesDeVersoesAnteriores)
{
    // For example, sale 5 is 'PE', so its 'VE1' row with descacres 1.5 becomes 3; subtotal NULL
    // becomes 2 × 5 = 10; receber 15 and icartao 5 take the funario of at_pedido 15 and 5, 41 and
    // 40.
    const struct {
        const char* semeia;
        const char* consulta;
        const char* antigas; // from 2.02.00
        const char* atuais;  // from 9.5, the seeded rows as they were
    } casos[] = {
        {"INSERT INTO estoque (codigo, nome, origem) VALUES (1, 'A', 'N') "
         "INSERT INTO estoque (codigo, nome, origem) VALUES (2, 'B', 'I') "
         "INSERT INTO estoque (codigo, nome, origem) VALUES (3, 'C', '2')",
         "SELECT origem FROM estoque ORDER BY codigo", "0; 1; 2", "N; I; 2"},
        {"INSERT INTO fc_nf (codigo, modelo, nfe_sit, posicao, transport_mode, operacao) "
         "VALUES (1, '55', 'A', 'A', 'E', 'EN') "
         "INSERT INTO fc_nf (codigo, modelo, nfe_sit, posicao, transport_mode, operacao) "
         "VALUES (2, '65', 'A', 'A', 'C', 'EN')",
         "SELECT posicao, transport_mode, operacao FROM fc_nf ORDER BY codigo", "F|D|SA; A|C|SA",
         "F|E|EN; A|C|EN"},
        {"INSERT INTO venda (codigo, resp, flagvnd) VALUES (5, 1, 'PE') "
         "INSERT INTO venda (codigo, resp, flagvnd) VALUES (6, 1, 'VE') "
         "INSERT INTO razaloja (codprod, movto, processo, quant, descacres) VALUES (1, 'VE1', '5', -2, 1.5) "
         "INSERT INTO razaloja (codprod, movto, processo, quant, descacres) VALUES (1, 'VE1', '5', 3, 2500) "
         "INSERT INTO razaloja (codprod, movto, processo, quant, descacres) VALUES (1, 'VE1', '6', 3, 1) "
         "INSERT INTO razaloja (codprod, movto, processo, quant, descacres) VALUES (1, 'DV1', '5', 3, 1)",
         "SELECT descacres FROM razaloja ORDER BY chavepri", "3; 2500; 1; 1", "1.5; 2500; 1; 1"},
        {"INSERT INTO vendai (nvenda, seq, codprod, quant, unitario, subtotal) VALUES (1, 1, 1, 2, 5, NULL) "
         "INSERT INTO vendai (nvenda, seq, codprod, quant, unitario, subtotal) VALUES (1, 2, 1, 2, 5, 7)",
         "SELECT subtotal FROM vendai ORDER BY seq", "10; 7", "-; 7"},
        {"INSERT INTO icompra (codigo, seq, codprod, quant, unitario, desconto, ipi, vipi) "
         "VALUES (1, 1, 1, 2, 50, 10, 5, 0)",
         "SELECT vipi FROM icompra", "4.5", "0"},
        {"INSERT INTO fc_regs (codigo, codfil) VALUES (1, NULL) INSERT INTO fc_rege (codigo, codfil) VALUES "
         "(1, NULL) "
         "INSERT INTO compra (codigo, codfil) VALUES (1, NULL) INSERT INTO compra (codigo, codfil) VALUES "
         "(2, 8)",
         "SELECT codfil FROM fc_regs UNION ALL SELECT codfil FROM fc_rege UNION ALL "
         "SELECT codfil FROM compra ORDER BY 1",
         "3; 3; 3; 8", "-; -; -; 8"},
        {"INSERT INTO fc_nfi (codigo, seq, codprod, vipi, outros, descto) VALUES (1, 1, 1, NULL, NULL, NULL) "
         "INSERT INTO fc_nfi (codigo, seq, codprod, vipi, outros, descto) VALUES (1, 2, 1, 1, 2, 3)",
         "SELECT vipi, outros, descto FROM fc_nfi ORDER BY seq", "0|0|0; 1|2|3", "-|-|-; 1|2|3"},
        {"INSERT INTO at_pedido (codigo, funario) VALUES (5, 40) INSERT INTO venda (codigo, resp) VALUES "
         "(15, 1) "
         "INSERT INTO at_pedido (codigo, funario) VALUES (15, 41) "
         "INSERT INTO receber (codigo, processo) VALUES (1, 15) "
         "INSERT INTO icartao (nvenda) VALUES (5)",
         "SELECT vendor FROM receber UNION ALL SELECT vendor FROM icartao", "41; 40", "-; -"},
    };
    // The fix-up that fills null codfil uses this value, hence "3; 3; 3; 8": the compra row with 8
    // is kept.
    IdEstabelecimento = 3;
    // 2.02.00 opens every gate; 9.5 is past all of them, so its rows must stay as seeded.
    for (const char* versao : {"2.02.00", "9.5"}) {
        SCOPED_TRACE(versao);
        // Each version starts from a fresh copy, so rows fixed in the first pass cannot be seen by
        // the second.
        abre(Modelo::Atualizada);
        // Cleared on each pass, so the status checks inside the loop and the order check after it
        // see the 9.5 run only.
        saida.statusMostrados.clear();
        // A database that old still has ESTOQUE.CST and its default.
        executa(u"ALTER TABLE estoque ADD cst char(3) NULL CONSTRAINT DF_ESTOQUE_CST DEFAULT ('000')"_qs);
        for (const auto& c : casos) executa(QString::fromUtf8(c.semeia));
        atualizaDe(QString::fromLatin1(versao));
        const bool antiga = QString::fromLatin1(versao) == u"2.02.00";
        for (const auto& c : casos)
            EXPECT_EQ(linhasDe(QString::fromUtf8(c.consulta)),
                      QString::fromUtf8(antiga ? c.antigas : c.atuais))
                << c.consulta;
        // The column added above is dropped only by the run from the old version.
        EXPECT_EQ(colunas(u"ESTOQUE"_qs).contains(u"ESTOQUE|CST|"_qs), !antiga);
        EXPECT_EQ(saida.statusMostrados.contains(u"Efetivando ajustes anterior a versão 2.03.37 ..."_qs),
                  antiga);
    }
    // The two status texts of the late fix-ups, in their order.
    const auto otimizacoes = saida.statusMostrados.indexOf(u"Efetuando otimizações na base de dados..."_qs);
    // These statuses come from the 9.5 run, so the late fix-ups run even past every gate.
    EXPECT_GE(otimizacoes, 0);
    EXPECT_GT(saida.statusMostrados.indexOf(u"Efetivando ajustes a versões anteriores..."_qs), otimizacoes);
}

TEST_F(AjustesDados, FalhaDoAjusteGeralAvisaESegue)
{
    abre(Modelo::Atualizada);
    // Every statement of the general fix-up containing this text fails. The run still reaches 9.6,
    // so the failure produces a warning instead of stopping the run.
    banco->falha = [](const QString& sql) { return sql.contains(u"operacao = 'SA'"_qs); };
    atualizaDe(u"2.02.54"_qs);
    ASSERT_EQ(saida.avisos.size(), 2);
    EXPECT_EQ(saida.avisos[0], u"Falha ao efetivar atualizações gerais."_qs);
    EXPECT_EQ(FlagDb(u"VERSAO"_qs, Sentinela()), u"9.6"_qs);

    // From 2.02.55 on it does not run at all.
    banco->instrucoes.clear();
    // instrucoes was cleared first, so the filter sees only statements of this run.
    atualizaDe(u"2.02.55"_qs);
    EXPECT_TRUE(banco->instrucoes.filter(u"operacao = 'SA'"_qs).isEmpty());
}

TEST_F(AjustesDados, DireitoDeDescontoPorVersao)
{
    const struct {
        const char* versao;
        bool corrige;
    } casos[] = {{"2.03.10", true}, {"0.00.00", true}, {"7.07", true}, {"3.09", false}, {"8.01", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.versao);
        abre(Modelo::Atualizada);
        executa(u"INSERT INTO usuario (codigo, nome) VALUES (1, 'ADMIN') "
                "INSERT INTO usuario (codigo, nome) VALUES (2, 'CAIXA') "
                "INSERT INTO usuario (codigo, nome) VALUES (3, 'GERENTE')"_qs);
        // Each user gets different rights, so a change made to the wrong user shows up.
        for (int u = 1; u <= 3; ++u) defineDireitos(u, QStringLiteral("0000=0000;SENHA=%1;").arg(u));
        atualizaDe(QString::fromLatin1(c.versao));
        // User 1 is left unchanged in every case, including those where the others get the new
        // right.
        EXPECT_EQ(direitos(1), u"0000=0000;SENHA=1;"_qs); // the administrator has every right already
        for (int u = 2; u <= 3; ++u)
            EXPECT_EQ(direitos(u),
                      QStringLiteral("0000=0000;SENHA=%1;").arg(u) + (c.corrige ? DireitoNovo : QString()));
        // A completed run leaves no done-mark behind.
        EXPECT_EQ(linhasDe(u"SELECT COUNT(*) FROM flags_in WHERE codigo LIKE 'AJ[_]%'"_qs), u"0"_qs);
    }
}

// A run that stops after the non-repeatable fix-ups (here: the on-line server is down) and is
// started again applies them once.
TEST_F(AjustesDados, ExecucaoRetomadaNaoRepeteAjustes)
{
    abre(Modelo::Atualizada);
    executa(
        u"INSERT INTO usuario (codigo, nome) VALUES (2, 'CAIXA') "
        "INSERT INTO venda (codigo, resp, flagvnd) VALUES (5, 1, 'PE') "
        "INSERT INTO razaloja (codprod, movto, processo, quant, descacres) VALUES (1, 'VE1', '5', 2, 1.5)"_qs);
    defineDireitos(2, u"SENHA=2;"_qs);
    // 2.03.10 opens both the rights fix-up and the descacres one, as the cases above show.
    FlagDb(u"VERSAO"_qs, u"2.03.10"_qs);
    ServidorForaDoAr foraDoAr;
    saida.fonte = &foraDoAr;
    // Both runs stop after the fix-ups and leave VERSAO at 2.03.10, so the restart finds the gates
    // open again.
    EXPECT_THROW(AtualizacaoBanco(saida).Atualiza(), AbortoSilencioso);
    EXPECT_THROW(AtualizacaoBanco(saida).Atualiza(), AbortoSilencioso);
    // One record for each aborted run.
    EXPECT_EQ(desk.registros.size(), 2u);
    EXPECT_EQ(FlagDb(u"VERSAO"_qs, Sentinela()), u"2.03.10"_qs);

    // Without internet the on-line step is skipped, so the run completes and writes 9.6.
    saida.internet = false; // the third run goes past the on-line tables
    AtualizacaoBanco(saida).Atualiza();
    EXPECT_EQ(FlagDb(u"VERSAO"_qs, Sentinela()), u"9.6"_qs);
    EXPECT_EQ(direitos(2), u"SENHA=2;"_qs + DireitoNovo);
    // Three runs passed the fix-up, yet 1.5 was doubled once: 3, not 6 or 12. The right was
    // likewise appended only once.
    EXPECT_EQ(linhasDe(u"SELECT descacres FROM razaloja"_qs), u"3"_qs);
}

} // namespace
} // namespace pdv
