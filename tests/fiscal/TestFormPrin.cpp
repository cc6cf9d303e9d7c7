// The main window with the printer simulator on an embedded database at the current structure:
// each test reads the simulator's journal where the driver was used.

#include "config/Cript.h"
#include "config/Encerramento.h"
#include "config/Globais.h"
#include "config/IniFile.h"
#include "data/Consultas.h"
#include "data/sql/SqlTexto.h"
#include "datamodule/LinhasSemeadas.h"
#include "fiscal/DadosPaf.h"
#include "fiscal/UnitPrin.h"
#include "forms/controles/AlignEdit.h"
#include "forms/controles/EditCGC.h"
#include "forms/controles/Grade.h"
#include "forms/padrao/Label.h"
#include "forms/padrao/Panel.h"
#include "nfce/tNFCe.h"
#include "schema/AtualizacaoFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

namespace pdv::teste {
namespace {

// Fixture for the main window tests: opens the database at the current structure, points the
// globals at the test folders, installs the driver library and seeds two users, so each test only
// opens the window and reads the simulator's journal.
class FormPrinTeste : public AtualizacaoFixture {
public:
    // Read by the atualizaSistema hook that abreJanela installs, and by
    // SemLoginOuVersoesErradasEncerram, which then expects a second box after the version message.
    bool falhaAtualizacao = false; // the updater's placing fails

    // ecf_simulador.ini with these [SIMULADOR] lines.
    void simulador(const QStringList& linhas)
    {
        // The file is rewritten whole on each call, so no line from an earlier call survives; an
        // empty list leaves only the section header, which is the simulator's default setup.
        escreveArquivo(u"ecf_simulador.ini"_qs, ("[SIMULADOR]\n" + linhas.join(u'\n') + u'\n').toUtf8());
    }

protected:
    void SetUp() override
    {
        // The base SetUp must run first, because abre, caminho and escreveArquivo all work inside
        // the folders it prepares.
        AtualizacaoFixture::SetUp();
        abre(Modelo::Atualizada, u"central.db"_qs);
        PathTemp = caminho(u"temp/"_qs);
        QDir().mkpath(PathTemp);
        CnpjEstabelecimento = u"11.222.333/0001-81"_qs;
        // QFile::copy does not overwrite, so the copy fails if the library is already there;
        // ASSERT_TRUE then stops the test before any driver call. The "sem driver" case deletes
        // this copy to check the missing-library path.
        ASSERT_TRUE(QFile::copy(QStringLiteral(PDV_G32CFI), PathSistema + u"libg32cfi.so"_qs));
        simulador({});
        // Two users with their passwords in the encrypted COD1 rights text; LoginSoParaOUsuario1
        // shows that only user 1 may use the window, so user 2 exists to be refused.
        for (const auto& [codigo, senha] : {std::pair{1, "111111"}, std::pair{2, "222222"}})
            InsereLinha(u"USUARIO"_qs,
                        {{u"CODIGO"_qs, codigo},
                         {u"NOME"_qs, u"USUARIO %1"_qs.arg(codigo)},
                         {u"COD1"_qs, Cript(u"0000=0000;SENHA=%1;"_qs.arg(QLatin1String(senha)), 1, 0)}});
    }

    // Returns the simulator's journal split into non-empty lines, or an empty list while the file
    // does not exist yet, so a test can read it before any driver call.
    QStringList diario() const
    {
        QFile f(PathSistema + u"ecf_simulador.log"_qs);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }
    // Opens the window with user 1 logged in; the start-up already ran.
    std::unique_ptr<TFormPrin> abreJanela(const QStringList& login = {u"1"_qs, u"111111"_qs})
    {
        // The login answers are queued on the desk double, which hands them in order to the
        // window's prompts; a refused first login, as in LoginSoParaOUsuario1, uses up two answers
        // before the next pair.
        for (const QString& t : login) desk.textos.push_back(t);
        auto prin = std::make_unique<TFormPrin>();
        prin->inicio = [] {};
        // Counts each update attempt, and throws the same error a failed download would raise when
        // falhaAtualizacao is set; SemLoginOuVersoesErradasEncerram compares the count with the
        // number each case expects.
        prin->atualizaSistema = [this] {
            ++atualizacoes;
            if (falhaAtualizacao) throw ErroPdv(u"Falha no recebimento dos arquivos do FTP."_qs);
        };
        // The login, driver and version checks have all run by the time show returns, because
        // every test reads their results straight after abreJanela.
        prin->show();
        return prin;
    }
    // Setting the text and calling the click handler are two steps. The Elgin case in
    // NFCeEDepoisUmaImpressora calls them separately so it can catch the handler's throw.
    void escolhe(TFormPrin& prin, const QString& fabricante)
    {
        prin.edtFabricante->setCurrentText(fabricante);
        prin.edtFabricanteClick();
    }
    // Runs the query on the shared tQry1 and returns the first column of the first row, trimmed,
    // or "(nenhuma)" when no row comes back. For example, a COUNT(*) over one matching row gives
    // "1".
    QString unico(const QString& sql)
    {
        AbreSql(sql);
        const QString r =
            base->tQry1.vazio() ? u"(nenhuma)"_qs : base->tQry1.campos().front()->texto().trimmed();
        // Closing the query lets the next call reuse tQry1.
        base->tQry1.fecha();
        return r;
    }

