/*
 * Loads a branch from filiais. Configuration switches decide which minimum-value columns the query
 * asks for; Instrucao builds the SELECT and Carregar copies the row into the model, then loads the
 * branch's city through the city object. The constructor gives the branch its own tDaoCidade,
 * which Carregar uses again whenever the branch has no city.
 */
#include "data/registros/tDaoFilial.h"

#include "config/Config.h"
#include "core/Conversoes.h"
#include "data/tDaoAdo.h"

namespace pdv {

namespace {
bool Verdadeiro(const QString& chave)
{
    // Only the exact text TRUE turns a switch on; any other value, including an empty one, leaves
    // it off.
    return LeConfig(chave) == u"TRUE";
}
} // namespace

// The branch owns a city from the start and passes it to the model, so Cidade() is not null after
// construction.
tDaoFilial::tDaoFilial() : cidadePropria_(std::make_shared<tDaoCidade>())
{
    SetCidade(cidadePropria_);
}

tDaoFilial::ValoresMinimos tDaoFilial::LeValoresMinimos()
{
    ValoresMinimos v;
    v.carteiraCartao = Verdadeiro(QStringLiteral("AtAtivarValorMinBOCC"));
    const bool ch = Verdadeiro(QStringLiteral("AtAtivarValorMinCH"));
    const bool ct = Verdadeiro(QStringLiteral("AtAtivarValorMinCT"));
    const bool cr = Verdadeiro(QStringLiteral("AtAtivarValorMinCR"));
    // Any of the four switches turns on the general columns. With only AtAtivarValorMinBOCC on,
    // the query asks for bo, ch, ct and cr as well as cc.
    v.geral = v.carteiraCartao || ch || ct || cr;
    return v;
}

QString tDaoFilial::Instrucao(int codigo, ValoresMinimos valores)
{
    QString sql =
        QStringLiteral(" SELECT codigo , nome , cnpj , endereco , numero , bairro ,  complem , cidade , "
                       "cep , fone , fax , email , inscest ,  fantasia , inscm , inativo , enquadfisco , "
                       "bancoBol,  sigla, CERT_NFCE, CERT_TIPO, CERT_PIN, TOKEN_NFCE, IDTOKEN_NFCE ");
    // Columns join the query only when their switch is on, so Carregar reads them under the same
    // `valores` it passed here.
    if (valores.geral) sql += QStringLiteral(", valor_min_bo, valor_min_ch, valor_min_ct, valor_min_cr ");
    if (valores.carteiraCartao) sql += QStringLiteral(", valor_min_cc ");
    sql += QStringLiteral(" FROM filiais ");
    sql += QStringLiteral(" WHERE codigo = ") + QString::number(codigo);
    return sql;
}

void tDaoFilial::Carregar(int codigo)
{
    Limpar();
    const ValoresMinimos valores = LeValoresMinimos();
    tDaoAdo dao;

    dao.Abre(Instrucao(codigo, valores));
    const DataSet& q = dao.Consulta();
    auto texto = [&q](const char* coluna) { return q.campo(QString::fromLatin1(coluna)).texto(); };

    // An empty result reads as code 0.
    if (StrToInt2(texto("CODIGO")) != codigo) return;

    // With codigo 0, an empty result still passes the check above and loads code 0 with empty
    // texts.
    SetCodigo(StrToInt2(texto("CODIGO")));
    SetNome(texto("NOME"));
    SetFantasia(texto("FANTASIA"));
    SetCnpj(texto("CNPJ"));
    SetEndereco(texto("ENDERECO"));
    // The leading "0" gives an empty NUMERO the text "0" before the conversion.
    SetNumero(StrToInt2(QStringLiteral("0") + texto("NUMERO")));
    SetBairro(texto("BAIRRO"));
    SetComplemento(texto("COMPLEM"));
    SetCep(texto("CEP"));
    SetFone(texto("FONE"));
    SetFax(texto("FAX"));
    SetEmail(texto("EMAIL"));
    SetInscEstadual(texto("INSCEST"));
    SetInscMunicipal(texto("INSCM"));
    // Only INATIVO equal to "1" after trimming marks the branch inactive; empty or any other value
    // leaves it active.
    SetAtivo(texto("INATIVO").trimmed() != u"1");
    SetEnquadramentoFiscal(StrToInt2(texto("ENQUADFISCO")));
    SetBancoBoleto(q.campo(QStringLiteral("BANCOBOL")).inteiro());
    if (valores.geral) {
        SetValorMinBoleto(q.campo(QStringLiteral("VALOR_MIN_BO")).moeda());
        SetValorMinCheque(q.campo(QStringLiteral("VALOR_MIN_CH")).moeda());
        SetValorMinCartao(q.campo(QStringLiteral("VALOR_MIN_CT")).moeda());
        SetValorMinCredito(q.campo(QStringLiteral("VALOR_MIN_CR")).moeda());
    }
    if (valores.carteiraCartao) SetValorMinCarteira(q.campo(QStringLiteral("VALOR_MIN_CC")).moeda());
    SetSigla(texto("SIGLA"));
    SetCertTipo(texto("CERT_TIPO"));
    SetCertNfce(texto("CERT_NFCE"));
    SetCertPin(texto("CERT_PIN"));
    SetTokenNfce(texto("TOKEN_NFCE"));
    SetIdTokenNfce(texto("IDTOKEN_NFCE"));

    // A branch given another city through Copiar loads that one.
    if (!Cidade()) SetCidade(cidadePropria_);
    // The city runs its own query through its Carregar; with cidadePropria_, an unknown city code
    // leaves the city cleared.
    Cidade()->Carregar(q.campo(QStringLiteral("CIDADE")).inteiro());
}

} // namespace pdv
