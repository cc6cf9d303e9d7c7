/*
 * Drives the fiscal printer simulator through DriverEcf and checks what it leaves behind: the
 * journal ecf_simulador.log with one line per call, the [ECF] answers in the return INI file, and
 * the [PROGRAMACAO] section it adds to its settings file ecf_simulador.ini. The fixture copies the
 * library into the folder each test loads it from, and clears PATHSISTEMA while the test runs. A
 * test writes [SIMULADOR] settings with ajusta before a call; the cases show each call acting on
 * the file as it is at that moment. Results are then compared with the journal lines the calls are
 * expected to add.
 */
#include "config/Globais.h"
#include "config/IniFile.h"
#include "core/Currency.h"
#include "fiscal/driver/DriverEcf.h"
#include "support/AmbienteTeste.h"
#include "support/ImprimeQString.h"

#include "g32cfi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace pdv::teste {
namespace {

// Each test installs its own copy of the simulator in its own folder, so that the dynamic loader
// never hands a test the library (and state) another test loaded.
class DriverEcfTeste : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        // Before its first ecf_Inicializa the simulator prefers PATHSISTEMA to its own folder.
        tinhaPathSistema_ = qEnvironmentVariableIsSet("PATHSISTEMA");
        pathSistemaAntes_ = qgetenv("PATHSISTEMA");
        qunsetenv("PATHSISTEMA");
    }
    void TearDown() override
    {
        // Put back only when it was set before the test.
        if (tinhaPathSistema_) qputenv("PATHSISTEMA", pathSistemaAntes_);
        AmbienteTeste::TearDown();
    }

    // The library is copied under DriverEcf::NomeBiblioteca; the default source is the simulator
    // built as PDV_G32CFI.
    static void instala(const QString& pasta, const QString& biblioteca = QStringLiteral(PDV_G32CFI))
    {
        QDir().mkpath(pasta);
        // pasta must end in "/", since the file name is appended to it directly.
        ASSERT_TRUE(QFile::copy(biblioteca, pasta + DriverEcf::NomeBiblioteca)) << pasta.toStdString();
    }
    // A fresh copy in pasta, then loaded from that path.
    static std::unique_ptr<DriverEcf> carrega(const QString& pasta)
    {
        instala(pasta);
        return DriverEcf::Carrega(pasta);
    }
    // Loaded from PathSistema and initialised there.
    static std::unique_ptr<DriverEcf> iniciado()
    {
        auto ecf = carrega(PathSistema);
        // With no settings file the simulator accepts this maker and port (first case of the
        // Inicializa test).
        EXPECT_TRUE(ecf->Inicializa(u"Sweda"_qs, u"COM1"_qs, PathSistema));
        return ecf;
    }
    static QString arquivoAjustes(const QString& pasta = PathSistema)
    {
        return pasta + u"ecf_simulador.ini"_qs;
    }
    // The simulator's settings: these lines under [SIMULADOR].
    static void ajusta(const QByteArray& linhas, const QString& pasta = PathSistema)
    {
        // The whole file is replaced, so every earlier setting is dropped, along with any
        // [PROGRAMACAO] the simulator appended.
        grava(arquivoAjustes(pasta), "[SIMULADOR]\n" + linhas);
    }
    static void grava(const QString& arquivo, const QByteArray& conteudo)
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << arquivo.toStdString();
        f.write(conteudo);
    }
    static QByteArray bytes(const QString& arquivo)
    {
        QFile f(arquivo);
        // A missing or unreadable file reads as empty, so a journal not yet written yields no
        // lines.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QList<QByteArray> linhasDoDiario(const QString& pasta = PathSistema)
    {
        // A file ending in "\n" splits into an extra empty item, which is dropped: "a\nb\n" gives
        // {"a","b"}; an empty file gives {""}, which becomes no lines at all.
        QList<QByteArray> linhas = bytes(pasta + u"ecf_simulador.log"_qs).split('\n');
        if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
        return linhas;
    }
    static QStringList diario(const QString& pasta = PathSistema)
    {
        QStringList linhas;
        // Journal bytes decoded as UTF-8; tests that check raw encoded bytes use linhasDoDiario
        // instead.
        for (const QByteArray& l : linhasDoDiario(pasta)) linhas << QString::fromUtf8(l);
        return linhas;
    }
    static QStringList ultimas(const QStringList& linhas, qsizetype n)
    {
        return linhas.mid(linhas.size() - n);
    }

private:
    // Together these let TearDown restore PATHSISTEMA exactly as it was.
    bool tinhaPathSistema_ = false;
    QByteArray pathSistemaAntes_;
};

