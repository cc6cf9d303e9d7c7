// Stock procedures: movements with their balances and ledgers, the position at a date, cost and price.

#include "schema/objetos/ObjetosFixture.h"

namespace pdv::teste {
namespace {

using Linhas = std::vector<QString>;

class Estoque : public ObjetosFixture {
protected:
    // SetUp runs the base fixture first so the schema exists before product 101 is inserted. That
    // product has cost 4.25, price 8 and type '00', and every test below posts against it or reads
    // it.
    void SetUp() override
    {
        ObjetosFixture::SetUp();
        exec(u"INSERT INTO estoque ( codigo , nome , un , custo , venda , tipo ) "
             u"VALUES ( 101 , 'ARROZ' , 'KG' , 4.25 , 8 , '00' )"_qs);
    }

    // One call of the movement procedure; the defaults post 10 units into the shop of branch 1.
    struct Movimento {
        // The quantity stays text so that values such as "-2.5" go into the SQL unchanged. tipo
        // 'L' lands in the shop balance (qtl) and 'D' in the deposit balance (qtd). Each setter
        // returns *this so calls chain, e.g. Movimento(u"-4"_qs).local(3).
        explicit Movimento(QString q = u"10"_qs, QString t = u"L"_qs)
            : quant(std::move(q)), tipo(std::move(t))
        {
        }
        Movimento& filial(int f)
        {
            codfil = f;
            return *this;
        }
        Movimento& local(int l)
        {
            estloc = l;
            return *this;
        }
        Movimento& noLote(int l)
        {
            lote = l;
            return *this;
        }
        Movimento& em(QString d)
        {
            data = std::move(d);
            return *this;
        }
        // This builds a suffix that starts with a comma and goes after the lot argument, e.g. (4,
        // 5) gives ", 4, 5". It is empty by default, so the plain call passes no size or colour
        // arguments at all.
        Movimento& gradeECor(int g, int c)
        {
            gradeCor = u", %1, %2"_qs.arg(g).arg(c);
            return *this;
        }

        int codigo = 101;
        QString quant, tipo;
        int codfil = 1;
        // Location 0 means no location: such a move writes no estlocqt or razalocdep row. Lot 0
        // means no lot, and it ends up as a null lote.
        int estloc = 0;
        int lote = 0;
        // Most of the expected ledger and signature values derive from this default time, unless a
        // test passes its own time through em().
        QString data = u"2019-03-05 10:20:30"_qs;
        QString gradeCor; // the size and colour arguments of that variant
    };

    // The EXEC of a movement, its ledger key going to @pk.
    QString chamada(const Movimento& m)
    {
        // Each chained arg() fills the lowest remaining marker. The three-argument call fills %2,
        // %3 and %4 (date, quantity, type) in one pass, then %5 is the branch, %6 the location, %7
        // the lot and %8 the size and colour suffix. 'VE', 'DOC1', 5.5 (unit price), 0.5, user 7
        // and 'INFO' are fixed, and the tests read them back from the ledger.
        return u"EXEC usp_AtuEstoque %1, '%2', 'VE', 'DOC1', %3, 5.5, 0.5, '%4', 7, %5, 'INFO', %6, @pk OUTPUT, %7%8"_qs
            .arg(m.codigo)
            .arg(m.data, m.quant, m.tipo)
            .arg(m.codfil)
            .arg(m.estloc)
            .arg(m.lote)
            .arg(m.gradeCor);
    }

    // The ledger key the procedure hands back.
    qlonglong posta(const Movimento& m)
    {
        // The call is wrapped in a batch that declares @pk and selects it afterwards, so the first
        // cell valor returns is the key. For stock-free product types the procedure hands back -1
        // in place of a key.
        return valor(u"DECLARE @pk bigint "_qs + chamada(m) + u" SELECT @pk"_qs).toLongLong();
    }

    // A value as text: numbers without trailing zeros, texts trimmed, null as "-".
    static QString formata(const QVariant& v)
    {
        if (v.isNull()) return u"-"_qs;
        if (v.typeId() == QMetaType::QString) return v.toString().trimmed();
        return QString::number(v.toDouble());
    }

    // Rows as "a|b|..." texts.
    Linhas texto(const QString& sql)
    {
        Linhas r;
        for (const auto& linha : linhas(sql)) {
            QStringList partes;
            for (const auto& v : linha) partes << formata(v);
            r.push_back(partes.join(u'|'));
        }
        return r;
    }

