// Customer credits, the credit check, returned cheques and the receivable, payable and till look-ups.

#include "schema/objetos/ObjetosFixture.h"

#include <QDateTime>

namespace pdv::teste {
namespace {

using Tabela = std::vector<QStringList>;

class Financeiro : public ObjetosFixture {
protected:
    // A result set as text: numbers without trailing zeros, times to the second, NULL spelled out,
    // texts without the padding of char columns.
    Tabela tabela(const QString& sql)
    {
        Tabela r;
        for (const auto& linha : linhas(sql)) {
            QStringList l;
            for (const auto& v : linha) {
                if (v.isNull())
                    l << u"NULL"_qs;
                else if (v.typeId() == QMetaType::QDateTime)
                    l << v.toDateTime().toString(u"yyyy-MM-dd hh:mm:ss"_qs);
                else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong ||
                         v.typeId() == QMetaType::Int)
                    l << QString::number(v.toDouble());
                else
                    l << v.toString().trimmed();
            }
            r.push_back(l);
        }
        return r;
    }

    // The five outputs of the credit check: overdue, open, limit, returned cheques, status.
    QStringList situacao(int resp, int carencia)
    {
        // A single batch declares the five outputs, runs the check and selects them, so the first
        // row carries the values in output order. An empty result gives an empty list, which makes
        // the comparison fail instead of reading r[0].
        const auto r = tabela(
            u"DECLARE @v numeric(12,2), @a numeric(12,2), @l numeric(10,2), @c numeric(10,2), @p char(1) "
            "EXEC usp_ChecaCreditoCliente %1, %2, @v OUTPUT, @a OUTPUT, @l OUTPUT, @c OUTPUT, @p OUTPUT "
            "SELECT @v, @a, @l, @c, @p"_qs.arg(resp)
                .arg(carencia));
        return r.empty() ? QStringList() : r[0];
    }
};

TEST_F(Financeiro, VencidoConformeDiasDeCarencia)
{
    // Due dates around today's midnight (2019-03-05 00:00), open values 1, 2, 4, 8, 16, so that each
    // overdue sum names the rows it took.
    exec(u"INSERT INTO receber (codigo, resp, vencto, valor, valorab, posicao) VALUES "
         "(1, 7, '2019-03-01', 1, 1, 'AB'), "
         "(2, 7, '2019-03-02', 2, 2, 'AB'), "
         "(3, 7, '2019-03-04 23:59', 4, 4, 'AB'), "
         "(4, 7, '2019-03-05', 8, 8, 'AB'), "
         "(5, 7, '2019-03-10', 16, 16, 'AB')"_qs);
    // Grace 3: only 03-01 (+3 = 03-04) is before midnight; 03-02 + 3 falls on it exactly.
    // Grace 2: 03-01 and 03-02; 03-04 23:59 + 2 is past it. Grace 0: everything due before today.
    struct Caso {
        const char* nome;
        const char* segto;    // the customer's segment, or NULL
        const char* carencia; // carenciaDt of segment 1
        int carenciaChamador;
        const char* vencido;
    } casos[] = {
        {"segmento com zero usa o chamador", "1", "0", 3, "1"},
        {"segmento nulo usa o chamador", "1", "NULL", 3, "1"},
        {"sem segmento usa o chamador", "NULL", "2", 3, "1"},
        {"carencia do segmento prevalece", "1", "2", 3, "3"},
        {"sem carencia vence ate ontem", "1", "0", 0, "7"},
    };
    // Segment and customer are cleared on every pass so that codes 1 and 7 can be inserted again
    // with that case's values.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(u"DELETE FROM clisegto DELETE FROM cliente"_qs);
        exec(u"INSERT INTO clisegto (codigo, nome, carenciadt) VALUES (1, 'SEGMENTO', %1)"_qs.arg(
            QLatin1String(c.carencia)));
        exec(
            u"INSERT INTO cliente (codigo, nome, segto, limite, posicao) VALUES (7, 'CLIENTE', %1, 500, 'L')"_qs
                .arg(QLatin1String(c.segto)));
        // The open total is 1 + 2 + 4 + 8 + 16 = 31 whatever the grace, since grace only affects
        // the overdue sum. Overdue "1" is row 1 alone, "3" is rows 1 and 2, and "7" is rows 1 to
        // 3.
        EXPECT_EQ(situacao(7, c.carenciaChamador),
                  (QStringList{QLatin1String(c.vencido), u"31"_qs, u"500"_qs, u"0"_qs, u"L"_qs}));
    }
}