TEST_F(DriverEcfTeste, VersaoDosAjustes)
{
    const auto ecf = carrega(PathSistema);
    EXPECT_EQ(ecf->caminho(), PathSistema + u"libg32cfi.so"_qs);
    // No settings file, so the version is DriverEcf::VersaoEsperada, journaled below as 1020.
    EXPECT_EQ(ecf->DllVersao(), DriverEcf::VersaoEsperada); // no settings file
    QStringList esperado{u"DllVersao 1020"_qs};

    // The key is matched ignoring case, spaces and a trailing "\r"; a non-number, an empty value,
    // one beyond int, or a key under another section all give 1020; of two Versao keys the first
    // one wins (1018).
    const struct {
        const char* ajustes;
        int versao;
    } casos[] = {
        {"Versao=1019\n", 1019},
        {"  vErSaO = 1019 \r\n", 1019},
        {"Versao=abc\n", 1020},
        {"Versao=\n", 1020},
        {"Versao=99999999999\n", 1020},
        {"\n[OUTRA]\nVersao=1019\n", 1020},
        {"Versao=1018\nVersao=1019\n", 1018},
    };
    for (const auto& c : casos) {
        ajusta(c.ajustes);
        EXPECT_EQ(ecf->DllVersao(), c.versao) << c.ajustes;
        // Every call adds one journal line with the version it returned.
        esperado << u"DllVersao "_qs + QString::number(c.versao);
    }
    EXPECT_EQ(diario(), esperado);
}

TEST_F(DriverEcfTeste, PastaDoSimulador)
{
    // Before ecf_Inicializa: PATHSISTEMA, given here without the final "/".
    const QString ambiente = caminho(u"ambiente/"_qs);
    QDir().mkpath(ambiente);
    ajusta("Versao=1018\n", ambiente);
    // Set without the final "/", yet the simulator must still find ambiente/ecf_simulador.ini.
    qputenv("PATHSISTEMA", QFile::encodeName(caminho(u"ambiente"_qs)));
    const auto ecf = carrega(PathSistema);
    EXPECT_EQ(ecf->DllVersao(), 1018);
    EXPECT_EQ(diario(ambiente), QStringList{u"DllVersao 1018"_qs});
    // While PATHSISTEMA points elsewhere, the library's own folder gets no journal.
    EXPECT_FALSE(QFileInfo::exists(PathSistema + u"ecf_simulador.log"_qs));

    // Then the folder of the last ecf_Inicializa, even one that failed.
    const QString outra = caminho(u"outra/"_qs);
    QDir().mkpath(outra);
    ajusta("Versao=1017\nFalhas=Inicializa\n", outra);
    // Falhas=Inicializa forces the failure, yet the folder is still adopted: the next DllVersao
    // reads outra's 1017 and journals there.
    EXPECT_FALSE(ecf->Inicializa(u"Sweda"_qs, u"COM1"_qs, outra));
    EXPECT_EQ(ecf->DllVersao(), 1017);
    EXPECT_EQ(diario(outra), (QStringList{u"Inicializa Sweda COM1 falha"_qs, u"DllVersao 1017"_qs}));
    // Once outra is in use, the PATHSISTEMA folder gets no more lines.
    EXPECT_EQ(diario(ambiente).size(), 1);
}

TEST_F(DriverEcfTeste, Inicializa)
{
    const auto ecf = carrega(PathSistema);
    // A Fabricante or Porta setting must match the argument, ignoring case; an absent one accepts
    // any value (Daruma, COM3). Falhas lists operation names split by ";", with spaces trimmed and
    // the "ecf_" prefix optional; only whole names count, so InicializaX and Inicializ do not fail
    // it.
    const struct {
        const char* ajustes;
        const char* fabricante;
        const char* porta;
        bool ok;
    } casos[] = {
        {"", "Sweda", "COM1", true},
        {"Fabricante=sweda\nPorta=com1\n", "Sweda", "COM1", true},
        {"Fabricante=Bematech\n", "Sweda", "COM1", false},
        {"Fabricante=Sweda\n", "", "COM1", false},
        {"Porta=COM2\n", "Sweda", "COM1", false},
        {"Falhas=Modelo; Inicializa ;GtAtu\n", "Sweda", "COM1", false},
        {"Falhas=ecf_Inicializa\n", "Daruma", "COM3", false},
        {"Falhas=InicializaX;Inicializ\n", "Daruma", "COM3", true},
    };
    for (const auto& c : casos) {
        ajusta(c.ajustes);
        const QString fabricante = QString::fromUtf8(c.fabricante), porta = QString::fromUtf8(c.porta);
        EXPECT_EQ(ecf->Inicializa(fabricante, porta, PathSistema), c.ok) << c.ajustes;
        // A failed attempt leaves the printer closed, even after an earlier success.
        EXPECT_EQ(ecf->IdFabricante(), c.ok ? 1 : 0) << c.ajustes;
        // Each attempt journals "Inicializa <maker> <port>" with ok or falha, followed by the
        // IdFabricante line.
        const QString inicio = u"Inicializa "_qs + fabricante + u' ' + porta;
        EXPECT_EQ(ultimas(diario(), 2),
                  (c.ok ? QStringList{inicio + u" ok"_qs, u"IdFabricante 1"_qs}
                        : QStringList{inicio + u" falha"_qs, u"IdFabricante sem inicialização"_qs}))
            << c.ajustes;
    }
}