    // Ledger rows of four products on two branches, shop and deposit, around 2019-03-05.
    void semeiaRazao()
    {
        // The rows set saldo directly, so each expected position reads as the balance of the
        // latest row up to the date, for each product, branch and type (and lot, or size and
        // colour, when those are kept). Product 102 needs a catalogue row with cost 3 for the cost
        // and total columns.
        exec(u"INSERT INTO estoque ( codigo , nome , un , custo ) VALUES ( 102 , 'FEIJAO' , 'UN' , 3 )"_qs);
        struct R {
            int codprod, codfil;
            const char *data, *tipo;
            int saldo;
            const char *lote, *grade, *cor;
        };
        const R rs[] = {
            {101, 1, "2019-03-01", "'L'", 10, "NULL", "NULL", "NULL"},
            {101, 1, "2019-03-03", "'L'", 7, "NULL", "NULL", "NULL"},
            {101, 1, "2019-03-02", "'D'", 20, "NULL", "NULL", "NULL"},
            {101, 1, "2019-03-05 18:00", "'D'", 15, "NULL", "NULL", "NULL"}, // later that same day
            {101, 1, "2019-03-06 08:00", "'L'", 1, "NULL", "NULL", "NULL"},  // after the date
            {101, 2, "2019-03-04", "'L'", 5, "NULL", "NULL", "NULL"},
            {102, 2, "2019-03-01", "NULL", 4, "NULL", "NULL", "NULL"}, // rows before the type was kept
            {102, 2, "2019-03-07", "'L'", 9, "NULL", "NULL", "NULL"},
            // Product 103: lots 7 and 8, each its own balance.
            {103, 1, "2019-03-01", "'L'", 3, "7", "NULL", "NULL"},
            {103, 1, "2019-03-02", "'L'", 5, "7", "NULL", "NULL"},
            {103, 1, "2019-03-03", "'L'", 2, "8", "NULL", "NULL"},
            // Product 104: size 1 in colours 1 and 2.
            {104, 1, "2019-03-01", "'L'", 4, "NULL", "1", "1"},
            {104, 1, "2019-03-02", "'L'", 6, "NULL", "1", "2"},
            {104, 1, "2019-03-03", "'L'", 1, "NULL", "1", "1"},
        };
        // tipo, lote, grade and cor arrive as ready SQL literals, either quoted or NULL, so a
        // missing type stays a real null. movto 'CO' and quant 1 are fixed, because only saldo
        // matters to the position.
        for (const auto& r : rs)
            exec(u"INSERT INTO razaloja ( codprod , codfil , data , movto , quant , saldo , tipo , lote , "
                 u"grade , cor ) "
                 u"VALUES ( %1 , %2 , '%3' , 'CO' , 1 , %4 , %5 , %6 , %7 , %8 )"_qs.arg(r.codprod)
                     .arg(r.codfil)
                     .arg(QLatin1StringView(r.data))
                     .arg(r.saldo)
                     .arg(QLatin1StringView(r.tipo), QLatin1StringView(r.lote), QLatin1StringView(r.grade),
                          QLatin1StringView(r.cor)));
    }

