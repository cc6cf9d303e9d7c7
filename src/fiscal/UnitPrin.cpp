/*
 * Main window of the PDV configuration utility. The constructor builds the controls, sizes the
 * window and installs an application-wide key filter. The first non-spontaneous show centres the
 * window and runs FormShow. FormShow calls the start hook, takes the CNPJ rotation, logs in, fills
 * the R01 fields, checks the database and driver versions (this loads driver_) and loads the
 * certificate grid. Picking a manufacturer in edtFabricante switches the stacked panels between
 * fiscal printer and NFC-e. For a printer it starts driver_ on the typed port. driver_ and
 * portaFechada_ are shared by edtFabricanteClick, closeEvent and the destructor, which close the
 * serial port at most once.
 */
#include "fiscal/UnitPrin.h"

#include "config/Config.h"
#include "config/Cript.h"
#include "config/Encerramento.h"
#include "config/Globais.h"
#include "config/Mensagens.h"
#include "core/AoSair.h"
#include "core/Excecoes.h"
#include "data/BaseDados.h"
#include "data/Consultas.h"
#include "desktop/UtilJanelas.h"
#include "fiscal/DadosPaf.h"
#include "fiscal/driver/DriverEcf.h"
#include "forms/controles/AlignEdit.h"
#include "forms/controles/EditCGC.h"
#include "forms/controles/Grade.h"
#include "forms/padrao/FormPadrao.h"
#include "forms/padrao/Label.h"
#include "forms/padrao/MarcadorObrigatorio.h"
#include "forms/padrao/Panel.h"
#include "nfce/tNFCe.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace pdv {

namespace {

// Combo order of the manufacturers. Only the last, "NFC-e", is singled out: modoNFCe compares the
// trimmed, upper-cased text with "NFC-E".
const QStringList Fabricantes = {
    QStringLiteral("Bematech"),  QStringLiteral("Sweda"), QStringLiteral("Daruma"), QStringLiteral("Elgin"),
    QStringLiteral("Dataregis"), QStringLiteral("Urano"), QStringLiteral("NFC-e")};

// Every control is made with a parent and an object name. The names follow the lbl/edt scheme that
// the tables below build.
template <class Controle> Controle* cria(QWidget* pai, const QString& nome)
{
    auto* c = new Controle(pai);
    c->setObjectName(nome);
    return c;
}

QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* b = cria<QPushButton>(pai, nome);
    b->setText(texto);
    return b;
}

TLabel* rotulo(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* l = cria<TLabel>(pai, nome);
    l->setText(texto);
    return l;
}

// A read-only value shown after its caption, as wide as its text.
TLabel* valor(QWidget* pai, const QString& nome)
{
    auto* l = cria<TLabel>(pai, nome);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(24);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}
// A limite of 0 or less keeps the line edit's default maximum length.
TEditBase* caixa(QWidget* pai, const QString& nome, int limite = 0)
{
    auto* e = cria<TEditBase>(pai, nome);
    if (limite > 0) e->setMaxLength(limite);
    return e;
}

// The numeric boxes always get a limit, for example 4 digits for the NFC-e series and 9 for the
// COO.
TAlignEdit* caixaNumerica(QWidget* pai, const QString& nome, int limite)
{
    auto* e = cria<TAlignEdit>(pai, nome);
    e->setNumeric(true);
    e->setMaxLength(limite);
    return e;
}

// A control of a grid panel and its caption on its left (right-aligned), the caption and the
// control each spanning columns when they say so.
struct LinhaGrade {
    const char* rotulo; // the caption's object name; null: the control alone
    const char* texto;
    QWidget* controle;
    int linha, coluna;
    int colunasControle = 1;
    int colunasRotulo = 1;
    // Empty alignment lets the control fill its grid cell; the R01 rows pass AlignLeft so their
    // boxes keep their own width.
    Qt::Alignment alinhamento = {};
};

// A button of the window, the member that keeps it and what a click does.
struct BotaoDaJanela {
    // Points at the window's member, so the button made by PoeBotoes is stored where the rest of
    // the window uses it.
    QPushButton** botao;
    const char* nome;
    const char* texto;
    // Slot run on click, with the window as receiver.
    void (TFormPrin::*clique)();
};

// The buttons in a row or column, in order; `altura`, when given, is their least height.
void PoeBotoes(TFormPrin* janela, QWidget* pai, QBoxLayout* fila, std::initializer_list<BotaoDaJanela> botoes,
               int altura = 0)
{
    for (const BotaoDaJanela& b : botoes) {
        *b.botao = botao(pai, QString::fromLatin1(b.nome), QString::fromUtf8(b.texto));
        // The window is the connection's context, so the slot is never called after the window is
        // gone.
        QObject::connect(*b.botao, &QPushButton::clicked, janela, b.clique);
        if (altura > 0) (*b.botao)->setMinimumHeight(altura);
        fila->addWidget(*b.botao);
    }
}