TEST_F(DriverEcfTeste, SemInicializacaoNadaAcontece)
{
    const auto ecf = carrega(PathSistema);
    ajusta("GrandeTotal=10\nIdFabricante=5\n");
    // Kept to prove below that no call before Inicializa rewrites the settings.
    const QByteArray ajustes = bytes(arquivoAjustes());
    const QString retorno = caminho(u"retorno.ini"_qs);

    // Each of these calls before Inicializa is only journaled with " sem inicialização": GtAtu
    // gives zero, the boolean ones give false, IdFabricante gives 0, and no return file is made.
    ecf->SetArqRetorno(retorno);
    ecf->SetHorarioVerao(true);
    ecf->Modelo();
    ecf->NumeroSerial();
    ecf->NumeroCaixa();
    ecf->CodigoModeloFiscal();
    EXPECT_EQ(ecf->GtAtu(), Currency());
    ecf->ConfiguraArredondamento();
    ecf->ProgramaFormasPagamento(u"Dinheiro;"_qs);
    EXPECT_FALSE(ecf->NomeiaTotalizadorNaoFiscal(3, u"Abertura"_qs));
    EXPECT_EQ(ecf->IdFabricante(), 0);
    EXPECT_FALSE(ecf->CadastraRelatorioGerencial());
    EXPECT_FALSE(ecf->NomeiaRelatorioGerencial(u"DAV"_qs));
    ecf->LeituraX();
    ecf->ReducaoZ();

    QStringList esperado{u"SetArqRetorno "_qs + retorno,
                         u"SetHorarioVerao 1"_qs,
                         u"Modelo"_qs,
                         u"NumeroSerial"_qs,
                         u"NumeroCaixa"_qs,
                         u"CodigoModeloFiscal"_qs,
                         u"GtAtu"_qs,
                         u"ConfiguraArredondamento"_qs,
                         u"ProgramaFormasPagamento Dinheiro;"_qs,
                         u"NomeiaTotalizadorNaoFiscal 3 Abertura"_qs,
                         u"IdFabricante"_qs,
                         u"CadastraRelatorioGerencial"_qs,
                         u"NomeiaRelatorioGerencial DAV"_qs,
                         u"LeituraX"_qs,
                         u"ReducaoZ"_qs};
    for (QString& linha : esperado) linha += u" sem inicialização"_qs;
    EXPECT_EQ(diario(), esperado);
    EXPECT_FALSE(QFileInfo::exists(retorno));
    EXPECT_EQ(bytes(arquivoAjustes()), ajustes);

    // Closing the port ends the session.
    EXPECT_TRUE(ecf->Inicializa(u"Sweda"_qs, u"COM1"_qs, PathSistema));
    // Once initialised, the IdFabricante setting 5 is reported.
    EXPECT_EQ(ecf->IdFabricante(), 5);
    // After this, IdFabricante again answers 0 and journals as uninitialised.
    ecf->FecharPortaSerial();
    EXPECT_EQ(ecf->IdFabricante(), 0);
    EXPECT_EQ(ultimas(diario(), 4),
              (QStringList{u"Inicializa Sweda COM1 ok"_qs, u"IdFabricante 5"_qs, u"FecharPortaSerial"_qs,
                           u"IdFabricante sem inicialização"_qs}));
}

