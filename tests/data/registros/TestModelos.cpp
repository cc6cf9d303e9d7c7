/*
 * Checks the branch and city models and the current branch held by tAmbiente. The branch setters
 * trim their texts, lower-case the e-mail and replace a tax regime outside 1 to 3 with 1, showing
 * a message box through desk. Limpar and Copiar each keep or drop particular groups of fields, and
 * the city is shared by pointer between branches. tAmbiente::DefineFilial stores its own copy in
 * static state, which TearDown resets so that no test sees the branch another test defined.
 */
#include "CadastroFilial.h"
#include "config/Globais.h"
#include "data/registros/tAmbiente.h"
#include "data/registros/tMdlCidade.h"
#include "data/registros/tMdlFilial.h"
#include "support/AmbienteTeste.h"

namespace pdv {
namespace {

using teste::CadastroDe;
using teste::CadastroFilial;

class Modelos : public teste::AmbienteTeste {
protected:
    void TearDown() override
    {
        // The reset runs before the base teardown, so the next test starts with FilialAtual null,
        // as AmbienteGuardaACopiaDaFilial expects on its first line.
        tAmbiente::Reinicia();
        teste::AmbienteTeste::TearDown();
    }

    // A branch with every field filled, padded texts and a city of its own.
    static void preenche(tMdlFilial& f, const std::shared_ptr<tMdlCidade>& cidade)
    {
        f.SetCodigo(3);
        f.SetNome(QStringLiteral(" Loja Centro "));
        f.SetFantasia(QStringLiteral(" Centro "));
        f.SetCnpj(QStringLiteral(" 11.222.333/0001-81 "));
        f.SetEndereco(QStringLiteral(" Rua A "));
        f.SetNumero(45);
        f.SetBairro(QStringLiteral(" Sé "));
        f.SetComplemento(QStringLiteral(" sala 2 "));
        f.SetCidade(cidade);
        f.SetCep(QStringLiteral(" 01001-000 "));
        f.SetFone(QStringLiteral(" 1133334444 "));
        f.SetFax(QStringLiteral(" 1133335555 "));
        f.SetEmail(QStringLiteral("  Contato@Loja.COM.br "));
        f.SetInscEstadual(QStringLiteral(" 123.456 "));
        f.SetInscMunicipal(QStringLiteral(" 987 "));
        f.SetAtivo(true);
        f.SetEnquadramentoFiscal(2);
        f.SetBancoBoleto(341);
        f.SetValorMinBoleto(Currency(10));
        f.SetValorMinCarteira(Currency(11));
        f.SetValorMinCheque(Currency(12));
        f.SetValorMinCredito(Currency(13));
        f.SetValorMinCartao(Currency(14));
        f.SetSigla(QStringLiteral(" CTR "));
        f.SetCertTipo(QStringLiteral(" A1 "));
        f.SetCertNfce(QStringLiteral(" Loja Centro:11222333000181 "));
        f.SetCertPin(QStringLiteral(" 1234 "));
        f.SetTokenNfce(QStringLiteral(" ABCDEF "));
        f.SetIdTokenNfce(QStringLiteral(" 000001 "));
    }
    // Code 10, an IBGE code, and a name and state padded with spaces, so the city's setters are
    // checked for trimming too.
    static std::shared_ptr<tMdlCidade> cidadeSp()
    {
        auto c = std::make_shared<tMdlCidade>();
        c->SetCodigo(10);
        c->SetNome(QStringLiteral(" São Paulo "));
        c->SetCodigoIbge(3550308);
        c->SetUf(QStringLiteral(" SP "));
        return c;
    }
};

TEST_F(Modelos, SetTrimaEEmailMinusculo)
{
    tMdlFilial f;
    preenche(f, cidadeSp());
    EXPECT_EQ(f.Nome(), QStringLiteral("Loja Centro"));
    EXPECT_EQ(f.Cnpj(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(f.Complemento(), QStringLiteral("sala 2"));
    EXPECT_EQ(f.Email(), QStringLiteral("contato@loja.com.br"));
    EXPECT_EQ(f.CertNfce(), QStringLiteral("Loja Centro:11222333000181"));
    EXPECT_EQ(f.CertPin(), QStringLiteral("1234"));
    EXPECT_EQ(f.IdTokenNfce(), QStringLiteral("000001"));
    EXPECT_EQ(f.Cidade()->Nome(), QStringLiteral("São Paulo"));
    EXPECT_EQ(f.Cidade()->Uf(), QStringLiteral("SP"));
    EXPECT_TRUE(desk.registros.empty());
}

TEST_F(Modelos, EnquadramentoForaDeUmATresAvisaEGuardaUm)
{
    const struct {
        int dado;
        int guardado;
        bool avisa;
    } casos[] = {{1, 1, false}, {2, 2, false}, {3, 3, false}, {0, 1, true}, {4, 1, true}, {-1, 1, true}};
    for (const auto& c : casos) {
        // The recorder is cleared for each case, so the size check counts only this case's boxes.
        desk.limpa();
        tMdlFilial f;
        f.SetEnquadramentoFiscal(c.dado);
        EXPECT_EQ(f.EnquadramentoFiscal(), c.guardado) << c.dado;
        // RegimeUm follows the stored value, not the one given, so 0 and 4 also report regime one.
        EXPECT_EQ(f.RegimeUm(), c.guardado == 1) << c.dado;
        ASSERT_EQ(desk.registros.size(), c.avisa ? 1u : 0u) << c.dado;
        if (!c.avisa) continue;
        const auto& caixa = desk.registros.front();
        EXPECT_EQ(caixa.tipo, QStringLiteral("caixa"));
        EXPECT_EQ(caixa.titulo, TituloAplicacao);
        EXPECT_EQ(caixa.icone, DesktopService::Icone::Nenhum);
        EXPECT_EQ(caixa.botoes, DesktopService::Botoes::Ok);
        EXPECT_EQ(caixa.texto, QStringLiteral("O Enquadramento Fiscal de filial está inválido.\nAcesse o "
                                              "registro da filial, salve e tente o processo novamente."));
    }
}

TEST_F(Modelos, LimparMantemValoresMinimosELimpaACidade)
{
    tMdlFilial f;
    const auto cidade = cidadeSp();
    preenche(f, cidade);
    f.Limpar();
    // Limpar brings the registration back to an empty CadastroFilial, while the minimum values
    // stay as preenche set them.
    EXPECT_EQ(CadastroDe(f), CadastroFilial{});
    EXPECT_EQ(f.ValorMinBoleto(), Currency(10));
    EXPECT_EQ(f.ValorMinCarteira(), Currency(11));
    EXPECT_EQ(f.ValorMinCheque(), Currency(12));
    EXPECT_EQ(f.ValorMinCredito(), Currency(13));
    EXPECT_EQ(f.ValorMinCartao(), Currency(14));
    EXPECT_EQ(f.Cidade(), cidade); // the same object, cleared
    // Limpar also clears the city object itself, so any other holder of that pointer sees it
    // emptied.
    EXPECT_EQ(cidade->Codigo(), 0);
    EXPECT_EQ(cidade->Nome(), QString());
    EXPECT_EQ(cidade->CodigoIbge(), 0);
    EXPECT_EQ(cidade->Uf(), QString());
}

TEST_F(Modelos, CopiarLevaCadastroECompartilhaACidade)
{
    tMdlFilial origem;
    const auto cidade = cidadeSp();
    preenche(origem, cidade);
    tMdlFilial copia;
    // Values set on the target before Copiar let the comparison show what Copiar does to fields it
    // does not take from the source.
    copia.SetBancoBoleto(99);
    copia.SetSigla(QStringLiteral("X"));
    copia.SetCertPin(QStringLiteral("9999"));
    copia.Copiar(origem);

    // Not copied: bank, Sigla and the certificate.
    EXPECT_EQ(CadastroDe(copia), (CadastroFilial{.codigo = 3,
                                                 .nome = u"Loja Centro"_qs,
                                                 .fantasia = u"Centro"_qs,
                                                 .cnpj = u"11.222.333/0001-81"_qs,
                                                 .endereco = u"Rua A"_qs,
                                                 .numero = 45,
                                                 .bairro = u"Sé"_qs,
                                                 .complemento = u"sala 2"_qs,
                                                 .cep = u"01001-000"_qs,
                                                 .fone = u"1133334444"_qs,
                                                 .fax = u"1133335555"_qs,
                                                 .email = u"contato@loja.com.br"_qs,
                                                 .inscEstadual = u"123.456"_qs,
                                                 .inscMunicipal = u"987"_qs,
                                                 .ativo = true,
                                                 .enquadramentoFiscal = 2,
                                                 .tokenNfce = u"ABCDEF"_qs,
                                                 .idTokenNfce = u"000001"_qs}));
    // The copy holds the same city object as the source, not a duplicate.
    EXPECT_EQ(copia.Cidade(), cidade);
    EXPECT_EQ(cidade->Nome(), QStringLiteral("São Paulo")); // shared, not cleared by the copy
    // Nor the minimum values.
    EXPECT_EQ(copia.ValorMinBoleto(), Currency());
    EXPECT_EQ(copia.ValorMinCartao(), Currency());
    EXPECT_TRUE(desk.registros.empty());
}

TEST_F(Modelos, CopiarFilialNaoEncontradaAvisaUmaVez)
{
    tMdlFilial vazia;
    tMdlFilial copia;
    // The empty source has tax regime 0, so taking it triggers the invalid-regime warning and the
    // copy stores 1. Only one box appears in all.
    copia.Copiar(vazia);
    EXPECT_EQ(desk.textosDasCaixas().size(), 1);
    EXPECT_EQ(copia.EnquadramentoFiscal(), 1);
    EXPECT_EQ(copia.Codigo(), 0);
}

TEST_F(Modelos, CidadeLimpar)
{
    const auto c = cidadeSp();
    c->Limpar();
    EXPECT_EQ(c->Codigo(), 0);
    EXPECT_EQ(c->CodigoIbge(), 0);
    EXPECT_EQ(c->Nome(), QString());
    EXPECT_EQ(c->Uf(), QString());
}

TEST_F(Modelos, RegistroSemOrigemNaoCarrega)
{
    tMdlFilial f;
    tMdlCidade c;
    // A plain model has no table behind it, so both loads throw ErroPdv.
    EXPECT_THROW(f.Carregar(1), ErroPdv);
    EXPECT_THROW(c.Carregar(1), ErroPdv);
}

TEST_F(Modelos, AmbienteGuardaACopiaDaFilial)
{
    EXPECT_EQ(tAmbiente::FilialAtual(), nullptr);

    tMdlFilial carregada;
    const auto cidade = cidadeSp();
    preenche(carregada, cidade);
    tAmbiente::DefineFilial(carregada);
    tMdlFilial* atual = tAmbiente::FilialAtual();
    ASSERT_NE(atual, nullptr);
    // DefineFilial keeps its own object, separate from the one passed in, but the city pointer is
    // shared.
    EXPECT_NE(atual, &carregada);
    EXPECT_EQ(atual->Codigo(), 3);
    EXPECT_EQ(atual->Cidade(), cidade);
    // Readers of the certificate use a freshly loaded branch, never the current one.
    EXPECT_EQ(atual->CertNfce(), QString());

    // The copy does not follow later changes of the loader's record...
    carregada.SetNome(QStringLiteral("Outra"));
    // The rename of the loader's record did not reach the stored copy.
    EXPECT_EQ(atual->Nome(), QStringLiteral("Loja Centro"));
    // ...and a second definition reuses the same record.
    tMdlFilial segunda;
    segunda.SetCodigo(8);
    segunda.SetEnquadramentoFiscal(3);
    tAmbiente::DefineFilial(segunda);
    // The second call overwrites the existing object in place, so pointers taken earlier stay
    // valid and now see code 8.
    EXPECT_EQ(tAmbiente::FilialAtual(), atual);
    EXPECT_EQ(atual->Codigo(), 8);
    // The second branch had no city, so the stored one loses the previous city pointer rather than
    // clearing that city.
    EXPECT_EQ(atual->Cidade(), nullptr);
    EXPECT_EQ(cidade->Nome(), QStringLiteral("São Paulo")); // the first loader's city is left alone

    // After Reinicia there is no current branch until the next DefineFilial.
    tAmbiente::Reinicia();
    EXPECT_EQ(tAmbiente::FilialAtual(), nullptr);
}

} // namespace
} // namespace pdv
