// NFC-e events and their triggers, the NFC-e reads for the fiscal books and the coupon check.

#include "schema/objetos/ObjetosFixture.h"

namespace pdv::teste {
namespace {

// Tests the NFC-e event procedure usp_IncEvento_Nfce and the triggers it fires on eventos_nfce,
// along with the fiscal-book reads, the SPED C100 event listing and the coupon check. The venda
// helper seeds a sale with an NFC-e number and series, and evento builds the EXEC text a test
// runs. The triggers then set the event's registro from cstat, copy the key to venda.nfce_chv,
// delete the fc_regs output of a voided number and replace earlier events of the same sale. coluna
// finds a column by name, so the tests do not depend on column order.
class Nfce : public ObjetosFixture {
protected:
    // One sale of branch codfil carrying NFC-e number/series, without a key yet.
    void venda(int codigo, int codfil, int numero, int serie, int resp = 0)
    {
        // Date and value are fixed and the key is left empty. resp is the customer code: it
        // defaults to 0, and only the fiscal-book test links a customer.
        exec(u"INSERT INTO venda ( codigo, data, resp, valor, codfil, nfce_num, nfce_ser ) "
             "VALUES ( %1, '2019-03-01 09:00', %2, 50, %3, %4, %5 )"_qs.arg(codigo)
                 .arg(resp)
                 .arg(codfil)
                 .arg(numero)
                 .arg(serie));
    }

    QString evento(const QString& chave, const QString& datahora, const QString& cstat, int numero, int serie,
                   const QString& registro, int codvenda)
    {
        // Arguments in order are ambiente '1', key, date-time, protocol, cstat, reason, number,
        // series, registro, user 7 and sale code, the same order as the columns of eventos_nfce.
        // The three-argument arg fills %1 to %3, and each later arg fills the lowest marker left.
        // Text values are placed inside quotes with no escaping.
        return u"EXEC usp_IncEvento_Nfce '1', '%1', '%2', 'PROT', '%3', 'MOTIVO', %4, %5, '%6', 7, %7"_qs
            .arg(chave, datahora, cstat)
            .arg(numero)
            .arg(serie)
            .arg(registro)
            .arg(codvenda);
    }

    QString texto(const QString& sql) { return valor(sql).toString().trimmed(); }

    // A NULL result reads as 0.
    int conta(const QString& sql) { return valor(sql).toInt(); }

    // The values of one named column over the rows of a batch.
    QStringList coluna(const QString& sql, const QString& nome)
    {
        // The result's header decides which index is read from each row.
        const QStringList nomes = colunasDe(sql);
        qsizetype i = -1;
        for (qsizetype k = 0; k < nomes.size(); ++k)
            if (nomes[k].compare(nome, Qt::CaseInsensitive) == 0) i = k;
        QStringList r;
        // A missing column yields a one-item list naming it, so the comparison fails and shows
        // which name was absent.
        if (i < 0) return {u"(sem coluna %1)"_qs.arg(nome)};
        // NULL cells become (nulo) and other cells are trimmed, as in the single-value readers.
        for (const auto& l : linhas(sql)) r << (l[i].isNull() ? u"(nulo)"_qs : l[i].toString().trimmed());
        return r;
    }
};

// One row of the status table: the cstat sent with the event and what the event trigger must leave
// behind.
struct CasoStatus {
    QString cstat;
    QString registroEsperado; // the caller passes 'N'
    bool removeSaida;         // the fiscal output record of the number goes away
};

TEST_F(Nfce, StatusDoEventoDefineRegistroEApagaSaidaDaInutilizada)
{
    const std::vector<CasoStatus> casos = {
        {u"100"_qs, u"N"_qs, false}, {u"135"_qs, u"C"_qs, false}, {u"101"_qs, u"C"_qs, false},
        {u"218"_qs, u"C"_qs, false}, {u"102"_qs, u"I"_qs, true},  {u"303"_qs, u"I"_qs, true},
        {u"110"_qs, u"I"_qs, true},  {u"999"_qs, u"N"_qs, false},
    };
    // Each case uses its own code, 101 to 108, for the sale, the number, the output record and the
    // event, so the cases do not touch each other.
    int codigo = 100;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cstat.toStdString());
        ++codigo;
        // Branch 1, series 1, and a number equal to the code, matching the fc_regs row inserted
        // below.
        venda(codigo, 1, codigo, 1);
        exec(
            u"INSERT INTO fc_regs ( codigo, especie, serie, numero, codfil ) VALUES ( %1, '65', '1', %1, 1 )"_qs
                .arg(codigo));
        // The key is 3519 followed by the code, for example 3519101 in the first case.
        const QString chave = u"3519%1"_qs.arg(codigo);

