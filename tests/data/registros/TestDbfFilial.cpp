/*
 * Builds small dBASE tables with shapelib in the fixture's folder and checks how
 * tDbfFilial::Carregar reads a branch from them, and how tDaoDbf finds records and fields. Each
 * test first writes the table with criaDbf, then loads a code and compares the result through
 * CadastroDe, individual getters or the ErroPdv text. The tests share the fixture's folder, the
 * optional config.ini that moves the table folder, and desk.registros, where any message box shown
 * during a load would appear. Loops rewrite the same table for each case, so the file on disk
 * always belongs to the current case.
 */
#include "CadastroFilial.h"
#include "config/Globais.h"
#include "data/registros/tDaoCidade.h"
#include "data/registros/tDaoDbf.h"
#include "data/registros/tDbfFilial.h"
#include "support/AmbienteTeste.h"
#include "support/ImprimeQString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <shapefil.h>

#include <functional>

#include <sys/stat.h>

namespace pdv {
namespace {

using teste::CadastroDe;
using teste::CadastroFilial;

// One column as handed to DBFAddField: the name, the shapelib type, the width in characters and
// the decimal places, which only matter for FTDouble.
struct CampoDbf {
    const char* nome;
    DBFFieldType tipo;
    int largura;
    int decimais;
};

// The columns of the stations' FILIAIS.DBF; names longer than ten characters are stored cut.
const std::vector<CampoDbf> CamposFiliais = {
    {"CODIGO", FTInteger, 6, 0},       {"NOME", FTString, 60, 0},       {"CNPJ", FTString, 18, 0},
    {"ENDERECO", FTString, 60, 0},     {"NUMERO", FTString, 10, 0},     {"BAIRRO", FTString, 40, 0},
    {"COMPLEM", FTString, 40, 0},      {"CIDADE", FTInteger, 6, 0},     {"CEP", FTString, 9, 0},
    {"FONE", FTString, 20, 0},         {"FAX", FTString, 20, 0},        {"EMAIL", FTString, 60, 0},
    {"INSCEST", FTString, 20, 0},      {"FANTASIA", FTString, 60, 0},   {"INSCM", FTString, 20, 0},
    {"INATIVO", FTString, 1, 0},       {"ENQUADFISCO", FTString, 2, 0}, {"BANCOBOL", FTInteger, 4, 0},
    {"SIGLA", FTString, 5, 0},         {"CERT_PIN", FTString, 20, 0},   {"TOKEN_NFCE", FTString, 40, 0},
    {"IDTOKEN_NFCE", FTString, 10, 0},
};

using Registro = QMap<QString, QVariant>; // field -> value; texts are written in the Windows code page

class DbfFilial : public teste::AmbienteTeste {
protected:
    // Writes a dBASE table with shapelib; rows in `apagados` are marked deleted.
    void criaDbf(const QString& arquivo, const std::vector<CampoDbf>& campos,
                 const std::vector<Registro>& linhas, const std::vector<int>& apagados = {})
    {
        // The folder is created first so that DBFCreate gets a path inside a directory that
        // exists, including the first use of off/.
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        DBFHandle dbf = DBFCreate(QFile::encodeName(arquivo).constData());
        // A fatal assertion here only returns from criaDbf; the calling test goes on and then
        // fails at its own Carregar or check.
        ASSERT_NE(dbf, nullptr) << arquivo.toStdString();
        for (const CampoDbf& c : campos)
            ASSERT_GE(DBFAddField(dbf, c.nome, c.tipo, c.largura, c.decimais), 0);
        // Records are appended in order, so row k of linhas becomes record k, which is the
        // numbering apagados uses.
        int r = 0;
        for (const Registro& linha : linhas) {
            for (int i = 0; i < int(campos.size()); ++i) {
                // A column missing from the row's map gives a null QVariant and is written as
                // NULL, which is how DaoDbfLocalizaECampos leaves OBS empty.
                const QVariant v = linha.value(QString::fromLatin1(campos[size_t(i)].nome));
                if (v.isNull())
                    DBFWriteNULLAttribute(dbf, r, i);
                else if (campos[size_t(i)].tipo == FTInteger)
                    DBFWriteIntegerAttribute(dbf, r, i, v.toInt());
                else if (campos[size_t(i)].tipo == FTDouble)
                    DBFWriteDoubleAttribute(dbf, r, i, v.toDouble());
                else
                    DBFWriteStringAttribute(dbf, r, i, v.toString().toLatin1().constData());
            }
            ++r;
        }
        // Deletion comes after every row is written, so each index in apagados already names an
        // existing record.
        for (int a : apagados) DBFMarkRecordDeleted(dbf, a, 1);
        DBFClose(dbf);
        // shapelib always names the file with ".dbf": give it the name asked for.
        const QString criado = arquivo.left(arquivo.lastIndexOf(u'.')) + QStringLiteral(".dbf");
        if (criado != arquivo) {
            // QFile::rename does not overwrite, so a table left by an earlier case under the
            // target name is removed first.
            QFile::remove(arquivo);
            ASSERT_TRUE(QFile::rename(criado, arquivo));
        }
    }