// Places each control and its optional caption. For {"lblCert_Nfce", "Certif.:", edtCert_Nfce, 2,
// 0, 3}, the caption goes at row 2, column 0, right-aligned, and the combo at columns 1–3. A null
// caption puts the control at l.coluna itself.
void PoeNaGrade(QGridLayout* grade, QWidget* pai, std::initializer_list<LinhaGrade> linhas)
{
    for (const LinhaGrade& l : linhas) {
        int coluna = l.coluna;
        if (l.rotulo) {
            grade->addWidget(rotulo(pai, QString::fromLatin1(l.rotulo), QString::fromUtf8(l.texto)), l.linha,
                             coluna, 1, l.colunasRotulo, Qt::AlignRight);
            coluna += l.colunasRotulo;
        }
        grade->addWidget(l.controle, l.linha, coluna, 1, l.colunasControle, l.alinhamento);
    }
}

} // namespace

// The steps run in order: controls first, so sizeHint covers them when the fixed size is set
// (never below 780×540). FormCreate comes last, as it reads the sizes of edtFilial and
// edtCert_Tipo. The filter on qApp sees key presses before any focused child of this window
// consumes them, which is how F1 works from any field.
TFormPrin::TFormPrin(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormPrin"));
    setWindowTitle(QStringLiteral("Utilitário de Configuração do PDV"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    criaControles();
    marcador_ = new TShapeNotific(this);
    marcador_->hide();
    setFixedSize(sizeHint().expandedTo(QSize(780, 540)));
    qApp->installEventFilter(this);
    FormCreate();
}

// closeEvent also calls fechaPorta; the portaFechada_ flag keeps the port from being closed twice.
TFormPrin::~TFormPrin()
{
    fechaPorta();
}

// Closes the port only when a driver is loaded and the port is not yet closed. The flag is set
// even with no driver, so every later call does nothing.
void TFormPrin::fechaPorta()
{
    if (driver_ && !portaFechada_) driver_->FecharPortaSerial();
    portaFechada_ = true;
}

// Layout: the manufacturer and port row on top; below it the left column of stacked panels and the
// right column of buttons.
void TFormPrin::criaControles()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(criaLinhaDoDispositivo());
    auto* corpo = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    corpo->addLayout(esquerda, 1);
    // The printer's identity, or the NFC-e numbering, in the same place.
    auto* dispositivo = new QStackedWidget(this);
    // Page 0 is the printer identity and page 1 the NFC-e numbering; edtFabricanteClick picks
    // between them by widget.
    dispositivo->addWidget(criaPainelEcf(dispositivo));
    dispositivo->addWidget(criaPainelNfce(dispositivo));
    esquerda->addWidget(dispositivo);
    // Operations, payment methods and R01 data, or the certificate panel over them.
    areaInferior = new QStackedWidget(this);
    // Page 0 holds the printer's operations and page 1 the certificates. edtFabricanteClick
    // selects them by index, so this order must stay as it is.
    areaInferior->addWidget(criaPaginaEcf(areaInferior));
    areaInferior->addWidget(criaPainelCertificados(areaInferior));
    esquerda->addWidget(areaInferior, 1);
    corpo->addLayout(criaColunaDireita());
    raiz->addLayout(corpo);

    // activated is emitted only for a user's choice, not for setCurrentIndex, which is why
    // FormShow calls edtFabricanteClick itself.
    connect(edtFabricante, &QComboBox::activated, this, [this] { edtFabricanteClick(); });
}

QLayout* TFormPrin::criaLinhaDoDispositivo()
{
    auto* topo = new QHBoxLayout;
    topo->addWidget(rotulo(this, QStringLiteral("lblFabricante"), QStringLiteral("Fabricante:")));
    edtFabricante = cria<QComboBox>(this, QStringLiteral("edtFabricante"));
    edtFabricante->addItems(Fabricantes);
    // Starts with no manufacturer, so edtFabricanteClick skips driver start-up until the user
    // chooses one.
    edtFabricante->setCurrentIndex(-1);
    edtFabricante->setMinimumWidth(140);
    topo->addWidget(edtFabricante);
    topo->addSpacing(16);
    lblPorta = rotulo(this, QStringLiteral("lblPorta"), QStringLiteral("Porta (ex.: COM1):"));
    topo->addWidget(lblPorta);
    edtPorta = caixa(this, QStringLiteral("edtPorta"));
    edtPorta->setText(QStringLiteral("COM1"));
    edtPorta->setMaximumWidth(90);
    // Upper-cases what is typed, "com1" becoming "COM1", and keeps the cursor in place. textEdited
    // is not emitted for setText, so this cannot loop.
    connect(edtPorta, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int cursor = edtPorta->cursorPosition();
            edtPorta->setText(t.toUpper());
            edtPorta->setCursorPosition(cursor);
        }
    });
    topo->addWidget(edtPorta);
    topo->addStretch();
    return topo;
}