        exec(evento(chave, u"2019-03-01 10:00"_qs, c.cstat, codigo, 1, u"N"_qs, codigo));

        EXPECT_EQ(texto(u"SELECT registro FROM eventos_nfce WHERE codvnd = %1"_qs.arg(codigo)),
                  c.registroEsperado);
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM fc_regs WHERE codigo = %1"_qs.arg(codigo)),
                  c.removeSaida ? 0 : 1);
        // The key trigger copies the event's key to the sale in every case.
        EXPECT_EQ(texto(u"SELECT nfce_chv FROM venda WHERE codigo = %1"_qs.arg(codigo)), chave);
    }
}

TEST_F(Nfce, InutilizacaoApagaSoASaidaDoMesmoNumeroSerieEFilial)
{
    // Sale 20 belongs to branch 2 and has number 700, series 3.
    venda(20, 2, 700, 3);
    // Only row 1 matches series '3', number 700 and branch 2. Rows 2, 3 and 4 differ in branch,
    // series or number, and row 5 differs only in the text of its series.
    exec(u"INSERT INTO fc_regs ( codigo, serie, numero, codfil ) VALUES ( 1, '3', 700, 2 ) "
         "INSERT INTO fc_regs ( codigo, serie, numero, codfil ) VALUES ( 2, '3', 700, 1 ) "
         "INSERT INTO fc_regs ( codigo, serie, numero, codfil ) VALUES ( 3, '1', 700, 2 ) "
         "INSERT INTO fc_regs ( codigo, serie, numero, codfil ) VALUES ( 4, '3', 701, 2 ) "
         "INSERT INTO fc_regs ( codigo, serie, numero, codfil ) VALUES ( 5, '03', 700, 2 )"_qs);

    // Status 206 voids the number as well, so its matching output record is deleted.
    exec(evento(u"K20"_qs, u"2019-03-01 10:00"_qs, u"206"_qs, 700, 3, u"N"_qs, 20));

    // Series are compared as text: '03' is not '3'.
    EXPECT_EQ(coluna(u"SELECT codigo FROM fc_regs ORDER BY codigo"_qs, u"codigo"_qs),
              (QStringList{u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs}));
}

TEST_F(Nfce, RegistroSegueOStatusQuandoOEventoEhAlterado)
{
    venda(30, 1, 900, 1);
    exec(u"INSERT INTO fc_regs ( codigo, serie, numero, codfil ) VALUES ( 1, '1', 900, 1 )"_qs);
    // Status 100 leaves the output record in place.
    exec(evento(u"K30"_qs, u"2019-03-01 10:00"_qs, u"100"_qs, 900, 1, u"N"_qs, 30));
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM fc_regs"_qs), 1);

    // The stored event is changed, not added again, and the same rules must run on the update.
    exec(u"UPDATE eventos_nfce SET cstat = '102', chave = 'K30B' WHERE codvnd = 30"_qs);

    EXPECT_EQ(texto(u"SELECT registro FROM eventos_nfce WHERE codvnd = 30"_qs), u"I"_qs);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM fc_regs"_qs), 0);
    // The changed key is copied to the sale too.
    EXPECT_EQ(texto(u"SELECT nfce_chv FROM venda WHERE codigo = 30"_qs), u"K30B"_qs);
}

TEST_F(Nfce, NovoEventoDaVendaSubstituiOsAnteriores)
{
    venda(40, 1, 800, 1);
    // Sale 41 and its event show that replacement stays within one sale.
    venda(41, 1, 801, 1);
    exec(evento(u"K41"_qs, u"2019-03-01 09:30"_qs, u"100"_qs, 801, 1, u"N"_qs, 41));

    // The first event sets the sale's key; the second finds the sale by that key.
    exec(evento(u"K40"_qs, u"2019-03-01 10:00"_qs, u"100"_qs, 800, 1, u"N"_qs, 40));
    // Same key, later time, status 135: the earlier event of sale 40 is deleted and only this one
    // stays, registered C.
    exec(evento(u"K40"_qs, u"2019-03-01 11:00"_qs, u"135"_qs, 800, 1, u"N"_qs, 40));

    EXPECT_EQ(coluna(u"SELECT cstat FROM eventos_nfce WHERE codvnd = 40"_qs, u"cstat"_qs),
              QStringList{u"135"_qs});
    EXPECT_EQ(texto(u"SELECT registro FROM eventos_nfce WHERE codvnd = 40"_qs), u"C"_qs);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM eventos_nfce WHERE codvnd = 41"_qs), 1);
}