    // Reset to zero before each case of the table test, since one window opening may attempt at
    // most one update.
    int atualizacoes = 0;
};

TEST_F(FormPrinTeste, LoginSoParaOUsuario1)
{
    // User 2 is refused with one box, then the queued user 1 logs in, so the refusal does not end
    // the application.
    const auto prin = abreJanela({u"2"_qs, u"222222"_qs, u"1"_qs, u"111111"_qs});
    EXPECT_EQ(desk.textosDasCaixas(), QStringList{u"Aplicativo indisponível ao usuário informado."_qs});
    EXPECT_FALSE(EncerramentoPedido());
    EXPECT_EQ(CodUsuario, 1);
    EXPECT_EQ(ModoSistema, 2);
    EXPECT_EQ(prin->lblVersao->text(), u"v.1.31"_qs);
    EXPECT_EQ(prin->edtCnpjEstab->text(), u"11.222.333/0001-81"_qs);
    EXPECT_EQ(prin->edtCnpjDev->text(), CnpjDesenvolvedora);
    EXPECT_EQ(prin->edtMD5->text(), Md5Aplicativo);
    EXPECT_EQ(prin->edtFabricante->currentIndex(), -1);
    EXPECT_FALSE(prin->pnlEcf->isHidden());
    // No printer has been chosen yet, so the journal holds only the driver's version query.
    EXPECT_EQ(diario(), QStringList{u"DllVersao 1020"_qs}); // no printer chosen, none initialised

    prin->close();
    // Closing the window closes the serial port as its last driver call.
    EXPECT_EQ(diario().last(), u"FecharPortaSerial"_qs);
}

// An empty password never logs in, whatever user 1's rights text holds.
TEST_F(FormPrinTeste, SenhaVaziaNuncaEntra)
{
    // COD1 as SQL NULL, as an empty string, as rights text with no SENHA key, and as rights text
    // whose SENHA is empty.
    const QVariant direitos[] = {QVariant(), u""_qs, Cript(u"0000=0000;"_qs, 1, 0),
                                 Cript(u"0000=0000;SENHA=;USERINATIVO=N;"_qs, 1, 0)};
    for (const QVariant& cod1 : direitos) {
        SCOPED_TRACE(qPrintable(cod1.toString()));
        // A null QVariant is written as SQL NULL; any other value is quoted with QuotedStr.
        ExecSql(u"UPDATE USUARIO SET COD1 = "_qs + (cod1.isNull() ? u"NULL"_qs : QuotedStr(cod1.toString())) +
                    u" WHERE CODIGO = 1"_qs,
                true);
        // The boxes and the closing request are cleared on every pass, so each window opening is
        // judged on its own.
        desk.limpa();
        CancelaPedidoEncerramento();
        const auto prin = abreJanela({u"1"_qs, QStringLiteral("")}); // Enter in an empty box
        EXPECT_EQ(CodUsuario, 0);
        EXPECT_TRUE(EncerramentoPedido());
        EXPECT_EQ(desk.textosDasCaixas(), QStringList{u"Senha inválida, tente novamente."_qs});
    }
}

TEST_F(FormPrinTeste, SemLoginOuVersoesErradasEncerram)
{
    // Each case prepares the failure, opens the window and expects the application to end. The
    // message is matched with startsWith because the boxes may carry more text after it.
    const struct {
        const char* caso;
        std::function<void(FormPrinTeste&)> prepara;
        const char* mensagem; // the start of the one box shown; empty: none
        // The expected number of update attempts: a mismatched application version triggers one
        // attempt, while a missing or wrong driver triggers none.
        int atualizacoes;
    } casos[] = {
        {"login fechado", [](FormPrinTeste&) {}, "", 0},
        {"driver 1019", [](FormPrinTeste& t) { t.simulador({u"Versao=1019"_qs}); },
         "Versão de g32cfi.dll é inválida.\n   Versão Esperada:  1020\n   Versão Instalada:  1019", 0},
        {"sem driver", [](FormPrinTeste&) { QFile::remove(PathSistema + u"libg32cfi.so"_qs); },
         "A biblioteca do ECF libg32cfi.so", 0},
        {"programa de outra versão", [](FormPrinTeste&) { FlagDb(u"VERCADECF"_qs, u"1.32"_qs); },
         "Versão do aplicativo é inválida.\n   Versão aguardada:  1.32\n   Versão instalada:  1.31", 1},
        {"atualização que falha",
         [](FormPrinTeste& t) {
             t.falhaAtualizacao = true;
             FlagDb(u"VERCADECF"_qs, u"1.30"_qs);
         },
         "Versão do aplicativo é inválida.\n   Versão aguardada:  1.30\n   Versão instalada:  1.31", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        desk.limpa();
        CancelaPedidoEncerramento();
        atualizacoes = 0;
        c.prepara(*this);
        // The closed-login case queues no answers, so the login prompt gets nothing and the
        // application ends without showing a box.
        const QStringList login =
            QByteArray(c.caso) == "login fechado" ? QStringList{} : QStringList{u"1"_qs, u"111111"_qs};
        const auto prin = abreJanela(login);
        EXPECT_TRUE(EncerramentoPedido());
        const QStringList caixas = desk.textosDasCaixas();
        if (*c.mensagem) {
            // falhaAtualizacao is set only by the last case, so only there does a second box (the
            // update error) follow the version message.
            ASSERT_EQ(caixas.size(), falhaAtualizacao ? 2 : 1);
            EXPECT_TRUE(caixas[0].startsWith(QString::fromUtf8(c.mensagem))) << qPrintable(caixas[0]);
        } else {
            EXPECT_TRUE(caixas.isEmpty());
        }
        // For example, with VERCADECF set to 1.32 and version 1.31 installed, the window shows the
        // version box and makes one update attempt.
        EXPECT_EQ(atualizacoes, c.atualizacoes);
    }
}

TEST_F(FormPrinTeste, NFCeEDepoisUmaImpressora)
{
    QDir().mkpath(PathSistema + u"NFC-e"_qs);
    // The NFC-e settings and both branches are written before the window opens, because the window
    // loads them when it starts.
    tNFCe::GravaConfigNFCe(u"Ambiente"_qs, u"Produção"_qs);
    tNFCe::GravaConfigNFCe(u"Serie"_qs, u"3"_qs);
    tNFCe::GravaConfigNFCe(u"COO"_qs, u"120"_qs);
    for (int codigo : {1, 2})
        InsereLinha(u"FILIAIS"_qs, {{u"CODIGO"_qs, codigo},
                                    {u"NOME"_qs, u" LOJA %1 "_qs.arg(codigo)},
                                    {u"CERT_TIPO"_qs, u"A1"_qs},
                                    {u"CERT_NFCE"_qs, u"LOJA:%1"_qs.arg(codigo)}});
    const auto prin = abreJanela();
    // The branches' certificates, the first row current.
    EXPECT_EQ(prin->tGradeCert->Linhas(), 3);
    EXPECT_EQ(prin->tGradeCert->Celula(1, 2), u"LOJA 2"_qs);
    EXPECT_EQ(prin->tGradeCert->Celula(4, 2), u"LOJA:2"_qs);
    // The grid's current row is 1 while the selection model reports row 0; both point at the first
    // branch.
    EXPECT_EQ(prin->tGradeCert->Linha(), 1);
    for (const auto& i : prin->tGradeCert->selectionModel()->selectedIndexes())
        EXPECT_EQ(i.row(), 0) << i.column();

    // In NFC-e mode no printer is initialised, the buttons that need a printer are disabled, and
    // the series, number and environment come from the NFC-e settings.
    escolhe(*prin, u"NFC-e"_qs);
    EXPECT_TRUE(prin->btnF1->isHidden() || prin->pnlEcf->isHidden());
    EXPECT_TRUE(prin->edtPorta->isHidden());
    for (QPushButton* b : {prin->btnLX, prin->btnReducaoZ, prin->btnCadastarEcf})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(prin->btnCadastraFormasPagto->isEnabled());
    EXPECT_EQ(prin->edtSerieNFCe->text(), u"3"_qs);
    EXPECT_EQ(prin->edtCOONFCe->text(), u"120"_qs);
    EXPECT_EQ(prin->BoxAmbienteNfce->currentText(), u"Produção"_qs);
    EXPECT_FALSE(diario().join(u'\n').contains(u"Inicializa"_qs));

    // Switching to a printer hides the NFC-e panel, clears its fields, and initialises the printer
    // on COM1. It also sets the results file and the daylight-saving flag, in that order.
    escolhe(*prin, u"Sweda"_qs);
    EXPECT_FALSE(prin->pnlEcf->isHidden());
    EXPECT_TRUE(prin->pnlNFCe->isHidden());
    for (QPushButton* b : {prin->btnLX, prin->btnReducaoZ, prin->btnCadastarEcf}) EXPECT_TRUE(b->isEnabled());
    EXPECT_TRUE(prin->edtSerieNFCe->text().isEmpty());
    const QStringList d = diario();
    ASSERT_GE(d.size(), 3);
    EXPECT_EQ(d.mid(d.size() - 3), (QStringList{u"Inicializa Sweda COM1 ok"_qs,
                                                u"SetArqRetorno "_qs + PathSistema + u"ecf_Retorno.ini"_qs,
                                                u"SetHorarioVerao 0"_qs}));

    // A printer that does not answer.
    simulador({u"Falhas=Inicializa"_qs});
    // With the simulator failing Inicializa, the handler shows its box and then throws
    // AbortoSilencioso to stop the action.
    prin->edtFabricante->setCurrentText(u"Elgin"_qs);
    EXPECT_THROW(prin->edtFabricanteClick(), AbortoSilencioso);
    EXPECT_EQ(desk.textosDasCaixas().last(), u"Falha na inicialização do ECF."_qs);
}

TEST_F(FormPrinTeste, ObtemIdentidadeDaImpressora)
{
    // The serial carries a trailing space that the window trims. The grand total 1234.5 is shown
    // in Brazilian format as "1.234,50".
    simulador({u"Modelo=MP-4000 TH FI"_qs, u"Marca=SIMULADOR"_qs, u"Tipo=ECF-IF"_qs, u"NumeroSerie=SM123 "_qs,
               u"NumeroCaixa=7"_qs, u"GrandeTotal=1234.5"_qs});
    // Two registered printers of the same brand and model, with codes 1 and 2 from the letters 'A'
    // and 'B', so the brand-and-model lookup has a choice to make.
    for (const char* codigo : {"A", "B"})
        InsereLinha(u"FC_ECF"_qs, {{u"CODIGO"_qs, codigo[0] - 'A' + 1},
                                   {u"SERIAL"_qs, u"OUTRA"_qs + QLatin1String(codigo)},
                                   {u"MARCA"_qs, u"SIMULADOR"_qs},
                                   {u"MODELO"_qs, u"MP-4000 TH FI"_qs},
                                   {u"CODFISCO"_qs, QLatin1String(codigo)}});
    const auto prin = abreJanela();
    escolhe(*prin, u"Bematech"_qs);

    // Ctrl+F1 does not query the printer; only a plain F1 does.
    QTest::keyClick(prin.get(), Qt::Key_F1, Qt::ControlModifier);
    EXPECT_FALSE(diario().contains(u"Modelo"_qs));
    QTest::keyClick(prin.get(), Qt::Key_F1);
    EXPECT_TRUE(diario().contains(u"Modelo"_qs));
    EXPECT_EQ(prin->edtModelo->text(), u"MP-4000 TH FI"_qs);
    EXPECT_EQ(prin->edtMarca->text(), u"SIMULADOR"_qs);
    EXPECT_EQ(prin->edtTipo->text(), u"ECF-IF"_qs);
    EXPECT_EQ(prin->edtSerial->text(), u"SM123"_qs);
    EXPECT_EQ(prin->edtNCaixa->text(), u"7"_qs);
    EXPECT_EQ(prin->edtCodFisco->text(), u"B"_qs); // the greater registered code of brand and model
    EXPECT_EQ(prin->edtGrandeTotal->text(), u"1.234,50"_qs);
    EXPECT_EQ(prin->lblMarca->text(), u"| Marca:"_qs);

    // A code the printer reports wins.
    simulador({u"NumeroSerie=SM123"_qs, u"CodModeloFiscal=EP0512"_qs});
    prin->btnF1Click();
    EXPECT_EQ(prin->edtCodFisco->text(), u"EP0512"_qs);

    // The national code by hand: up to ten characters.
    desk.textos = {u"ABCDEFGHIJK"_qs};
    EXPECT_THROW(prin->edtCodFiscoDblClick(), AbortoSilencioso);
    EXPECT_EQ(desk.textosDasCaixas().last(),
              u"Código Nacional de Identificação da ECF não pode ser maior que 10 caracteres."_qs);
    desk.textos = {u" ABCDEFGHIJ "_qs};
    prin->edtCodFiscoDblClick();
    EXPECT_EQ(prin->edtCodFisco->text(), u"ABCDEFGHIJ"_qs);

    // Choosing a maker again clears what the last one told.
    escolhe(*prin, u"Daruma"_qs);
    EXPECT_TRUE(prin->edtSerial->text().isEmpty());
    desk.textos = {u"X"_qs};
    EXPECT_THROW(prin->edtCodFiscoDblClick(), AbortoSilencioso);
    EXPECT_EQ(desk.textosDasCaixas().last(), u"Dados da ECF não obtido."_qs);
}

// The window shows only what the printer answered now: never what an earlier run left in the
// results file, and nothing at all while no printer is initialised.
TEST_F(FormPrinTeste, SoMostraORespondidoPelaImpressoraIniciada)
{
    // The stale content is written into the results file before each attempt, so any value read
    // from it would show up in the fields.
    const QString retorno = PathSistema + u"ecf_Retorno.ini"_qs;
    const QByteArray antigo = "[ECF]\nMODELO=ANTIGO\nNumeroSerie=VELHA123\nNumeroCaixa=9\n";
    simulador({u"NumeroSerie=SM0001"_qs, u"NumeroCaixa=7"_qs, u"Falhas=Inicializa"_qs});
    const auto prin = abreJanela();
    const QString nenhum =
        u"Nenhum ECF foi iniciado.\nEscolha o fabricante do ECF e confira a porta antes de "
        "obter os seus dados."_qs;
    // With no initialised printer, both reading the printer and writing the control file are
    // refused with the same box. Neither creates ecf_uso.ini, and the printer is never asked for
    // its model.
    const auto recusa = [&](const char* caso) {
        SCOPED_TRACE(caso);
        escreveArquivo(u"ecf_Retorno.ini"_qs, antigo);
        desk.limpa();
        EXPECT_THROW(prin->btnF1Click(), AbortoSilencioso);
        EXPECT_THROW(prin->btnArqControlePafClick(), AbortoSilencioso);
        EXPECT_EQ(desk.textosDasCaixas(), (QStringList{nenhum, nenhum}));
        EXPECT_TRUE(prin->edtSerial->text().isEmpty());
        EXPECT_FALSE(QFile::exists(PathSistema + u"ecf_uso.ini"_qs));
        EXPECT_FALSE(diario().contains(u"Modelo"_qs));
    };
    recusa("nenhum fabricante escolhido");
    // A printer whose start-up failed counts as not initialised, the same as no maker chosen at
    // all.
    prin->edtFabricante->setCurrentText(u"Bematech"_qs);
    EXPECT_THROW(prin->edtFabricanteClick(), AbortoSilencioso);
    recusa("a impressora não iniciou");

    // A printer that leaves some questions unanswered shows those labels empty.
    simulador({u"NumeroSerie=SM0001"_qs, u"NumeroCaixa=7"_qs, u"SemResposta=Modelo;NumeroSerial"_qs});
    escolhe(*prin, u"Bematech"_qs);
    escreveArquivo(u"ecf_Retorno.ini"_qs, antigo);
    prin->btnF1Click();
    EXPECT_TRUE(prin->edtModelo->text().isEmpty());
    EXPECT_TRUE(prin->edtSerial->text().isEmpty());
    EXPECT_EQ(prin->edtNCaixa->text(), u"7"_qs);
    EXPECT_FALSE(IniFile(retorno).le(u"ECF"_qs, u"MODELO"_qs).contains(u"ANTIGO"_qs));
}

// A cash register's display may be 800 × 600: the window fits it with a window manager's frame
// and title bar, in both modes, and no caption, button or filled box is narrower than its text.
TEST_F(FormPrinTeste, CabeNumaTelaDe800x600)
{
    // The frame and title-bar sizes assumed for a typical window manager. The window fits if width
    // + 8 ≤ 800 and height + 38 ≤ 600.
    constexpr int Borda = 4, BarraDeTitulo = 30;
    QDir().mkpath(PathSistema + u"NFC-e"_qs);
    tNFCe::GravaConfigNFCe(u"Ambiente"_qs, u"Homologação"_qs);
    const auto prin = abreJanela();
    // A long commercial name fills its box, so the width check below has real text to measure.
    prin->edtNomeCom->setText(u"Quarvelin"_qs);
    for (const QString& fabricante : {u"Bematech"_qs, u"NFC-e"_qs}) {
        SCOPED_TRACE(qPrintable(fabricante));
        escolhe(*prin, fabricante);
        // Lets the layout settle after the mode switch, before any size is measured.
        QApplication::processEvents();
        EXPECT_LE(prin->width() + 2 * Borda, 800);
        EXPECT_LE(prin->height() + BarraDeTitulo + 2 * Borda, 600);
        for (QWidget* w : prin->findChildren<QWidget*>()) {
            // Hidden widgets and widgets in other top-level windows, such as popups, are skipped.
            if (!w->isVisibleTo(prin.get()) || w->window() != prin.get()) continue;
            const QString nome = w->objectName();
            if (qobject_cast<QLabel*>(w) || qobject_cast<QPushButton*>(w)) {
                EXPECT_GE(w->width(), w->minimumSizeHint().width()) << qPrintable(nome);
            } else if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->text().isEmpty()) {
                // QLineEdit keeps 2 pixels each side of its text, inside its frame.
                const int moldura = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
                // For example, 100 pixels of text in a box whose frame is 1 pixel wide needs a box
                // at least 106 pixels wide.
                EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance(e->text()) + 4 + 2 * moldura)
                    << qPrintable(nome);
            }
        }
    }
}

TEST_F(FormPrinTeste, CadastroNoBancoSubstituiOAnterior)
{
    simulador({u"NumeroSerie=SM0001"_qs, u"NumeroCaixa=7"_qs, u"CodModeloFiscal=EP0512"_qs});
    const auto prin = abreJanela();
    escolhe(*prin, u"Sweda"_qs);
    prin->btnF1Click();
    // F1 asks for model, serial, register number and model code in that order, then the grand
    // total, which is 0 because the simulator sets none.
    EXPECT_TRUE(
        diario().join(u'\n').endsWith(u"Modelo\nNumeroSerial\nNumeroCaixa\nCodigoModeloFiscal\nGtAtu 0"_qs))
        << qPrintable(diario().join(u" | "));
    prin->btnCadastarEcfClick();
    const QString codigo = unico(u"SELECT codigo FROM fc_ecf WHERE serial = 'SM0001'"_qs);
    // Registering the same serial twice keeps one fc_ecf row with the same code and one '2D' regr
    // row. That row's flagStr encrypts the register number followed by the serial, "7" then
    // "SM0001".
    prin->btnCadastarEcfClick();
    EXPECT_EQ(unico(u"SELECT COUNT(*) FROM fc_ecf WHERE serial = 'SM0001'"_qs), u"1"_qs);
    EXPECT_EQ(unico(u"SELECT codigo FROM fc_ecf WHERE serial = 'SM0001'"_qs), codigo);
    EXPECT_EQ(unico(u"SELECT COUNT(*) FROM regr WHERE tipo = '2D'"_qs), u"1"_qs);
    EXPECT_EQ(unico(u"SELECT ecfcod FROM regr WHERE tipo = '2D'"_qs), codigo);
    EXPECT_EQ(unico(u"SELECT flagStr FROM regr WHERE tipo = '2D'"_qs), Cript(u"7SM0001"_qs, 1, 0));
    EXPECT_EQ(desk.textosDasCaixas(), (QStringList{u"Concluído."_qs, u"Concluído."_qs}));

    // Refused by the database: nothing half written.
    const struct {
        const char* caso;
        QStringList simulador;
    } recusas[] = {
        {"caixa vazio", {u"NumeroSerie=SM0002"_qs, u"NumeroCaixa="_qs}},
        {"serial maior que a coluna", {u"NumeroSerie=SM0123456789012345678901"_qs, u"NumeroCaixa=8"_qs}},
        {"caixa que não é número", {u"NumeroSerie=SM0003"_qs, u"NumeroCaixa=1 OR 1=1"_qs}},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.caso);
        simulador(r.simulador);
        // F1 reads the broken values into the window before the registration is tried.
        prin->btnF1Click();
        desk.limpa();
        EXPECT_ANY_THROW(prin->btnCadastarEcfClick());
        EXPECT_EQ(desk.textosDasCaixas().value(0), u"Falha no processamento da transação atual."_qs);
        // The counts stay at one row each, so a refused registration leaves neither table half
        // written.
        EXPECT_EQ(unico(u"SELECT COUNT(*) FROM fc_ecf"_qs), u"1"_qs);
        EXPECT_EQ(unico(u"SELECT COUNT(*) FROM regr WHERE tipo = '2D'"_qs), u"1"_qs);
    }

