/*
 * Tests tDaoFilial and tDaoCidade against an SQLite file created for each test in the test
 * directory. SetUp fills a cidades table; each test creates filiais with or without the five
 * minimum-value columns. insereFilial writes a complete branch row padded with spaces, and a test
 * overrides single columns through its troca map. Parameters written to config.ini decide which
 * minimum-value columns Carregar selects. One test swaps in a scripted backend to compare the
 * exact SQL text. Loads check trimming, lower-cased e-mail, the inativo flag, the number
 * conversion, the fiscal regime fallback, and that the city object is kept across loads.
 */
#include "CadastroFilial.h"
#include "data/BaseDados.h"
#include "data/registros/tDaoCidade.h"
#include "data/registros/tDaoFilial.h"
#include "data/sql/SqlTexto.h"
#include "support/AmbienteTeste.h"
#include "support/BackendRoteirizado.h"
#include "support/ConfigTeste.h"

#include <QMap>

namespace pdv {
namespace {

using teste::CadastroDe;
using teste::CadastroFilial;

// Starts with a comma because it is appended just before the closing parenthesis of CREATE TABLE.
const QString ColunasValorMinimo = QStringLiteral(", valor_min_bo NUMERIC(12,2), valor_min_cc NUMERIC(12,2), "
                                                  "valor_min_ch NUMERIC(12,2), valor_min_cr NUMERIC(12,2), "
                                                  "valor_min_ct NUMERIC(12,2)");

// Branches and cities in an embedded database, as the central tables hold them.
class DaoFilial : public teste::AmbienteTeste {
protected:
    void SetUp() override
    {
        teste::AmbienteTeste::SetUp();
        base = std::make_unique<BaseDados>();
        base->dbConnect.defineStringConexao(QStringLiteral("Provider=SQLite;Data Source=") +
                                            caminho(QStringLiteral("pdv.db")));
        // CriaSeFaltar lets the connection create the database file the first time.
        base->dbConnect.abre(ArquivoBase::CriaSeFaltar);
        executa(
            QStringLiteral("CREATE TABLE cidades (codigo INT, nome VARCHAR(40), IBGE INT, UF VARCHAR(2))"));
        // The spaces around the name and UF let the tests check that the city's text is trimmed.
        executa(QStringLiteral("INSERT INTO cidades VALUES (10, ' São Paulo ', 3550308, 'SP ')"));
        executa(QStringLiteral("INSERT INTO cidades VALUES (11, 'Campinas', 3509502, 'SP')"));
    }
    void TearDown() override
    {
        base.reset();
        teste::AmbienteTeste::TearDown();
    }

    void executa(const QString& sql) { base->dbConnect.backend().executa(sql, 600); }

    void criaFiliais(bool comValoresMinimos)
    {
        // numero is a VARCHAR so that texts such as "S/N" can be stored and the conversion tested.
        executa(QStringLiteral(
                    "CREATE TABLE filiais (codigo INT, nome VARCHAR(60), cnpj VARCHAR(18), "
                    "endereco VARCHAR(60), numero VARCHAR(10), bairro VARCHAR(40), complem VARCHAR(40), "
                    "cidade INT, cep VARCHAR(9), fone VARCHAR(20), fax VARCHAR(20), email VARCHAR(60), "
                    "inscest VARCHAR(20), fantasia VARCHAR(60), inscm VARCHAR(20), inativo VARCHAR(1), "
                    "enquadfisco INT, bancoBol INT, sigla VARCHAR(5), CERT_NFCE VARCHAR(200), "
                    "CERT_TIPO VARCHAR(2), CERT_PIN VARCHAR(20), TOKEN_NFCE VARCHAR(40), "
                    "IDTOKEN_NFCE VARCHAR(10)") +
                (comValoresMinimos ? ColunasValorMinimo : QString()) + u')');
    }