TEST_F(DriverEcfTeste, ConsultasRespondemNoArquivoDeRetorno)
{
    // Started with the default Sweda/COM1, then answers go to retorno.
    const auto ecf = iniciado();
    const QString retorno = caminho(u"ecf_Retorno.ini"_qs);
    ecf->SetArqRetorno(retorno);

    using Chaves = std::vector<std::pair<QString, QString>>;
    const struct {
        const char* ajustes;
        // The first case holds the simulator's defaults with no settings; CodModeloFiscal then
        // exists but is empty.
        Chaves esperado;
    } casos[] = {
        {"",
         {{u"MODELO"_qs, u"MP-4000 TH FI"_qs},
          {u"MARCA"_qs, u"SIMULADOR"_qs},
          {u"TIPO"_qs, u"ECF-IF"_qs},
          {u"NumeroSerie"_qs, u"SM0000000000000001"_qs},
          {u"NumeroCaixa"_qs, u"1"_qs},
          {u"CodModeloFiscal"_qs, QString()}}},
        {"Modelo=IF ST200\nMarca=Bematech\nTipo=ECF-PDV\nNumeroSerie=BE0512SC\nnumerocaixa = 7\n"
         "CodModeloFiscal=031501\n",
         {{u"MODELO"_qs, u"IF ST200"_qs},
          {u"MARCA"_qs, u"Bematech"_qs},
          {u"TIPO"_qs, u"ECF-PDV"_qs},
          {u"NumeroSerie"_qs, u"BE0512SC"_qs},
          {u"NumeroCaixa"_qs, u"7"_qs},
          {u"CodModeloFiscal"_qs, u"031501"_qs}}},
    };
    for (const auto& c : casos) {
        ajusta(c.ajustes);
        // What the program or an earlier query left there stays.
        grava(retorno, "[ECF]\nAnterior=1\nMODELO=velho\n\n[OUTRA]\nChave=valor\n");
        ecf->Modelo();
        ecf->NumeroSerial();
        ecf->NumeroCaixa();
        ecf->CodigoModeloFiscal();
        // Read back after all four queries have written their keys.
        const IniFile ini(retorno);
        for (const auto& [chave, valor] : c.esperado) {
            EXPECT_EQ(ini.valor(u"ECF", chave), std::optional(valor))
                << c.ajustes << " " << chave.toStdString();
        }
        EXPECT_EQ(ini.le(u"ECF", u"Anterior"), u"1"_qs);
        EXPECT_EQ(ini.le(u"OUTRA", u"Chave"), u"valor"_qs);
        // Seven keys: the six answers plus Anterior, which shows that MODELO replaced the old
        // value instead of adding a second key.
        EXPECT_EQ(ini.chaves(u"ECF").size(), 7) << ini.chaves(u"ECF").join(u',').toStdString();
    }
    // Queries journal only their name, with no ok suffix.
    EXPECT_EQ(ultimas(diario(), 4),
              (QStringList{u"Modelo"_qs, u"NumeroSerial"_qs, u"NumeroCaixa"_qs, u"CodigoModeloFiscal"_qs}));
    // No file named ecf_Retorno.ini.<something> is left beside the return file.
    EXPECT_EQ(QDir(caminho(QString())).entryList({u"ecf_Retorno.ini.*"_qs}, QDir::Files), QStringList());
}

TEST_F(DriverEcfTeste, ConsultaQueFalhaDeixaValoresVazios)
{
    const auto ecf = iniciado();
    const QString retorno = caminho(u"ecf_Retorno.ini"_qs);
    ecf->SetArqRetorno(retorno);
    // These first calls fill every key, so the failing calls below must clear them.
    ecf->Modelo();
    ecf->NumeroSerial();
    ecf->NumeroCaixa();

    ajusta("Falhas=NumeroSerial;Modelo\n");
    ecf->Modelo();
    ecf->NumeroSerial();
    ecf->NumeroCaixa();
    const IniFile ini(retorno);
    // A failed Modelo empties MODELO, MARCA and TIPO, and a failed NumeroSerial empties
    // NumeroSerie; each key stays present with an empty value, not absent.
    for (const auto* chave : {u"MODELO", u"MARCA", u"TIPO", u"NumeroSerie"})
        EXPECT_EQ(ini.valor(u"ECF", chave), std::optional(QString()))
            << QStringView(chave).toString().toStdString();
    // NumeroCaixa did not fail, so it keeps its default.
    EXPECT_EQ(ini.le(u"ECF", u"NumeroCaixa"), u"1"_qs);
    EXPECT_EQ(ultimas(diario(), 3),
              (QStringList{u"Modelo falha"_qs, u"NumeroSerial falha"_qs, u"NumeroCaixa"_qs}));
}

TEST_F(DriverEcfTeste, GrandeTotalEIdFabricante)
{
    const auto ecf = iniciado();
    EXPECT_EQ(ecf->GtAtu(), Currency()); // no setting
    EXPECT_EQ(ecf->IdFabricante(), 1);
    EXPECT_EQ(ultimas(diario(), 2), (QStringList{u"GtAtu 0"_qs, u"IdFabricante 1"_qs}));

    constexpr std::int64_t maximo = std::numeric_limits<std::int64_t>::max();
    // bruto is the value times 10000: "1234.5" gives 12345000 and "0.0001" gives 1. Up to four
    // decimals are read, with digits on both sides of one "." and outer spaces trimmed; a comma, a
    // fifth decimal, a sign, an exponent, an empty value or anything above the int64 maximum
    // (…5808) gives 0.
    const struct {
        const char* valor;
        std::int64_t bruto;
    } casos[] = {
        {"1234.50", 12345000},
        {"1234.5", 12345000},
        {" 1234 ", 12340000},
        {"0.0001", 1},
        {"922337203685477.5807", maximo},
        {"922337203685477.5808", 0},
        {"99999999999999999999", 0},
        {"1234,50", 0},
        {"1.23456", 0},
        {"-1.5", 0},
        {"1.", 0},
        {".5", 0},
        {"1e3", 0},
        {"", 0},
    };
    for (const auto& c : casos) {
        ajusta(QByteArray("GrandeTotal=") + c.valor + "\n");
        EXPECT_EQ(ecf->GtAtu().bruto(), c.bruto) << c.valor;
        // The journal records the bruto value returned.
        EXPECT_EQ(diario().last(), u"GtAtu "_qs + QString::number(c.bruto)) << c.valor;
    }
    ajusta("GrandeTotal=1234.50\n");
    // Currency(1234) plus 5000 bruto equals 12345000 bruto, the value of "1234.50".
    EXPECT_EQ(ecf->GtAtu(), Currency(1234) + Currency::deBruto(5000));

    // IdFabricante reads its setting, while the forced GtAtu failure returns zero despite
    // GrandeTotal=10.
    ajusta("IdFabricante=5\nGrandeTotal=10\nFalhas=GtAtu\n");
    EXPECT_EQ(ecf->IdFabricante(), 5);
    EXPECT_EQ(ecf->GtAtu(), Currency());
    EXPECT_EQ(ultimas(diario(), 2), (QStringList{u"IdFabricante 5"_qs, u"GtAtu falha"_qs}));
}