    // A complete row whose texts carry leading and trailing spaces and a mixed-case e-mail, so the
    // tests can see the loader trim and lower-case them. The city code is 10 and the bank code is
    // 237.
    static Registro filial(int codigo)
    {
        return {
            {QStringLiteral("CODIGO"), codigo},
            {QStringLiteral("NOME"), QStringLiteral(" Padaria São João ")},
            {QStringLiteral("CNPJ"), QStringLiteral("11.222.333/0001-81")},
            {QStringLiteral("ENDERECO"), QStringLiteral("Av. Brasil ")},
            {QStringLiteral("NUMERO"), QStringLiteral(" 1500")},
            {QStringLiteral("BAIRRO"), QStringLiteral("Jardim")},
            {QStringLiteral("COMPLEM"), QStringLiteral("fundos")},
            {QStringLiteral("CIDADE"), 10},
            {QStringLiteral("CEP"), QStringLiteral("13000-000")},
            {QStringLiteral("FONE"), QStringLiteral("1932221111")},
            {QStringLiteral("FAX"), QStringLiteral("1932222222")},
            {QStringLiteral("EMAIL"), QStringLiteral("Padaria@SaoJoao.com")},
            {QStringLiteral("INSCEST"), QStringLiteral("244.555.666.777")},
            {QStringLiteral("FANTASIA"), QStringLiteral("São João")},
            {QStringLiteral("INSCM"), QStringLiteral("5544")},
            {QStringLiteral("INATIVO"), QStringLiteral("0")},
            {QStringLiteral("ENQUADFISCO"), QStringLiteral("3")},
            {QStringLiteral("BANCOBOL"), 237},
            {QStringLiteral("SIGLA"), QStringLiteral("SJ")},
            {QStringLiteral("CERT_PIN"), QStringLiteral("1234")},
            {QStringLiteral("TOKEN_NFCE"), QStringLiteral(" CSC-XYZ ")},
            {QStringLiteral("IDTOKEN_NFCE"), QStringLiteral("000002")},
        };
    }