// All captions and values start at x = 10 on rows y = 12, 44 and 76; alinhaIdentificacao then
// spreads them along each row.
QWidget* TFormPrin::criaPainelEcf(QWidget* pai)
{
    // Captions and values flow along three rows, as ajustarLabels lays them out once values arrive.
    pnlEcf = cria<TPanel>(pai, QStringLiteral("pnlEcf"));
    pnlEcf->setMinimumSize(560, 112);
    const struct {
        int linha;
        TLabel** legenda;
        TLabel** campo;
        const char* nome; // "Tipo" names lblTipo and edtTipo
        const char* texto;
    } pares[] = {
        {0, &lblTipo, &edtTipo, "Tipo", "Tipo:"},
        {0, &lblMarca, &edtMarca, "Marca", "Marca:"},
        {0, &lblModelo, &edtModelo, "Modelo", "Modelo:"},
        {1, &lblSerial, &edtSerial, "Serial", "Nº Serial:"},
        {1, &lblNCaixa, &edtNCaixa, "NCaixa", "Nº Caixa:"},
        {2, &lblCodFisco, &edtCodFisco, "CodFisco", "Cód. Mod. Fiscal:"},
        {2, &lblGrandeTotal, &edtGrandeTotal, "GrandeTotal", "Grande Total:"},
    };
    for (const auto& p : pares) {
        const QString nome = QString::fromLatin1(p.nome);
        *p.legenda = rotulo(pnlEcf, QStringLiteral("lbl") + nome, QString::fromUtf8(p.texto));
        *p.campo = valor(pnlEcf, QStringLiteral("edt") + nome);
        (*p.legenda)->move(10, 12 + p.linha * 32);
        (*p.campo)->move(10, 12 + p.linha * 32);
    }
    // A double click on either the caption or the value of the fiscal model code runs the same
    // handler.
    for (TLabel* l : {lblCodFisco, edtCodFisco})
        connect(l, &TLabel::doubleClicked, this, &TFormPrin::edtCodFiscoDblClick);
    btnF1 = botao(pnlEcf, QStringLiteral("btnF1"), QStringLiteral("F1.Obter"));
    btnF1->setFocusPolicy(Qt::ClickFocus); // not reached by Tab
    // Placed by absolute coordinates in the panel, at the lower right beside the third row.
    btnF1->setGeometry(450, 72, 100, 30);
    connect(btnF1, &QPushButton::clicked, this, &TFormPrin::btnF1Click);
    alinhaIdentificacao();
    return pnlEcf;
}

QWidget* TFormPrin::criaPainelNfce(QWidget* pai)
{
    pnlNFCe = cria<TPanel>(pai, QStringLiteral("pnlNFCe"));
    edtSerieNFCe = caixaNumerica(pnlNFCe, QStringLiteral("edtSerieNFCe"), 4);
    edtCOONFCe = caixaNumerica(pnlNFCe, QStringLiteral("edtCOONFCe"), 9);
    // The COO is shown but cannot be edited; edtFabricanteClick fills it from the NFC-e
    // configuration.
    edtCOONFCe->setEnabled(false);
    Button1 = botao(pnlNFCe, QStringLiteral("Button1"), QStringLiteral("Ult.NFC-e"));
    BoxAmbienteNfce = cria<QComboBox>(pnlNFCe, QStringLiteral("BoxAmbienteNfce"));
    BoxAmbienteNfce->addItems({QStringLiteral("Homologação"), QStringLiteral("Produção")});
    BoxAmbienteNfce->setCurrentIndex(0);
    auto* grade = new QGridLayout(pnlNFCe);
    // Série at columns 0–1, COO at 2–3, the button at 4, and Ambiente on the next row with its
    // combo spanning columns 1–2. Stretch on column 5 keeps them on the left.
    PoeNaGrade(grade, pnlNFCe,
               {
                   {"lblSerieNFCe", "Série:", edtSerieNFCe, 0, 0},
                   {"lblCOONFCe", "COO:", edtCOONFCe, 0, 2},
                   {nullptr, nullptr, Button1, 0, 4},
                   {"lblAmbienteNfce", "Ambiente:", BoxAmbienteNfce, 1, 0, 2},
               });
    grade->setColumnStretch(5, 1);
    return pnlNFCe;
}