    // Choosing the maker again clears the values already read, so registering is refused until F1
    // runs again.
    escolhe(*prin, u"Sweda"_qs);
    EXPECT_THROW(prin->btnCadastarEcfClick(), AbortoSilencioso);
    EXPECT_EQ(desk.textosDasCaixas().last(), u"Dados da ECF não obtidos."_qs);
}

TEST_F(FormPrinTeste, TotalizadoresConformeOFabricante)
{
    // The four report failures expected, in this order, after the report-registration failure box.
    const QStringList relatorios = {u"Falha ao cadastrar Relatorio Gerencial \"Id. PAF-ECF\"."_qs,
                                    u"Falha ao cadastrar Relatorio Gerencial \"Meios Pagto.\"."_qs,
                                    u"Falha ao cadastrar Relatorio Gerencial \"DAV EMITIDOS\"."_qs,
                                    u"Falha ao cadastrar Relatorio Gerencial \"PARAM DE CONFIG\"."_qs};
    const QString concluido =
        u"Concluído.\nOs totalizadores podem ser verificados na seção \"Totalizadores Não Fiscais\" da Leitura X."_qs;
    const auto prin = abreJanela();

    // With maker id 3, Abertura is named as totalizer 3 and Recebimento as totalizer 4 before the
    // maker id is queried, and no Sangria totalizer is named.
    simulador({u"IdFabricante=3"_qs});
    escolhe(*prin, u"Daruma"_qs);
    prin->btnTotNaoFiscoClick();
    EXPECT_EQ(desk.textosDasCaixas(), QStringList{concluido});
    const QString d3 = diario().join(u'\n');
    EXPECT_TRUE(
        d3.contains(u"NomeiaTotalizadorNaoFiscal 3 Abertura ok\nNomeiaTotalizadorNaoFiscal 4 Recebimento ok\n"
                    "IdFabricante 3\nNomeiaRelatorioGerencial Id. PAF-ECF ok"_qs))
        << qPrintable(d3);
    EXPECT_FALSE(d3.contains(u"Sangria"_qs));

    // Every naming call fails here, yet the sequence does not stop. Each totalizer and each report
    // gets its own box, and the run still ends with the completion message.
    simulador({u"IdFabricante=5"_qs,
               u"Falhas=NomeiaTotalizadorNaoFiscal;CadastraRelatorioGerencial;NomeiaRelatorioGerencial"_qs});
    desk.limpa();
    prin->btnTotNaoFiscoClick();
    EXPECT_EQ(desk.textosDasCaixas(), QStringList({u"Falha ao cadastrar totalizador \"Abertura\"."_qs,
                                                   u"Falha ao cadastrar totalizador \"Recebimento\"."_qs,
                                                   u"Falha ao cadastrar totalizador \"Sangria\"."_qs,
                                                   u"Falha ao cadastrar totalizador \"Suprimento\"."_qs,
                                                   u"Falha ao cadastrar os Relatórios Gerenciais."_qs}) +
                                          relatorios + QStringList{concluido});

    // Payment methods, and readings only when confirmed.
    prin->btnCadastraFormasPagtoClick();
    EXPECT_TRUE(diario().contains(u"ProgramaFormasPagamento Ticket;Credito;Cheque;Cartao;Carteira;"_qs));
    // The answers are consumed in order: "Não" declines the Z reading, so nothing is sent, and
    // "Sim" confirms the X reading.
    desk.respostas = {DesktopService::Resposta::Nao, DesktopService::Resposta::Sim};
    prin->btnReducaoZClick();
    EXPECT_FALSE(diario().contains(u"ReducaoZ"_qs));
    prin->btnLXClick();
    EXPECT_TRUE(diario().contains(u"LeituraX"_qs));
}