    // This is the location the loader uses when no config.ini names another folder, as the
    // "padrao" case of PastaOffLineDoConfigIni confirms.
    QString arquivoPadrao() const { return caminho(QStringLiteral("off/FILIAIS.DBF")); }
};

TEST_F(DbfFilial, CarregaDaTabelaLocal)
{
    Registro outra = filial(3);
    outra[QStringLiteral("NOME")] = QStringLiteral("Outra");
    // Code 3 is the second record, so the look-up has to pass over record 0, whose code is 1.
    criaDbf(arquivoPadrao(), CamposFiliais, {filial(1), outra});
    tDbfFilial f;
    f.SetValorMinCheque(Currency(9));
    f.Carregar(3);

    // Not loaded off-line: fax, active, Sigla, the certificate and the minimum values.
    EXPECT_EQ(CadastroDe(f), (CadastroFilial{.codigo = 3,
                                             .nome = u"Outra"_qs,
                                             .fantasia = u"São João"_qs, // Windows code page decoded
                                             .cnpj = u"11.222.333/0001-81"_qs,
                                             .endereco = u"Av. Brasil"_qs,
                                             .numero = 1500,
                                             .bairro = u"Jardim"_qs,
                                             .complemento = u"fundos"_qs,
                                             .cep = u"13000-000"_qs,
                                             .fone = u"1932221111"_qs,
                                             .email = u"padaria@saojoao.com"_qs,
                                             .inscEstadual = u"244.555.666.777"_qs,
                                             .inscMunicipal = u"5544"_qs,
                                             .enquadramentoFiscal = 3,
                                             .bancoBoleto = 237,
                                             .tokenNfce = u"CSC-XYZ"_qs,
                                             .idTokenNfce = u"000002"_qs}));
    EXPECT_EQ(f.ValorMinCheque(), Currency(9));
    // A new, empty city that can be loaded later.
    ASSERT_NE(f.Cidade(), nullptr);
    EXPECT_EQ(f.Cidade()->Codigo(), 0);
    EXPECT_NE(dynamic_cast<tDaoCidade*>(f.Cidade().get()), nullptr);
    // The load raises no message box.
    EXPECT_TRUE(desk.registros.empty());
}

TEST_F(DbfFilial, CodigoInexistenteDeixaTudoLimpoEAMesmaCidade)
{
    // Index 1 marks the second row, filial(2), as deleted.
    criaDbf(arquivoPadrao(), CamposFiliais, {filial(1), filial(2)}, {1});
    tDbfFilial f;
    f.Carregar(1);
    // The city pointer is kept so that the loop can check that a failed look-up reuses this same
    // object instead of replacing it.
    const auto cidade = f.Cidade();
    for (int codigo : {99, 2}) { // 2 exists only as a deleted record
        f.Carregar(codigo);
        // A miss clears every field that the first successful load had filled.
        EXPECT_EQ(CadastroDe(f), CadastroFilial{}) << codigo;
        EXPECT_EQ(f.Cidade(), cidade);
    }
    EXPECT_TRUE(desk.registros.empty());

    // A branch that never had a city gets an empty one: the start-up window shows it.
    tDbfFilial nova;
    // The object never loaded a row, yet after the miss it still holds a city object.
    nova.Carregar(99);
    ASSERT_NE(nova.Cidade(), nullptr);
    EXPECT_EQ(nova.Cidade()->Nome(), QString());
}

TEST_F(DbfFilial, SemATabelaFicaLimpoENomeiaOArquivo)
{
    criaDbf(arquivoPadrao(), CamposFiliais, {filial(1)});
    tDbfFilial f;
    // The first load succeeds, so the failure below happens on an object that already holds data.
    f.Carregar(1);
    QFile::remove(arquivoPadrao());
    try {
        f.Carregar(1);
        FAIL() << "sem FILIAIS.DBF deveria falhar";
    } catch (const ErroPdv& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("FILIAIS.DBF"))) << e.what();
        // Besides the file name, the message names the folder searched and the config.ini key that
        // changes it.
        EXPECT_TRUE(e.texto().contains(PathSistema + QStringLiteral("off/"))) << e.what();
        EXPECT_TRUE(e.texto().contains(QStringLiteral("PastaOffLine"))) << e.what();
    }
    // The failed load clears the code and name that the earlier successful load had set.
    EXPECT_EQ(f.Codigo(), 0);
    EXPECT_EQ(f.Nome(), QString());
}