TEST_F(Financeiro, SituacaoDeCreditoContaSoOsTitulosAbertosDoCliente)
{
    exec(u"INSERT INTO cliente (codigo, nome, limite, posicao) VALUES (7, 'CLIENTE', 250.5, 'B')"_qs);
    exec(u"INSERT INTO chrec (codigo, devoluc) VALUES (1, 'S'), (2, 'N')"_qs);
    exec(u"INSERT INTO receber (codigo, resp, vencto, valor, valorab, posicao, cheque) VALUES "
         "(1, 7, '2019-02-01', 100, 60, 'AB', 1), " // returned cheque: counts its whole value
         "(2, 7, '2019-02-01', 10, 10, 'AB', 2), "  // cheque not returned
         "(3, 7, '2019-02-01', 1000, 0, 'PG01', 1), "
         "(4, 7, '2019-02-01', 1000, 1000, 'CA', NULL), "
         "(5, 8, '2019-02-01', 1000, 1000, 'AB', 1), "
         "(6, 7, '2019-04-01', 5, 5, 'AB', NULL)"_qs);
    // Open titles of customer 7 are rows 1, 2 and 6: 60 + 10 + 5 = 75. Overdue are rows 1 and 2,
    // 70, since row 6 falls due in April. Returned cheques give 100, the whole value of row 1.
    // Paid row 3, cancelled row 4 and customer 8's row 5 are left out.
    EXPECT_EQ(situacao(7, 0), (QStringList{u"70"_qs, u"75"_qs, u"250.5"_qs, u"100"_qs, u"B"_qs}));
}

TEST_F(Financeiro, SituacaoDeClienteSemDadosDaZerosENaoNulos)
{
    // An unknown customer and a customer with no limit or status both give zeros, including "0" as
    // the status, and no nulls.
    EXPECT_EQ(situacao(99, 5), (QStringList{u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs}));
    exec(u"INSERT INTO cliente (codigo, nome) VALUES (7, 'SEM LIMITE')"_qs);
    EXPECT_EQ(situacao(7, 5), (QStringList{u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs}));
}

TEST_F(Financeiro, NovoCreditoAbertoComTodoOValor)
{
    // Arguments in order: code, process, reference, person, value, user, branch. The open value
    // starts equal to the value, the position is AB, and both dates are the current day.
    exec(u"EXEC usp_NovoCreditoCliente 12, 'P1', 'DEVOLUCAO 5', 7, 80.25, 3, 2"_qs);
    const auto r = tabela(u"SELECT codigo, processo, refcia, resp, valor, valorab, posicao, coduser, codfil, "
                          "CONVERT(char(10), data, 120), CONVERT(char(10), dtstatus, 120) FROM credito"_qs);
    EXPECT_EQ(r, (Tabela{{u"12"_qs, u"P1"_qs, u"DEVOLUCAO 5"_qs, u"7"_qs, u"80.25"_qs, u"80.25"_qs, u"AB"_qs,
                          u"3"_qs, u"2"_qs, u"2019-03-05"_qs, u"2019-03-05"_qs}}));
    // The reference keeps no padding of its char parameter.
    EXPECT_EQ(valor(u"SELECT DATALENGTH(refcia) FROM credito"_qs).toInt(), 11);
}