QWidget* TFormPrin::criaPaginaEcf(QWidget* pai)
{
    auto* pagina = new QWidget(pai);
    auto* v = new QVBoxLayout(pagina);
    v->setContentsMargins(0, 0, 0, 0);

    pnlOperacoesEcf = cria<TPanel>(pagina, QStringLiteral("pnlOperacoesEcf"));
    auto* operacoes = new QHBoxLayout(pnlOperacoesEcf);
    PoeBotoes(this, pnlOperacoesEcf, operacoes,
              {
                  {&btnCadastraFormasPagto, "btnCadastraFormasPagto", "Cadastrar Formas de Pagamento",
                   &TFormPrin::btnCadastraFormasPagtoClick},
                  {&btnTotNaoFisco, "btnTotNaoFisco", "Cadastrar Totalizadores Não Fiscal",
                   &TFormPrin::btnTotNaoFiscoClick},
              });
    // A fixed height keeps the button row from taking extra height away from the group boxes below
    // it.
    pnlOperacoesEcf->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    v->addWidget(pnlOperacoesEcf);

    grpFormasPagto = cria<QGroupBox>(pagina, QStringLiteral("grpFormasPagto"));
    grpFormasPagto->setTitle(QStringLiteral("Formas de Pagamento"));
    auto* pagamentos = new QGridLayout(grpFormasPagto);
    const struct {
        TEditBase** caixa;
        const char* sigla; // "DN" names edtFormaPagtoDN and its caption lblFormaPagtoDN
        const char* texto;
        int linha, coluna;
    } formas[] = {
        {&edtFormaPagtoDN, "DN", "Dinheiro", 0, 0}, {&edtFormaPagtoTK, "TK", "Ticket", 1, 0},
        {&edtFormaPagtoCT, "CT", "Cartao", 2, 0},   {&edtFormaPagtoCR, "CR", "Credito", 0, 1},
        {&edtFormaPagtoCH, "CH", "Cheque", 1, 1},   {&edtFormaPagtoCC, "CC", "Carteira", 2, 1},
    };
    // Each payment form takes a pair of columns, caption at coluna*2 and box at coluna*2+1.
    // Credito (row 0, column 1) therefore lands at grid columns 2 and 3.
    for (const auto& f : formas) {
        const QString nome = QStringLiteral("FormaPagto") + QString::fromLatin1(f.sigla);
        *f.caixa = caixa(grpFormasPagto, QStringLiteral("edt") + nome);
        (*f.caixa)->setFrame(false);
        pagamentos->addWidget(
            rotulo(grpFormasPagto, QStringLiteral("lbl") + nome, QString::fromUtf8(f.texto)), f.linha,
            f.coluna * 2, Qt::AlignRight);
        pagamentos->addWidget(*f.caixa, f.linha, f.coluna * 2 + 1);
    }
    // "Ajuda" sits under the second column of boxes, at row 3, column 3.
    Label19 = rotulo(grpFormasPagto, QStringLiteral("Label19"), QStringLiteral("Ajuda"));
    Label19->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    Label19->setCursor(Qt::PointingHandCursor);
    connect(Label19, &TLabel::clicked, this, &TFormPrin::Label19Click);
    pagamentos->addWidget(Label19, 3, 3, Qt::AlignRight);
    v->addWidget(grpFormasPagto);

    grpR01 = cria<QGroupBox>(pagina, QStringLiteral("grpR01"));
    grpR01->setTitle(QStringLiteral("Configuração das Informações R01 (PAF-ECF)"));
    edtCnpjEstab = cria<TEditCGC>(grpR01, QStringLiteral("edtCnpjEstab"));
    edtCnpjDev = cria<TEditCGC>(grpR01, QStringLiteral("edtCnpjDev"));
    edtNomeCom = caixa(grpR01, QStringLiteral("edtNomeCom"));
    edtMD5 = caixa(grpR01, QStringLiteral("edtMD5"));
    // Wide enough for the registered digest plus a 16-pixel margin. The commercial-name box gets
    // the same width so the two line up.
    edtMD5->setMinimumWidth(edtMD5->fontMetrics().horizontalAdvance(Md5Aplicativo) + 16);
    edtNomeCom->setMinimumWidth(edtMD5->minimumWidth());
    auto* r01 = new QGridLayout(grpR01);
    // One caption and box a row: side by side, the boxes would widen the window past an
    // 800-pixel screen (a CNPJ box holds letters).
    PoeNaGrade(r01, grpR01,
               {
                   {"lblCnpjEstab", "CNPJ Estabelecimento:", edtCnpjEstab, 0, 0, 1, 1, Qt::AlignLeft},
                   {"lblCnpjDev", "CNPJ Desenvolvedora:", edtCnpjDev, 1, 0, 1, 1, Qt::AlignLeft},
                   {"lblNomeCom", "Nome Comercial:", edtNomeCom, 2, 0, 1, 1, Qt::AlignLeft},
                   {"lblMD5", "Código MD-5:", edtMD5, 3, 0, 1, 1, Qt::AlignLeft},
               });
    // Captions and boxes fill columns 0 and 1; the stretch on column 2 takes the extra width, so
    // the left-aligned boxes do not grow.
    r01->setColumnStretch(2, 1);
    v->addWidget(grpR01);
    v->addStretch();
    return pagina;
}