// The program's programming sequence, as a technician runs it on a new station.
TEST_F(DriverEcfTeste, SessaoDeProgramacao)
{
    // CRLF line endings and a comment line, to check that the simulator keeps both when it
    // appends.
    const QByteArray ajustes = "; ajustes do técnico\r\n"
                               "[SIMULADOR]\r\n"
                               "Fabricante=Sweda\r\n"
                               "IdFabricante=5\r\n"
                               "GrandeTotal=1234.50\r\n";
    grava(arquivoAjustes(), ajustes);
    const QString retorno = caminho(u"ecf_Retorno.ini"_qs);
    const auto ecf = carrega(PathSistema);

    EXPECT_EQ(ecf->DllVersao(), 1020);
    EXPECT_TRUE(ecf->Inicializa(u"Sweda"_qs, u"COM1"_qs, PathSistema));
    ecf->SetArqRetorno(retorno);
    ecf->SetHorarioVerao(false);
    ecf->Modelo();
    ecf->NumeroSerial();
    ecf->NumeroCaixa();
    ecf->CodigoModeloFiscal();
    // "1234.50" is bruto 12345000.
    EXPECT_EQ(ecf->GtAtu(), Currency::deBruto(12345000));
    ecf->ConfiguraArredondamento();
    ecf->ProgramaFormasPagamento(u"Ticket;Credito;Cheque;Cartao;Carteira;"_qs);
    EXPECT_TRUE(ecf->NomeiaTotalizadorNaoFiscal(3, u"Abertura"_qs));
    EXPECT_TRUE(ecf->NomeiaTotalizadorNaoFiscal(4, u"Sangria"_qs));
    EXPECT_EQ(ecf->IdFabricante(), 5);
    EXPECT_TRUE(ecf->CadastraRelatorioGerencial());
    EXPECT_TRUE(ecf->NomeiaRelatorioGerencial(u"DAV EMITIDOS"_qs));
    EXPECT_TRUE(ecf->NomeiaRelatorioGerencial(u"VENDAS"_qs));
    ecf->LeituraX();
    ecf->ReducaoZ();
    // A second ReducaoZ raises the ReducoesZ count to 2.
    ecf->ReducaoZ();
    // Renaming totaliser 3 replaces its name; its key keeps its first position.
    EXPECT_TRUE(ecf->NomeiaTotalizadorNaoFiscal(3, u"Troco"_qs));
    ecf->FecharPortaSerial();

    EXPECT_EQ(diario(), (QStringList{
                            u"DllVersao 1020"_qs,
                            u"Inicializa Sweda COM1 ok"_qs,
                            u"SetArqRetorno "_qs + retorno,
                            u"SetHorarioVerao 0"_qs,
                            u"Modelo"_qs,
                            u"NumeroSerial"_qs,
                            u"NumeroCaixa"_qs,
                            u"CodigoModeloFiscal"_qs,
                            u"GtAtu 12345000"_qs,
                            u"ConfiguraArredondamento"_qs,
                            u"ProgramaFormasPagamento Ticket;Credito;Cheque;Cartao;Carteira;"_qs,
                            u"NomeiaTotalizadorNaoFiscal 3 Abertura ok"_qs,
                            u"NomeiaTotalizadorNaoFiscal 4 Sangria ok"_qs,
                            u"IdFabricante 5"_qs,
                            u"CadastraRelatorioGerencial ok"_qs,
                            u"NomeiaRelatorioGerencial DAV EMITIDOS ok"_qs,
                            u"NomeiaRelatorioGerencial VENDAS ok"_qs,
                            u"LeituraX"_qs,
                            u"ReducaoZ"_qs,
                            u"ReducaoZ"_qs,
                            u"NomeiaTotalizadorNaoFiscal 3 Troco ok"_qs,
                            u"FecharPortaSerial"_qs,
                        }));

    // What was programmed is recorded beside the technician's lines, which stay as they were.
    const QByteArray depois = bytes(arquivoAjustes());
    // The technician's bytes remain as a prefix; everything the simulator wrote follows them.
    EXPECT_TRUE(depois.startsWith(ajustes)) << depois.toStdString();
    const IniFile ini(arquivoAjustes());
    EXPECT_EQ(ini.le(u"SIMULADOR", u"Fabricante"), u"Sweda"_qs);
    // Keys in the order each item was first programmed.
    EXPECT_EQ(ini.chaves(u"PROGRAMACAO"),
              (QStringList{u"FormasPagamento"_qs, u"Totalizador3"_qs, u"Totalizador4"_qs, u"Relatorios"_qs,
                           u"LeiturasX"_qs, u"ReducoesZ"_qs}));
    EXPECT_EQ(ini.le(u"PROGRAMACAO", u"FormasPagamento"), u"Ticket;Credito;Cheque;Cartao;Carteira;"_qs);
    EXPECT_EQ(ini.le(u"PROGRAMACAO", u"Totalizador3"), u"Troco"_qs);
    EXPECT_EQ(ini.le(u"PROGRAMACAO", u"Totalizador4"), u"Sangria"_qs);
    // Each report name is added with a ";" after it.
    EXPECT_EQ(ini.le(u"PROGRAMACAO", u"Relatorios"), u"DAV EMITIDOS;VENDAS;"_qs);
    EXPECT_EQ(ini.le(u"PROGRAMACAO", u"LeiturasX"), u"1"_qs);
    EXPECT_EQ(ini.le(u"PROGRAMACAO", u"ReducoesZ"), u"2"_qs);
    // Lines added to a CRLF file end in CRLF too.
    EXPECT_FALSE(depois.contains("\n[PROGRAMACAO]\n")) << "new lines end as the file's do";
}