TEST_F(FormPrinTeste, ArquivoDeControle)
{
    simulador({u"NumeroSerie=SM0001"_qs, u"NumeroCaixa=7"_qs, u"CodModeloFiscal=EP0512"_qs,
               u"GrandeTotal=1234.5"_qs});
    const auto prin = abreJanela();
    const QString arquivo = PathSistema + u"ecf_uso.ini"_qs;
    escolhe(*prin, u"Bematech"_qs);
    prin->btnF1Click();
    EXPECT_TRUE(diario().contains(u"GtAtu 12345000"_qs));

    // Not registered yet: the file is not touched.
    EXPECT_THROW(prin->btnArqControlePafClick(), AbortoSilencioso);
    EXPECT_TRUE(desk.textosDasCaixas().last().startsWith(u"ECF não cadastrado."_qs));
    EXPECT_FALSE(QFile::exists(arquivo));

    prin->btnCadastarEcfClick();
    prin->edtFormaPagtoDN->setText(u"Dinheiro"_qs);
    prin->edtFormaPagtoCC->setText(u"FIADO"_qs);
    prin->edtMD5->setText(u"0123"_qs); // the registered digest is written, not the box
    prin->btnArqControlePafClick();
    EXPECT_EQ(desk.textosDasCaixas().last(), u"Concluído."_qs);

    const int r = prin->rotacaoControle();
    EXPECT_EQ(r, 2); // "1" and "1"
    const IniFile uso(arquivo);
    // Each key is stored upper-cased and encrypted with the rotation; its value is read back,
    // trimmed and decrypted with the same rotation.
    const auto codificada = [&](const QString& chave) {
        return Cript(uso.le(u"ECF"_qs, Cript(chave.toUpper(), 1, r).toUpper()).trimmed(), 0, r);
    };
    EXPECT_EQ(codificada(u"FABRICANTE"_qs), u"Bematech"_qs);
    EXPECT_EQ(codificada(u"SERIAL"_qs), u"COM1"_qs);
    EXPECT_EQ(codificada(u"NSERIE"_qs), u"SM0001"_qs);
    EXPECT_EQ(codificada(u"CodModeloFiscal"_qs), u"EP0512"_qs);
    // The grand total is stored with a decimal comma.
    EXPECT_EQ(codificada(u"GT"_qs), u"1234,5"_qs);
    EXPECT_EQ(codificada(u"MD5"_qs), Md5Aplicativo);
    EXPECT_EQ(codificada(u"PAGTOCC"_qs), u"FIADO"_qs);
    EXPECT_EQ(codificada(u"PAGTOTK"_qs), QString()); // an empty box clears its key
    // The key is still present with an empty value, so the "(ausente)" default is not returned.
    EXPECT_NE(uso.le(u"ECF"_qs, Cript(u"PAGTOTK"_qs, 1, r).toUpper(), u"(ausente)"_qs), u"(ausente)"_qs);
    // The establishment's CNPJ and the commercial name are stored in plain text.
    EXPECT_EQ(uso.le(u"ECF"_qs, u"CNPJESTAB"_qs), u"11.222.333/0001-81"_qs);
    EXPECT_EQ(uso.le(u"ECF"_qs, u"NOMECOM"_qs), NomeComercialAplicativo);
    // ConfigLocal with its third argument true reads the same encrypted file and decodes the
    // value.
    EXPECT_EQ(prin->ConfigLocal(u"pagtodn"_qs, {}, true), u"Dinheiro"_qs);

    // The payment names come back with the same printer only.
    prin->edtFormaPagtoCC->clear();
    prin->btnF1Click();
    EXPECT_EQ(prin->edtFormaPagtoCC->text(), u"FIADO"_qs);
    simulador({u"NumeroSerie=OUTRA"_qs});
    prin->edtFormaPagtoCC->clear();
    prin->btnF1Click();
    EXPECT_TRUE(prin->edtFormaPagtoCC->text().isEmpty());
}