TEST_F(Nfce, SemAChaveAVendaEhAchadaPeloCodigo)
{
    venda(50, 1, 810, 1);
    // This event writes K50-VELHA as the sale's key.
    exec(evento(u"K50-VELHA"_qs, u"2019-03-01 10:00"_qs, u"100"_qs, 810, 1, u"N"_qs, 50));

    // The new key no longer matches the sale's key, yet sale 50 with number 810 is found by its
    // code, so the old event is still replaced.
    exec(evento(u"K50-NOVA"_qs, u"2019-03-01 11:00"_qs, u"100"_qs, 810, 1, u"N"_qs, 50));

    EXPECT_EQ(coluna(u"SELECT chave FROM eventos_nfce WHERE codvnd = 50"_qs, u"chave"_qs),
              QStringList{u"K50-NOVA"_qs});
    EXPECT_EQ(texto(u"SELECT nfce_chv FROM venda WHERE codigo = 50"_qs), u"K50-NOVA"_qs);
}

TEST_F(Nfce, NumeroDiferenteDoDaVendaNaoApagaEventos)
{
    venda(60, 1, 820, 1);
    exec(evento(u"K60"_qs, u"2019-03-01 10:00"_qs, u"100"_qs, 820, 1, u"N"_qs, 60));

    // Neither search matches a sale with number 821, so nothing is replaced.
    exec(evento(u"K60"_qs, u"2019-03-01 11:00"_qs, u"100"_qs, 821, 1, u"N"_qs, 60));

    // Both events of sale 60 remain.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM eventos_nfce WHERE codvnd = 60"_qs), 2);
}

TEST_F(Nfce, CabecalhoParaOsLivrosTrazVendaClienteEEventosDaFilial)
{
    exec(u"INSERT INTO cliente ( codigo, nome, cpfcgc ) VALUES ( 5, 'MARIA', '111.222.333-44' )"_qs);
    venda(70, 1, 830, 1, 5);
    // Sale 71 and its events belong to another sale and must not appear in sale 70's rows.
    venda(71, 1, 831, 1);
    exec(evento(u"K70"_qs, u"2019-03-01 10:00"_qs, u"100"_qs, 830, 1, u"N"_qs, 70));
    // After these rows, sale 70 has two events, status 150 at 09:00 and status 100 at 10:00. The
    // expected order 150 then 100 matches their times.
    exec(
        u"INSERT INTO eventos_nfce ( ambiente, chave, datahora, nprot, cstat, xmotivo, numero, serie, "
        "registro, coduser, codvnd ) VALUES ( '1', 'K70', '2019-03-01 09:00', 'P0', '150', 'M', 830, 1, 'N', "
        "7, 70 ) "
        "INSERT INTO eventos_nfce ( ambiente, chave, datahora, nprot, cstat, xmotivo, numero, serie, "
        "registro, coduser, codvnd ) VALUES ( '1', 'K71', '2019-03-01 09:00', 'P1', '100', 'M', 831, 1, 'N', 7, 71 )"_qs);

    // Arguments are the sale code and the branch. Each event of sale 70 gives one row, repeating
    // the sale, customer and key columns.
    const QString sql = u"EXEC usp_Escrit_Nfce 70, 1"_qs;
    EXPECT_EQ(coluna(sql, u"codigo"_qs), (QStringList{u"70"_qs, u"70"_qs}));
    EXPECT_EQ(coluna(sql, u"cliente_nome"_qs), (QStringList{u"MARIA"_qs, u"MARIA"_qs}));
    EXPECT_EQ(coluna(sql, u"evento_cstat"_qs), (QStringList{u"150"_qs, u"100"_qs}));
    EXPECT_EQ(coluna(sql, u"nfce_chv"_qs), (QStringList{u"K70"_qs, u"K70"_qs}));
    // The same sale asked for under branch 2 gives no rows.
    EXPECT_TRUE(linhas(u"EXEC usp_Escrit_Nfce 70, 2"_qs).empty());
}