// A header that claims more records than the file holds, or a file cut inside a record, is a damaged
// table: the look-up says so at once instead of scanning records that are not there.
TEST_F(DbfFilial, ArquivoCurtoOuContagemFalsaEDanificado)
{
    // Writes n as a 32-bit little-endian number into bytes 4 to 7, the record count in the dBASE
    // header. For example, 10000 = 0x2710 gives the bytes 10 27 00 00.
    const auto contagem = [](quint32 n) {
        return [n](QByteArray& bytes) {
            for (int i = 0; i < 4; ++i) bytes[4 + i] = char((n >> (8 * i)) & 0xFF);
        };
    };
    const struct {
        const char* caso;
        std::function<void(QByteArray&)> estraga;
    } casos[] = {
        {"dez mil registros", contagem(10000)},
        {"contagem maxima", contagem(0x7FFFFFFF)},
        {"contagem negativa", contagem(0xFFFFFFFF)},
        {"cortado no meio do ultimo registro", [](QByteArray& bytes) { bytes.chop(40); }},
    };
    for (const auto& c : casos) {
        // The table is rebuilt for each case, so only the current damage is present.
        criaDbf(arquivoPadrao(), CamposFiliais, {filial(1), filial(2), filial(3)});
        QFile arquivo(arquivoPadrao());
        ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
        QByteArray bytes = arquivo.readAll();
        c.estraga(bytes);
        // Truncating and rewinding before the write makes the buffer the file's entire content.
        // The shortened buffer would otherwise leave the old tail in place.
        arquivo.resize(0);
        arquivo.seek(0);
        arquivo.write(bytes);
        arquivo.close();
        tDbfFilial f;
        // Both an absent code and one that exists must fail, so the damage is reported whatever
        // the search would find. Reusing f also shows that each failure leaves the record cleared.
        for (int codigo : {99, 1}) {
            try {
                f.Carregar(codigo);
                ADD_FAILURE() << c.caso << ": aceitou a tabela";
            } catch (const ErroPdv& e) {
                EXPECT_TRUE(
                    e.texto().startsWith(QStringLiteral("Arquivo %1 danificado.").arg(arquivoPadrao())))
                    << c.caso << ": " << e.what();
            }
            EXPECT_EQ(f.Codigo(), 0) << c.caso;
            EXPECT_EQ(f.Nome(), QString()) << c.caso;
        }
    }
}

// Only a plain file is read as the table: a FIFO would hang the start-up, a device never end.
TEST_F(DbfFilial, TabelaQueNaoEArquivoComumEhRecusada)
{
    // Only the off/ folder is made, so that the link below has a directory to live in.
    QDir().mkpath(QFileInfo(arquivoPadrao()).path());
    const QString fila = caminho(u"fila"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);
    // A FIFO, a character device and a directory (off/ itself), each reached through a symbolic
    // link named FILIAIS.DBF.
    for (const QString& alvo : {fila, u"/dev/zero"_qs, caminho(u"off"_qs)}) {
        // QFile::link fails if the link name already exists, so the previous case's link is
        // removed first.
        QFile::remove(arquivoPadrao());
        ASSERT_TRUE(QFile::link(alvo, arquivoPadrao())) << qPrintable(alvo);
        tDbfFilial f;
        try {
            f.Carregar(1);
            ADD_FAILURE() << "leu " << qPrintable(alvo);
        } catch (const ErroPdv& e) {
            EXPECT_TRUE(e.texto().contains(u"não é um arquivo comum"_qs)) << e.what();
        }
        EXPECT_EQ(f.Codigo(), 0);
    }
}

TEST_F(DbfFilial, PastaOffLineDoConfigIni)
{
    const struct {
        const char* caso;
        QByteArray configIni; // empty: no config.ini
        QString arquivo;
    } casos[] = {
        {"padrao", {}, caminho(QStringLiteral("off/filiais.dbf"))},
        {"absoluta", "[OUTROS]\nPastaOffLine= " + caminho(QStringLiteral("tabelas")).toUtf8() + " \n",
         caminho(QStringLiteral("tabelas/FILIAIS.DBF"))},
        {"relativa", "[outros]\npastaoffline=locais/\n", caminho(QStringLiteral("locais/Filiais.dbf"))},
    };
    for (const auto& c : casos) {
        // Removing config.ini first stops the previous case's folder setting from carrying over.
        QFile::remove(caminho(QStringLiteral("config.ini")));
        if (!c.configIni.isEmpty()) escreveArquivo(QStringLiteral("config.ini"), c.configIni);
        criaDbf(c.arquivo, CamposFiliais, {filial(5)});
        // PastaTabelas returns the absolute folder with a trailing '/'.
        EXPECT_EQ(tDaoDbf::PastaTabelas(), QFileInfo(c.arquivo).absolutePath() + u'/') << c.caso;
        tDbfFilial f;
        f.Carregar(5);
        EXPECT_EQ(f.Codigo(), 5) << c.caso;
        // The table is deleted so that the next case cannot load code 5 from a folder it should no
        // longer use.
        QFile::remove(c.arquivo);
    }
}