QWidget* TFormPrin::criaPainelCertificados(QWidget* pai)
{
    auto* painel = pnlCertificadosNFCe = cria<TPanel>(pai, QStringLiteral("pnlCertificadosNFCe"));
    edtFilial = caixaNumerica(painel, QStringLiteral("edtFilial"), 6);
    edtFilialNome = cria<TPanel>(painel, QStringLiteral("edtFilialNome"));
    edtFilialNome->setMinimumWidth(200);
    edtCert_Nfce = cria<QComboBox>(painel, QStringLiteral("edtCert_Nfce"));
    edtCert_Nfce->setEditable(true);
    edtCert_Tipo = cria<QComboBox>(painel, QStringLiteral("edtCert_Tipo"));
    edtCert_Tipo->addItems({QStringLiteral("A1"), QStringLiteral("A3")});
    edtCert_Pin = caixa(painel, QStringLiteral("edtCert_Pin"), 20);
    edtCert_Pin->setEchoMode(QLineEdit::Password);
    edtIdToken_Nfce = caixa(painel, QStringLiteral("edtIdToken_Nfce"), 6);
    edtToken_Nfce = caixa(painel, QStringLiteral("edtToken_Nfce"), 36);
    bntGoSefazRj = botao(painel, QStringLiteral("bntGoSefazRj"), QStringLiteral("?"));
    bntGoSefazRj->setToolTip(QStringLiteral("Clique para obter ID e CSC do Certificado. "));
    edtSeriesDesassociadas_Nfce = caixa(painel, QStringLiteral("edtSeriesDesassociadas_Nfce"), 36);
    BtnIncCertFilial = botao(painel, QStringLiteral("BtnIncCertFilial"), QStringLiteral("Incluir"));
    tGradeCert = cria<tGrade>(painel, QStringLiteral("tGradeCert"));
    // Hidden and empty; nothing in this window shows it.
    lblTipobrowser = rotulo(painel, QStringLiteral("lblTipobrowser"), {});
    lblTipobrowser->hide();

    auto* grade = new QGridLayout(painel);
    grade->addWidget(rotulo(painel, QStringLiteral("lblTituloCert"),
                            QStringLiteral("<b>Certificados para emissão da NFC-e</b>")),
                     0, 0, 1, 6);
    // Example spans: the certificate combo covers columns 1–3, with the A1/A3 type at 4. The
    // series caption spans columns 0–1 and its box 2–3, leaving 4 and 5 for the separator hint and
    // "Incluir".
    PoeNaGrade(
        grade, painel,
        {
            {"lblFilial", "Filial:", edtFilial, 1, 0},
            {nullptr, nullptr, edtFilialNome, 1, 2, 4},
            {"lblCert_Nfce", "Certif.:", edtCert_Nfce, 2, 0, 3},
            {nullptr, nullptr, edtCert_Tipo, 2, 4},
            {"lblCert_Pin", "PIN", edtCert_Pin, 3, 0},
            {"lblIdToken_Nfce", "ID Token:", edtIdToken_Nfce, 3, 2},
            {"lblToken_Nfce", "CSC Token:", edtToken_Nfce, 4, 0, 3},
            {nullptr, nullptr, bntGoSefazRj, 4, 4},
            {"lblSeriesDesassociadas", "Série(s) Desassociada(s):", edtSeriesDesassociadas_Nfce, 5, 0, 2, 2},
        });
    grade->addWidget(rotulo(painel, QStringLiteral("lblSeparador"), QStringLiteral("Serparar por  ;")), 5, 4);
    grade->addWidget(BtnIncCertFilial, 5, 5);
    grade->addWidget(tGradeCert, 6, 0, 1, 6);
    return painel;
}

