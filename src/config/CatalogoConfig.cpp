/*
 * Lists the configuration parameters as a constant table, each with a name and a type, and for
 * some a predicate from the ones defined here plus further optional fields. The predicates read
 * other parameters through tConfig::Booleano each time they are called, so their results follow
 * the current settings. CatalogoConfig hands out the table as a span.
 */
#include "config/CatalogoConfig.h"

#include "config/tConfig.h"

namespace pdv {

namespace {

using T = TipoParametro;

// True when VLITE is off.
bool foraDoVlite()
{
    return !tConfig::Booleano(u"VLITE");
}
// True when EST_ESTOQUEDEPOSITO is on.
bool comDeposito()
{
    return tConfig::Booleano(u"EST_ESTOQUEDEPOSITO");
}
// EST_ESTOQUEDEPOSITO on with EST_QUANTLOC off gives true. With both on it gives false.
bool comDepositoSemQuantLoc()
{
    return comDeposito() && !tConfig::Booleano(u"EST_QUANTLOC");
}
// True when Servico is on.
bool comServico()
{
    return tConfig::Booleano(u"Servico");
}

// Entries are grouped by type in the order Booleano, Inteiro, Valor, Texto, Cor. The predicates
// chain: EST_QUANTLOC depends on EST_ESTOQUEDEPOSITO, which itself depends on VLITE. Entries with
// no predicate give only the fields they need, and the rest take their defaults.
constexpr DefinicaoParametro Catalogo[] = {
    {"VLITE", T::Booleano},
    {"Ecf_Verao", T::Booleano},
    {"Compra_DeduzCreditoPrecific", T::Booleano},
    {"Compra_FormarPrecoVendaComImpostos", T::Booleano},
    {"Compra_OpAtuCusto", T::Booleano},
    {"CompraCustoPorFilial", T::Booleano},
    {"EstCtrlConsumoItem", T::Booleano},
    {"EST_ESTOQUEDEPOSITO", T::Booleano, foraDoVlite},
    {"Est_GradeCor", T::Booleano, foraDoVlite},
    {"EST_QUANTLOC", T::Booleano, comDeposito},
    {"Est_Artigo", T::Booleano, foraDoVlite},
    {"EstCodAux", T::Booleano},
    {"Est_InfoFornecItem", T::Booleano},
    {"Est_InfoFabricItem", T::Booleano},
    {"Est_InfoLoc", T::Booleano},
    {"Est_ComissaoItem", T::Booleano},
    {"Est_Indexador", T::Booleano},
    {"EstEmbalagemPorItem", T::Booleano},
    {"AtivaPesqRapidaConsModular", T::Booleano},
    {"EST_LOTE", T::Booleano, foraDoVlite},
    {"Est_LoteNegativo", T::Booleano},
    {"Est_LoteVencidoBloquear", T::Booleano},
    {"NotaSeguraNFCe", T::Booleano},
    {"NotaSeguraNFe", T::Booleano},
    {"NotaSeguraCompras", T::Booleano},
    {"FiscalDesabVerificacaoSPED", T::Booleano},
    {"AtivaSeTempoTamanho", T::Booleano},
    {"SeHabilitaFracao", T::Booleano},
    {"Servico", T::Booleano},
    {"MODATACADO", T::Booleano},
    {"AtivaAFV", T::Booleano},
    {"SyncAFVLocal", T::Booleano},
    {"AtTabPreco", T::Booleano},
    {"AtImpedirVndEstNeg", T::Booleano},
    {"AtPedDep", T::Booleano, comDepositoSemQuantLoc},
    {"AtImpressaoConfiguradaPedido", T::Booleano},
    {"AtImpressaoConfiguradaOrcamento", T::Booleano},
    {"AtPedInfoRep", T::Booleano},
    {"NaoGeraNFeBonificacao", T::Booleano},
    {"At_AlterVendPed", T::Booleano},
    {"At_permiteItemCustoMaiorVenda", T::Booleano},
    {"At_AlterVendPedFechadoSUP", T::Booleano},
    {"ECF_USOOFFLINE", T::Booleano},
    {"EcfEmissaoIncondicionalCredito", T::Booleano},
    {"EcfForcarContingencia", T::Booleano},
    {"EcfEmitirCarne", T::Booleano},
    {"EcfEmitirDuplicata", T::Booleano},
    {"Ecf_BloqueioCliBloq", T::Booleano},
    {"Ecf_BloqueioCliVencido", T::Booleano},
    {"EcfSolicitarSupDescAcresRecebimento", T::Booleano},
    {"ecf_Vendor", T::Booleano},
    {"Ecf_PlanoVeAtivo", T::Booleano},
    {"Ecf_InformarNumInterno", T::Booleano},
    {"Est_NoBalanca", T::Booleano},
    {"BarRestPerguntaSeTemAcres", T::Booleano},
    {"BarERestTaxaPorItem", T::Booleano},
    {"Ecf_BloquearConsultaDeItem", T::Booleano},
    {"BarERestBalancaDAVPrevenda", T::Booleano},
    {"BarERestClienteNaComanda", T::Booleano},
    {"BarRestLancamentoSimplificado", T::Booleano},
    {"BarERestProdutoAutomatico", T::Booleano},
    {"PdvOcultarAcresReimprimirVenda", T::Booleano},
    {"OsVincularModeloCadastro", T::Booleano},
    {"OsDtPrevisaoObrigatoria", T::Booleano},
    {"Est_SolicitaNFEncomenda", T::Booleano},
    {"NaoCalcQuantTipo01", T::Booleano},
    {"IntegracaoFiscaldiagnosticoTaxpertise", T::Booleano},
    {"cBoxTefCrypto", T::Booleano},
    {"TefHabDebParcelado", T::Booleano},
    {"cBoxTefGeraLogs", T::Booleano},
    {"cBoxIntegracaoInterativa", T::Booleano},
    {"cBoxTefHabIp1", T::Booleano},
    {"cBoxTefHabIp2", T::Booleano},
    {"Dav_IndicadorDescAcresItem", T::Booleano},
    {"Dav_AtuEstDep", T::Booleano},
    {"Prevnd_Devoluc", T::Booleano},
    {"Dav_Entrega", T::Booleano},
    {"Dav_EmbalagemProdAcab", T::Booleano},
    {"Prevnd_ExigirComanda", T::Booleano},
    {"ConfDuplicidadeComanda", T::Booleano},
    {"DavSupervisorDevoluc", T::Booleano},
    {"SELINK", T::Booleano},
    {"dev_SemCupom", T::Booleano},
    {"Dev_DescAcres", T::Booleano},
    {"Dev_AlteraCliente", T::Booleano},
    {"Dev_ItensRecolherNaoMovEst", T::Booleano},

    {"RECCARENCIA", T::Inteiro},
    {"RecCarenciaParaBloqueio", T::Inteiro},
    {"ServCtrl", T::Inteiro, comServico, nullptr, "12"},
    {"PdvNDias", T::Inteiro},
    {"PdvNMaxParcela", T::Inteiro},
    {"EcfComprovanteTroca", T::Inteiro, nullptr, nullptr, "123"},
    {"EcfTipoEmissaoFiscal", T::Inteiro, nullptr, "1"},
    {"Prevnd_ControleComandas", T::Inteiro},
    {"EcfTefOperadora", T::Inteiro, nullptr, nullptr, "1234"},
    {"TipoIntegracaoFiscal", T::Inteiro, nullptr, nullptr, "0123"},
    {"ecfTefGeralTipoParcelamento", T::Inteiro, nullptr, nullptr, "012"},

    {"RECMULTA", T::Valor},
    {"RECJUROS", T::Valor},
    {"PdvAcresAuto", T::Valor},
    {"TaxaEntregaDelivery", T::Valor},

    {"NomeComanda", T::Texto},
    {"SeFracao1", T::Texto},
    {"SeFracao2", T::Texto},
    {"EmailNotaSegura", T::Texto},
    {"SenhaNotaSegura", T::Texto},
    {"GrContaEcf", T::Texto},
    {"GrCodigoContaEcf", T::Texto},
    {"BarERestDescTaxa", T::Texto},
    {"TefMaxParcelas", T::Texto, nullptr, "1"},
    {"TefEstabelecimento", T::Texto},
    {"TefLoja", T::Texto},
    {"TefPDV", T::Texto},
    {"TefVersaoAC", T::Texto},
    {"TefNomeAC", T::Texto},
    {"TefIpAdress1", T::Texto},
    {"TefIpPort1", T::Texto},
    {"TefIpAdress2", T::Texto},
    {"TefIpPort2", T::Texto},
    {"TefParamExtras", T::Texto},
    {"GetCardEmpresa", T::Texto},
    {"GetCardFilial", T::Texto},
    {"TefScopeCupomResumido", T::Texto, nullptr, nullptr, nullptr, true},
    {"NfeSerie", T::Texto, nullptr, "1"},
    {"SegtoPadrao", T::Texto, nullptr, "0"},

    {"CORZEBRARELAT", T::Cor},
};

} // namespace

// The span refers to the static constexpr array, so it stays valid for the whole run and is never
// copied.
std::span<const DefinicaoParametro> CatalogoConfig()
{
    return Catalogo;
}

} // namespace pdv
