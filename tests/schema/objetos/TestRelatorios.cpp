// Lookups and report queries of deliveries, people, fiscal books, quotations, and the change and
// reason records.

#include "schema/objetos/ObjetosFixture.h"

namespace pdv::teste {
namespace {

// Fixture for the report and lookup procedures. `semeiaCadastros` gives most tests the people,
// cities and product names their joins resolve.
class Relatorios : public ObjetosFixture {
protected:
    // Customer 7 (ANA) has a segment, an address and Curitiba. Customer 8 (BETO) has only
    // Londrina. It also adds size 1, colour 2, lot 5 and three products. Codes 0 and 9 are left
    // out on purpose, so joins on them find nothing.
    void semeiaCadastros()
    {
        exec(u"INSERT INTO cidades ( codigo, nome, uf, ibge ) VALUES ( 10, 'CURITIBA', 'PR', 4106902 ) "
             "INSERT INTO cidades ( codigo, nome, uf, ibge ) VALUES ( 11, 'LONDRINA', 'PR', 4113700 ) "
             "INSERT INTO clisegto ( codigo, nome, carenciadt ) VALUES ( 3, 'VAREJO', 5 ) "
             "INSERT INTO cliente ( codigo, nome, segto, municipio, endereco, bairro, cep ) "
             "  VALUES ( 7, 'ANA', 3, 10, 'RUA A', 'CENTRO', '80000-000' ) "
             "INSERT INTO cliente ( codigo, nome, municipio ) VALUES ( 8, 'BETO', 11 ) "
             "INSERT INTO grade ( codigo, nome ) VALUES ( 1, 'P' ) "
             "INSERT INTO cor ( codigo, nome ) VALUES ( 2, 'AZUL' ) "
             "INSERT INTO estlote ( codigo, nome, dtultalt, useralt ) VALUES ( 5, 'L05', '2019-01-01', 1 ) "
             "INSERT INTO estoque ( codigo, nome, un ) VALUES ( 1, 'CAMISA', 'UN' ) "
             "INSERT INTO estoque ( codigo, nome, un ) VALUES ( 2, 'CALCA', 'UN' ) "
             "INSERT INTO estoque ( codigo, nome, un ) VALUES ( 3, 'AJUSTE', 'SE' )"_qs);
    }
};

TEST_F(Relatorios, EntregaComItensProgramacaoENomes)
{
    semeiaCadastros();
    // ANA lives in Curitiba, but delivery 1's own city is 11 (Londrina), which is what the report
    // must show. Item 1 has two trips inserted with the later date first and is expected back by
    // date. Item 2 has zeros for size, colour and lot, which match nothing, and no trip, so its
    // names and schedule are null. Delivery 2 must not appear.
    exec(
        u"INSERT INTO entrega ( codigo, data, resp, bairro, cidade, cep, dtstatus, posicao, coduser, codfil "
        u") "
        "  VALUES ( 1, '2019-03-05', 7, 'CENTRO', 11, '86000-000', '2019-03-05', 'A', 1, 1 ) "
        "INSERT INTO entrega ( codigo, data, resp, bairro, cidade, cep, dtstatus, posicao, coduser, codfil ) "
        "  VALUES ( 2, '2019-03-05', 8, 'CENTRO', 10, '80000-000', '2019-03-05', 'A', 1, 1 ) "
        "INSERT INTO entrega_i ( codigo, seq, codprod, grade, cor, lote, qtfonte, qtentregar, coduser ) "
        "  VALUES ( 1, 1, 1, 1, 2, 5, 4, 4, 1 ) "
        "INSERT INTO entrega_i ( codigo, seq, codprod, grade, cor, lote, qtfonte, qtentregar, coduser ) "
        "  VALUES ( 1, 2, 2, 0, 0, 0, 1, 1, 1 ) "
        "INSERT INTO entrega_i ( codigo, seq, codprod, grade, cor, lote, qtfonte, qtentregar, coduser ) "
        "  VALUES ( 2, 1, 2, 0, 0, 0, 9, 9, 1 ) "
        // item 1 goes in two trips; item 2 has no date yet
        "INSERT INTO entrega_p ( codigo, seq, dtprogramado, qt, posicao, dtentrega, coduser ) "
        "  VALUES ( 1, 1, '2019-03-08', 1, 'A', '2019-03-08', 1 ) "
        "INSERT INTO entrega_p ( codigo, seq, dtprogramado, qt, posicao, dtentrega, coduser ) "
        "  VALUES ( 1, 1, '2019-03-07', 3, 'A', '2019-03-07', 1 ) "
        "INSERT INTO entrega_p ( codigo, seq, dtprogramado, qt, posicao, dtentrega, coduser ) "
        "  VALUES ( 2, 1, '2019-03-07', 9, 'A', '2019-03-07', 1 )"_qs);

    // The city is the delivery's own, not the customer's.
    EXPECT_EQ(colunasComoTexto(u"EXEC usp_EntregaDoBanco 1"_qs,
                               {u"CODIGO"_qs, u"NOMERESP"_qs, u"NOMECIDADE"_qs, u"SEQ"_qs, u"NOMEPROD"_qs,
                                u"NOMEGRADE"_qs, u"NOMECOR"_qs, u"NOMELOTE"_qs, u"QTENTREGAR"_qs,
                                u"DTPROGRAMADO"_qs, u"QTPROGRAMADA"_qs}),
              (std::vector<QStringList>{
                  {u"1"_qs, u"ANA"_qs, u"LONDRINA"_qs, u"1"_qs, u"CAMISA"_qs, u"P"_qs, u"AZUL"_qs, u"L05"_qs,
                   u"4"_qs, u"2019-03-07 00:00"_qs, u"3"_qs},
                  {u"1"_qs, u"ANA"_qs, u"LONDRINA"_qs, u"1"_qs, u"CAMISA"_qs, u"P"_qs, u"AZUL"_qs, u"L05"_qs,
                   u"4"_qs, u"2019-03-08 00:00"_qs, u"1"_qs},
                  {u"1"_qs, u"ANA"_qs, u"LONDRINA"_qs, u"2"_qs, u"CALCA"_qs, u"(nulo)"_qs, u"(nulo)"_qs,
                   u"(nulo)"_qs, u"1"_qs, u"(nulo)"_qs, u"(nulo)"_qs},
              }));
    // Delivery 3 does not exist, so there are no rows.
    EXPECT_TRUE(linhas(u"EXEC usp_EntregaDoBanco 3"_qs).empty());
}

TEST_F(Relatorios, EntregaDoDavSoItensFechadosComEnderecoDoCliente)
{
    semeiaCadastros();
    // DAV 1 is ANA's. Its seq 2 has posicao 'C' and is left out, so only the 'F' items 1 and 3 are
    // listed. DAV 2 is BETO's and must not appear.
    exec(
        u"INSERT INTO davpre ( codigo, codoff, dtstatus, resp, posicao, operacao, condicao, descacres, "
        u"total, "
        "coduser, codfil ) VALUES ( 1, 1, '2019-03-05', 7, 'F', 'DAV', '1', 0, 100, 1, 1 ) "
        "INSERT INTO davpre ( codigo, codoff, dtstatus, resp, posicao, operacao, condicao, descacres, total, "
        "coduser, codfil ) VALUES ( 2, 2, '2019-03-05', 8, 'F', 'DAV', '1', 0, 100, 1, 1 ) "
        "INSERT INTO davpre_i ( codigo, seq, codprod, posicao, quant, unitario, descacres, grade, cor, lote "
        ") "
        "  VALUES ( 1, 1, 1, 'F', 2, 10, 0, 1, 2, 5 ) "
        "INSERT INTO davpre_i ( codigo, seq, codprod, posicao, quant, unitario, descacres ) "
        "  VALUES ( 1, 2, 2, 'C', 1, 10, 0 ) "
        "INSERT INTO davpre_i ( codigo, seq, codprod, posicao, quant, unitario, descacres ) "
        "  VALUES ( 1, 3, 2, 'F', 3, 10, 0 ) "
        "INSERT INTO davpre_i ( codigo, seq, codprod, posicao, quant, unitario, descacres ) "
        "  VALUES ( 2, 1, 1, 'F', 5, 10, 0 )"_qs);

    // Address, district, city and ZIP come from customer 7, not from the DAV. GRADE and LOTE come
    // back as the stored numbers.
    EXPECT_EQ(colunasComoTexto(u"EXEC usp_EntregaDavPre 1"_qs,
                               {u"DAVPRE"_qs, u"NOMERESP"_qs, u"ENDERECO"_qs, u"BAIRRO"_qs, u"NOMECIDADE"_qs,
                                u"CEP"_qs, u"SEQ"_qs, u"NOMEPROD"_qs, u"GRADE"_qs, u"NOMEGRADE"_qs,
                                u"NOMECOR"_qs, u"LOTE"_qs, u"QUANT"_qs}),
              (std::vector<QStringList>{
                  {u"1"_qs, u"ANA"_qs, u"RUA A"_qs, u"CENTRO"_qs, u"CURITIBA"_qs, u"80000-000"_qs, u"1"_qs,
                   u"CAMISA"_qs, u"1"_qs, u"P"_qs, u"AZUL"_qs, u"5"_qs, u"2"_qs},
                  // no size, colour or lot: 0 as the delivery item keeps it
                  {u"1"_qs, u"ANA"_qs, u"RUA A"_qs, u"CENTRO"_qs, u"CURITIBA"_qs, u"80000-000"_qs, u"3"_qs,
                   u"CALCA"_qs, u"0"_qs, u"(nulo)"_qs, u"(nulo)"_qs, u"0"_qs, u"3"_qs},
              }));
}

TEST_F(Relatorios, PessoaComSegmentoECidade)
{
    semeiaCadastros();
    const QStringList nomes = {u"CODIGO"_qs,          u"NOME"_qs,   u"SEGTONOME"_qs,
                               u"SEGTOCARENCIADT"_qs, u"CIDADE"_qs, u"ESTADO"_qs};
    // SEGTOCARENCIADT is segment 3's carenciadt, 5. Customer 9 does not exist, so there are no
    // rows.
    const std::vector<std::pair<int, std::vector<QStringList>>> casos = {
        {7, {{u"7"_qs, u"ANA"_qs, u"VAREJO"_qs, u"5"_qs, u"CURITIBA"_qs, u"PR"_qs}}},
        // without a segment the person still shows
        {8, {{u"8"_qs, u"BETO"_qs, u"(nulo)"_qs, u"(nulo)"_qs, u"LONDRINA"_qs, u"PR"_qs}}},
        {9, {}},
    };
    for (const auto& [codigo, esperado] : casos) {
        SCOPED_TRACE(codigo);
        EXPECT_EQ(colunasComoTexto(u"EXEC usp_SeekPessoa %1"_qs.arg(codigo), nomes), esperado);
    }
}

TEST_F(Relatorios, CabecalhosDaEscrituracaoComPessoaECidade)
{
    semeiaCadastros();
    // Invoice 5 is ANA's and purchase 5 is BETO's. Records 6 swap the people, so the expected
    // names confirm each header joins its own person and city.
    exec(u"INSERT INTO fc_nf ( codigo, resp, numero, totnf ) VALUES ( 5, 7, 123, 99.90 ) "
         "INSERT INTO fc_nf ( codigo, resp, numero, totnf ) VALUES ( 6, 8, 124, 10 ) "
         "INSERT INTO compra ( codigo, fornec, refcia, valortot ) VALUES ( 5, 8, 'NF 77', 250.50 ) "
         "INSERT INTO compra ( codigo, fornec, refcia, valortot ) VALUES ( 6, 7, 'NF 78', 10 )"_qs);
    // TOTNF 99.90 is expected as "99.9", and IBGE comes from the city row.
    EXPECT_EQ(colunasComoTexto(u"EXEC usp_Escrit_Nfe 5"_qs,
                               {u"CODIGO"_qs, u"NUMERO"_qs, u"TOTNF"_qs, u"NOMERESP"_qs, u"NOMECIDADE"_qs,
                                u"UF"_qs, u"IBGE"_qs}),
              (std::vector<QStringList>{
                  {u"5"_qs, u"123"_qs, u"99.9"_qs, u"ANA"_qs, u"CURITIBA"_qs, u"PR"_qs, u"4106902"_qs}}));
    EXPECT_EQ(colunasComoTexto(u"EXEC usp_Escrit_Compra 5"_qs,
                               {u"CODIGO"_qs, u"REFCIA"_qs, u"VALORTOT"_qs, u"NOMEFORNEC"_qs,
                                u"NOMECIDADE"_qs, u"UF"_qs, u"IBGE"_qs}),
              (std::vector<QStringList>{
                  {u"5"_qs, u"NF 77"_qs, u"250.5"_qs, u"BETO"_qs, u"LONDRINA"_qs, u"PR"_qs, u"4113700"_qs}}));
}

TEST_F(Relatorios, ItensDoRegistroDeVendasAgrupadosPorProdutoEAliquota)
{
    semeiaCadastros();
    // Seq 0 (99) and seq 4 with posicao 'C' are not part of the sale, and sale 2 stays out. For
    // product 1 at T1700: 2×10 + 1×12 = 32 over quantity 3, with -2 giving a total of 30. Product
    // 1 at 'F' is 1×10. Product 2 is 1.5×20 = 30. Rows are ordered by product, then by rate ('F'
    // before 'T1700').
    exec(u"INSERT INTO vendai ( nvenda, seq, codprod, quant, unitario, aliquota, posicao, descacres ) "
         "  VALUES ( 1, 0, 1, 1, 99, 'T1700', 'F', 0 ) "
         "INSERT INTO vendai ( nvenda, seq, codprod, quant, unitario, aliquota, posicao, descacres ) "
         "  VALUES ( 1, 1, 1, 2, 10, 'T1700', 'F', 0 ) "
         "INSERT INTO vendai ( nvenda, seq, codprod, quant, unitario, aliquota, posicao, descacres ) "
         "  VALUES ( 1, 2, 1, 1, 12, 'T1700', 'F', -2 ) "
         "INSERT INTO vendai ( nvenda, seq, codprod, quant, unitario, aliquota, posicao, descacres ) "
         "  VALUES ( 1, 3, 1, 1, 10, 'F', 'F', 0 ) "
         "INSERT INTO vendai ( nvenda, seq, codprod, quant, unitario, aliquota, posicao, descacres ) "
         "  VALUES ( 1, 4, 1, 5, 10, 'T1700', 'C', 0 ) "
         "INSERT INTO vendai ( nvenda, seq, codprod, quant, unitario, aliquota, posicao, descacres ) "
         "  VALUES ( 1, 5, 2, 1.5, 20, 'I', 'F', 0 ) "
         "INSERT INTO vendai ( nvenda, seq, codprod, quant, unitario, aliquota, posicao, descacres ) "
         "  VALUES ( 2, 1, 2, 1, 20, 'I', 'F', 0 )"_qs);

    // Sequence 0 and the cancelled item are not part of the sale.
    EXPECT_EQ(
        colunasComoTexto(u"EXEC usp_r460 1"_qs, {u"CODPROD"_qs, u"NOMEPROD"_qs, u"ALIQUOTA"_qs, u"QUANT"_qs,
                                                 u"VALOR"_qs, u"DESCACRES"_qs, u"TOTAL"_qs}),
        (std::vector<QStringList>{
            {u"1"_qs, u"CAMISA"_qs, u"F"_qs, u"1"_qs, u"10"_qs, u"0"_qs, u"10"_qs},
            {u"1"_qs, u"CAMISA"_qs, u"T1700"_qs, u"3"_qs, u"32"_qs, u"-2"_qs, u"30"_qs},
            {u"2"_qs, u"CALCA"_qs, u"I"_qs, u"1.5"_qs, u"30"_qs, u"0"_qs, u"30"_qs},
        }));
}

TEST_F(Relatorios, DependentesReferenciasEObservacaoDoCliente)
{
    // No `semeiaCadastros` here: the procedures are called with person codes 7, 8 and 9 directly
    // against clidep, cliref and obs.
    exec(u"INSERT INTO clidep ( codigo, resp, nome, liberado, cadastro ) VALUES ( 1, 7, 'ZECA', 'S', "
         u"'2019-01-01' ) "
         "INSERT INTO clidep ( codigo, resp, nome, liberado, cadastro ) VALUES ( 2, 7, 'BIA', 'N', "
         "'2018-01-01' ) "
         "INSERT INTO clidep ( codigo, resp, nome, liberado, cadastro ) VALUES ( 3, 7, 'ALE', 'S', "
         "'2019-02-01' ) "
         "INSERT INTO clidep ( codigo, resp, nome, liberado, cadastro ) VALUES ( 4, 8, 'OUTRO', 'S', "
         "'2017-01-01' ) "
         "INSERT INTO cliref ( resp, tipo, nome, fone ) VALUES ( 7, 'P', 'LOJA X', '111' ) "
         "INSERT INTO cliref ( resp, tipo, nome, fone ) VALUES ( 7, 'C', 'BANCO Y', '222' ) "
         "INSERT INTO cliref ( resp, tipo, nome, fone ) VALUES ( 7, 'P', 'LOJA A', '333' ) "
         "INSERT INTO cliref ( resp, tipo, nome, fone ) VALUES ( 8, 'C', 'OUTRA', '444' ) "
         "INSERT INTO obs ( codigo, obs ) VALUES ( 1, 'PAGA EM DIA' ) "
         "INSERT INTO obs ( codigo, obs ) VALUES ( 2, 'OUTRA NOTA' )"_qs);

    // With 'S', only dependants with liberado 'S' are listed, newest cadastro first: ALE, then
    // ZECA. With 'N', all three of person 7 are listed, oldest first. Person 9 has none.
    const std::vector<std::pair<QString, std::vector<QStringList>>> casos = {
        {u"EXEC usp_CliDep 7, 'S'"_qs, {{u"3"_qs, u"ALE"_qs}, {u"1"_qs, u"ZECA"_qs}}},
        {u"EXEC usp_CliDep 7, 'N'"_qs, {{u"2"_qs, u"BIA"_qs}, {u"1"_qs, u"ZECA"_qs}, {u"3"_qs, u"ALE"_qs}}},
        {u"EXEC usp_CliDep 9, 'S'"_qs, {}},
    };
    for (const auto& [chamada, esperado] : casos) {
        SCOPED_TRACE(chamada.toStdString());
        EXPECT_EQ(colunasComoTexto(chamada, {u"CODIGO"_qs, u"NOME"_qs}), esperado);
    }
    // References come back ordered by tipo, then name: 'C' before 'P', and LOJA A before LOJA X.
    // Person 8's reference stays out.
    EXPECT_EQ(colunasComoTexto(u"EXEC usp_CliRefcia 7"_qs, {u"TIPO"_qs, u"NOME"_qs, u"FONE"_qs}),
              (std::vector<QStringList>{{u"C"_qs, u"BANCO Y"_qs, u"222"_qs},
                                        {u"P"_qs, u"LOJA A"_qs, u"333"_qs},
                                        {u"P"_qs, u"LOJA X"_qs, u"111"_qs}}));
    EXPECT_EQ(colunasComoTexto(u"EXEC usp_OBS 1"_qs, {u"OBS"_qs}),
              (std::vector<QStringList>{{u"PAGA EM DIA"_qs}}));
    // There is no observation 3, so the result is empty.
    EXPECT_TRUE(linhas(u"EXEC usp_OBS 3"_qs).empty());
}

TEST_F(Relatorios, CotacoesDoProdutoEPrecosDoMaisBaratoAoSemPreco)
{
    semeiaCadastros();
    // Quotation 1 has posicao 'A', while quotations 2 and 3 have none. Quotation 3 holds only
    // product 2.
    exec(u"INSERT INTO cotacao ( codigo, data, posicao ) VALUES ( 1, '2019-03-01', 'A' ) "
         "INSERT INTO cotacao ( codigo, data, posicao ) VALUES ( 2, '2019-03-02', NULL ) "
         "INSERT INTO cotacao ( codigo, data, posicao ) VALUES ( 3, '2019-03-03', NULL ) "
         "INSERT INTO cotitens ( codigo, codprod, qt ) VALUES ( 2, 1, 10 ) "
         "INSERT INTO cotitens ( codigo, codprod, qt ) VALUES ( 1, 1, 5 ) "
         "INSERT INTO cotitens ( codigo, codprod, qt ) VALUES ( 3, 2, 7 ) "
         // a supplier that has not answered, and the same supplier in another item
         "INSERT INTO cotpreco ( codigo, codprod, fornec, preco ) VALUES ( 2, 1, 7, 5 ) "
         "INSERT INTO cotpreco ( codigo, codprod, fornec, preco ) VALUES ( 2, 1, 9, NULL ) "
         "INSERT INTO cotpreco ( codigo, codprod, fornec, preco ) VALUES ( 2, 1, 8, 4.5 ) "
         "INSERT INTO cotpreco ( codigo, codprod, fornec, preco ) VALUES ( 2, 2, 7, 1 )"_qs);

    // Product 1 appears in quotations 1 and 2 with their quantities. Quotation 3 is absent because
    // it holds only product 2.
    EXPECT_EQ(
        colunasComoTexto(u"EXEC usp_CotChecaProdutoDisponivel 1"_qs, {u"CODIGO"_qs, u"POSICAO"_qs, u"QT"_qs}),
        (std::vector<QStringList>{{u"1"_qs, u"A"_qs, u"5"_qs}, {u"2"_qs, u"(nulo)"_qs, u"10"_qs}}));
    // Prices for quotation 2, product 1, cheapest first: 8 at 4.5, then 7 at 5. Supplier 9 has no
    // price and sorts last, and it is not a cliente row, so its name is null. Supplier 7's price
    // of 1 for product 2 must not appear.
    EXPECT_EQ(colunasComoTexto(u"EXEC usp_CotChecaPrecoGanhador 2, 1"_qs,
                               {u"FORNEC"_qs, u"NOMEFORNEC"_qs, u"PRECO"_qs}),
              (std::vector<QStringList>{{u"8"_qs, u"BETO"_qs, u"4.5"_qs},
                                        {u"7"_qs, u"ANA"_qs, u"5"_qs},
                                        {u"9"_qs, u"(nulo)"_qs, u"(nulo)"_qs}}));
}

TEST_F(Relatorios, LogDeCadastroGravaAAlteracaoComAHoraAtual)
{
    // Arguments are table, field, key, old value, new value and user. Only the day of DTSTATUS is
    // checked, against GETDATE()'s 2019-03-05.
    exec(u"EXEC usp_IncluiLogCad 'ESTOQUE', 'VENDA', 5, 'a', 'b', 3"_qs);
    // A NULL old value is stored as null, shown as 'nulo' by the CASE below.
    exec(u"EXEC usp_IncluiLogCad 'CLIENTE', 'NOME', 6, NULL, 'c', 4"_qs);
    EXPECT_EQ(
        colunasComoTexto(u"SELECT TABELA, CAMPO, PK, CONVERT( varchar(10), DTSTATUS, 120 ) AS DIA, CODUSER, "
                         "CASE WHEN VANT IS NULL THEN 'nulo' ELSE 'com valor' END AS ANTERIOR "
                         "FROM logcad ORDER BY PK"_qs,
                         {u"TABELA"_qs, u"CAMPO"_qs, u"PK"_qs, u"DIA"_qs, u"CODUSER"_qs, u"ANTERIOR"_qs}),
        (std::vector<QStringList>{
            {u"ESTOQUE"_qs, u"VENDA"_qs, u"5"_qs, u"2019-03-05"_qs, u"3"_qs, u"com valor"_qs},
            {u"CLIENTE"_qs, u"NOME"_qs, u"6"_qs, u"2019-03-05"_qs, u"4"_qs, u"nulo"_qs},
        }));
}

TEST_F(Relatorios, LogDeCadastroGuardaTextosLongosInteiros)
{
    // Longer than any varchar: the text parameters must not cut it.
    const QString longo = QString(9000, u'x');
    // 9000 characters is more than a plain varchar holds (8000). The new value '12,50' must also
    // come back exactly as text, comma included.
    exec(u"EXEC usp_IncluiLogCad 'ESTOQUE', 'VENDA', 5, '%1', '12,50', 3"_qs.arg(longo));
    const auto r = linhas(u"SELECT VANT, VATU FROM logcad"_qs);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toString(), longo);
    EXPECT_EQ(r[0][1].toString(), u"12,50"_qs);
}

TEST_F(Relatorios, MotivoNovoSubstituiOAnteriorDoMesmoRegistro)
{
    // Reason 5/ORCPED is the one to replace. 5/DAV and 6/ORCPED each share only one half of that
    // key and must survive.
    exec(u"INSERT INTO motivo ( codvinculo, tabela, motivo ) VALUES ( 5, 'ORCPED', 'PRECO ALTO' ) "
         "INSERT INTO motivo ( codvinculo, tabela, motivo ) VALUES ( 5, 'DAV', 'OUTRA TABELA' ) "
         "INSERT INTO motivo ( codvinculo, tabela, motivo ) VALUES ( 6, 'ORCPED', 'OUTRO REGISTRO' )"_qs);
    // Replaces PRECO ALTO for 5/ORCPED instead of adding a second row.
    exec(u"EXEC usp_IncluiMotivo 5, 'ORCPED', 'SEM ESTOQUE'"_qs);
    // Record 7 has no reason yet, so this call inserts one.
    exec(u"EXEC usp_IncluiMotivo 7, 'ORCPED', 'PRIMEIRO'"_qs);
    EXPECT_EQ(
        colunasComoTexto(u"SELECT CODVINCULO, TABELA, MOTIVO FROM motivo ORDER BY CODVINCULO, TABELA"_qs,
                         {u"CODVINCULO"_qs, u"TABELA"_qs, u"MOTIVO"_qs}),
        (std::vector<QStringList>{{u"5"_qs, u"DAV"_qs, u"OUTRA TABELA"_qs},
                                  {u"5"_qs, u"ORCPED"_qs, u"SEM ESTOQUE"_qs},
                                  {u"6"_qs, u"ORCPED"_qs, u"OUTRO REGISTRO"_qs},
                                  {u"7"_qs, u"ORCPED"_qs, u"PRIMEIRO"_qs}}));
    // After the calls, @@TRANCOUNT must be 0, so `usp_IncluiMotivo` leaves no transaction open.
    EXPECT_EQ(valor(u"SELECT @@TRANCOUNT"_qs).toInt(), 0);
}

} // namespace
} // namespace pdv::teste