TEST_F(DbfFilial, NumeroOuCodigoQueNaoSaoInteiros)
{
    std::vector<CampoDbf> comCodigoDecimal = CamposFiliais;
    // CODIGO becomes a numeric column with two decimal places, so even a whole code is not read as
    // an integer.
    comCodigoDecimal[0] = {"CODIGO", FTDouble, 8, 2};
    const struct {
        const char* caso;
        std::vector<CampoDbf> campos;
        QVariant numero;
        // 0 in "numero vazio" means an empty NUMERO text is read as 0.
        int lido; // -1: conversion error
    } casos[] = {
        {"numero vazio", CamposFiliais, QStringLiteral(""), 0},
        {"numero com letra", CamposFiliais, QStringLiteral("12A"), -1},
        {"sem numero", CamposFiliais, QStringLiteral("S/N"), -1},
        {"codigo com casas decimais", comCodigoDecimal, QStringLiteral("1"), -1},
    };
    for (const auto& c : casos) {
        Registro r = filial(4);
        // NUMERO is a text column, so turning it into a number is the loader's job, and that is
        // where the errors below arise.
        r[QStringLiteral("NUMERO")] = c.numero;
        criaDbf(arquivoPadrao(), c.campos, {r});
        tDbfFilial f;
        if (c.lido < 0) {
            EXPECT_THROW(f.Carregar(4), ErroConversao) << c.caso;
        } else {
            f.Carregar(4);
            EXPECT_EQ(f.Numero(), c.lido) << c.caso;
        }
    }
}

TEST_F(DbfFilial, DaoDbfLocalizaECampos)
{
    // CODIGO is text here, with " 7" padded, and VALOR is a numeric column with two decimal
    // places.
    criaDbf(arquivoPadrao(),
            {{"CODIGO", FTString, 6, 0}, {"VALOR", FTDouble, 10, 2}, {"OBS", FTString, 10, 0}},
            {{{QStringLiteral("CODIGO"), QStringLiteral("  7")}, {QStringLiteral("VALOR"), 2.5}},
             {{QStringLiteral("CODIGO"), QStringLiteral("8")}, {QStringLiteral("VALOR"), 3.0}}});
    tDaoDbf dbf;
    // The name is given in mixed case, while criaDbf wrote FILIAIS.DBF.
    dbf.AbreTabela(QStringLiteral("filiais.DBF"));
    ASSERT_TRUE(dbf.Ativa());
    EXPECT_EQ(dbf.NumeroRegistros(), 2);
    EXPECT_TRUE(dbf.Localiza(QStringLiteral("codigo"), 7)); // text compared trimmed
    EXPECT_EQ(dbf.RegistroAtual(), 0);
    // 3.00 matches the integer 3, and the current record moves to record 1.
    EXPECT_TRUE(dbf.Localiza(QStringLiteral("VALOR"), 3));
    EXPECT_EQ(dbf.Inteiro(QStringLiteral("CODIGO")), 8);
    EXPECT_FALSE(dbf.Localiza(QStringLiteral("VALOR"), 2)); // 2.50 is not 2
    EXPECT_EQ(dbf.RegistroAtual(), 1);                      // a failed search stays put
    // OBS was never given a value, so it was written as NULL and reads back as an empty string.
    EXPECT_EQ(dbf.Texto(QStringLiteral("OBS")), QString());
    // Asking for a column that the table lacks throws instead of returning empty.
    EXPECT_THROW(dbf.Texto(QStringLiteral("NAOHA")), ErroPdv);
    dbf.FechaTabela();
    EXPECT_FALSE(dbf.Ativa());
    // No OUTRA.DBF was created, so opening it throws.
    EXPECT_THROW(dbf.AbreTabela(QStringLiteral("OUTRA.DBF")), ErroPdv);
}

} // namespace
} // namespace pdv