TEST_F(Financeiro, TotalDeCreditoSomaOsAbertosDaPessoa)
{
    exec(u"INSERT INTO credito (codigo, resp, valor, valorab, posicao) VALUES "
         "(1, 7, 100, 40, 'AB'), (2, 7, 30, 30, 'AB'), (3, 7, 50, 50, 'CA'), (4, 8, 90, 90, 'AB')"_qs);
    // The output is first stored through a temp table. The next two batches show that the
    // procedure also returns the total as its own result set: 40 + 30 = 70. The cancelled 50 and
    // person 8's 90 are left out.
    exec(u"CREATE TABLE #t (total numeric(12,2)) "
         "DECLARE @t numeric(12,2) EXEC usp_CheckTotalCredito 7, @t OUTPUT INSERT INTO #t VALUES (@t)"_qs);
    EXPECT_EQ(tabela(u"SELECT total FROM #t"_qs), (Tabela{{u"70"_qs}}));
    EXPECT_EQ(tabela(u"DECLARE @t numeric(12,2) EXEC usp_CheckTotalCredito 7, @t OUTPUT"_qs),
              (Tabela{{u"70"_qs}}));
    // A person with no credits gets 0, not null and not an empty result.
    EXPECT_EQ(tabela(u"DECLARE @t numeric(12,2) EXEC usp_CheckTotalCredito 9, @t OUTPUT"_qs),
              (Tabela{{u"0"_qs}}));
}

TEST_F(Financeiro, QuitaCreditoEmParteEDepoisOResto)
{
    exec(u"INSERT INTO credito (codigo, resp, valor, valorab, posicao) VALUES (5, 7, 100, 100, 'AB'), "
         "(6, 7, 20, 20, 'AB')"_qs);
    const QString credito =
        u"SELECT valorab, posicao, CONVERT(char(10), dtstatus, 120) FROM credito WHERE codigo = 5"_qs;
    const QString pagamentos =
        u"SELECT codigo, valor, coduser, operacao, posicao, CONVERT(char(10), dtstatus, 120) FROM creditopg "
        "ORDER BY valor"_qs;

    // A payment of 60.5 leaves 39.5 open and the credit stays AB. Each payment writes a creditopg
    // row with the credit's code, the value, the user, the operation text and position F.
    exec(u"EXEC usp_QuitaCreditoCliente 5, '000123', 60.5, 4"_qs);
    EXPECT_EQ(tabela(credito), (Tabela{{u"39.5"_qs, u"AB"_qs, u"2019-03-05"_qs}}));
    EXPECT_EQ(tabela(pagamentos),
              (Tabela{{u"5"_qs, u"60.5"_qs, u"4"_qs, u"000123"_qs, u"F"_qs, u"2019-03-05"_qs}}));

    // Paying exactly the remaining 39.5 brings the open value to 0 and turns the position to PG.
    // The pagamentos query orders by value, so the second payment is listed first.
    exec(u"EXEC usp_QuitaCreditoCliente 5, '000124', 39.5, 4"_qs);
    EXPECT_EQ(tabela(credito), (Tabela{{u"0"_qs, u"PG"_qs, u"2019-03-05"_qs}}));
    EXPECT_EQ(tabela(pagamentos),
              (Tabela{{u"5"_qs, u"39.5"_qs, u"4"_qs, u"000124"_qs, u"F"_qs, u"2019-03-05"_qs},
                      {u"5"_qs, u"60.5"_qs, u"4"_qs, u"000123"_qs, u"F"_qs, u"2019-03-05"_qs}}));
    // The other credit is untouched.
    EXPECT_EQ(tabela(u"SELECT valorab, posicao FROM credito WHERE codigo = 6"_qs),
              (Tabela{{u"20"_qs, u"AB"_qs}}));
}