    // Inserts a complete branch row; `troca` replaces columns (a null QVariant writes NULL).
    void insereFilial(int codigo, const QMap<QString, QVariant>& troca = {})
    {
        // Leading and trailing spaces test trimming. Mixed case in the e-mail tests lower-casing.
        // The apostrophes test quoting in the INSERT.
        QMap<QString, QVariant> linha{
            {QStringLiteral("codigo"), codigo},
            {QStringLiteral("nome"), QStringLiteral(" Comércio D'Ávila Ltda ")},
            {QStringLiteral("cnpj"), QStringLiteral("11.222.333/0001-81 ")},
            {QStringLiteral("endereco"), QStringLiteral(" Rua das Flores")},
            {QStringLiteral("numero"), QStringLiteral("120")},
            {QStringLiteral("bairro"), QStringLiteral("Centro ")},
            {QStringLiteral("complem"), QStringLiteral(" loja 2 ")},
            {QStringLiteral("cidade"), 10},
            {QStringLiteral("cep"), QStringLiteral("01001-000")},
            {QStringLiteral("fone"), QStringLiteral("(11) 3333-4444")},
            {QStringLiteral("fax"), QStringLiteral("(11) 3333-5555")},
            {QStringLiteral("email"), QStringLiteral(" Fiscal@DAvila.COM.br ")},
            {QStringLiteral("inscest"), QStringLiteral("123.456.789.110")},
            {QStringLiteral("fantasia"), QStringLiteral(" D'Ávila ")},
            {QStringLiteral("inscm"), QStringLiteral("98765")},
            {QStringLiteral("inativo"), QStringLiteral("0")},
            {QStringLiteral("enquadfisco"), 2},
            {QStringLiteral("bancoBol"), 341},
            {QStringLiteral("sigla"), QStringLiteral("CTR")},
            {QStringLiteral("CERT_NFCE"), QStringLiteral(" DAVILA:11222333000181 ")},
            {QStringLiteral("CERT_TIPO"), QStringLiteral("A1")},
            {QStringLiteral("CERT_PIN"), QStringLiteral(" 4321 ")},
            {QStringLiteral("TOKEN_NFCE"), QStringLiteral("TOKEN-ABC")},
            {QStringLiteral("IDTOKEN_NFCE"), QStringLiteral("000001")},
        };
        // A replacement overwrites a default. A key that is not among the defaults adds a column.
        for (auto t = troca.cbegin(); t != troca.cend(); ++t) linha[t.key()] = t.value();
        QStringList colunas, valores;
        // Columns and values are built from the same iteration, so they stay paired. Their sorted
        // order does not matter because the INSERT names each column.
        for (auto c = linha.cbegin(); c != linha.cend(); ++c) {
            colunas << c.key();
            const QVariant& v = c.value();
            // The null test comes first, so a null QVariant writes NULL whatever its type.
            // Integers are written bare, doubles through NumeroSql, and anything else as quoted
            // text through QuotedStr.
            if (v.isNull())
                valores << QStringLiteral("NULL");
            else if (v.typeId() == QMetaType::Int)
                valores << QString::number(v.toInt());
            else if (v.typeId() == QMetaType::Double)
                valores << NumeroSql(QString::number(v.toDouble()));
            else
                valores << QuotedStr(v.toString());
        }
        executa(QStringLiteral("INSERT INTO filiais (%1) VALUES (%2)")
                    .arg(colunas.join(u','), valores.join(u',')));
    }

    void parametros(const teste::Parametros& p)
    {
        // The file is written before each load that has to see these parameters.
        escreveArquivo(QStringLiteral("config.ini"), teste::ConfigIni(p));
    }

    // Distinct values 1 to 5 show which fields a load overwrites and which it leaves alone.
    static void presetValoresMinimos(tMdlFilial& f)
    {
        f.SetValorMinBoleto(Currency(1));
        f.SetValorMinCarteira(Currency(2));
        f.SetValorMinCheque(Currency(3));
        f.SetValorMinCredito(Currency(4));
        f.SetValorMinCartao(Currency(5));
    }