TEST_F(DriverEcfTeste, OperacoesDeNomearQueFalham)
{
    const auto ecf = iniciado();
    // All four naming operations forced to fail.
    ajusta("Falhas=ProgramaFormasPagamento;NomeiaTotalizadorNaoFiscal;CadastraRelatorioGerencial;"
           "NomeiaRelatorioGerencial\n");
    // Returns nothing, yet journals falha.
    ecf->ProgramaFormasPagamento(u"Dinheiro;"_qs);
    EXPECT_FALSE(ecf->NomeiaTotalizadorNaoFiscal(3, u"Abertura"_qs));
    EXPECT_FALSE(ecf->CadastraRelatorioGerencial());
    EXPECT_FALSE(ecf->NomeiaRelatorioGerencial(u"DAV EMITIDOS"_qs));
    EXPECT_EQ(ultimas(diario(), 4), (QStringList{u"ProgramaFormasPagamento Dinheiro; falha"_qs,
                                                 u"NomeiaTotalizadorNaoFiscal 3 Abertura falha"_qs,
                                                 u"CadastraRelatorioGerencial falha"_qs,
                                                 u"NomeiaRelatorioGerencial DAV EMITIDOS falha"_qs}));
    // Failed operations record nothing under [PROGRAMACAO].
    EXPECT_FALSE(IniFile(arquivoAjustes()).temSecao(u"PROGRAMACAO"));

    // A printer refuses a totaliser it does not have, and a name that is empty.
    ajusta("");
    const struct {
        int indice;
        const char* nome;
        bool ok;
    } casos[] = {
        {1, "Abertura", true},    {99, "Suprimento", true}, {0, "Abertura", false},
        {100, "Abertura", false}, {-3, "Abertura", false},  {5, "", false},
    };
    for (const auto& c : casos) {
        const QString nome = QString::fromUtf8(c.nome);
        EXPECT_EQ(ecf->NomeiaTotalizadorNaoFiscal(c.indice, nome), c.ok) << c.indice;
        EXPECT_EQ(diario().last(), u"NomeiaTotalizadorNaoFiscal %1 %2 %3"_qs.arg(c.indice).arg(
                                       nome, c.ok ? u"ok"_qs : u"falha"_qs));
    }
    EXPECT_FALSE(ecf->NomeiaRelatorioGerencial(QString()));
    // Succeeds, yet adds no key to [PROGRAMACAO].
    EXPECT_TRUE(ecf->CadastraRelatorioGerencial());
    // Only the accepted totalisers were recorded; the refused ones and the empty report name left
    // nothing.
    EXPECT_EQ(IniFile(arquivoAjustes()).chaves(u"PROGRAMACAO"),
              (QStringList{u"Totalizador1"_qs, u"Totalizador99"_qs}));
}

