/*
 * Loads start-up parameters into a process-wide, case-insensitive map and derives the values that
 * depend on them. CarregaParametrosInicio walks the Catalogo table in order, converting each entry
 * through le according to its Tipo. It then adds derived keys, copies some results into
 * process-wide globals, and warns about an incomplete size/colour bar-code setup. ValorInicio
 * reads the map back, and GuardaValorInicio lets other start-up steps add entries. AvisaPortadores
 * relies on the globals CarregaParametrosInicio sets, so it belongs after it.
 */
#include "startup/sequencia/ParametrosInicio.h"

#include "config/Config.h"
#include "config/Globais.h"
#include "config/Mensagens.h"
#include "config/Parametros.h"
#include "config/tConfig.h"

#include <QHash>

namespace pdv {

namespace {

// Chooses how le converts the text read from config.ini.
enum class Tipo {
    Texto,           // as stored
    Aparado,         // trimmed
    Maiusculo,       // trimmed, upper case
    Inteiro,         // empty is 0
    InteiroPositivo, // a "0" goes in front, so that a negative number is refused
    Valor,           // money
    Booleano,        // exactly "TRUE"
};

struct ParametroInicio {
    const char* chave;
    Tipo tipo;
    // Only Ecf_NViasRecebimento (1) and EcfCodificacaoItem (3) use this.
    int zeroVale = 0;               // what a 0 becomes (0: stays 0)
    // When that store boolean is false the key is never inserted, so ValorInicio returns an
    // invalid QVariant for it.
    const char* soQuando = nullptr; // read only when this boolean of the store is true
};

// In the order start-up reads them.
constexpr ParametroInicio Catalogo[] = {
    {"nfeTpEmis", Tipo::Inteiro},
    {"nfeAmbiente", Tipo::Inteiro},
    {"EMAIL", Tipo::Texto},
    {"SITE", Tipo::Texto},
    {"PORTCC", Tipo::InteiroPositivo},
    {"PORTCT", Tipo::InteiroPositivo},
    {"PORTCH", Tipo::InteiroPositivo},
    {"COMPRAPORT", Tipo::InteiroPositivo},
    {"CIDADE", Tipo::Aparado},
    {"ESTADO", Tipo::Maiusculo},
    {"CADCIDADE", Tipo::Inteiro},
    {"RazaoSocial", Tipo::Texto},
    {"ContribuinteIPI", Tipo::Booleano},
    {"AtNoDescImpressao", Tipo::Booleano},
    {"Est_SitVnd", Tipo::Booleano},
    {"pdvDescMaxVnd", Tipo::Valor},
    {"pdvDescMaxItem", Tipo::Valor},
    {"Ecf_Entrega", Tipo::Booleano},
    {"DavAtiv", Tipo::Booleano},
    {"AtPedirEstoqueDeBaixa", Tipo::Booleano, 0, "MODATACADO"},
    {"NfeCadOp", Tipo::Booleano},
    {"Ecf_NViasRecebimento", Tipo::Inteiro, 1},
    {"Est_exibeQuantConAux", Tipo::Booleano},
    {"Est_exibeQuantConAuxTotFil", Tipo::Booleano},
    {"Est_exibeEanConAux", Tipo::Booleano},
    {"Grd_CodInicial", Tipo::Aparado, 0, "Est_GradeCor"},
    {"Grd_Item1", Tipo::Inteiro, 0, "Est_GradeCor"},
    {"Grd_Item2", Tipo::Inteiro, 0, "Est_GradeCor"},
    {"Grd_Grade1", Tipo::Inteiro, 0, "Est_GradeCor"},
    {"Grd_Grade2", Tipo::Inteiro, 0, "Est_GradeCor"},
    {"Grd_Cor1", Tipo::Inteiro, 0, "Est_GradeCor"},
    {"Grd_Cor2", Tipo::Inteiro, 0, "Est_GradeCor"},
    {"Est_FatorMultiplo", Tipo::Booleano},
    {"Est_NoFatorMultiploVnd", Tipo::Booleano},
    {"EstDescMaxItemSubgrupo", Tipo::Booleano},
    {"EstDescCodAux", Tipo::Aparado, 0, "EstCodAux"},
    {"EstDescCodAux2", Tipo::Aparado, 0, "EstCodAux"},
    {"EstDescCodAux3", Tipo::Aparado, 0, "EstCodAux"},
    {"Ecf_ProdAuto", Tipo::Booleano},
    {"EcfCodificacaoItem", Tipo::Inteiro, 3},
    {"fiscoEnquadrado", Tipo::Inteiro},
    {"fiscoPis", Tipo::Valor},
    {"fiscoCofins", Tipo::Valor},
    {"fiscoSimples", Tipo::Valor},
    {"CliLimiteObrigatorio", Tipo::Booleano},
    {"SincReplic", Tipo::Booleano},
};

// The suite's own addresses: a station still carrying them was never set up for its shop.
const QString EmailPadraoSuite = QStringLiteral("suporte@quarvelin.com.br");
const QString SitePadraoSuite = QStringLiteral("www.quarvelin.com.br");

// Every name is framed by semicolons, first and last included. CarregaParametrosInicio stores it
// upper-cased.
const QString TabelasReplicadas =
    QStringLiteral(";cidades;portador;linha;artigo;colecao;admc;chpagb;movint;aliquota;at_rota;at_locentreg;"
                   "clisegto;at_funario;estoque;cor;grade;PisCof;grupo;subgrupo;davop;");

// A function-local static, created on first use. Every key is stored upper-cased.
QHash<QString, QVariant>& valores()
{
    static QHash<QString, QVariant> v;
    return v;
}

QVariant le(const ParametroInicio& p)
{
    const QString chave = QString::fromLatin1(p.chave);
    const QString texto = LeConfig(chave);
    switch (p.tipo) {
    case Tipo::Texto:
        return texto;
    case Tipo::Aparado:
        return texto.trimmed();
    case Tipo::Maiusculo:
        return texto.trimmed().toUpper();
    case Tipo::Inteiro:
    case Tipo::InteiroPositivo: {
        // "12" becomes "012", which reads as 12, and an empty value becomes "0". "-5" becomes
        // "0-5", which ParametroInteiro is left to refuse. Plain Inteiro passes the text
        // untouched.
        const QString t = p.tipo == Tipo::InteiroPositivo ? u'0' + texto.trimmed() : texto;
        const int n = ParametroInteiro(chave, t);
        // A 0 read for EcfCodificacaoItem is returned as 3. A non-zero value is always kept as
        // read.
        return n == 0 && p.zeroVale ? p.zeroVale : n;
    }
    case Tipo::Valor:
        return QVariant::fromValue(ParametroValor(chave, texto));
    case Tipo::Booleano:
        return ParametroBooleano(texto);
    }
    // Reached only for a Tipo value outside the enum, and yields an invalid QVariant.
    return {};
}

// These three helpers read back values already loaded. A key that is absent gives 0, a default
// Currency or false.
int inteiro(const char* chave)
{
    return ValorInicio(QString::fromLatin1(chave)).toInt();
}
Currency valor(const char* chave)
{
    return ValorInicio(QString::fromLatin1(chave)).value<Currency>();
}
bool booleano(const char* chave)
{
    return ValorInicio(QString::fromLatin1(chave)).toBool();
}

} // namespace

QVariant ValorInicio(const QString& chave)
{
    // Upper-casing the key makes lookups case-insensitive, matching how keys are stored.
    return valores().value(chave.toUpper());
}

void LimpaValoresInicio()
{
    valores().clear();
}

void GuardaValorInicio(const QString& chave, const QVariant& valor)
{
    // Replaces any earlier value under the same key, whatever its case.
    valores().insert(chave.toUpper(), valor);
}

int LePacoteRegistros()
{
    const int n = ParametroInteiro(QStringLiteral("DatabasePacketRecords"),
                                   LeConfig(QStringLiteral("DatabasePacketRecords")));
    // 0 means every row and maps to -1, so 50 stays 50 and 0 becomes -1.
    return n == 0 ? -1 : n;
}

void CarregaParametrosInicio()
{
    auto& v = valores();
    for (const ParametroInicio& p : Catalogo) {
        // Skipped keys are not removed, so a value from an earlier load stays unless
        // LimpaValoresInicio was called.
        if (p.soQuando && !tConfig::Booleano(QString::fromLatin1(p.soQuando))) continue;
        v.insert(QString::fromLatin1(p.chave).toUpper(), le(p));
    }

    // Values that depend on others.
    v.insert(QStringLiteral("TABELASREPLICADAS"),
             booleano("SincReplic") ? TabelasReplicadas.toUpper() : Sentinela());
    // Holds only when both the e-mail and the site still equal the suite's own defaults.
    v.insert(QStringLiteral("ENDERECOSPADRAO"),
             ValorInicio(QStringLiteral("EMAIL")).toString() == EmailPadraoSuite &&
                 ValorInicio(QStringLiteral("SITE")).toString() == SitePadraoSuite);
    // Both limits must be strictly positive.
    const bool descontos = valor("pdvDescMaxVnd") > Currency() && valor("pdvDescMaxItem") > Currency();
    v.insert(QStringLiteral("DESCONTOSPDV"), descontos);
    v.insert(QStringLiteral("DESCMAXVENDA"), QVariant::fromValue(valor("pdvDescMaxVnd")));
    // A zero sale limit forces the item limit to zero. With pdvDescMaxVnd 0 and pdvDescMaxItem 5,
    // DESCMAXITEM is 0.
    v.insert(
        QStringLiteral("DESCMAXITEM"),
        QVariant::fromValue(valor("pdvDescMaxVnd") != Currency() ? valor("pdvDescMaxItem") : Currency()));
    v.insert(QStringLiteral("ESTDESCMAXITEMSUBGRUPO"),
             booleano("EstDescMaxItemSubgrupo") && valor("pdvDescMaxItem") > Currency());
    // The key exists only if MODATACADO was true. It is then narrowed by EST_QUANTLOC.
    if (v.contains(QStringLiteral("ATPEDIRESTOQUEDEBAIXA")))
        v.insert(QStringLiteral("ATPEDIRESTOQUEDEBAIXA"),
                 booleano("AtPedirEstoqueDeBaixa") && tConfig::Booleano(u"EST_QUANTLOC"));
    const int regime = inteiro("fiscoEnquadrado");
    // FISCOSIMPLES is kept only for regime 1.
    if (regime != 1) v.remove(QStringLiteral("FISCOSIMPLES"));
    // Regimes 2 and 3 store PIS plus COFINS, so 1.65 and 7.60 give 9.25. Every other regime stores
    // zero.
    v.insert(QStringLiteral("FISCOPISCOFINS"),
             QVariant::fromValue(regime == 2 || regime == 3 ? valor("fiscoPis") + valor("fiscoCofins")
                                                            : Currency()));

    PortadorCarteira = inteiro("PORTCC");
    PortadorCartao = inteiro("PORTCT");
    PortadorCheque = inteiro("PORTCH");
    PortadorCompra = inteiro("COMPRAPORT");
    CidadePadrao = ValorInicio(QStringLiteral("CIDADE")).toString();
    EstadoPadrao = ValorInicio(QStringLiteral("ESTADO")).toString();
    RazaoSocial = ValorInicio(QStringLiteral("RazaoSocial")).toString();
    FiscoEnquadrado = regime;

    // The Grd_ keys were loaded only under Est_GradeCor, so the same flag guards this check.
    if (tConfig::Booleano(u"Est_GradeCor") && (inteiro("Grd_Item1") == 0 || inteiro("Grd_Item2") == 0))
        Mensagem(QStringLiteral(
            "A configuração do Cód.Barras para Grade/Cor está inválida e ocorrerá inviabilidade "
            "no funcionamento.\nEntre em contato com Suporte Técnico."));
}

void AvisaPortadores()
{
    // One message covers all three of these; the purchase portador gets its own.
    if (PortadorCarteira == 0 || PortadorCheque == 0 || PortadorCartao == 0)
        Mensagem(QStringLiteral("Portador não configurado para Carteira, Cheque e/ou Cartão."));
    if (PortadorCompra == 0) Mensagem(QStringLiteral("Portador para compra não configurado."));
}

} // namespace pdv