    // codigo|[grade|cor|][lote|]tipo|saldo of each row, in the order returned.
    Linhas posicoes(const QString& chamada)
    {
        // Each column is looked up by name, and any column missing from the result is skipped. So
        // the shape of the text follows the configuration: a lot column appears only with lots on,
        // and size and colour only with them on. When types are not grouped, tipo is present but
        // blank, which gives "101||27".
        const QStringList colunas = colunasDe(chamada);
        Linhas r;
        for (const auto& linha : linhas(chamada)) {
            QStringList partes;
            for (const QString& nome :
                 {u"codigo"_qs, u"grade"_qs, u"cor"_qs, u"lote"_qs, u"tipo"_qs, u"saldo"_qs}) {
                const qsizetype i = colunas.indexOf(nome, 0);
                if (i >= 0) partes << formata(linha[i]);
            }
            r.push_back(partes.join(u'|'));
        }
        return r;
    }
};

TEST_F(Estoque, MovimentoDeLojaEDepositoAcumulaSaldosELancaNoRazao)
{
    const qlonglong k1 = posta(Movimento(u"10"_qs, u"L"_qs));
    const qlonglong k2 = posta(Movimento(u"4"_qs, u"D"_qs));
    // Shop 10 - 2.5 = 7.5, and the deposit's 4 is kept apart. The ledger total is quantity times
    // unit price, -2.5 * 5.5 = -13.75, and the 0.5 discount is not taken off.
    const qlonglong k3 = posta(Movimento(u"-2.5"_qs, u"L"_qs));

    EXPECT_GT(k1, 0);
    EXPECT_GT(k2, k1);
    EXPECT_GT(k3, k2);
    // One balance row for product and branch: the shop in qtl, the deposit in qtd.
    EXPECT_EQ(texto(u"SELECT codprod , codfil , qtl , qtd , ativo , lote FROM estqt"_qs),
              (Linhas{u"101|1|7.5|4|S|-"_qs}));
    // Each ledger row carries the balance it moved, the product's cost and quantity times price.
    EXPECT_EQ(
        texto(u"SELECT chavepri , codprod , movto , processo , quant , unitario , descacres , saldo , "
              u"custo , valortot , coduser , codfil , info , tipo , lote FROM razaloja ORDER BY chavepri"_qs),
        (Linhas{
            u"%1|101|VE|DOC1|10|5.5|0.5|10|4.25|55|7|1|INFO|L|-"_qs.arg(k1),
            u"%1|101|VE|DOC1|4|5.5|0.5|4|4.25|22|7|1|INFO|D|-"_qs.arg(k2),
            u"%1|101|VE|DOC1|-2.5|5.5|0.5|7.5|4.25|-13.75|7|1|INFO|L|-"_qs.arg(k3),
        }));
}

TEST_F(Estoque, AssinaturaSegueProdutoDataEQuantidades)
{
    // The signature is code|yyyymmdd|hhmmss|shop|deposit, with both balances at four decimals.
    posta(Movimento(u"12.5"_qs, u"L"_qs).em(u"2019-03-04 08:05:09"_qs));
    EXPECT_EQ(valor(u"SELECT assinatura FROM estqt"_qs).toString().trimmed(),
              u"101|20190304|080509|12.5000|0.0000"_qs);
    // Recomputed on every move, from the row's new date and balances.
    posta(Movimento(u"-3"_qs, u"D"_qs).em(u"2019-03-05 23:59:58"_qs));
    EXPECT_EQ(valor(u"SELECT assinatura FROM estqt"_qs).toString().trimmed(),
              u"101|20190305|235958|12.5000|-3.0000"_qs);
}

TEST_F(Estoque, TiposSemControleDeEstoqueNaoMovemNada)
{
    // For types 07, 08 and 09 the move does nothing, but the branch's balance row is rewritten:
    // its product code is negated and the type is put into assinatura. Rebuilding both rows on
    // each pass keeps the next type from seeing the previous type's changes.
    for (const QString& tipo : {u"07"_qs, u"08"_qs, u"09"_qs}) {
        SCOPED_TRACE(tipo.toStdString());
        exec(u"DELETE FROM estqt UPDATE estoque SET tipo = '%1' WHERE codigo = 101"_qs.arg(tipo));
        exec(u"INSERT INTO estqt ( codprod , codfil , qtl , qtd ) VALUES ( 101 , 1 , 3 , 1 ) "
             u"INSERT INTO estqt ( codprod , codfil , qtl , qtd ) VALUES ( 101 , 2 , 6 , 0 )"_qs);

        // Without the type rule, this -2 into location 3 would have changed qtl and written ledger
        // rows. Instead the procedure returns -1 where a key would be.
        EXPECT_EQ(posta(Movimento(u"-2"_qs).filial(1).local(3)), -1);

        // The branch's row is set aside as it was; the other branch's row is left alone.
        EXPECT_EQ(texto(u"SELECT codprod , codfil , qtl , qtd , assinatura FROM estqt ORDER BY codfil"_qs),
                  (Linhas{u"-101|1|3|1|%1"_qs.arg(tipo), u"101|2|6|0|-"_qs}));
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM razaloja"_qs).toInt(), 0);
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM estlocqt"_qs).toInt(), 0);
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM razalocdep"_qs).toInt(), 0);
    }
}

TEST_F(Estoque, LoteZeroEhSemLoteEOutroLoteTemSaldoProprio)
{
    // The balance's lot must exist.
    exec(
        u"INSERT INTO estlote ( codigo , nome , dtultalt , useralt ) VALUES ( 7 , 'L7' , '2019-03-01' , 1 )"_qs);
    // Lot 0 in the first and third moves shares the null-lot row, so 5 + 1 = 6. Lot 7 keeps its
    // own row of 2, and each ledger row shows the balance of its own lot.
    posta(Movimento(u"5"_qs).noLote(0));
    posta(Movimento(u"2"_qs).noLote(7));
    posta(Movimento(u"1"_qs).noLote(0));

    EXPECT_EQ(texto(u"SELECT lote , qtl FROM estqt ORDER BY lote"_qs), (Linhas{u"-|6"_qs, u"7|2"_qs}));
    EXPECT_EQ(texto(u"SELECT lote , saldo FROM razaloja ORDER BY chavepri"_qs),
              (Linhas{u"-|5"_qs, u"7|2"_qs, u"-|6"_qs}));
}

TEST_F(Estoque, LocalGuardaSaldoProprioELancaNoRazaoDoLocal)
{
    // Location 3 gets 10 - 4 = 6 in estlocqt. The deposit total in estqt counts every move,
    // including the one without a location: 10 - 4 + 2 = 8.
    const qlonglong k1 = posta(Movimento(u"10"_qs, u"D"_qs).local(3));
    const qlonglong k2 = posta(Movimento(u"-4"_qs, u"D"_qs).local(3));
    const qlonglong k3 = posta(Movimento(u"2"_qs, u"D"_qs).local(0));

    EXPECT_EQ(texto(u"SELECT codprod , codloc , quantd , codfil FROM estlocqt"_qs),
              (Linhas{u"101|3|6|1"_qs}));
    // One location ledger row per located move, keyed by the stock ledger row; none without a location.
    EXPECT_EQ(texto(u"SELECT chavepri , locdep , slocdep FROM razalocdep ORDER BY chavepri"_qs),
              (Linhas{u"%1|3|10"_qs.arg(k1), u"%1|3|6"_qs.arg(k2)}));
    EXPECT_GT(k3, k2);
    EXPECT_EQ(texto(u"SELECT qtd FROM estqt"_qs), (Linhas{u"8"_qs}));
}

TEST_F(Estoque, FalhaNoMeioDesfazOMovimentoInteiro)
{
    // This relies on the next ledger key being k + 1, which holds while each post takes the next
    // key.
    const qlonglong k = posta(Movimento(u"10"_qs));
    // The next ledger key is already taken in the location ledger, so its insert fails last.
    exec(u"INSERT INTO razalocdep ( chavepri , locdep , slocdep ) VALUES ( %1 , 9 , 0 )"_qs.arg(k + 1));

    // The caller catches the error and finds the move undone and no transaction left open.
    const auto r = texto(uR"(DECLARE @pk bigint
BEGIN TRY
  %1
END TRY
BEGIN CATCH
  SELECT ERROR_MESSAGE() , @@TRANCOUNT , ( SELECT qtl FROM estqt ) , ( SELECT COUNT(*) FROM razaloja ) ,
         ( SELECT COUNT(*) FROM estlocqt )
END CATCH)"_qs.arg(chamada(Movimento(u"-4"_qs).local(3))));
    // CATCH returns exactly one row. Its tail must read: no open transaction (0), the shop still
    // at 10, only the first ledger row (1), and no location balance (0).
    ASSERT_EQ(r.size(), 1u);
    EXPECT_TRUE(r[0].contains(u"PRIMARY KEY"_qs)) << r[0].toStdString();
    EXPECT_TRUE(r[0].endsWith(u"|0|10|1|0"_qs)) << r[0].toStdString();
}

TEST_F(Estoque, ComGradeCorCadaTamanhoECorTemSaldoProprio)
{
    // recria rebuilds the objects with size and colour on. Size 4 colour 5 gets 5 - 1 = 4, and
    // colour 6 keeps its own 3.
    recria({{u"Est_GradeCor"_qs, u"TRUE"_qs}});
    posta(Movimento(u"5"_qs).gradeECor(4, 5));
    posta(Movimento(u"3"_qs).gradeECor(4, 6));
    posta(Movimento(u"-1"_qs).gradeECor(4, 5));

    EXPECT_EQ(texto(u"SELECT grade , cor , qtl FROM estqt ORDER BY cor"_qs),
              (Linhas{u"4|5|4"_qs, u"4|6|3"_qs}));
    EXPECT_EQ(texto(u"SELECT grade , cor , saldo FROM razaloja ORDER BY chavepri"_qs),
              (Linhas{u"4|5|5"_qs, u"4|6|3"_qs, u"4|5|4"_qs}));
}

// The branch cost in estoque_aux is used only when CompraCustoPorFilial is TRUE and that branch
// has a row. Otherwise the ledger takes estoque.custo, 4.25. Each case rebuilds, so no setting
// carries over to the next case.
TEST_F(Estoque, CustoVemDaFilialSoComCustoPorFilial)
{
    exec(u"INSERT INTO estoque_aux ( codigo , codfil , custo ) VALUES ( 101 , 2 , 9.99 )"_qs);
    struct Caso {
        const char* nome;
        Parametros config;
        int codfil;
        double custo;
    };
    const Caso casos[] = {
        {"tabela, mesmo com custo da filial", {}, 2, 4.25},
        {"filial com custo proprio", {{u"CompraCustoPorFilial"_qs, u"TRUE"_qs}}, 2, 9.99},
        {"filial sem custo proprio", {{u"CompraCustoPorFilial"_qs, u"TRUE"_qs}}, 1, 4.25},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        recria(c.config);
        const qlonglong k = posta(Movimento().filial(c.codfil));
        EXPECT_DOUBLE_EQ(valor(u"SELECT custo FROM razaloja WHERE chavepri = %1"_qs.arg(k)).toDouble(),
                         c.custo);
    }
}

TEST_F(Estoque, InventarioPosicaoNaDataPorFilialEPorTipo)
{
    semeiaRazao();
    struct Caso {
        int codfil, agrupTipo;
        Linhas esperado;
    };
    const Caso casos[] = {
        // Shop 7 + deposit 15 on branch 1, shop 5 on branch 2; a row without type is the shop.
        {0, 0, {u"101||27"_qs, u"102||4"_qs, u"103||7"_qs, u"104||7"_qs}},
        {0, 1, {u"101|D|15"_qs, u"101|L|12"_qs, u"102|L|4"_qs, u"103|L|7"_qs, u"104|L|7"_qs}},
        {1, 0, {u"101||22"_qs, u"103||7"_qs, u"104||7"_qs}},
        {2, 1, {u"101|L|5"_qs, u"102|L|4"_qs}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "codfil " << c.codfil << " agrupTipo " << c.agrupTipo);
        // Branch 0 means all branches. With types grouped, 101 L is 7 (branch 1) + 5 (branch 2) =
        // 12. 102's typeless row of 4 is counted as L, while its 03-07 row is past the date. 103's
        // lots (5 and 2) and 104's colours (1 and 6) each add up to 7.
        EXPECT_EQ(posicoes(u"EXEC usp_Inventario '2019-03-05', %1, %2"_qs.arg(c.codfil).arg(c.agrupTipo)),
                  c.esperado);
    }
}

TEST_F(Estoque, InventarioDataAnteriorIgnoraMovimentosPosteriores)
{
    semeiaRazao();
    // At 03-02 09:00, product 101 shows shop 10 from 03-01 and deposit 20 from 03-02. 103 has only
    // lot 7's 5, since lot 8 comes later. 104 has colour 1 at 4 plus colour 2 at 6, which is 10.
    EXPECT_EQ(posicoes(u"EXEC usp_Inventario '2019-03-02 09:00', 1, 1"_qs),
              (Linhas{u"101|D|20"_qs, u"101|L|10"_qs, u"103|L|5"_qs, u"104|L|10"_qs}));
}

TEST_F(Estoque, InventarioColunasTrazemNomeUnidadeCustoEValor)
{
    semeiaRazao();
    const QString chamada = u"EXEC usp_Inventario '2019-03-05', 2, 0"_qs;
    EXPECT_EQ(colunasDe(chamada), (QStringList{u"codigo"_qs, u"nome"_qs, u"un"_qs, u"tipo"_qs, u"saldo"_qs,
                                               u"custo"_qs, u"total"_qs}));
    // The total is saldo times the product's cost: 5 * 4.25 = 21.25 and 4 * 3 = 12. tipo is blank
    // because branch 2 is read without grouping by type.
    EXPECT_EQ(texto(chamada), (Linhas{u"101|ARROZ|KG||5|4.25|21.25"_qs, u"102|FEIJAO|UN||4|3|12"_qs}));
}

TEST_F(Estoque, InventarioVariantesAgrupamPorLoteOuGradeECor)
{
    semeiaRazao();
    struct Caso {
        const char* nome;
        Parametros config;
        Linhas esperado;
    };
    const Caso casos[] = {
        {"sem variante", {}, {u"103||7"_qs, u"104||7"_qs}},
        {"lote", {{u"EST_LOTE"_qs, u"TRUE"_qs}}, {u"103|7||5"_qs, u"103|8||2"_qs, u"104|-||7"_qs}},
        {"grade e cor",
         {{u"Est_GradeCor"_qs, u"TRUE"_qs}},
         {u"103|-|-||7"_qs, u"104|1|1||1"_qs, u"104|1|2||6"_qs}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        recria(c.config);
        Linhas r;
        // Product 101's rows are dropped so that only the variant products are compared. With lots
        // on, 104 has no lot ("-"). With size and colour on, 103 has neither.
        for (const auto& l : posicoes(u"EXEC usp_Inventario '2019-03-05', 1, 0"_qs))
            if (!l.startsWith(u"101"_qs)) r.push_back(l);
        EXPECT_EQ(r, c.esperado);
    }
}

TEST_F(Estoque, CustoNovoGuardaOAnteriorSoQuandoMuda)
{
    struct Caso {
        const char* nome;
        const char* custo;
        Linhas esperado; // custoant|custo|useratu|alterado (day)
    };
    const Caso casos[] = {
        {"custo novo", "5", {u"4.25|5|9|2019-03-05"_qs}},
        {"mesmo custo", "4.25", {u"3|4.25|9|2019-03-05"_qs}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Cost, previous cost, user and date are reset before each case, so the second case starts
        // from the same row as the first.
        exec(
            u"UPDATE estoque SET custo = 4.25 , custoant = 3 , useratu = 1 , alterado = NULL WHERE codigo = 101"_qs);
        // The previous cost takes the old cost only when the cost changes (4.25 to 5). With the
        // same cost, custoant stays 3. In both cases the user and the day are written.
        exec(u"EXEC usp_AtuCustoEstoque 101, %1, 9"_qs.arg(QLatin1StringView(c.custo)));
        EXPECT_EQ(texto(u"SELECT custoant , custo , useratu , CONVERT( varchar( 10 ) , alterado , 120 ) "
                        u"FROM estoque WHERE codigo = 101"_qs),
                  c.esperado);
    }
}

TEST_F(Estoque, PrecoNovoGuardaOAnteriorEMarcaOItemQuePrecificou)
{
    exec(u"UPDATE estoque SET ultvenda = 7 , usrultvnd = 1 WHERE codigo = 101 "
         u"INSERT INTO estoque ( codigo , nome , venda ) VALUES ( 102 , 'FEIJAO' , 8 ) "
         u"INSERT INTO icompra ( codigo , codprod , precific ) VALUES ( 55 , 101 , 8 ) "
         u"INSERT INTO icompra ( codigo , codprod , precific ) VALUES ( 55 , 102 , 8 ) "
         u"INSERT INTO icompra ( codigo , codprod , precific ) VALUES ( 56 , 101 , 8 )"_qs);
    const QString produto =
        u"SELECT venda , ultvenda , usrultvnd , CONVERT( varchar( 10 ) , dtultvnd , 120 ) "
        u"FROM estoque WHERE codigo = 101"_qs;
    const QString itens = u"SELECT codigo , codprod , precific FROM icompra ORDER BY codigo , codprod"_qs;

    // Same price: the product keeps its history.
    exec(u"EXEC usp_AtuVendaEstoque 101, 8, 55, 6"_qs);
    EXPECT_EQ(texto(produto), (Linhas{u"8|7|1|-"_qs}));

    // A new price moves the old 8 into ultvenda and records user 6 and the day. Only the item of
    // purchase 55 for product 101 takes 9.5: the other product of 55 and purchase 56 keep 8.
    exec(u"EXEC usp_AtuVendaEstoque 101, 9.5, 55, 6"_qs);
    EXPECT_EQ(texto(produto), (Linhas{u"9.5|8|6|2019-03-05"_qs}));
    EXPECT_EQ(texto(itens), (Linhas{u"55|101|9.5"_qs, u"55|102|8"_qs, u"56|101|8"_qs}));
}

} // namespace
} // namespace pdv::teste