TEST_F(DriverEcfTeste, TextosVaoEmWindows1252)
{
    const auto ecf = iniciado();
    // Characters with no 1252 byte become "?", one per code point even outside the basic plane,
    // and a newline becomes a space.
    const struct {
        QString texto;
        QByteArray esperado;
    } casos[] = {
        {u"Devolução"_qs, "Devolu\xE7\xE3o"},
        {u"€ 5,00"_qs, "\x80 5,00"},
        {u"Nº — “x” Œ"_qs, "N\xBA \x97 \x93x\x94 \x8C"},
        {u"日本"_qs, "??"},
        {u"a\U0001F600b"_qs, "a?b"},               // one mark for a character outside the basic plane
        {u"\u0080\u0081"_qs, "?\x81"},             // a C1 control 1252 redefines; one it leaves undefined
        {u"linha\nquebrada"_qs, "linha quebrada"}, // the journal keeps one line per call
    };
    for (const auto& c : casos) {
        EXPECT_TRUE(ecf->NomeiaRelatorioGerencial(c.texto));
        // Raw bytes are compared, as the journal holds 1252 text here, not UTF-8.
        EXPECT_EQ(linhasDoDiario().last(), "NomeiaRelatorioGerencial " + c.esperado + " ok")
            << c.texto.toStdString();
    }
}

TEST_F(DriverEcfTeste, CaminhosComAcento)
{
    // A folder with a space and non-ASCII letters, used for the library, the settings, the journal
    // and the return file.
    const QString pasta = caminho(u"Ação fiscal/"_qs);
    const auto ecf = carrega(pasta);
    EXPECT_EQ(ecf->caminho(), pasta + u"libg32cfi.so"_qs);
    ajusta("Fabricante=Elgin\n", pasta);
    EXPECT_TRUE(ecf->Inicializa(u"Elgin"_qs, u"COM1"_qs, pasta));
    const QString retorno = pasta + u"Retorno ç.ini"_qs;
    ecf->SetArqRetorno(retorno);
    ecf->Modelo();
    EXPECT_EQ(IniFile(retorno).le(u"ECF", u"MODELO"), u"MP-4000 TH FI"_qs);
    EXPECT_EQ(diario(pasta).last(), u"Modelo"_qs);
}

TEST_F(DriverEcfTeste, BibliotecaAusente)
{
    // The test only holds when the loader cannot find a libg32cfi.so by name, so it is skipped
    // otherwise.
    if (void* doSistema = dlopen("libg32cfi.so", RTLD_NOW | RTLD_LOCAL)) {
        dlclose(doSistema);
        GTEST_SKIP() << "this machine has a libg32cfi.so on its library path";
    }
    const QString vazia = caminho(u"vazia/"_qs);
    QDir().mkpath(vazia);
    try {
        DriverEcf::Carrega(vazia);
        FAIL() << "loaded a library that is not there";
    } catch (const ErroPdv& e) {
        // The message names the folder searched, says the library was not found and tells the user
        // to install the driver.
        EXPECT_TRUE(e.texto().contains(vazia)) << e.what();
        EXPECT_TRUE(e.texto().contains(u"libg32cfi.so não foi encontrada"_qs)) << e.what();
        EXPECT_TRUE(e.texto().contains(u"Instale o driver do ECF"_qs)) << e.what();
    }
}

TEST_F(DriverEcfTeste, BibliotecaQueNaoEhDriver)
{
    const struct {
        QString biblioteca; // installed as libg32cfi.so; empty: a text file
        QStringList cita;
        QStringList naoCita;
    } casos[] = {
        {QStringLiteral(PDV_G32CFI_PARCIAL),
         {u"ecf_SetArqRetorno"_qs, u"ecf_GtAtu"_qs, u"ecf_FecharPortaSerial"_qs,
          u"não é um driver de ECF"_qs},
         {u"ecf_DllVersao"_qs, u"ecf_Inicializa"_qs, u"ecf_Modelo"_qs}},
        {QString(), {u"não pôde ser carregada"_qs, u"Reinstale"_qs}, {}},
    };
    int n = 0;
    for (const auto& c : casos) {
        const QString pasta = caminho(u"caso%1/"_qs.arg(++n));
        if (c.biblioteca.isEmpty()) {
            QDir().mkpath(pasta);
            // A text file under the library's name, which the loader cannot open as a library.
            grava(pasta + DriverEcf::NomeBiblioteca, "isto não é uma biblioteca\n");
        } else {
            instala(pasta, c.biblioteca);
        }
        try {
            DriverEcf::Carrega(pasta);
            ADD_FAILURE() << "loaded " << pasta.toStdString();
        } catch (const ErroPdv& e) {
            // Every message names the full path of the library tried.
            EXPECT_TRUE(e.texto().contains(pasta + DriverEcf::NomeBiblioteca)) << e.what();
            for (const QString& t : c.cita)
                EXPECT_TRUE(e.texto().contains(t)) << e.what() << " / " << t.toStdString();
            for (const QString& t : c.naoCita)
                EXPECT_FALSE(e.texto().contains(t)) << e.what() << " / " << t.toStdString();
        }
    }
}