TEST_F(FormPrinTeste, ArquivoDeControleEmModoNFCe)
{
    QDir().mkpath(PathSistema + u"NFC-e"_qs);
    tNFCe::GravaConfigNFCe(u"Ambiente"_qs, u"Homologação"_qs);
    // Series 0 in the settings counts as no series, so the first attempt is refused.
    tNFCe::GravaConfigNFCe(u"Serie"_qs, u"0"_qs);
    tNFCe::GravaConfigNFCe(u"COO"_qs, u"15"_qs);
    const auto prin = abreJanela();
    escolhe(*prin, u"NFC-e"_qs);
    prin->edtToken_Nfce->setText(u"TOKEN"_qs);
    prin->edtIdToken_Nfce->setText(u"000001"_qs);
    EXPECT_THROW(prin->btnArqControlePafClick(), AbortoSilencioso);
    EXPECT_EQ(desk.textosDasCaixas().last(), u"Série NFC-e não informado."_qs);

    prin->edtSerieNFCe->setText(u"2"_qs);
    prin->BoxAmbienteNfce->setCurrentText(u"Produção"_qs);
    // A successful write saves the series and environment back to the NFC-e settings, and records
    // NFCE as the maker in the local configuration.
    prin->btnArqControlePafClick();
    EXPECT_EQ(desk.textosDasCaixas().last(), u"Concluído."_qs);
    EXPECT_EQ(tNFCe::LeConfigNFCe(u"Serie"_qs), u"2"_qs);
    EXPECT_EQ(tNFCe::LeConfigNFCe(u"Ambiente"_qs), u"Produção"_qs);
    EXPECT_EQ(prin->ConfigLocal(u"FABRICANTE"_qs, {}, true), u"NFCE"_qs);
}

