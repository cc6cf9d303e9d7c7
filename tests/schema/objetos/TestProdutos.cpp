// Product reads: the branch's view of the products, the point-of-sale lookup, plan prices and item lists.

#include "schema/objetos/ObjetosFixture.h"

#include <QVariantMap>

namespace pdv::teste {
namespace {

// Fixture for the product reads. `semeia` lays down the shared products, and the other seed
// helpers build on it. `registros`, `registro` and `coluna` turn query output into upper-cased
// maps and text lists, so checks do not depend on how the server cases column names or pads char
// values.
class Produtos : public ObjetosFixture {
protected:
    // Two products; branch 3 has its own price and promotion for product 1, branch 4 has none.
    void semeia()
    {
        // Product 1 has its own ICMS 'T' and its own promotion of 7 for March 1–31. Product 2 has
        // neither, so its ICMS_SAI and PROMOCV stay null in the checks below.
        exec(u"INSERT INTO estoque ( codigo, nome, un, custo, venda, aliquota, icms_sai, promocdt1, "
             u"promocdt2, "
             "promocv, origem, codncm ) "
             "VALUES ( 1, 'ARROZ', 'UN', 5, 10, 1, 'T', '2019-03-01', '2019-03-31', 7, '0', '10063021' )"_qs);
        exec(u"INSERT INTO estoque ( codigo, nome, un, custo, venda, aliquota, origem, codncm ) "
             "VALUES ( 2, 'FEIJAO', 'KG', 8, 20, 1, '1', '10063021' )"_qs);
        // Branch 3's row for product 1 leaves aliquota null. That is why the function tests still
        // expect rate 1 for that branch, while cost 6, price 11, ICMS 'F' and promotion 9 come
        // from this row.
        exec(u"INSERT INTO estoque_aux ( codigo, codfil, custo, venda, aliquota, icms_sai, promocdt1, "
             u"promocdt2, "
             "promocv ) VALUES ( 1, 3, 6, 11, NULL, 'F', '2019-03-01', '2019-03-31', 9 )"_qs);
        // Branch 5 has only a sale price for product 2. Its 99 replaces 20, while cost 8 and rate
        // 1 still come from the product row.
        exec(u"INSERT INTO estoque_aux ( codigo, codfil, venda ) VALUES ( 2, 5, 99 )"_qs);
        // Rate 1 is worth 18, the ALIQICMS expected wherever a product uses it.
        exec(u"INSERT INTO aliquota ( codigo, nome, valor ) VALUES ( 1, 'T18', 18 )"_qs);
        // Both products share NCM 10063021. The origin test picks either aliqnac 13.45 or aliqimp
        // 20.10 from this one row.
        exec(u"INSERT INTO ibpt_ncm ( ncm, descricao, aliqnac, aliqimp ) "
             "VALUES ( '10063021', 'ARROZ', 13.45, 20.10 )"_qs);
        // A box of 12 of product 1, priced per branch; a single unit barcode of product 2.
        exec(
            u"INSERT INTO estcod ( codigo, ean, fator, un, difvenda ) VALUES ( 1, '7890001', 12, 'CX', 10 )"_qs);
        // Factor 1 for product 2's barcode: a package-priced lookup gives the plain price of 20
        // and adds nothing to the name.
        exec(u"INSERT INTO estcod ( codigo, ean, fator ) VALUES ( 2, '7890002', 1 )"_qs);
        // The package price exists only for branch 3: 9.5 with a 5 % difference, used in the
        // per-package price examples.
        exec(
            u"INSERT INTO estcodemb ( codprod, ean, venda, difvenda, codfil ) VALUES ( 1, '7890001', 9.5, 5, 3 )"_qs);
    }

    // The rows of a batch, each by upper-cased column name.
    std::vector<QVariantMap> registros(const QString& sql)
    {
        // Names come from `colunasDe` and values from `linhas` on the same SQL, and they are
        // paired by position. Both must therefore report the columns in the same order.
        const QStringList nomes = colunasDe(sql);
        std::vector<QVariantMap> r;
        for (const auto& l : linhas(sql)) {
            QVariantMap m;
            // The bound is the shorter of the two lists, so surplus names or cells are dropped
            // instead of being read past either end.
            for (qsizetype i = 0; i < nomes.size() && i < l.size(); ++i) m.insert(nomes[i].toUpper(), l[i]);
            r.push_back(m);
        }
        return r;
    }

    // Records a failure naming the SQL unless exactly one row comes back. With no rows it returns
    // an empty map, so later `value()` calls give invalid QVariants instead of crashing. With
    // several rows it returns the first.
    QVariantMap registro(const QString& sql)
    {
        const auto r = registros(sql);
        EXPECT_EQ(r.size(), 1u) << sql.toStdString();
        return r.empty() ? QVariantMap() : r[0];
    }