// The simulator stands in for a maker's library that a careless caller may drive: nothing it is
// given may bring the program down.
TEST_F(DriverEcfTeste, EntradasRuinsNaoDerrubamOSimulador)
{
    instala(PathSistema);
    // Opened directly, not through DriverEcf, so the entry points can be given null and oversized
    // arguments.
    void* biblioteca =
        dlopen(QFile::encodeName(PathSistema + DriverEcf::NomeBiblioteca).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(biblioteca, nullptr) << dlerror();
    const auto funcao = [&](const char* nome) { return dlsym(biblioteca, nome); };
    const auto inicializa = reinterpret_cast<decltype(&ecf_Inicializa)>(funcao("ecf_Inicializa"));
    const auto setArqRetorno = reinterpret_cast<decltype(&ecf_SetArqRetorno)>(funcao("ecf_SetArqRetorno"));
    const auto modelo = reinterpret_cast<decltype(&ecf_Modelo)>(funcao("ecf_Modelo"));
    const auto formas =
        reinterpret_cast<decltype(&ecf_ProgramaFormasPagamento)>(funcao("ecf_ProgramaFormasPagamento"));
    const auto totalizador =
        reinterpret_cast<decltype(&ecf_NomeiaTotalizadorNaoFiscal)>(funcao("ecf_NomeiaTotalizadorNaoFiscal"));
    const auto relatorio =
        reinterpret_cast<decltype(&ecf_NomeiaRelatorioGerencial)>(funcao("ecf_NomeiaRelatorioGerencial"));
    const auto versao = reinterpret_cast<decltype(&ecf_DllVersao)>(funcao("ecf_DllVersao"));
    const auto leituraX = reinterpret_cast<decltype(&ecf_LeituraX)>(funcao("ecf_LeituraX"));

    // Null texts read as empty ones; the folder stays the library's own.
    EXPECT_EQ(inicializa(nullptr, nullptr, nullptr), 1);
    setArqRetorno(nullptr);
    modelo();
    formas(nullptr);
    EXPECT_EQ(totalizador(3, nullptr), 0);
    EXPECT_EQ(relatorio(nullptr), 0);
    ajusta("Fabricante=Sweda\n");
    // Now Fabricante=Sweda is required, and a null maker reads as empty, so it fails.
    EXPECT_EQ(inicializa(nullptr, "COM1", nullptr), 0);
    EXPECT_EQ(diario(),
              (QStringList{u"Inicializa   ok"_qs, u"SetArqRetorno "_qs, u"Modelo"_qs,
                           u"ProgramaFormasPagamento "_qs, u"NomeiaTotalizadorNaoFiscal 3  falha"_qs,
                           u"NomeiaRelatorioGerencial  falha"_qs, u"Inicializa  COM1 falha"_qs}));

    // A settings file no one would write reads as missing, and is never rewritten.
    QByteArray enorme = "[SIMULADOR]\nVersao=1019\n";
    // 2 MiB of filler after a valid key: Versao=1019 is not read (1020 comes back), and LeituraX
    // leaves the file as it was.
    enorme += QByteArray(2 * 1024 * 1024, 'x');
    grava(arquivoAjustes(), enorme);
    EXPECT_EQ(versao(), 1020);
    EXPECT_EQ(inicializa("Sweda", "COM1", nullptr), 1);
    leituraX();
    EXPECT_EQ(bytes(arquivoAjustes()), enorme);

    QByteArray binario;
    // Byte noise, embedded NULs and an unclosed section header; the calls must return, and
    // Inicializa still succeeds as if there were no settings.
    for (int i = 0; i < 65536; ++i) binario.append(char((i * 131 + 7) % 256));
    for (const QByteArray& lixo :
         {binario, QByteArray("[SIMULADOR\0]\nVersao=1\0\n[", 24), QByteArray("[")}) {
        grava(arquivoAjustes(), lixo);
        (void)versao();
        EXPECT_EQ(inicializa("Sweda", "COM1", nullptr), 1);
        leituraX();
        modelo();
    }

    // A folder that is not there: nothing to read, nowhere to write, no harm.
    const QString ausente = caminho(u"nao/existe/"_qs);
    // A folder that does not exist is accepted, and later calls neither create it nor fail.
    EXPECT_EQ(inicializa("Sweda", "COM1", QFile::encodeName(ausente).constData()), 1);
    setArqRetorno(QFile::encodeName(ausente + u"retorno.ini"_qs).constData());
    modelo();
    leituraX();
    // A 100000-character report name is accepted.
    EXPECT_EQ(relatorio(QByteArray(100000, 'r').constData()), 1);
    // No part of the missing path was created.
    EXPECT_FALSE(QFileInfo::exists(caminho(u"nao"_qs)));
    dlclose(biblioteca);
}

} // namespace
} // namespace pdv::teste