TEST_F(FormPrinTeste, CnpjAlfanumericoDaRotacao)
{
    // RotacaoControle gives a rotation for a CNPJ made of digits and upper-case letters. It gives
    // none for an empty string, a one-character string, or one with a lower-case letter.
    const struct {
        const char* cnpj;
        std::optional<int> rotacao;
    } casos[] = {{"11.222.333/0001-81", 2}, {"12.ABC.345/01DE-35", 3}, {"AB.CDE.FGH/0001-00", 17 + 18},
                 {"", std::nullopt},        {"1", std::nullopt},       {"a1.222.333/0001-81", std::nullopt}};
    for (const auto& c : casos) EXPECT_EQ(RotacaoControle(QString::fromLatin1(c.cnpj)), c.rotacao) << c.cnpj;

    CnpjEstabelecimento = u"AB.CDE.FGH/0001-00"_qs;
    const auto prin = abreJanela();
    EXPECT_EQ(prin->rotacaoControle(), 35);
    // A value written through ConfigLocal reads back unchanged, and in the file both the key and
    // the value are encrypted with the window's rotation of 35.
    prin->ConfigLocal(u"NSERIE"_qs, u"SM0001"_qs, true);
    EXPECT_EQ(prin->ConfigLocal(u"NSERIE"_qs, {}, true), u"SM0001"_qs);
    const IniFile uso(PathSistema + u"ecf_uso.ini"_qs);
    EXPECT_EQ(uso.le(u"ECF"_qs, Cript(u"NSERIE"_qs, 1, 35).toUpper()), Cript(u"SM0001"_qs, 1, 35));
}

} // namespace
} // namespace pdv::teste