    // DAV 9 gets three items inserted out of order (seq 2, 1, 3), plus DAV 8 as a neighbour whose
    // item must not appear. Only seq 2 has a colour and salespeople, and seq 3 has no size at all.
    void semeiaDav()
    {
        semeia();
        exec(u"INSERT INTO grade ( codigo, nome ) VALUES ( 1, 'M' )"_qs);
        exec(u"INSERT INTO cor ( codigo, nome ) VALUES ( 2, 'AZUL' )"_qs);
        exec(u"INSERT INTO at_funario ( codigo, nome ) VALUES ( 10, 'ANA' )"_qs);
        exec(u"INSERT INTO at_funario ( codigo, nome ) VALUES ( 11, 'BRUNO' )"_qs);
        exec(
            u"INSERT INTO davpre_i ( codigo, seq, codprod, posicao, quant, unitario, descacres, grade, cor ) "
            "VALUES ( 9, 2, 1, 'A', 2, 10, 0, 1, 2 )"_qs);
        exec(u"INSERT INTO davpre_i ( codigo, seq, codprod, posicao, quant, unitario, descacres, grade ) "
             "VALUES ( 9, 1, 2, 'A', 1, 20, 0, 1 )"_qs);
        exec(u"INSERT INTO davpre_i ( codigo, seq, codprod, posicao, quant, unitario, descacres ) "
             "VALUES ( 9, 3, 2, 'A', 1, 20, 0 )"_qs);
        exec(u"INSERT INTO davpre_i ( codigo, seq, codprod, posicao, quant, unitario, descacres ) "
             "VALUES ( 8, 1, 1, 'A', 1, 10, 0 )"_qs);
        // Item seq 2 of DAV 9 is split half and half between salespeople 10 (ANA) and 11 (BRUNO).
        exec(u"INSERT INTO davpre_if ( codigo, seq, funario, fracao, funario2, fracao2 ) "
             "VALUES ( 9, 2, 10, '50', 11, '50' )"_qs);
    }

    // Reads one column across all rows through `texto`, so nulls show as "(nulo)" in list
    // comparisons.
    QStringList coluna(const std::vector<QVariantMap>& r, const QString& nome)
    {
        QStringList l;
        for (const auto& m : r) l << texto(m.value(nome));
        return l;
    }

    // Invoice 50 and purchase 60 each get two items inserted in reverse seq order, to check the
    // sorting. Documents 51 and 61 are neighbours whose items must not appear. In invoice 50, seq
    // 1 (product 2) carries its own NCM 22223333.
    void semeiaNotas()
    {
        semeia();
        exec(u"INSERT INTO fc_nfi ( codigo, seq, codprod, quant, unitario ) VALUES ( 50, 2, 1, 3, 4 )"_qs);
        exec(u"INSERT INTO fc_nfi ( codigo, seq, codprod, quant, unitario, codncm ) "
             "VALUES ( 50, 1, 2, 1, 5, '22223333' )"_qs);
        exec(u"INSERT INTO fc_nfi ( codigo, seq, codprod, quant, unitario ) VALUES ( 51, 1, 1, 1, 1 )"_qs);
        exec(u"INSERT INTO icompra ( codigo, seq, codprod, quant, unitario ) VALUES ( 60, 2, 2, 1, 5 )"_qs);
        exec(u"INSERT INTO icompra ( codigo, seq, codprod, quant, unitario ) VALUES ( 60, 1, 1, 2, 3 )"_qs);
        exec(u"INSERT INTO icompra ( codigo, seq, codprod, quant, unitario ) VALUES ( 61, 1, 2, 1, 1 )"_qs);
    }