QLayout* TFormPrin::criaColunaDireita()
{
    auto* direita = new QVBoxLayout;
    // The four right-hand buttons are stacked at least 40 pixels high; the stretch after them
    // pushes the version label to the bottom.
    PoeBotoes(
        this, this, direita,
        {
            {&btnArqControlePaf, "btnArqControlePaf", "Controle PAF", &TFormPrin::btnArqControlePafClick},
            {&btnCadastarEcf, "btnCadastarEcf", "Cadastrar no QV", &TFormPrin::btnCadastarEcfClick},
            {&btnReducaoZ, "btnReducaoZ", "Redução Z", &TFormPrin::btnReducaoZClick},
            {&btnLX, "btnLX", "Leitura X", &TFormPrin::btnLXClick},
        },
        40);
    direita->addStretch();
    lblVersao = rotulo(this, QStringLiteral("lblVersao"), {});
    direita->addWidget(lblVersao, 0, Qt::AlignRight);
    return direita;
}

void TFormPrin::alinhaIdentificacao()
{
    const QList<QList<QWidget*>> linhas = {{lblTipo, edtTipo, lblMarca, edtMarca, lblModelo, edtModelo},
                                           {lblSerial, edtSerial, lblNCaixa, edtNCaixa},
                                           {lblCodFisco, edtCodFisco, lblGrandeTotal, edtGrandeTotal}};
    // Each of the three identity rows is laid out on its own, in the same order as the rows of
    // pares.
    for (const auto& linha : linhas) {
        // The first pass may put "| " before a caption: sizes are taken after it.
        TFormPadrao::ajustarLabels(linha);
        for (QWidget* w : linha) w->adjustSize();
        TFormPadrao::ajustarLabels(linha);
    }
}

// Resets nfce_, so the next NFC-e choice lists the certificates again. Sets up the 7-column grid,
// whose titles follow the order of the fields in CarregaCertificados. The first column is as wide
// as the Filial box and the third as the type combo.
void TFormPrin::FormCreate()
{
    nfce_.reset();
    edtCert_Nfce->clear();
    tGradeCert->setColunas(7);
    tGradeCert->setLinhas(2); // the titles and one empty row
    const QStringList titulos = {QStringLiteral("Filial"),        QStringLiteral("Razão Social"),
                                 QStringLiteral("Tipo"),          QStringLiteral("PIN"),
                                 QStringLiteral("Certificado"),   QStringLiteral("Token NFC-e"),
                                 QStringLiteral("Id.Token NFC-e")};
    tGradeCert->setHorizontalHeaderLabels(titulos);
    const int larguras[] = {
        edtFilial->sizeHint().width(), 200, edtCert_Tipo->sizeHint().width(), -1, 260, -1, -1};
    for (int c = 0; c < 7; ++c) tGradeCert->setLarguraColuna(c, larguras[c]);
}

// The close is posted rather than sent, so it runs after the current handler (often FormShow)
// returns. closeEvent then releases the port.
void TFormPrin::encerra()
{
    PedeEncerramento();
    QCoreApplication::postEvent(this, new QCloseEvent);
}

// Runs the start-up once, and only for a show the program asked for. Spontaneous shows, such as a
// restore from the window system, are skipped. The window is centred on the screen's available
// area before FormShow.
void TFormPrin::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (mostrada_ || evento->spontaneous()) return;
    mostrada_ = true;
    if (const QScreen* tela = screen()) move(tela->availableGeometry().center() - rect().center());
    FormShow();
}