    std::unique_ptr<BaseDados> base;
};

TEST_F(DaoFilial, CarregaFilialECidade)
{
    // Branch 1 is in city 11 and serves as the second load further down.
    criaFiliais(false); // no minimum-value columns: without the parameters none is asked for
    insereFilial(1, {{QStringLiteral("cidade"), 11}});
    insereFilial(7);
    tDaoFilial f;
    presetValoresMinimos(f);
    f.Carregar(7);

    // Every text is trimmed, the e-mail is lower-cased, "120" becomes 120 and inativo "0" gives
    // ativo true.
    EXPECT_EQ(CadastroDe(f), (CadastroFilial{.codigo = 7,
                                             .nome = u"Comércio D'Ávila Ltda"_qs,
                                             .fantasia = u"D'Ávila"_qs,
                                             .cnpj = u"11.222.333/0001-81"_qs,
                                             .endereco = u"Rua das Flores"_qs,
                                             .numero = 120,
                                             .bairro = u"Centro"_qs,
                                             .complemento = u"loja 2"_qs,
                                             .cep = u"01001-000"_qs,
                                             .fone = u"(11) 3333-4444"_qs,
                                             .fax = u"(11) 3333-5555"_qs,
                                             .email = u"fiscal@davila.com.br"_qs,
                                             .inscEstadual = u"123.456.789.110"_qs,
                                             .inscMunicipal = u"98765"_qs,
                                             .ativo = true,
                                             .enquadramentoFiscal = 2,
                                             .bancoBoleto = 341,
                                             .sigla = u"CTR"_qs,
                                             .certTipo = u"A1"_qs,
                                             .certNfce = u"DAVILA:11222333000181"_qs,
                                             .certPin = u"4321"_qs,
                                             .tokenNfce = u"TOKEN-ABC"_qs,
                                             .idTokenNfce = u"000001"_qs}));
    // An enquadramento of 2 is not regime one.
    EXPECT_FALSE(f.RegimeUm());
    // No parameter asks for minimum values, so the preset ones survive the load.
    EXPECT_EQ(f.ValorMinBoleto(), Currency(1));
    EXPECT_EQ(f.ValorMinCarteira(), Currency(2));
    EXPECT_EQ(f.ValorMinCheque(), Currency(3));
    EXPECT_EQ(f.ValorMinCredito(), Currency(4));
    EXPECT_EQ(f.ValorMinCartao(), Currency(5));

    // The branch's city 10 is loaded with its name and UF trimmed.
    ASSERT_NE(f.Cidade(), nullptr);
    EXPECT_EQ(f.Cidade()->Codigo(), 10);
    EXPECT_EQ(f.Cidade()->Nome(), QStringLiteral("São Paulo"));
    EXPECT_EQ(f.Cidade()->CodigoIbge(), 3550308);
    EXPECT_EQ(f.Cidade()->Uf(), QStringLiteral("SP"));
    // A valid regime opens no message box.
    EXPECT_TRUE(desk.registros.empty());

    // Loading another branch reloads the same city object.
    const auto cidade = f.Cidade();
    // The second load changes the object already held, so the pointer taken earlier now shows
    // Campinas.
    f.Carregar(1);
    EXPECT_EQ(f.Cidade(), cidade);
    EXPECT_EQ(cidade->Nome(), QStringLiteral("Campinas"));
}

TEST_F(DaoFilial, CodigoInexistenteDeixaTudoLimpoEAMesmaCidade)
{
    criaFiliais(false);
    insereFilial(7);
    tDaoFilial f;
    f.Carregar(7);
    presetValoresMinimos(f);
    const auto cidade = f.Cidade();

    // An unknown code clears every field and resets the same city object to code 0. The minimum
    // values set after the first load remain.
    f.Carregar(99);
    EXPECT_EQ(CadastroDe(f), CadastroFilial{});
    EXPECT_EQ(f.Cidade(), cidade);
    EXPECT_EQ(cidade->Codigo(), 0);
    EXPECT_EQ(f.ValorMinCartao(), Currency(5));
    EXPECT_TRUE(desk.registros.empty()); // no regime message for a branch not found
}

TEST_F(DaoFilial, ValoresMinimosSegundoParametros)
{
    criaFiliais(true);
    // Only the columns listed here are filled, so the other text columns are NULL.
    executa(QStringLiteral(
        "INSERT INTO filiais (codigo, numero, enquadfisco, cidade, valor_min_bo, valor_min_cc, "
        "valor_min_ch, valor_min_cr, valor_min_ct) VALUES (7, '1', 1, 10, 10.5, 20, 30.25, "
        "40, 50.75)"));
    const Currency antes[] = {Currency(1), Currency(2), Currency(3), Currency(4), Currency(5)};
    // deBruto takes the raw form; these values correspond to 10.5, 30.25 and 50.75 in the row.
    const Currency lidos[] = {Currency::deBruto(105000), Currency(20), Currency::deBruto(302500),
                              Currency(40), Currency::deBruto(507500)};
    // Any one of the CH, CT or CR flags loads boleto, cheque, credit and card. BOCC loads those
    // and also carteira. The flag must be exactly "TRUE": "True" and "TRUE " load nothing.
    const struct {
        const char* caso;
        teste::Parametros parametros;
        bool geral;    // boleto, cheque, credit, card
        bool carteira; // valor_min_cc
    } casos[] = {
        {"nenhum", {}, false, false},
        {"cheque", {{QStringLiteral("AtAtivarValorMinCH"), QStringLiteral("TRUE")}}, true, false},
        {"cartao", {{QStringLiteral("AtAtivarValorMinCT"), QStringLiteral("TRUE")}}, true, false},
        {"credito", {{QStringLiteral("AtAtivarValorMinCR"), QStringLiteral("TRUE")}}, true, false},
        {"boleto e carteira", {{QStringLiteral("AtAtivarValorMinBOCC"), QStringLiteral("TRUE")}}, true, true},
        {"nao exatamente TRUE",
         {{QStringLiteral("AtAtivarValorMinCH"), QStringLiteral("True")},
          {QStringLiteral("AtAtivarValorMinBOCC"), QStringLiteral("TRUE ")}},
         false,
         false},
    };
    for (const auto& c : casos) {
        parametros(c.parametros);
        tDaoFilial f;
        presetValoresMinimos(f);
        f.Carregar(7);
        ASSERT_EQ(f.Codigo(), 7) << c.caso;
        const Currency valores[] = {f.ValorMinBoleto(), f.ValorMinCarteira(), f.ValorMinCheque(),
                                    f.ValorMinCredito(), f.ValorMinCartao()};
        for (int i = 0; i < 5; ++i) {
            // Index 1 is carteira, the only value that depends on the BOCC flag alone.
            const bool carrega = i == 1 ? c.carteira : c.geral;
            EXPECT_EQ(valores[i], carrega ? lidos[i] : antes[i]) << c.caso << " valor " << i;
        }
    }
}

TEST_F(DaoFilial, InstrucaoSegundoParametros)
{
    // A scripted server shows the statement exactly as sent.
    base.reset();
    std::vector<teste::BackendRoteirizado::Chamada> chamadas;
    base = std::make_unique<BaseDados>();
    auto roteiro = std::make_unique<teste::BackendRoteirizado>(&chamadas);
    // Every query returns a single column and no rows, so branch 42 is never found.
    roteiro->respostaConsulta = [](const QString&) {
        return std::make_unique<CursorMemoria>(QList<DescricaoColuna>{{QStringLiteral("codigo")}},
                                               std::vector<QList<QVariant>>{});
    };
    base->dbConnect.usaBackend(std::move(roteiro));

    // The irregular spacing is part of the statement and is compared exactly.
    const QString inicio = QStringLiteral(
        " SELECT codigo , nome , cnpj , endereco , numero , bairro ,  complem , cidade , cep , fone , "
        "fax , email , inscest ,  fantasia , inscm , inativo , enquadfisco , bancoBol,  sigla, "
        "CERT_NFCE, CERT_TIPO, CERT_PIN, TOKEN_NFCE, IDTOKEN_NFCE ");
    const QString fim = QStringLiteral(" FROM filiais  WHERE codigo = 42");
    const struct {
        teste::Parametros parametros;
        QString esperado;
    } casos[] = {
        {{}, inicio + fim},
        {{{QStringLiteral("AtAtivarValorMinCR"), QStringLiteral("TRUE")}},
         inicio + QStringLiteral(", valor_min_bo, valor_min_ch, valor_min_ct, valor_min_cr ") + fim},
        {{{QStringLiteral("AtAtivarValorMinBOCC"), QStringLiteral("TRUE")}},
         inicio + QStringLiteral(", valor_min_bo, valor_min_ch, valor_min_ct, valor_min_cr , valor_min_cc ") +
             fim},
    };
    for (const auto& c : casos) {
        parametros(c.parametros);
        chamadas.clear();
        tDaoFilial f;
        f.Carregar(42);
        // Only the branch query is sent, because an empty result skips the city query.
        ASSERT_EQ(chamadas.size(), 1u); // not found: the city is not asked for
        EXPECT_EQ(chamadas[0].texto, c.esperado);
    }
}

// The parameter asks for valor_min_ch, but this table lacks the minimum-value columns, so the
// query fails. The box shows the statement, ErroPdv propagates and the code stays 0.
TEST_F(DaoFilial, ErroDoBancoMostraAInstrucaoEPropaga)
{
    criaFiliais(false);
    insereFilial(7);
    parametros({{QStringLiteral("AtAtivarValorMinCH"), QStringLiteral("TRUE")}});
    tDaoFilial f;
    EXPECT_THROW(f.Carregar(7), ErroPdv);
    ASSERT_EQ(desk.textosDasCaixas().size(), 1);
    EXPECT_TRUE(desk.textosDasCaixas()[0].startsWith(
        QStringLiteral("Falha ao carregar a seguinte instrução SQL: \n")));
    EXPECT_TRUE(desk.textosDasCaixas()[0].contains(QStringLiteral("valor_min_ch")));
    EXPECT_EQ(f.Codigo(), 0);
}

// Only "1", after trimming "1 ", marks a branch inactive. "0", "S", NULL and an empty text all
// leave it active.
TEST_F(DaoFilial, AtivoPeloCampoInativo)
{
    criaFiliais(false);
    const struct {
        QVariant inativo;
        bool ativo;
    } casos[] = {{QStringLiteral("1"), false}, {QStringLiteral("1 "), false},
                 {QStringLiteral("0"), true},  {QStringLiteral("S"), true},
                 {QVariant(), true},           {QStringLiteral(""), true}};
    int codigo = 1;
    for (const auto& c : casos) {
        insereFilial(codigo, {{QStringLiteral("inativo"), c.inativo}});
        tDaoFilial f;
        f.Carregar(codigo++);
        EXPECT_EQ(f.Ativo(), c.ativo) << c.inativo.toString().toStdString();
    }
}

// NULL, 0 and 4 are not accepted. Each falls back to 1 with one warning box, and desk.limpa resets
// the count before each load.
TEST_F(DaoFilial, EnquadramentoInvalidoNaLinhaAvisaEFicaUm)
{
    criaFiliais(false);
    const QVariant invalidos[] = {QVariant(), 0, 4};
    int codigo = 1;
    for (const QVariant& v : invalidos) {
        desk.limpa();
        insereFilial(codigo, {{QStringLiteral("enquadfisco"), v}});
        tDaoFilial f;
        f.Carregar(codigo++);
        EXPECT_EQ(f.EnquadramentoFiscal(), 1) << v.toString().toStdString();
        EXPECT_TRUE(f.RegimeUm());
        EXPECT_EQ(desk.textosDasCaixas(), QStringList{tMdlFilial::MensagemEnquadramentoInvalido});
    }
}

// Leading zeros are accepted, and NULL or an empty text gives 0. Letters, a sign or a decimal
// point make Carregar throw ErroConversao.
TEST_F(DaoFilial, Numero)
{
    criaFiliais(false);
    const struct {
        QVariant numero;
        int lido; // -1: conversion error
    } casos[] = {{QStringLiteral("007"), 7},  {QVariant(), 0},
                 {QStringLiteral(""), 0},     {QStringLiteral("12A"), -1},
                 {QStringLiteral("S/N"), -1}, {QStringLiteral("-5"), -1},
                 {QStringLiteral("1.5"), -1}};
    int codigo = 1;
    for (const auto& c : casos) {
        insereFilial(codigo, {{QStringLiteral("numero"), c.numero}});
        tDaoFilial f;
        if (c.lido < 0) {
            EXPECT_THROW(f.Carregar(codigo), ErroConversao) << c.numero.toString().toStdString();
        } else {
            f.Carregar(codigo);
            EXPECT_EQ(f.Numero(), c.lido) << c.numero.toString().toStdString();
        }
        // The code advances in both branches, so each case inserts and loads its own row.
        ++codigo;
    }
}

TEST_F(DaoFilial, Cidade)
{
    // The city DAO is tested alone against the cidades rows created in SetUp.
    tDaoCidade c;
    c.Carregar(11);
    EXPECT_EQ(c.Codigo(), 11);
    EXPECT_EQ(c.Nome(), QStringLiteral("Campinas"));
    EXPECT_EQ(c.CodigoIbge(), 3509502);
    EXPECT_EQ(c.Uf(), QStringLiteral("SP"));

    // An unknown code clears every field instead of keeping Campinas.
    c.Carregar(404);
    EXPECT_EQ(c.Codigo(), 0);
    EXPECT_EQ(c.Nome(), QString());
    EXPECT_EQ(c.CodigoIbge(), 0);
    EXPECT_EQ(c.Uf(), QString());
}

} // namespace
} // namespace pdv