    // Nulls become the marker "(nulo)" and everything else is trimmed, so fixed-width char columns
    // compare equal to plain text.
    static QString texto(const QVariant& v) { return v.isNull() ? u"(nulo)"_qs : v.toString().trimmed(); }
};

// ---- function_estoque_auxiliar

TEST_F(Produtos, FuncaoDevolveAsColunasNaOrdemCombinada)
{
    // The complete column list, in order. Adding, removing or moving a column in the function
    // breaks this test.
    const QStringList esperadas =
        u"CODIGO SITUACAO NOME SUBGRUPO ALTERADO USERATU UN QUANTM CUSTOANT CUSTO LUCRO VENDA PROMOCDT1 "
        "PROMOCDT2 PROMOCV BALANCA BALANCAVAL ALIQUOTA ULTVENDA USRULTVND DTULTVND CADASTRO IPPT PESOL PESOB "
        "QUANTMAX CODNCM ICMREDUC MRGSUBST IPI DESCITEM DESCPLANO ESTGEN TIPO PROMOCSINC ASSINATURA COMISSAO "
        "IAT "
        "ICMS_SAI FORNEC MULTIPLO CODAUX1 OBS LOCAL PISCOF ARTIGO LINHA COLECAO DESCCOMP FABRIC LOTE EMBLINK "
        "CODAUX2 CODAUX3 FATORC DTULTVE DTULTCO DESCRESUMO INDEXADOR VARCOMPRA FATORCUSTO COMISSIONADO "
        "CUSTOFIXO "
        "ORIGEM TPCONSUMO CHKFUNARIOVND EXP SELINK SITUACAOCOMPRA SIMILAR NATRECPISCOF CODCEST PRODWEB "
        "TAMSERV "
        "TEMPOSERV TEMPOSERV2 METASERV METASERV2 CODANP PLANOCONTAENT PLANOCONTASAIDA DTULTBALANCO "
        "CODFIL_AUX "
        "DESCANP PGLP PGNN PGNI VLPART FLAGTRIBUT DTTRIBUT CODIGOTRIBUT FLAGINTERNOTRIBUT FLAG_COMPARAPESO "
        "CURVA_ABC CESTA_BASICA"_qs.split(u' ');
    // No seeding is needed because only names are compared. Upper-casing makes the check
    // independent of the case the server reports.
    QStringList colunas = colunasDe(u"SELECT * FROM function_estoque_auxiliar( 3 )"_qs);
    for (auto& c : colunas) c = c.toUpper();
    EXPECT_EQ(colunas, esperadas);
}

// One expected row of `function_estoque_auxiliar` for a branch and product. The text fields pass
// through `texto`, so "(nulo)" stands for null.
struct CasoFilial {
    int codfil;
    int produto;
    double custo, venda;
    QString aliquota, icmsSai, promocv;
};

TEST_F(Produtos, FuncaoMostraOsValoresDaFilialQuandoExistem)
{
    semeia();
    // Branch 5's row for product 2 sets only venda, so 99 shows while cost 8 comes from the
    // product row and ICMS and promotion stay null.
    const CasoFilial casos[] = {
        // Branch values win where not null; cost and rate fall back to the product row.
        {3, 1, 6, 11, u"1"_qs, u"F"_qs, u"9"_qs},
        // No branch row: product values, and no promotion even though the product row has one.
        {4, 1, 5, 10, u"1"_qs, u"T"_qs, u"(nulo)"_qs},
        {3, 2, 8, 20, u"1"_qs, u"(nulo)"_qs, u"(nulo)"_qs},
        {5, 2, 8, 99, u"1"_qs, u"(nulo)"_qs, u"(nulo)"_qs},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(u"filial %1 produto %2"_qs.arg(c.codfil).arg(c.produto).toStdString());
        // Filtering on the code leaves `registro` exactly one row for each branch and product
        // pair.
        const auto r = registro(u"SELECT f.custo, f.venda, f.aliquota, f.icms_sai, f.promocv "
                                "FROM function_estoque_auxiliar( %1 ) f WHERE f.codigo = %2"_qs.arg(c.codfil)
                                    .arg(c.produto));
        EXPECT_DOUBLE_EQ(r.value(u"CUSTO"_qs).toDouble(), c.custo);
        EXPECT_DOUBLE_EQ(r.value(u"VENDA"_qs).toDouble(), c.venda);
        EXPECT_EQ(texto(r.value(u"ALIQUOTA"_qs)), c.aliquota);
        EXPECT_EQ(texto(r.value(u"ICMS_SAI"_qs)), c.icmsSai);
        EXPECT_EQ(texto(r.value(u"PROMOCV"_qs)), c.promocv);
    }
    // Other branches' rows never add rows.
    for (int codfil : {3, 4, 5})
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM function_estoque_auxiliar( %1 )"_qs.arg(codfil)).toInt(), 2);
}

// ---- usp_PegaProduto

struct CasoBusca {
    const char* nome;
    int codigo;
    // The barcode argument goes into the SQL exactly as written, so it carries its own quotes or
    // the word NULL. An empty value is sent as ''.
    QString codbar;
    QString esperado; // code of the product found, empty for none
    // The expected CODBAR: "(nulo)" whenever the match was made by code alone, even if a barcode
    // was passed.
    QString codbarDevolvido;
};

TEST_F(Produtos, PegaProdutoPorCodigoPorCodigoDeBarrasOuPelosDois)
{
    semeia();
    // The cases show that when code and barcode disagree, whichever finds a product wins. A code
    // of 0 or -1 leaves the search to the barcode.
    const CasoBusca casos[] = {
        {"codigo", 2, u""_qs, u"2"_qs, u"(nulo)"_qs},
        {"codigo com barras nulo", 2, u"NULL"_qs, u"2"_qs, u"(nulo)"_qs},
        {"barras", 0, u"'7890002'"_qs, u"2"_qs, u"7890002"_qs},
        {"barras com codigo negativo", -1, u"'7890001'"_qs, u"1"_qs, u"7890001"_qs},
        {"os dois do mesmo produto", 1, u"'7890001'"_qs, u"1"_qs, u"7890001"_qs},
        {"codigo inexistente e barras valido", 77, u"'7890002'"_qs, u"2"_qs, u"7890002"_qs},
        {"codigo valido e barras inexistente", 1, u"'999'"_qs, u"1"_qs, u"(nulo)"_qs},
        {"codigo inexistente", 77, u""_qs, u""_qs, u""_qs},
        {"barras inexistente", 0, u"'999'"_qs, u""_qs, u""_qs},
        {"nada informado", 0, u"''"_qs, u""_qs, u""_qs},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // An empty barcode still becomes '' so the EXEC keeps all three arguments. The third
        // argument, 3, is the branch.
        const QString barras = c.codbar.isEmpty() ? u"''"_qs : c.codbar;
        const auto r = registros(u"EXEC usp_PegaProduto %1, %2, 3"_qs.arg(c.codigo).arg(barras));
        // A lookup that finds nothing must return no rows at all, not a row of nulls.
        if (c.esperado.isEmpty()) {
            EXPECT_TRUE(r.empty());
            continue;
        }
        // ASSERT stops this case here, so `r[0]` is never read on an empty result.
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(texto(r[0].value(u"CODIGO"_qs)), c.esperado);
        EXPECT_EQ(texto(r[0].value(u"CODBAR"_qs)), c.codbarDevolvido);
    }
}

TEST_F(Produtos, PegaProdutoDevolvePrecoImpostosEEstoqueDaFilial)
{
    semeia();
    // Branch 3 has two size rows for product 1, so QTL sums to 7 + 1 = 8 and QTD to 2 + 1 = 3.
    // Branch 4's hundreds must not be counted.
    exec(u"INSERT INTO estqt ( codprod, codfil, qtl, qtd, grade ) VALUES ( 1, 3, 7, 2, 1 )"_qs);
    exec(u"INSERT INTO estqt ( codprod, codfil, qtl, qtd, grade ) VALUES ( 1, 3, 1, 1, 2 )"_qs);
    exec(u"INSERT INTO estqt ( codprod, codfil, qtl, qtd ) VALUES ( 1, 4, 100, 100 )"_qs);
    // Default settings: the product row's values, whatever the branch.
    const auto r = registro(u"EXEC usp_PegaProduto 1, '', 3"_qs);
    EXPECT_EQ(texto(r.value(u"NOME"_qs)), u"ARROZ"_qs);
    EXPECT_DOUBLE_EQ(r.value(u"VENDA"_qs).toDouble(), 10);
    EXPECT_DOUBLE_EQ(r.value(u"CUSTO"_qs).toDouble(), 5);
    EXPECT_EQ(texto(r.value(u"UN"_qs)), u"UN"_qs);
    // 18 comes from rate 1 through the aliquota table, not from estoque itself.
    EXPECT_DOUBLE_EQ(r.value(u"ALIQICMS"_qs).toDouble(), 18);
    EXPECT_DOUBLE_EQ(r.value(u"QTL"_qs).toDouble(), 8);
    EXPECT_DOUBLE_EQ(r.value(u"QTD"_qs).toDouble(), 3);
    // The product's own promotion runs from the 1st to the 31st.
    EXPECT_DOUBLE_EQ(r.value(u"PROMOCV"_qs).toDouble(), 7);

    // No balance row in the branch.
    EXPECT_TRUE(registro(u"EXEC usp_PegaProduto 2, '', 3"_qs).value(u"QTL"_qs).isNull());
}

TEST_F(Produtos, PegaProdutoOrigemDecideAAliquotaIbpt)
{
    semeia();
    // Origins 1, 2, 6 and 7 take aliqimp (20.10). Origins 0, 3, 5 and 8 take aliqnac (13.45).
    const std::pair<const char*, double> casos[] = {{"0", 13.45}, {"1", 20.10}, {"2", 20.10}, {"3", 13.45},
                                                    {"5", 13.45}, {"6", 20.10}, {"7", 20.10}, {"8", 13.45}};
    for (const auto& [origem, aliquota] : casos) {
        SCOPED_TRACE(origem);
        // Each case overwrites product 1's origin before its lookup, so the order of the cases
        // does not matter.
        exec(u"UPDATE estoque SET origem = '%1' WHERE codigo = 1"_qs.arg(QLatin1String(origem)));
        EXPECT_DOUBLE_EQ(registro(u"EXEC usp_PegaProduto 1, '', 3"_qs).value(u"ALIQIBPT"_qs).toDouble(),
                         aliquota);
    }
}

TEST_F(Produtos, PegaProdutoMostraAPromocaoEmVigorAteOFimDoUltimoDia)
{
    semeia();
    // GETDATE() is 2019-03-05 10:20:30: promotion 2 ends today at midnight and still counts.
    exec(u"INSERT INTO ipromoc ( codigo, codprod, promocdt1, promocdt2, promocv, codfil ) "
         "VALUES ( 1, 1, '2019-02-01', '2019-03-04', 6.5, 3 )"_qs);
    // Promotion 2 belongs to branch 4 but is still picked for branch 3. Without the per-branch
    // cost setting, any branch's promotion counts.
    exec(u"INSERT INTO ipromoc ( codigo, codprod, promocdt1, promocdt2, promocv, codfil ) "
         "VALUES ( 2, 1, '2019-03-01', '2019-03-05', 8.5, 4 )"_qs);
    // Promotion 3 starts tomorrow and promotion 1 ended yesterday, so only promotion 2 is in force
    // here.
    exec(u"INSERT INTO ipromoc ( codigo, codprod, promocdt1, promocdt2, promocv, codfil ) "
         "VALUES ( 3, 1, '2019-03-06', '2019-03-30', 5.5, 3 )"_qs);
    const auto r = registro(u"EXEC usp_PegaProduto 1, '', 3"_qs);
    EXPECT_EQ(texto(r.value(u"PROMOCAO"_qs)), u"2"_qs);
    EXPECT_DOUBLE_EQ(r.value(u"PROMOCAOV"_qs).toDouble(), 8.5);
    // Of two promotions in force, the one that started last.
    exec(u"INSERT INTO ipromoc ( codigo, codprod, promocdt1, promocdt2, promocv, codfil ) "
         "VALUES ( 4, 1, '2019-03-03', '2019-03-10', 7.5, 3 )"_qs);
    EXPECT_EQ(texto(registro(u"EXEC usp_PegaProduto 1, '', 3"_qs).value(u"PROMOCAO"_qs)), u"4"_qs);
    // None in force for product 2.
    EXPECT_TRUE(registro(u"EXEC usp_PegaProduto 2, '', 3"_qs).value(u"PROMOCAO"_qs).isNull());
}

TEST_F(Produtos, PegaProdutoSemPrecoPorEmbalagemDevolveOPrecoDoProdutoEOPrecoDaEmbalagemAParte)
{
    semeia();
    // Code 0 with a barcode means a barcode lookup, here in branch 3.
    const auto r = registro(u"EXEC usp_PegaProduto 0, '7890001', 3"_qs);
    EXPECT_EQ(texto(r.value(u"NOME"_qs)), u"ARROZ"_qs);
    EXPECT_DOUBLE_EQ(r.value(u"VENDA"_qs).toDouble(), 10);
    EXPECT_DOUBLE_EQ(r.value(u"FATOR"_qs).toDouble(), 12);
    EXPECT_EQ(texto(r.value(u"UNEMBALAGEM"_qs)), u"CX"_qs);
    // 9.5 is branch 3's estcodemb price, reported apart from VENDA, which stays the product's 10
    // under default settings.
    EXPECT_DOUBLE_EQ(r.value(u"VENDAEMBALAGEM"_qs).toDouble(), 9.5);
    // The package price table is the branch's.
    EXPECT_TRUE(registro(u"EXEC usp_PegaProduto 0, '7890001', 4"_qs).value(u"VENDAEMBALAGEM"_qs).isNull());
}

// The expected NOME, with any "(unit/factor)" suffix, and the expected VENDA for the whole
// package.
struct CasoEmbalagem {
    const char* nome;
    QString codbar;
    int codfil;
    QString nomeProduto;
    double venda;
};

TEST_F(Produtos, PegaProdutoComPrecoPorEmbalagemCalculaPrecoENomeDaEmbalagem)
{
    // With EstEmbalagemPorItem TRUE, VENDA becomes (unit price + difference %) × factor, and NOME
    // gains the package unit and factor.
    recria({{"EstEmbalagemPorItem", "TRUE"}});
    semeia();
    // Factor 0.5 with no difference: 20 × 0.5 = 10, named "FEIJAO (MD/0.5)".
    exec(u"INSERT INTO estcod ( codigo, ean, fator, un ) VALUES ( 2, '7890003', 0.5, 'MD' )"_qs);
    // Factor 0 with a -10 % difference: (20 − 20 × 10 / 100) × 1 = 18. The factor counts as 1 and
    // leaves the name plain.
    exec(u"INSERT INTO estcod ( codigo, ean, fator, un, difvenda ) VALUES ( 2, '7890004', 0, 'XX', -10 )"_qs);
    const CasoEmbalagem casos[] = {
        // (9.50 + 9.50 * 5 / 100) * 12: the branch's package price and difference.
        {"preco da embalagem na filial", u"7890001"_qs, 3, u"ARROZ (CX/12)"_qs, 119.70},
        // No package price in branch 4: (10 + 10 * 10 / 100) * 12 from the product and the barcode.
        {"sem preco da embalagem na filial", u"7890001"_qs, 4, u"ARROZ (CX/12)"_qs, 132},
        {"fator 1", u"7890002"_qs, 3, u"FEIJAO"_qs, 20},
        {"fator fracionado", u"7890003"_qs, 3, u"FEIJAO (MD/0.5)"_qs, 10},
        // Factor 0 counts as 1 and adds nothing to the name.
        {"fator 0", u"7890004"_qs, 3, u"FEIJAO"_qs, 18},
        {"por codigo", u""_qs, 3, u"ARROZ"_qs, 10},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // An empty barcode looks up product 1 by code. Otherwise the code is 0 and the barcode
        // decides.
        const int codigo = c.codbar.isEmpty() ? 1 : 0;
        const auto r =
            registro(u"EXEC usp_PegaProduto %1, '%2', %3"_qs.arg(codigo).arg(c.codbar).arg(c.codfil));
        EXPECT_EQ(texto(r.value(u"NOME"_qs)), c.nomeProduto);
        // A tolerance is used because results such as 9.975 × 12 = 119.70 are not exact in double.
        EXPECT_NEAR(r.value(u"VENDA"_qs).toDouble(), c.venda, 1e-9);
    }
}

TEST_F(Produtos, PegaProdutoComCustoPorFilialLeCustoPrecoEPromocoesDaFilial)
{
    // With CompraCustoPorFilial TRUE, cost, price and promotion come from the branch's estoque_aux
    // row, and only that branch's ipromoc rows count.
    recria({{"CompraCustoPorFilial", "TRUE"}});
    semeia();
    exec(u"INSERT INTO ipromoc ( codigo, codprod, promocdt1, promocdt2, promocv, codfil ) "
         "VALUES ( 1, 1, '2019-03-01', '2019-03-10', 8.5, 4 )"_qs);
    const auto filial3 = registro(u"EXEC usp_PegaProduto 1, '', 3"_qs);
    EXPECT_DOUBLE_EQ(filial3.value(u"CUSTO"_qs).toDouble(), 6);
    EXPECT_DOUBLE_EQ(filial3.value(u"VENDA"_qs).toDouble(), 11);
    // 9 is branch 3's own promotion value from estoque_aux, not the product row's 7.
    EXPECT_DOUBLE_EQ(filial3.value(u"PROMOCV"_qs).toDouble(), 9);
    // The only ipromoc row belongs to branch 4, so branch 3 shows no promotion code.
    EXPECT_TRUE(filial3.value(u"PROMOCAO"_qs).isNull());

    const auto filial4 = registro(u"EXEC usp_PegaProduto 1, '', 4"_qs);
    // Branch 4 has no estoque_aux row for product 1, so cost 5 and price 10 come from the product
    // row.
    EXPECT_DOUBLE_EQ(filial4.value(u"CUSTO"_qs).toDouble(), 5);
    EXPECT_DOUBLE_EQ(filial4.value(u"VENDA"_qs).toDouble(), 10);
    EXPECT_EQ(texto(filial4.value(u"PROMOCAO"_qs)), u"1"_qs);
    // The product row's own promotion is not the branch's.
    EXPECT_TRUE(filial4.value(u"PROMOCV"_qs).isNull());

    // By barcode as well.
    EXPECT_DOUBLE_EQ(registro(u"EXEC usp_PegaProduto 0, '7890001', 3"_qs).value(u"VENDA"_qs).toDouble(), 11);
}

TEST_F(Produtos, PegaProdutoSemCustoPorFilialMostraPromocoesDeQualquerFilial)
{
    semeia();
    exec(u"INSERT INTO ipromoc ( codigo, codprod, promocdt1, promocdt2, promocv, codfil ) "
         "VALUES ( 1, 1, '2019-03-01', '2019-03-10', 8.5, 4 )"_qs);
    // Without the setting, branch 4's promotion 1 shows in a branch 3 lookup.
    EXPECT_EQ(texto(registro(u"EXEC usp_PegaProduto 1, '', 3"_qs).value(u"PROMOCAO"_qs)), u"1"_qs);
}

// ---- usp_PegaPrecoTabProd

struct CasoPlano {
    const char* nome;
    int produto, plano;
    double venda;
};

TEST_F(Produtos, PrecoNoPlanoSegueATabelaDoPlanoOuOPercentual)
{
    semeia();
    // descplano '1' makes product 1 use plan price tables. Product 2 keeps its default and gets
    // its sale price adjusted by the plan's percentage.
    exec(u"UPDATE estoque SET descplano = '1' WHERE codigo = 1"_qs);
    // descacresi is a percentage on the sale price: product 2 in plan 5 gives 20 + 10 % = 22, and
    // in plan 6 gives 20 − 5 % = 19.
    exec(u"INSERT INTO at_planove ( codigo, nome, descacresi ) VALUES ( 5, 'A PRAZO', 10 )"_qs);
    exec(u"INSERT INTO at_planove ( codigo, nome, descacresi ) VALUES ( 6, 'A VISTA', -5 )"_qs);
    exec(u"INSERT INTO at_planove ( codigo, nome ) VALUES ( 7, 'SEM PERCENTUAL' )"_qs);
    exec(u"INSERT INTO at_preco ( codprod, planove, venda ) VALUES ( 1, 5, 12 )"_qs);
    // GETDATE() is 2019-03-05: a promotion that ends today still counts, one that ended yesterday not.
    exec(u"INSERT INTO at_preco ( codprod, planove, venda, promocv, promocdt1, promocdt2 ) "
         "VALUES ( 1, 6, 12.5, 9, '2019-03-01', '2019-03-05' )"_qs);
    exec(u"INSERT INTO at_preco ( codprod, planove, venda, promocv, promocdt1, promocdt2 ) "
         "VALUES ( 1, 7, 13, 9, '2019-03-01', '2019-03-04' )"_qs);
    // A plan price for a product that does not follow plan prices is ignored.
    exec(u"INSERT INTO at_preco ( codprod, planove, venda ) VALUES ( 2, 5, 50 )"_qs);
    // An unknown plan, or a plan with no percentage, gives the plain sale price. An unknown
    // product gives 0.
    const CasoPlano casos[] = {
        {"tabela do plano", 1, 5, 12},
        {"promocao em vigor", 1, 6, 9},
        {"promocao vencida", 1, 7, 13},
        {"percentual do plano", 2, 5, 22},
        {"desconto do plano", 2, 6, 19},
        {"plano sem percentual", 2, 7, 20},
        {"plano inexistente", 2, 77, 20},
        // Following plan prices but missing from this plan's table: the plan's percentage.
        {"produto fora da tabela do plano", 1, 77, 10},
        {"produto inexistente", 77, 5, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Arguments are product, plan, branch 3 and the output variable. Because @v is
        // numeric(10,2), the value is already rounded to cents when compared.
        EXPECT_DOUBLE_EQ(
            valor(u"DECLARE @v numeric(10,2) EXEC usp_PegaPrecoTabProd %1, %2, 3, @v OUTPUT SELECT @v"_qs
                      .arg(c.produto)
                      .arg(c.plano))
                .toDouble(),
            c.venda);
    }
}

TEST_F(Produtos, PrecoNoPlanoComCustoPorFilialPartiDoPrecoDaFilial)
{
    recria({{"CompraCustoPorFilial", "TRUE"}});
    semeia();
    exec(u"INSERT INTO at_planove ( codigo, nome, descacresi ) VALUES ( 5, 'A PRAZO', 10 )"_qs);
    const QString preco =
        u"DECLARE @v numeric(10,2) EXEC usp_PegaPrecoTabProd 1, 5, %1, @v OUTPUT SELECT @v"_qs;
    // 11 + 10 %, rounded to cents.
    EXPECT_DOUBLE_EQ(valor(preco.arg(3)).toDouble(), 12.10);
    // Branch 4 has no estoque_aux row, so the percentage applies to the product's 10: 10 + 10 % =
    // 11.
    EXPECT_DOUBLE_EQ(valor(preco.arg(4)).toDouble(), 11);
}

// ---- usp_CarregaItensDavPre

TEST_F(Produtos, ItensDoDavComGradeCorAliquotaEComissionados)
{
    semeiaDav();
    // DAV 9 in branch 3. Rows come back by seq even though they were inserted as 2, 1, 3, and DAV
    // 8's item stays out.
    const auto r = registros(u"EXEC usp_CarregaItensDavPre 9, 3"_qs);
    EXPECT_EQ(coluna(r, u"SEQ"_qs), (QStringList{u"1"_qs, u"2"_qs, u"3"_qs}));
    EXPECT_EQ(coluna(r, u"NOME"_qs), (QStringList{u"FEIJAO"_qs, u"ARROZ"_qs, u"FEIJAO"_qs}));
    EXPECT_EQ(coluna(r, u"NOMEGRADE"_qs), (QStringList{u"M"_qs, u"M"_qs, u"(nulo)"_qs}));
    EXPECT_EQ(coluna(r, u"NOMECOR"_qs), (QStringList{u"(nulo)"_qs, u"AZUL"_qs, u"(nulo)"_qs}));
    // Both products use rate 1, so every item shows 18.
    EXPECT_EQ(coluna(r, u"ALIQICMS"_qs), (QStringList{u"18"_qs, u"18"_qs, u"18"_qs}));
    // Only seq 2 has a davpre_if row. The other items get null salesperson names rather than being
    // dropped.
    EXPECT_EQ(coluna(r, u"NOMEFUNARIO"_qs), (QStringList{u"(nulo)"_qs, u"ANA"_qs, u"(nulo)"_qs}));
    EXPECT_EQ(coluna(r, u"NOMEFUNARIO2"_qs), (QStringList{u"(nulo)"_qs, u"BRUNO"_qs, u"(nulo)"_qs}));
    // DAV 7 has no items, which gives an empty result rather than an error.
    EXPECT_TRUE(registros(u"EXEC usp_CarregaItensDavPre 7, 3"_qs).empty());
}

TEST_F(Produtos, ItensDavComGradeCorONomeLevaTamanhoECor)
{
    // With Est_GradeCor TRUE, the name gains "[size/colour]". A missing part is left empty, so seq
    // 3, which has neither, shows "[/]".
    recria({{"Est_GradeCor", "TRUE"}});
    semeiaDav();
    EXPECT_EQ(coluna(registros(u"EXEC usp_CarregaItensDavPre 9, 3"_qs), u"NOME"_qs),
              (QStringList{u"FEIJAO [M/]"_qs, u"ARROZ [M/AZUL]"_qs, u"FEIJAO [/]"_qs}));
}

TEST_F(Produtos, ItensDavComCustoPorFilialLeemOProdutoNaFilial)
{
    recria({{"CompraCustoPorFilial", "TRUE"}});
    semeiaDav();
    // Branch 3's row for product 1 now points at rate 2 (12). With per-branch cost, ARROZ shows 12
    // in branch 3, while branch 4, which has no row, falls back to rate 1 (18).
    exec(u"UPDATE estoque_aux SET aliquota = 2 WHERE codigo = 1 AND codfil = 3"_qs);
    exec(u"INSERT INTO aliquota ( codigo, nome, valor ) VALUES ( 2, 'T12', 12 )"_qs);
    EXPECT_EQ(coluna(registros(u"EXEC usp_CarregaItensDavPre 9, 3"_qs), u"ALIQICMS"_qs),
              (QStringList{u"18"_qs, u"12"_qs, u"18"_qs}));
    EXPECT_EQ(coluna(registros(u"EXEC usp_CarregaItensDavPre 9, 4"_qs), u"ALIQICMS"_qs),
              (QStringList{u"18"_qs, u"18"_qs, u"18"_qs}));
}

// ---- usp_Escrit_NfeItens and usp_Escrit_CompraItens

TEST_F(Produtos, ItensDeEscritaDaNotaEDaCompraComOProduto)
{
    semeiaNotas();
    // Invoice 50, with items sorted by seq. Invoice 51's item stays out.
    const auto nfe = registros(u"EXEC usp_Escrit_NfeItens 50, 3"_qs);
    EXPECT_EQ(coluna(nfe, u"SEQ"_qs), (QStringList{u"1"_qs, u"2"_qs}));
    EXPECT_EQ(coluna(nfe, u"NOME"_qs), (QStringList{u"FEIJAO"_qs, u"ARROZ"_qs}));
    // The item's own NCM wins over the product's.
    EXPECT_EQ(coluna(nfe, u"CODNCM"_qs), (QStringList{u"22223333"_qs, u"10063021"_qs}));
    // FEIJAO has no ICMS_SAI in estoque, so it is null. ARROZ shows the product's 'T' under
    // default settings.
    EXPECT_EQ(coluna(nfe, u"ICMS_SAI"_qs), (QStringList{u"(nulo)"_qs, u"T"_qs}));

    const auto compra = registros(u"EXEC usp_Escrit_CompraItens 60, 3"_qs);
    // Purchase 60's items were inserted as seq 2 then 1, and come back sorted by seq.
    EXPECT_EQ(coluna(compra, u"SEQ"_qs), (QStringList{u"1"_qs, u"2"_qs}));
    EXPECT_EQ(coluna(compra, u"NOME"_qs), (QStringList{u"ARROZ"_qs, u"FEIJAO"_qs}));
    EXPECT_EQ(coluna(compra, u"UN"_qs), (QStringList{u"UN"_qs, u"KG"_qs}));
}

TEST_F(Produtos, ItensDeEscritaComCustoPorFilialLeemOProdutoNaFilial)
{
    recria({{"CompraCustoPorFilial", "TRUE"}});
    semeiaNotas();
    // With per-branch cost, ARROZ takes 'F' from branch 3's estoque_aux row. In branch 4, which
    // has no row, it keeps the product's 'T'.
    EXPECT_EQ(coluna(registros(u"EXEC usp_Escrit_NfeItens 50, 3"_qs), u"ICMS_SAI"_qs),
              (QStringList{u"(nulo)"_qs, u"F"_qs}));
    EXPECT_EQ(coluna(registros(u"EXEC usp_Escrit_NfeItens 50, 4"_qs), u"ICMS_SAI"_qs),
              (QStringList{u"(nulo)"_qs, u"T"_qs}));
    // In purchase 60, seq 1 is ARROZ and seq 2 is FEIJAO, so the branch's 'F' is now first.
    EXPECT_EQ(coluna(registros(u"EXEC usp_Escrit_CompraItens 60, 3"_qs), u"ICMS_SAI"_qs),
              (QStringList{u"F"_qs, u"(nulo)"_qs}));
}

} // namespace
} // namespace pdv::teste