TEST_F(Nfce, ItensParaOsLivrosSemServicos)
{
    // Product 1 has a PIS/COFINS row and an account, product 2 has neither, and product 3 has unit
    // SE. Product 3 sits at seq 2 of sale 80, the item the read leaves out.
    exec(
        u"INSERT INTO piscof ( codigo, descricao, saida, aliqpis, aliqcofins ) VALUES ( 1, 'TRIBUTADO', "
        u"'01', 1.65, 7.6 ) "
        "INSERT INTO fisco_planocontacontabil ( codigo, data, nome, tipo, natureza, nivel ) "
        "VALUES ( 9, '2019-01-01', 'RECEITA DE VENDAS', 'A', '04', 3 ) "
        "INSERT INTO estoque ( codigo, nome, un, piscof, planocontasaida ) VALUES ( 1, 'ARROZ', 'KG', 1, 9 ) "
        "INSERT INTO estoque ( codigo, nome, un ) VALUES ( 2, 'FEIJAO', 'UN' ) "
        "INSERT INTO estoque ( codigo, nome, un, piscof ) VALUES ( 3, 'ENTREGA', 'SE', 1 ) "
        "INSERT INTO vendai ( nvenda, seq, codprod, quant, unitario ) VALUES ( 80, 1, 1, 2, 5 ) "
        "INSERT INTO vendai ( nvenda, seq, codprod, quant, unitario ) VALUES ( 80, 2, 3, 1, 8 ) "
        "INSERT INTO vendai ( nvenda, seq, codprod, quant, unitario ) VALUES ( 80, 3, 2, 1, 7 ) "
        "INSERT INTO vendai ( nvenda, seq, codprod, quant, unitario ) VALUES ( 81, 1, 2, 1, 7 )"_qs);

    // Only sale 80's items are read; sale 81's item is not.
    const QString sql = u"EXEC usp_Escrit_NfceItens 80"_qs;
    EXPECT_EQ(coluna(sql, u"seq"_qs), (QStringList{u"1"_qs, u"3"_qs}));
    EXPECT_EQ(coluna(sql, u"nome"_qs), (QStringList{u"ARROZ"_qs, u"FEIJAO"_qs}));
    // Product 2 has no piscof or account, so those columns come back NULL and show as (nulo).
    EXPECT_EQ(coluna(sql, u"piscof_cst"_qs), (QStringList{u"01"_qs, u"(nulo)"_qs}));
    EXPECT_EQ(coluna(sql, u"planoconta_nome"_qs), (QStringList{u"RECEITA DE VENDAS"_qs, u"(nulo)"_qs}));
}

TEST_F(Nfce, EventosDoPeriodoFilialESerieParaOSped)
{
    venda(90, 1, 1, 1);
    venda(91, 2, 2, 1);
    // The markers are %1 date, %2 cstat, %3 number, %4 series and %5 sale. The trailing space lets
    // the filled copies be joined into one batch.
    const QString insere =
        u"INSERT INTO eventos_nfce ( ambiente, chave, datahora, nprot, cstat, xmotivo, numero, "
        "serie, registro, coduser, codvnd ) VALUES ( '1', 'K', '%1', 'P', '%2', 'M', %3, %4, 'N', 7, %5 ) "_qs;
    exec(insere.arg(u"2019-03-01 08:00"_qs, u"100"_qs).arg(10).arg(1).arg(90) +
         insere.arg(u"2019-03-31 23:00"_qs, u"135"_qs).arg(11).arg(1).arg(90) +
         insere.arg(u"2019-03-10 08:00"_qs, u"000"_qs).arg(12).arg(1).arg(90) + // no status
         insere.arg(u"2019-03-10 08:00"_qs, u"100"_qs).arg(13).arg(2).arg(90) + // other series
         insere.arg(u"2019-04-01 00:01"_qs, u"100"_qs).arg(14).arg(1).arg(90) + // after the period
         insere.arg(u"2019-02-28 23:59"_qs, u"100"_qs).arg(15).arg(1).arg(90) + // before the period
         insere.arg(u"2019-03-10 08:00"_qs, u"100"_qs).arg(16).arg(1).arg(91)); // other branch

    // Arguments are branch 1, period start, period end and series 1. Only events 10 and 11 pass:
    // 000 has no status, and event 16's sale 91 belongs to branch 2.
    EXPECT_EQ(coluna(u"EXEC usp_Sped_RegC100Nfce 1, '2019-03-01', '2019-03-31 23:59:59', 1"_qs, u"numero"_qs),
              (QStringList{u"10"_qs, u"11"_qs}));
}

TEST_F(Nfce, CupomJaExportadoEhAchadoPorCooEEcf)
{
    // COO 345 on ECF 1 has two operation rows.
    exec(u"INSERT INTO fc_ecfops ( ecfcod, coo, tipo ) VALUES ( 1, 345, 'RV' ) "
         "INSERT INTO fc_ecfops ( ecfcod, coo, tipo ) VALUES ( 1, 345, 'CC' ) "
         "INSERT INTO fc_ecfops ( ecfcod, coo, tipo ) VALUES ( 2, 346, 'RV' )"_qs);

    // A single row holding the COO comes back, even though two rows match.
    EXPECT_EQ(linhas(u"EXEC usp_ExpCheckCupom 345, 1"_qs), (std::vector<QList<QVariant>>{{345}}));
    // The same COO on another ECF gives no rows; so does another COO on ECF 1.
    EXPECT_TRUE(linhas(u"EXEC usp_ExpCheckCupom 345, 2"_qs).empty());
    EXPECT_TRUE(linhas(u"EXEC usp_ExpCheckCupom 346, 1"_qs).empty());
}

} // namespace
} // namespace pdv::teste