TEST_F(Financeiro, QuitaCreditoRecusaOQueNaoPodeTirar)
{
    exec(u"INSERT INTO credito (codigo, resp, valor, valorab, posicao) VALUES (5, 7, 100, 30, 'AB'), "
         "(6, 7, 50, 0, 'PG')"_qs);
    // More than the rest, a paid credit, a missing one, nothing at all: no negative rest, no orphan payment.
    for (const auto* chamada :
         {"EXEC usp_QuitaCreditoCliente 5, '1', 30.01, 4", "EXEC usp_QuitaCreditoCliente 6, '1', 1, 4",
          "EXEC usp_QuitaCreditoCliente 99, '1', 1, 4", "EXEC usp_QuitaCreditoCliente 5, '1', 0, 4"}) {
        // Each of the four calls must end in an error. The checks after the loop show that no
        // credit changed and no payment row was written.
        EXPECT_NE(erro(QString::fromLatin1(chamada)), u"(aceito)"_qs) << chamada;
    }
    EXPECT_EQ(tabela(u"SELECT codigo, valorab, posicao FROM credito ORDER BY codigo"_qs),
              (Tabela{{u"5"_qs, u"30"_qs, u"AB"_qs}, {u"6"_qs, u"0"_qs, u"PG"_qs}}));
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM creditopg"_qs).toInt(), 0);
}

TEST_F(Financeiro, ChequeDevolvidoReabreOTituloEZeraOPagamento)
{
    exec(u"INSERT INTO cliente (codigo, nome) VALUES (7, 'CLIENTE')"_qs);
    exec(u"INSERT INTO chrec (codigo, resp, valor, devoluc) VALUES (9, 7, 150, 'N'), (10, 7, 80, 'N')"_qs);
    exec(u"INSERT INTO receber (codigo, resp, vencto, valor, valorab, taxa, posicao, port, cheque) VALUES "
         "(1, 7, '2019-01-10', 150, 0, 0, 'CH', 1, 9), "
         "(2, 7, '2019-01-10', 80, 0, 0, 'CH', 1, 10)"_qs);
    exec(u"INSERT INTO recebido (codigo, codrec, valor) VALUES (1, 1, 150), (2, 2, 80)"_qs);

    // Arguments: title 1, fee 7.5, bearer 3, then the two return dates. The first date is before
    // 1900, so it is stored as null.
    exec(u"EXEC usp_SetarChequeDevolvido 1, 7.5, 3, '1899-12-30', '2019-03-04 15:00'"_qs);

    // Title 1 reopens as AB with its whole 150 open, the fee and the new bearer. Title 2, paid by
    // the other cheque, is untouched.
    EXPECT_EQ(tabela(u"SELECT codigo, posicao, valorab, taxa, port FROM receber ORDER BY codigo"_qs),
              (Tabela{{u"1"_qs, u"AB"_qs, u"150"_qs, u"7.5"_qs, u"3"_qs},
                      {u"2"_qs, u"CH"_qs, u"0"_qs, u"0"_qs, u"1"_qs}}));
    EXPECT_EQ(tabela(u"SELECT codigo, devoluc, devdt1, devdt2, CONVERT(char(10), devlancto, 120) FROM chrec "
                     "ORDER BY codigo"_qs),
              (Tabela{{u"9"_qs, u"S"_qs, u"NULL"_qs, u"2019-03-04 15:00:00"_qs, u"2019-03-05"_qs},
                      {u"10"_qs, u"N"_qs, u"NULL"_qs, u"NULL"_qs, u"NULL"_qs}}));
    // The receipt of title 1 is zeroed and marked, and title 2's receipt keeps its 80.
    EXPECT_EQ(tabela(u"SELECT codigo, valor, obs FROM recebido ORDER BY codigo"_qs),
              (Tabela{{u"1"_qs, u"0"_qs, u"CHEQUE DEVOLVIDO"_qs}, {u"2"_qs, u"80"_qs, u"NULL"_qs}}));
    // The reopened title now weighs on the customer's credit check.
    EXPECT_EQ(situacao(7, 0), (QStringList{u"150"_qs, u"150"_qs, u"0"_qs, u"150"_qs, u"0"_qs}));

    // Both dates before 1900 (the earliest SQL Server datetime included) become null.
    exec(u"EXEC usp_SetarChequeDevolvido 2, 0, 1, '2019-03-01', '1753-01-01'"_qs);
    EXPECT_EQ(tabela(u"SELECT devdt1, devdt2 FROM chrec WHERE codigo = 10"_qs),
              (Tabela{{u"2019-03-01 00:00:00"_qs, u"NULL"_qs}}));
}

