/*
 * Builds a DadosDemo from fixed word lists and one QRandomGenerator seeded with the given seed.
 * Cities, branches and tax rates are fixed rows, and groups and subgroups come straight from the
 * tables. Products are drawn from a random subgroup template, and customers are drawn as either a
 * person with a CPF or a company with a CNPJ, whose check digits come from the DocumentosFiscais
 * helpers. Every draw comes from that one generator in a fixed order, so adding, removing or
 * reordering a draw changes every row produced after it.
 */
#include "demo/DadosDemo.h"

#include "core/DocumentosFiscais.h"
#include "core/Excecoes.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <array>
#include <span>

namespace pdv::demo {

namespace {

// Fictitious maker names: the demo must not look like any real shop's catalogue.
constexpr std::array Marcas = {"Boa Safra", "Sabor do Vale", "Campo Belo",   "Serra Azul",
                               "Vó Zilda",  "Rio Claro",     "Monte Alegre", "Bela Vista",
                               "Primavera", "Santa Luzia",   "Nova Era",     "Recanto"};

// A template for the products of one subgroup. `grupo` is a 1-based position in Grupos, and
// `aliquota` is a 1-based rate code looked up as d.aliquotas[aliquota - 1]. A size from `tamanhos`
// is appended to the name only when `balanca` is false. The price range is inclusive.
struct ModeloSubgrupo {
    const char* nome;
    int grupo;
    int aliquota;
    const char* un;
    const char* ncm;
    std::span<const char* const> itens;
    std::span<const char* const> tamanhos;
    int precoMin, precoMax; // centavos
    bool balanca = false;
};

constexpr const char* GraosItens[] = {"ARROZ TIPO 1", "ARROZ INTEGRAL", "FEIJÃO CARIOCA",      "FEIJÃO PRETO",
                                      "LENTILHA",     "GRÃO DE BICO",   "FARINHA DE MANDIOCA", "FUBÁ MIMOSO"};
constexpr const char* GraosTam[] = {"500G", "1KG", "2KG", "5KG"};
constexpr const char* MassasItens[] = {"MACARRÃO ESPAGUETE",   "MACARRÃO PARAFUSO",
                                       "MACARRÃO PENNE",       "LASANHA",
                                       "MACARRÃO INSTANTÂNEO", "CAPPELLINI"};
constexpr const char* MassasTam[] = {"85G", "200G", "500G", "1KG"};
constexpr const char* OleosItens[] = {"ÓLEO DE SOJA",  "ÓLEO DE GIRASSOL",  "AZEITE EXTRA VIRGEM",
                                      "ÓLEO DE MILHO", "VINAGRE DE ÁLCOOL", "VINAGRE DE MAÇÃ"};
constexpr const char* OleosTam[] = {"500ML", "750ML", "900ML", "1L"};
constexpr const char* EnlatadosItens[] = {"MILHO VERDE", "ERVILHA",           "EXTRATO DE TOMATE", "SARDINHA",
                                          "ATUM SÓLIDO", "SELETA DE LEGUMES", "MOLHO DE TOMATE"};
constexpr const char* EnlatadosTam[] = {"170G", "200G", "300G", "340G"};
constexpr const char* BiscoitosItens[] = {"BISCOITO CREAM CRACKER", "BISCOITO MAISENA",  "BISCOITO RECHEADO",
                                          "BISCOITO DE POLVILHO",   "ROSQUINHA DE COCO", "WAFER CHOCOLATE"};
constexpr const char* BiscoitosTam[] = {"100G", "140G", "200G", "400G"};
constexpr const char* RefrigerantesItens[] = {"REFRIGERANTE COLA", "REFRIGERANTE GUARANÁ",
                                              "REFRIGERANTE LARANJA", "REFRIGERANTE LIMÃO", "ÁGUA TÔNICA"};
constexpr const char* RefrigerantesTam[] = {"350ML", "600ML", "1,5L", "2L"};
constexpr const char* SucosItens[] = {
    "SUCO DE UVA INTEGRAL", "NÉCTAR DE PÊSSEGO", "NÉCTAR DE MANGA", "SUCO DE LARANJA",
    "ÁGUA MINERAL",         "ÁGUA DE COCO",      "CHÁ MATE"};
constexpr const char* SucosTam[] = {"200ML", "500ML", "1L", "1,5L"};
constexpr const char* CervejasItens[] = {"CERVEJA PILSEN", "CERVEJA PURO MALTE", "CERVEJA WEISS",
                                         "VINHO TINTO SECO", "VINHO BRANCO SUAVE"};
constexpr const char* CervejasTam[] = {"269ML", "350ML", "600ML", "750ML"};
constexpr const char* LaticiniosItens[] = {"LEITE INTEGRAL",        "LEITE DESNATADO", "IOGURTE NATURAL",
                                           "BEBIDA LÁCTEA MORANGO", "CREME DE LEITE",  "LEITE CONDENSADO",
                                           "REQUEIJÃO CREMOSO",     "MANTEIGA COM SAL"};
constexpr const char* LaticiniosTam[] = {"200G", "395G", "500G", "1L"};
constexpr const char* FriosItens[] = {"QUEIJO MUSSARELA", "QUEIJO PRATO",    "PRESUNTO COZIDO",
                                      "MORTADELA",        "SALAME ITALIANO", "PEITO DE PERU DEFUMADO"};
// This single-entry size list is shared by the weighed subgroups. Their `balanca` is true, so it
// is never appended to a name.
constexpr const char* PorKg[] = {"KG"};
constexpr const char* FrutasItens[] = {"BANANA NANICA",   "MAÇÃ FUJI",      "LARANJA PERA", "MAMÃO FORMOSA",
                                       "TOMATE ITALIANO", "BATATA INGLESA", "CEBOLA",       "CENOURA",
                                       "ABOBRINHA",       "PIMENTÃO VERDE", "LIMÃO TAITI",  "UVA NIÁGARA"};
constexpr const char* PadariaItens[] = {"PÃO FRANCÊS", "PÃO DE QUEIJO", "BOLO DE FUBÁ",
                                        "ROSCA DOCE",  "BISNAGUINHA",   "PÃO DE FORMA"};
constexpr const char* PadariaTam[] = {"UN", "300G", "400G", "500G"};
constexpr const char* AcougueItens[] = {"CARNE MOÍDA PATINHO", "ALCATRA",        "CONTRA FILÉ",
                                        "COXÃO MOLE",          "FRANGO INTEIRO", "COXA E SOBRECOXA",
                                        "LINGUIÇA TOSCANA",    "COSTELA BOVINA", "PERNIL SUÍNO"};
constexpr const char* LimpezaItens[] = {"DETERGENTE LÍQUIDO", "SABÃO EM PÓ",          "AMACIANTE",
                                        "ÁGUA SANITÁRIA",     "DESINFETANTE LAVANDA", "LIMPADOR MULTIUSO",
                                        "ESPONJA DUPLA FACE", "SACO PARA LIXO"};
constexpr const char* LimpezaTam[] = {"500ML", "1L", "2L", "5L"};
constexpr const char* HigieneItens[] = {"SABONETE ERVA DOCE",   "CREME DENTAL",
                                        "XAMPU NEUTRO",         "CONDICIONADOR",
                                        "DESODORANTE AEROSSOL", "PAPEL HIGIÊNICO FOLHA DUPLA",
                                        "ESCOVA DENTAL MACIA",  "FRALDA INFANTIL M"};
constexpr const char* HigieneTam[] = {"90G", "150ML", "350ML", "C/12"};
constexpr const char* UtilidadesItens[] = {
    "PILHA ALCALINA AA",  "LÂMPADA LED 9W",         "FÓSFORO",   "VELA BRANCA",
    "PRENDEDOR DE ROUPA", "COPO DESCARTÁVEL 200ML", "GUARDANAPO"};
constexpr const char* UtilidadesTam[] = {"C/2", "C/4", "C/10", "C/50"};

// Rate codes as in `Aliquotas` below: 1 exempt, 2 tax substitution, 3 7%, 4 12%, 5 18%, 6 25%.
const ModeloSubgrupo Subgrupos[] = {
    {"GRÃOS E CEREAIS", 1, 3, "UN", "10063021", GraosItens, GraosTam, 399, 3290},
    {"MASSAS", 1, 5, "UN", "19021900", MassasItens, MassasTam, 189, 1490},
    {"ÓLEOS E VINAGRES", 1, 4, "UN", "15079011", OleosItens, OleosTam, 349, 4990},
    {"ENLATADOS E MOLHOS", 1, 5, "UN", "20058000", EnlatadosItens, EnlatadosTam, 229, 1690},
    {"BISCOITOS", 1, 5, "UN", "19053100", BiscoitosItens, BiscoitosTam, 199, 1190},
    {"REFRIGERANTES", 2, 2, "UN", "22021000", RefrigerantesItens, RefrigerantesTam, 299, 1199},
    {"SUCOS E ÁGUAS", 2, 5, "UN", "20098990", SucosItens, SucosTam, 199, 1890},
    {"CERVEJAS E VINHOS", 2, 2, "UN", "22030000", CervejasItens, CervejasTam, 349, 5990},
    {"LATICÍNIOS", 3, 3, "UN", "04012010", LaticiniosItens, LaticiniosTam, 299, 1890},
    {"FRIOS", 3, 4, "KG", "04061010", FriosItens, PorKg, 2490, 8990, true},
    {"FRUTAS E LEGUMES", 4, 1, "KG", "08039000", FrutasItens, PorKg, 299, 1490, true},
    {"PÃES E BOLOS", 5, 5, "UN", "19059090", PadariaItens, PadariaTam, 99, 1890},
    {"CARNES", 6, 3, "KG", "02013000", AcougueItens, PorKg, 1290, 6990, true},
    {"LIMPEZA DA CASA", 7, 5, "UN", "34022000", LimpezaItens, LimpezaTam, 249, 3490},
    {"HIGIENE PESSOAL", 8, 5, "UN", "34011190", HigieneItens, HigieneTam, 299, 4990},
    {"UTILIDADES", 9, 6, "UN", "85061019", UtilidadesItens, UtilidadesTam, 199, 2990},
};

// Order matters here: a subgroup's `grupo` is its 1-based position in this list, so grupo 3 is
// "LATICÍNIOS E FRIOS".
constexpr std::array Grupos = {"MERCEARIA", "BEBIDAS", "LATICÍNIOS E FRIOS", "HORTIFRUTI", "PADARIA",
                               "AÇOUGUE",   "LIMPEZA", "HIGIENE E BELEZA",   "UTILIDADES"};

constexpr std::array PrimeirosNomes = {
    "MARIA",   "JOSÉ",    "ANA",     "JOÃO",    "FRANCISCA", "ANTÔNIO", "ADRIANA",  "CARLOS",
    "JULIANA", "PAULO",   "MÁRCIA",  "PEDRO",   "FERNANDA",  "LUCAS",   "PATRÍCIA", "LUIZ",
    "ALINE",   "MARCOS",  "SANDRA",  "GABRIEL", "CAMILA",    "RAFAEL",  "AMANDA",   "DANIEL",
    "BRUNA",   "MARCELO", "JÉSSICA", "BRUNO",   "LETÍCIA",   "EDUARDO", "VANESSA",  "FELIPE",
    "LUCIANA", "RODRIGO", "BEATRIZ", "GUSTAVO", "CLÁUDIA",   "MATEUS",  "RENATA",   "SEBASTIÃO"};
constexpr std::array Sobrenomes = {
    "SILVA",     "SANTOS",    "OLIVEIRA", "SOUZA",   "RODRIGUES", "FERREIRA", "ALVES",      "PEREIRA",
    "LIMA",      "GOMES",     "COSTA",    "RIBEIRO", "MARTINS",   "CARVALHO", "ALMEIDA",    "LOPES",
    "SOARES",    "FERNANDES", "VIEIRA",   "BARBOSA", "ROCHA",     "DIAS",     "NASCIMENTO", "ANDRADE",
    "MOREIRA",   "NUNES",     "MARQUES",  "MACHADO", "MENDES",    "FREITAS",  "CARDOSO",    "RAMOS",
    "GONÇALVES", "SANTANA",   "TEIXEIRA", "ARAÚJO",  "PINTO",     "CAMPOS",   "MONTEIRO",   "MOURA"};
// Two of the six entries are empty, so a third of person names have no connective.
constexpr std::array Conectivos = {"", "", "DE ", "DA ", "DOS ", "DO "};
constexpr std::array RamosEmpresa = {"MERCEARIA",     "PADARIA", "RESTAURANTE", "LANCHONETE", "BAR",
                                     "DISTRIBUIDORA", "AÇOUGUE", "PAPELARIA",   "AUTO PEÇAS", "FARMÁCIA"};
constexpr std::array TiposLogradouro = {"RUA", "RUA", "RUA", "AVENIDA", "TRAVESSA", "ALAMEDA"};
constexpr std::array Logradouros = {
    "DAS FLORES",    "TIRADENTES",       "SETE DE SETEMBRO", "BARÃO DE JAGUARA",
    "DOM PEDRO II",  "XV DE NOVEMBRO",   "SANTOS DUMONT",    "JOSÉ BONIFÁCIO",
    "DAS PALMEIRAS", "MARECHAL DEODORO", "DOS ANDRADAS",     "BENJAMIN CONSTANT",
    "CAMPOS SALES",  "GETÚLIO VARGAS",   "DAS ACÁCIAS",      "RIO BRANCO"};
constexpr std::array Bairros = {"CENTRO",        "JARDIM PAULISTA",   "VILA NOVA",       "CAMBUÍ",
                                "TAQUARAL",      "JARDIM AMÉRICA",    "VILA INDUSTRIAL", "BOSQUE",
                                "BOTAFOGO",      "JARDIM DAS FLORES", "PARQUE IMPERIAL", "VILA REAL",
                                "JARDIM EUROPA", "SÃO BERNARDO"};
constexpr std::array Complementos = {"",       "",        "",         "",       "CASA 2",
                                     "FUNDOS", "APTO 12", "APTO 305", "SALA 3", "BLOCO B"};

// Picks uniformly, since bounded(n) returns 0 to n-1. The lists hold UTF-8 literals, hence
// fromUtf8.
template <typename Lista> QString sorteia(QRandomGenerator& g, const Lista& lista)
{
    return QString::fromUtf8(lista[g.bounded(int(std::size(lista)))]);
}

// Uses one generator draw per digit, so the length changes how many draws the caller consumes.
QString digitos(QRandomGenerator& g, int quantos)
{
    QString texto;
    for (int i = 0; i < quantos; ++i) texto += QChar(u'0' + g.bounded(10));
    return texto;
}

// Redraws the 9-digit body until its digits are not all equal. It then appends the two check
// digits and groups the 11 characters as 3.3.3-2; a body of "123456789" gives "123.456.789-"
// followed by its check digits.
QString cpf(QRandomGenerator& g)
{
    QString corpo;
    do corpo = digitos(g, 9);
    while (corpo == QString(9, corpo.front())); // all-equal CPFs are refused by the Receita
    const QString c = corpo + DigitosCpf(corpo);
    return QStringLiteral("%1.%2.%3-%4").arg(c.left(3), c.mid(3, 3), c.mid(6, 3), c.mid(9, 2));
}

// Expects a 12-character body made of an 8-character root and a 4-character branch number. It
// appends the check characters and formats the result as 2.3.3/4-2; "12ABC3450001" becomes
// "12.ABC.345/0001-" followed by the check digits.
QString formataCnpj(const QString& corpo)
{
    const QString c = corpo + DigitosCnpj(corpo);
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(c.left(2), c.mid(2, 3), c.mid(5, 3), c.mid(8, 4), c.mid(12, 2));
}

// The root of an alphanumeric CNPJ holds at least one letter, so that it is never mistaken for a
// numeric one.
QString cnpj(QRandomGenerator& g, bool alfanumerico)
{
    // A numeric CNPJ always carries branch number "0001".
    if (!alfanumerico) return formataCnpj(digitos(g, 8) + QStringLiteral("0001"));
    static const QString caracteres = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString raiz;
    do {
        raiz.clear();
        // Each root character is one of 36, and the loop retries while the root is all digits.
        // That happens with probability (10/36)^8, about 0.0035%, so a retry is rare.
        for (int i = 0; i < 8; ++i) raiz += caracteres.at(g.bounded(int(caracteres.size())));
    } while (!raiz.contains(QRegularExpression(QStringLiteral("[A-Z]"))));
    return formataCnpj(raiz + QStringLiteral("0001"));
}

// Builds a 7-digit prefix plus the product code zero-padded to 5 digits, then a GTIN check digit.
// Product 42 gives body "789456100042" and 13 digits in all.
QString ean13(int produto)
{
    // "789" is Brazil's GS1 prefix; the company number is made up.
    const QString corpo = QStringLiteral("7894561") + QStringLiteral("%1").arg(produto, 5, 10, QChar(u'0'));
    return corpo + QString::number(DigitoGtin(corpo));
}

// Puts indicator '1' in front of the EAN's first 12 digits, dropping the EAN's own check digit,
// then computes a new check digit over those 13. The result has 14 digits.
QString dun14(const QString& ean)
{
    const QString corpo = u'1' + ean.left(12);
    return corpo + QString::number(DigitoGtin(corpo));
}

// Decomposition form D splits accented letters into a base letter and a combining mark, and the
// removal of non-ASCII characters then drops the marks. "JOÃO" becomes "JOAO" and "Ç" becomes "C".
QString semAcento(QString texto)
{
    texto = texto.normalized(QString::NormalizationForm_D);
    texto.remove(QRegularExpression(QStringLiteral("[^\\x{0000}-\\x{007F}]")));
    return texto;
}

// A mobile number is "(ddd) 9" plus 4+4 digits, for 9 digits after the area code. A landline is
// "(ddd) 3" plus 3+4 digits, for 8. Both use the city's area code.
QString fone(QRandomGenerator& g, const CidadeDemo& cidade, bool celular)
{
    if (celular) return QStringLiteral("(%1) 9%2-%3").arg(cidade.ddd, digitos(g, 4), digitos(g, 4));
    return QStringLiteral("(%1) 3%2-%3").arg(cidade.ddd, digitos(g, 3), digitos(g, 4));
}

// Appends three random digits to the city's five-digit prefix, for example "13010-" followed by
// three digits.
QString cep(QRandomGenerator& g, const CidadeDemo& cidade)
{
    return cidade.prefixoCep + u'-' + digitos(g, 3);
}

QString logradouro(QRandomGenerator& g)
{
    return sorteia(g, TiposLogradouro) + u' ' + sorteia(g, Logradouros);
}

} // namespace

// Searches linearly. The returned reference points into `cidades` and stays valid only while that
// list is unchanged.
const CidadeDemo& DadosDemo::cidade(int codigo) const
{
    for (const CidadeDemo& c : cidades)
        if (c.codigo == codigo) return c;
    throw ErroPdv(QStringLiteral("Cidade %1 ausente dos dados de demonstração.").arg(codigo));
}

// Keeps only the digits and upper-case letters of the punctuated CNPJ, giving its 14 characters
// after "name:". The station writer passes this same text as the certificate's common name, so the
// branch's certificado field matches the certificate it makes.
QString SujeitoCertificado(const FilialDemo& filial)
{
    static const QRegularExpression pontuacao(QStringLiteral("[^0-9A-Z]"));
    return filial.nome + u':' + QString(filial.cnpj).remove(pontuacao);
}

DadosDemo GeraDadosDemo(int produtos, int clientes, quint32 semente)
{
    // Every later random value comes from this one generator in order. The same seed, product
    // count and customer count give identical rows.
    QRandomGenerator g(semente);
    DadosDemo d;
    // City codes 1 and 2 are the two branches' cities. The customer draw below takes codes 3 and
    // up from the remaining positions, so codes must stay 1..n in list order.
    d.cidades = {
        {1, QStringLiteral("CAMPINAS"), QStringLiteral("SP"), 3509502, QStringLiteral("13010"),
         QStringLiteral("19")},
        {2, QStringLiteral("JUNDIAÍ"), QStringLiteral("SP"), 3525904, QStringLiteral("13201"),
         QStringLiteral("11")},
        {3, QStringLiteral("SOROCABA"), QStringLiteral("SP"), 3552205, QStringLiteral("18010"),
         QStringLiteral("15")},
        {4, QStringLiteral("PIRACICABA"), QStringLiteral("SP"), 3538709, QStringLiteral("13400"),
         QStringLiteral("19")},
        {5, QStringLiteral("LIMEIRA"), QStringLiteral("SP"), 3526902, QStringLiteral("13480"),
         QStringLiteral("19")},
        {6, QStringLiteral("AMERICANA"), QStringLiteral("SP"), 3501608, QStringLiteral("13465"),
         QStringLiteral("19")},
        {7, QStringLiteral("RIBEIRÃO PRETO"), QStringLiteral("SP"), 3543402, QStringLiteral("14010"),
         QStringLiteral("16")},
        {8, QStringLiteral("SÃO PAULO"), QStringLiteral("SP"), 3550308, QStringLiteral("01310"),
         QStringLiteral("11")},
    };

    // The head office's CNPJ is alphanumeric: the demo shows the new format from the first screen.
    const QString raiz = QStringLiteral("12ABC345");
    // The front row is the head office and the back row the branch. The certificate assignments
    // below depend on that order.
    d.filiais = {
        {1,
         QStringLiteral("SUPERMERCADO BOA COMPRA"),
         QStringLiteral("BOA COMPRA MATRIZ"),
         formataCnpj(raiz + QStringLiteral("0001")),
         QStringLiteral("244.123.456.110"),
         QStringLiteral("123456"),
         QStringLiteral("AVENIDA OROZIMBO MAIA"),
         QStringLiteral("CENTRO"),
         QString(),
         QStringLiteral("13010-211"),
         QStringLiteral("(19) 3232-4500"),
         QStringLiteral("matriz@boacompra.exemplo.com.br"),
         QStringLiteral("MTZ"),
         1500,
         1,
         {}},
        {2,
         QStringLiteral("SUPERMERCADO BOA COMPRA JDI"),
         QStringLiteral("BOA COMPRA JUNDIAÍ"),
         formataCnpj(raiz + QStringLiteral("0002")),
         QStringLiteral("407.654.321.118"),
         QStringLiteral("654321"),
         QStringLiteral("RUA BARÃO DE JUNDIAÍ"),
         QStringLiteral("CENTRO"),
         QStringLiteral("LOJA 1"),
         QStringLiteral("13201-010"),
         QStringLiteral("(11) 4521-3300"),
         QStringLiteral("jundiai@boacompra.exemplo.com.br"),
         QStringLiteral("JDI"),
         870,
         2,
         {}},
    };
    d.filiais.front().certificado = ArquivoCertificadoMatriz;
    d.filiais.back().certificado = SujeitoCertificado(d.filiais.back());

    // Each rate code must equal its list position plus one, because products copy the rate and its
    // CST through d.aliquotas[m.aliquota - 1].
    d.aliquotas = {
        {1, QStringLiteral("ISENTO"), 0, QStringLiteral("040")},
        {2, QStringLiteral("SUBST. TRIBUTÁRIA"), 0, QStringLiteral("060")},
        {3, QStringLiteral("ICMS 7%"), 700, QStringLiteral("000")},
        {4, QStringLiteral("ICMS 12%"), 1200, QStringLiteral("000")},
        {5, QStringLiteral("ICMS 18%"), 1800, QStringLiteral("000")},
        {6, QStringLiteral("ICMS 25%"), 2500, QStringLiteral("000")},
    };
    // Group and subgroup codes are their 1-based positions, matching the `grupo` numbers in the
    // Subgrupos table.
    for (int i = 0; i < int(Grupos.size()); ++i)
        d.grupos.append({i + 1, QString::fromUtf8(Grupos[size_t(i)])});
    for (int i = 0; i < int(std::size(Subgrupos)); ++i)
        d.subgrupos.append({i + 1, QString::fromUtf8(Subgrupos[i].nome), Subgrupos[i].grupo});

    // Holds every name used so far, so that a repeated draw can be told apart.
    QSet<QString> nomes;
    // A count of zero or less produces no products.
    while (d.produtos.size() < produtos) {
        const int s = g.bounded(int(std::size(Subgrupos)));
        const ModeloSubgrupo& m = Subgrupos[s];
        // The brand is upper-cased because Marcas is written in mixed case, unlike the item lists.
        QString nome =
            QString::fromUtf8(m.itens[g.bounded(int(m.itens.size()))]) + u' ' + sorteia(g, Marcas).toUpper();
        if (!m.balanca) nome += u' ' + QString::fromUtf8(m.tamanhos[g.bounded(int(m.tamanhos.size()))]);
        // The name is cut to 40 characters before the duplicate check, so two names differing only
        // past character 40 count as equal.
        nome = nome.left(40).trimmed();
        // The lists give a few hundred distinct names; further ones take a line number.
        if (nomes.contains(nome))
            nome = nome.left(33).trimmed() + QStringLiteral(" L%1").arg(d.produtos.size());
        nomes.insert(nome);
        ProdutoDemo p;
        // The product code is its 1-based position, and ean13 below builds the bar code from it.
        p.codigo = d.produtos.size() + 1;
        p.nome = nome;
        p.un = QString::fromLatin1(m.un);
        p.ncm = QString::fromLatin1(m.ncm);
        p.subgrupo = s + 1;
        p.aliquota = m.aliquota;
        p.cst = d.aliquotas[m.aliquota - 1].cst;
        p.balanca = m.balanca;
        // Prices end in 9, as on a shelf.
        p.vendaCentavos = (m.precoMin + g.bounded(m.precoMax - m.precoMin + 1)) / 10 * 10 + 9;
        // The mark-up is 2000 plus a multiple of 50, in 0.5% steps.
        p.lucroCentesimos = 2000 + g.bounded(41) * 50; // 20% to 40%
        // Cost is price / (1 + mark-up), truncated by integer division. A price of 1239 with a
        // mark-up of 3000 gives 12390000 / 13000 = 953.
        p.custoCentavos = p.vendaCentavos * 10000 / (10000 + p.lucroCentesimos);
        p.codigosBarras << ean13(p.codigo);
        // Every tenth product that is not weighed also gets a DUN-14, derived from its EAN.
        if (!m.balanca && p.codigo % 10 == 0) p.codigosBarras << dun14(p.codigosBarras.front());
        d.produtos.append(p);
    }

    for (int i = 1; i <= clientes; ++i) {
        ClienteDemo c;
        c.codigo = i;
        // Most customers live in the two branches' cities.
        const int sorteio = g.bounded(10);
        // Draws 0–4 give city 1 (50%) and 5–6 give city 2 (20%). Draws 7–9 take one of codes 3 to
        // 8 with an extra draw, so the number of draws per customer varies.
        c.cidade = sorteio < 5 ? 1 : sorteio < 7 ? 2 : 3 + g.bounded(int(d.cidades.size()) - 2);
        const CidadeDemo& cidade = d.cidade(c.cidade);
        // Draws 0–16 give a person (85%) and 17–19 a company. Only draw 19 gives an alphanumeric
        // CNPJ.
        const int tipo = g.bounded(20);
        // The surname is drawn before the branch, so both kinds of customer consume this draw.
        const QString sobrenome = sorteia(g, Sobrenomes);
        if (tipo < 17) {
            const QString primeiro = sorteia(g, PrimeirosNomes);
            // The name is first name, connective, middle surname and last surname. "MARIA", "DA ",
            // "SILVA" and "SOUZA" give "MARIA DA SILVA SOUZA"; an empty connective leaves a single
            // space.
            c.nome = (primeiro + u' ' + sorteia(g, Conectivos) + sorteia(g, Sobrenomes) + u' ' + sobrenome)
                         .left(40)
                         .trimmed();
            c.documento = cpf(g);
            // "JOÃO" and "ARAÚJO" give "joao.araujo" followed by a number from 0 to 99.
            c.email = semAcento(primeiro.toLower() + u'.' + sobrenome.toLower()) +
                      QString::number(g.bounded(100)) + QStringLiteral("@email.exemplo.com.br");
            c.limiteCentavos = (5 + g.bounded(46)) * 10000; // R$ 500 to R$ 5.000
        } else {
            const QString ramo = sorteia(g, RamosEmpresa);
            c.fantasia = (ramo + u' ' + sobrenome).left(40);
            c.nome = (ramo + u' ' + sobrenome + QStringLiteral(" COMÉRCIO LTDA")).left(40).trimmed();
            // A third of the companies were registered with the alphanumeric CNPJ.
            c.documento = cnpj(g, tipo == 19);
            c.email = QStringLiteral("contato@") + semAcento(ramo + sobrenome).toLower().remove(u' ') +
                      QStringLiteral(".exemplo.com.br");
            c.limiteCentavos = (20 + g.bounded(181)) * 10000; // R$ 2.000 to R$ 20.000
        }
        c.endereco = logradouro(g);
        c.numero = 1 + g.bounded(3000);
        c.complemento = sorteia(g, Complementos);
        c.bairro = sorteia(g, Bairros);
        c.cep = cep(g, cidade);
        c.fone1 = fone(g, cidade, true);
        // One customer in three gets a landline as a second phone.
        if (g.bounded(3) == 0) c.fone2 = fone(g, cidade, false);
        // A customer was registered from 0 to 1,824 days ago.
        c.diasDesdeCadastro = g.bounded(5 * 365);
        d.clientes.append(c);
    }
    return d;
}

} // namespace pdv::demo