// Each failure path ends the program through encerra. The version checks come after login and
// after the R01 fields are filled. The manufacturer is reset only once driver_ may exist.
void TFormPrin::FormShow()
{
    ModoSistema = 2;
    lblVersao->setText(QStringLiteral("v.") + VersaoAplicativo);

    // The start hook runs only when set. It may request shutdown, which is checked right after.
    if (inicio) inicio();
    if (EncerramentoPedido()) return encerra();
    try {
        // A CNPJ that does not start with two digits or capital letters stops start-up here. Any
        // std::exception from these steps gives the same generic message.
        const auto rotacao = RotacaoControle(CnpjEstabelecimento);
        if (!rotacao) throw ErroPdv(QStringLiteral("CNPJ do estabelecimento inválido."));
        rotacao_ = *rotacao;
        // edtFabricanteClick hands this file to the driver, and ecf_Retorno reads it.
        arquivoRetorno_ = PathSistema + QStringLiteral("ecf_Retorno.ini");
        // Lets pending events, such as the window's first paint, run before the login dialog
        // opens.
        QCoreApplication::processEvents();
        login();
    } catch (const std::exception&) {
        Mensagem(QStringLiteral("Falha na inicialização do sistema."));
        return encerra();
    }
    // login leaves only with a code below 2; 0 ends the program.
    if (CodUsuario == 0) return encerra();

    edtCnpjEstab->setText(CnpjEstabelecimento);
    edtCnpjDev->setText(CnpjDesenvolvedora);
    edtNomeCom->setText(NomeComercialAplicativo);
    edtMD5->setText(Md5Aplicativo);

    if (!verificaVersoes()) return encerra();
    // With no manufacturer chosen, edtFabricanteClick clears the fields, shows the printer panels
    // and returns before starting the driver.
    edtFabricante->setCurrentIndex(-1);
    edtFabricanteClick();
    CarregaCertificados();
}

// Stops at the first failed check. A database version different from VersaoAplicativo runs the
// update hook when set, and the result is false whatever the update does. Next the driver is
// loaded from PathSistema; its reported version must equal VersaoEsperada. On true, driver_ is
// loaded.
bool TFormPrin::verificaVersoes()
{
    const QString versaoBase = FlagDb(QStringLiteral("VERCADECF"), Sentinela()).trimmed();
    if (versaoBase != VersaoAplicativo) {
        Mensagem(QStringLiteral("Versão do aplicativo é inválida.\n   Versão aguardada:  ") + versaoBase +
                 QStringLiteral("\n   Versão instalada:  ") + VersaoAplicativo);
        // The program ends whatever happens to the update; what went wrong has been told.
        try {
            if (atualizaSistema) atualizaSistema();
        } catch (const AbortoSilencioso&) {
        } catch (const ErroPdv& e) {
            Mensagem(e.texto());
        }
        return false;
    }
    try {
        driver_ = DriverEcf::Carrega(PathSistema);
    } catch (const ErroPdv& e) {
        Mensagem(e.texto());
        return false;
    }
    const int versaoDriver = driver_->DllVersao();
    if (versaoDriver != DriverEcf::VersaoEsperada) {
        Mensagem(QStringLiteral("Versão de g32cfi.dll é inválida.\n   Versão Esperada:  ") +
                 QString::number(DriverEcf::VersaoEsperada) + QStringLiteral("\n   Versão Instalada:  ") +
                 QString::number(versaoDriver));
        return false;
    }
    return true;
}

// Shows the login until the code is below 2. Codes of 2 and above get the "unavailable" message
// and another try, so this returns only with 0 or 1.
void TFormPrin::login()
{
    do {
        if (janelaLogin) janelaLogin();
        if (CodUsuario >= 2) Mensagem(QStringLiteral("Aplicativo indisponível ao usuário informado."));
    } while (CodUsuario >= 2);
}

// Clears what depends on the device: identity values, NFC-e numbering and certificate entry. The
// port, payment boxes and R01 fields keep their text.
void TFormPrin::Clear()
{
    for (TLabel* l : {edtSerial, edtNCaixa, edtTipo, edtMarca, edtModelo, edtCodFisco, edtGrandeTotal})
        l->clear();
    edtSerieNFCe->clear();
    edtCOONFCe->clear();
    edtFilial->clear();
    edtFilialNome->setCaption({});
    edtCert_Nfce->setEditText({});
    for (TEditBase* e : {edtCert_Pin, edtToken_Nfce, edtIdToken_Nfce}) e->clear();
}

// Spaces and case are ignored, so " nfc-e " also selects NFC-e.
bool TFormPrin::modoNFCe() const
{
    return edtFabricante->currentText().trimmed().toUpper() == u"NFC-E";
}