TEST_F(Financeiro, ClassificaDoctoLeReceberOuPagar)
{
    exec(u"INSERT INTO receber (codigo, valor, taxa, valorab, vencto, dtstatus, posicao) VALUES "
         "(4, 100, 1.5, 40, '2019-04-01', '2019-03-01', 'AB')"_qs);
    exec(u"INSERT INTO pagar (codigo, valor, taxa, valorab, vencto, dtstatus, posicao) VALUES "
         "(4, 200, 0, 0, '2019-05-01', '2019-03-02', 'PG01')"_qs);
    const Tabela receber{
        {u"100"_qs, u"1.5"_qs, u"40"_qs, u"2019-04-01 00:00:00"_qs, u"2019-03-01 00:00:00"_qs, u"AB"_qs}};
    const Tabela pagar{
        {u"200"_qs, u"0"_qs, u"0"_qs, u"2019-05-01 00:00:00"_qs, u"2019-03-02 00:00:00"_qs, u"PG01"_qs}};
    // The same code 4 exists in both tables, and the first argument, 'R' or 'P', picks which table
    // is read. A code missing from the table gives an empty result, not a row of nulls.
    EXPECT_EQ(tabela(u"EXEC usp_FinancClassificaDoctoPagto 'R', 4"_qs), receber);
    EXPECT_EQ(tabela(u"EXEC usp_FinancClassificaDoctoPagto 'P', 4"_qs), pagar);
    EXPECT_EQ(colunasDe(u"EXEC usp_FinancClassificaDoctoPagto 'R', 4"_qs).join(u',').toLower(),
              u"valor,taxa,valorab,vencto,dtstatus,posicao"_qs);
    EXPECT_TRUE(tabela(u"EXEC usp_FinancClassificaDoctoPagto 'R', 5"_qs).empty());
}