// ecfIniciado_ is reset first, so it is true only once a printer start got to its end. NFC-e mode
// shows the NFC-e pages and disables Leitura X, Redução Z and the QV registration.
void TFormPrin::edtFabricanteClick()
{
    ecfIniciado_ = false;
    Clear();
    const bool nfce = modoNFCe();
    pnlNFCe->setVisible(nfce);
    pnlCertificadosNFCe->setVisible(nfce);
    pnlEcf->setVisible(!nfce);
    lblPorta->setVisible(!nfce);
    edtPorta->setVisible(!nfce);
    qobject_cast<QStackedWidget*>(pnlEcf->parentWidget())->setCurrentWidget(nfce ? pnlNFCe : pnlEcf);
    areaInferior->setCurrentIndex(nfce ? 1 : 0);
    for (QPushButton* b : {btnLX, btnReducaoZ, btnCadastarEcf}) b->setEnabled(!nfce);

    if (nfce) {
        // The NFC-e object and its certificate list are made once until FormCreate resets nfce_.
        // Series, COO and environment are read from the configuration on every switch.
        if (!nfce_) {
            nfce_ = std::make_unique<tNFCe>();
            QStringList certificados;
            nfce_->ListaCertificados(certificados);
            edtCert_Nfce->clear();
            edtCert_Nfce->addItems(certificados);
            edtCert_Nfce->setEditText({});
        }
        edtSerieNFCe->setText(tNFCe::LeConfigNFCe(QStringLiteral("Serie")));
        edtCOONFCe->setText(tNFCe::LeConfigNFCe(QStringLiteral("COO")));
        // Selects the first environment that begins with the stored value; a value matching none
        // leaves the combo unselected.
        ComboBoxLocate(BoxAmbienteNfce, tNFCe::LeConfigNFCe(QStringLiteral("Ambiente")));
        return;
    }
    // Nothing to start without a chosen manufacturer or when no driver is loaded.
    if (edtFabricante->currentIndex() < 0 || !driver_) return;
    const QString fabricante = edtFabricante->currentText();
    MostraStatus(QStringLiteral("Iniciando ") + fabricante + QStringLiteral("..."));
    // Clears the status on every way out of this block, including when Erro leaves by an
    // exception.
    const AoSair fechaStatus([] { MostraStatus(Sentinela()); });
    if (!driver_->Inicializa(fabricante, edtPorta->text().trimmed().toUpper(), PathSistema))
        Erro(QStringLiteral("Falha na inicialização do ECF."));
    driver_->SetArqRetorno(arquivoRetorno_);
    // Daylight saving time is on only when the stored value is exactly "TRUE".
    driver_->SetHorarioVerao(LeConfig(QStringLiteral("ecf_verao")) == u"TRUE");
    ecfIniciado_ = true;
}

bool TFormPrin::FormKeyDown(int key, Qt::KeyboardModifiers shift)
{
    // Only a bare F1 is taken; with Shift, Ctrl or Alt held the key goes on to the focused
    // control.
    if (key != Qt::Key_F1 || (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return false;
    btnF1Click();
    return true;
}

bool TFormPrin::eventFilter(QObject* objeto, QEvent* evento)
{
    // Handles key presses for every widget whose top-level window is this one, since the filter is
    // installed on the whole application.
    if (evento->type() == QEvent::KeyPress && objeto->isWidgetType() &&
        static_cast<QWidget*>(objeto)->window() == this) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (FormKeyDown(tecla->key(), tecla->modifiers())) return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

// The port is closed before the close is accepted, whichever way the close was asked for.
void TFormPrin::closeEvent(QCloseEvent* evento)
{
    fechaPorta();
    QWidget::closeEvent(evento);
}

// Reads a key from the [ECF] section of ecf_Retorno.ini in PathSistema. Before FormShow sets the
// path, the file name is empty.
QString TFormPrin::ecf_Retorno(const QString& chave) const
{
    return LeIni(arquivoRetorno_, QStringLiteral("ECF"), chave);
}

// Uses the shared query tQry1 and closes it on every way out. Rows come in codigo order and their
// fields follow the grid titles. Name and type are trimmed, and the grid ends positioned on its
// first row.
void TFormPrin::CarregaCertificados()
{
    tGradeCert->Limpa();
    DataSet& q = BaseDados::Instancia().tQry1;
    const AoSair fecha([&q] { q.fecha(); });
    AbreSql(
        QStringLiteral(" SELECT codigo, nome, CERT_NFCE, CERT_TIPO, CERT_PIN, Token_Nfce, IdToken_Nfce  FROM "
                       "filiais ORDER BY codigo"));
    for (q.primeiro(); !q.fim(); q.proximo())
        tGradeCert->IncluiLinha(
            {q.campo(QStringLiteral("codigo")).texto(), q.campo(QStringLiteral("nome")).texto().trimmed(),
             q.campo(QStringLiteral("CERT_TIPO")).texto().trimmed(),
             q.campo(QStringLiteral("CERT_PIN")).texto(), q.campo(QStringLiteral("CERT_NFCE")).texto(),
             q.campo(QStringLiteral("TOKEN_NFCE")).texto(), q.campo(QStringLiteral("IDTOKEN_NFCE")).texto()});
    tGradeCert->PrimeiraLinha();
}

} // namespace pdv