TEST_F(Financeiro, AchaDoctoSomaAParcelaDoResponsavelNaPosicao)
{
    for (const auto* t : {"receber", "pagar"})
        exec(u"INSERT INTO %1 (codigo, resp, docto, parcela, valor, posicao) VALUES "
             "(1, 7, 'NF100', 1, 10, 'AB'), (2, 7, 'NF100', 1, 20, 'AB'), "
             "(3, 7, 'NF100', 2, 40, 'AB'), (4, 8, 'NF100', 1, 80, 'AB'), "
             "(5, 7, 'NF100', 1, 160, 'PG01'), (6, 7, 'NF101', 1, 320, 'AB')"_qs.arg(QLatin1String(t)));
    // Doubling the payable values gives both tables the same rows but different sums, so each
    // result shows which table was read.
    exec(u"UPDATE pagar SET valor = valor * 2"_qs);
    struct Caso {
        const char* chamada;
        const char* total;
    } casos[] = {
        {"EXEC usp_FinancAchaDocto 'R', 'NF100', 1, 7, 'AB'", "30"},
        {"EXEC usp_FinancAchaDocto 'P', 'NF100', 1, 7, 'AB'", "60"},
        {"EXEC usp_FinancAchaDocto 'R', 'NF100', 1, 7, 'PG'", "160"},
        {"EXEC usp_FinancAchaDocto 'R', 'NF100', 3, 7, 'AB'", "0"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(tabela(QString::fromLatin1(c.chamada)), (Tabela{{QString::fromLatin1(c.total)}}))
            << c.chamada;
}

TEST_F(Financeiro, MaiorParcelaDoDocumento)
{
    exec(u"INSERT INTO receber (codigo, resp, docto, parcela) VALUES "
         "(1, 7, 'NF100', 1), (2, 7, 'NF100', 3), (3, 7, 'NF101', 9), (4, 8, 'NF100', 12)"_qs);
    // The highest installment is taken only among person 7's rows of NF100, so it is 3, and person
    // 8's 12 is ignored. An unknown document gives 0.
    EXPECT_EQ(tabela(u"EXEC usp_MaiorParcelaRec 7, 'NF100'"_qs), (Tabela{{u"3"_qs}}));
    EXPECT_EQ(tabela(u"EXEC usp_MaiorParcelaRec 7, 'NF999'"_qs), (Tabela{{u"0"_qs}}));
}

TEST_F(Financeiro, ListaChequesPorDadosDoChequeEDevolvidosPorCpf)
{
    exec(u"INSERT INTO chrec (codigo, banco, agencia, conta, docto, valor, vencto, cpfcgc, devoluc) VALUES "
         "(1, 1, 1234, '5678-9', '000321', 300, '2019-03-10', '111.111.111-11', 'S'), "
         "(2, 1, 1234, '5678-0', '000321', 90, '2019-03-11', '111.111.111-11', 'N'), "
         "(3, 237, 10, '77', '000500', 60, '2019-02-01', '111.111.111-11', 'S'), "
         "(4, 237, 10, '77', '000501', 70, '2019-02-01', '222.222.222-22', 'S')"_qs);
    exec(
        u"INSERT INTO receber (codigo, resp, docto, parcela, vencto, valor, valorab, posicao, cheque) VALUES "
        "(20, 7, 'NF1', 2, '2019-02-10', 100, 0, 'CH', 1), "
        "(21, 7, 'NF1', 1, '2019-01-10', 200, 0, 'CH', 1), "
        "(22, 7, 'NF2', 1, '2019-01-10', 90, 0, 'CH', 2)"_qs);

    const QString lista = u"EXEC usp_ListaCheque '000321', 1, 1234, '5678-9'"_qs;
    // Column names are lower-cased and looked up one by one. QStringList::value returns an empty
    // text for a missing index, so an absent column leaves an empty field.
    const auto colunas = colunasDe(lista).join(u',').toLower().split(u',');
    QStringList escolhidas;
    for (const auto& l : tabela(lista)) {
        QStringList e;
        for (const auto* nome :
             {"codigo", "docto", "parcela", "valor", "cheque", "chequecpfcgc", "chequedevolvido"})
            e << l.value(colunas.indexOf(QString::fromLatin1(nome)));
        escolhidas << e.join(u'|');
    }
    // Only cheque 1 matches, since cheque 2 differs in account. The titles paid with it come out
    // installment 1 (21) before installment 2 (20).
    EXPECT_EQ(escolhidas,
              (QStringList{u"21|NF1|1|200|1|111.111.111-11|S"_qs, u"20|NF1|2|100|1|111.111.111-11|S"_qs}));

    // The returned cheques with that CPF are 1 and 3; cheque 2 was not returned and cheque 4
    // belongs to another CPF.
    EXPECT_EQ(tabela(u"EXEC usp_ListaChequeDevolvidoCpfCgc '111.111.111-11'"_qs).size(), 2u);
    EXPECT_EQ(valor(u"EXEC usp_ListaChequeDevolvidoCpfCgc '111.111.111-11'"_qs).toInt(), 3); // earliest first
    EXPECT_TRUE(tabela(u"EXEC usp_ListaChequeDevolvidoCpfCgc '333.333.333-33'"_qs).empty());
}

TEST_F(Financeiro, AchaVendaOffLinePorCodigoClienteEData)
{
    exec(u"INSERT INTO venda (codigo, codoff, resp, data, valor) VALUES "
         "(50, 900, 7, '2019-03-05 10:20:00', 12.5), "
         "(51, 900, 8, '2019-03-05 10:20:00', 1), "
         "(52, 901, 7, '2019-03-05 10:20:00', 1), "
         "(53, 900, 7, '2019-03-04 10:20:00', 1), "
         "(54, 902, 7, '2019-03-05 10:20:29', 1)"_qs);
    // Sale 50 is the only one with that offline code, customer and minute. 51 differs by customer,
    // 52 by code and 53 by day.
    EXPECT_EQ(valor(u"EXEC usp_OffAchaVenda 900, 7, '2019-03-05 10:20'"_qs).toInt(), 50);
    EXPECT_EQ(tabela(u"EXEC usp_OffAchaVenda 900, 7, '2019-03-05 10:20'"_qs).size(), 1u);
    // A sale stored with seconds is found by the minute its time rounds to.
    EXPECT_EQ(valor(u"EXEC usp_OffAchaVenda 902, 7, '2019-03-05 10:20'"_qs).toInt(), 54);
    EXPECT_TRUE(tabela(u"EXEC usp_OffAchaVenda 900, 7, '2019-03-06 10:20'"_qs).empty());
}

TEST_F(Financeiro, MovimentoJaSincronizadoDoCaixa)
{
    // Base row 1 matches; each other row differs from it in one respect.
    exec(
        u"INSERT INTO movpdv (controle, data, ncaixa, movto, especie, valor, coduser, assinatura_off) VALUES "
        "(1, '2019-03-05 09:00', 2, 'SU', 'DN', 50, 4, 'ASS1'), "
        "(1, '2019-03-05 09:00', 2, 'SU', 'CH', 50, 4, ''), "
        "(1, '2019-03-05 09:00', 2, 'SU', 'CT', 50, 4, NULL), "
        "(1, '2019-03-05 09:00', 2, 'SU', 'TK', 50, 4, 'OUTRA'), "
        "(1, '2019-03-05 09:00', 3, 'SU', 'CC', 50, 4, 'ASS1'), "
        "(1, '2019-03-05 09:00', 2, 'SU', 'CR', 50, 5, 'ASS1'), "
        "(1, '2019-03-05 09:00', 2, 'SU', 'XX', 51, 4, 'ASS1'), "
        "(2, '2019-03-05 09:00', 2, 'SU', 'YY', 50, 4, 'ASS1'), "
        "(1, '2019-03-05 09:01', 2, 'SU', 'ZZ', 50, 4, 'ASS1'), "
        "(1, '2019-03-05 09:00', 2, 'RE', 'WW', 50, 4, 'ASS1')"_qs);
    // Column 4 of each returned row is compared, and it holds the species that marks each test
    // row. Sorting makes the check independent of row order.
    const auto especies = [this](const QString& movto) {
        QStringList r;
        for (const auto& l :
             tabela(u"EXEC usp_SincCheckMovto 1, 50, '%1', '2019-03-05 09:00', 2, 4, 'ASS1'"_qs.arg(movto)))
            r << l[4];
        r.sort();
        return r;
    };
    // Signature equal, empty or missing.
    EXPECT_EQ(especies(u"SU"_qs), (QStringList{u"CH"_qs, u"CT"_qs, u"DN"_qs}));
    // The movement is a pattern.
    EXPECT_EQ(especies(u"%"_qs), (QStringList{u"CH"_qs, u"CT"_qs, u"DN"_qs, u"WW"_qs}));
}

TEST_F(Financeiro, NumerosDeCaixaDistintos)
{
    exec(
        u"INSERT INTO movpdv (controle, ncaixa, valor) VALUES (1, 3, 1), (2, 1, 1), (3, 3, 1), (4, NULL, 1)"_qs);
    // Null box numbers are left out, duplicates appear once, and the list comes back in ascending
    // order.
    EXPECT_EQ(tabela(u"EXEC usp_ExibirNCaixa"_qs), (Tabela{{u"1"_qs}, {u"3"_qs}}));
}

} // namespace
} // namespace pdv::teste
