#include "fiscal/UnitPrin.h"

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
#include "startup/Config.h"
#include "startup/Cript.h"
#include "startup/Encerramento.h"
#include "startup/Globais.h"
#include "startup/Mensagens.h"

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

namespace pdv {

namespace {

const QStringList Fabricantes = {
    QStringLiteral("Bematech"),  QStringLiteral("Sweda"), QStringLiteral("Daruma"), QStringLiteral("Elgin"),
    QStringLiteral("Dataregis"), QStringLiteral("Urano"), QStringLiteral("NFC-e")};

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
TEditBase* caixa(QWidget* pai, const QString& nome, int limite = 0)
{
    auto* e = cria<TEditBase>(pai, nome);
    if (limite > 0) e->setMaxLength(limite);
    return e;
}

TAlignEdit* caixaNumerica(QWidget* pai, const QString& nome, int limite)
{
    auto* e = cria<TAlignEdit>(pai, nome);
    e->setNumeric(true);
    e->setMaxLength(limite);
    return e;
}

} // namespace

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

TFormPrin::~TFormPrin()
{
    fechaPorta();
}

void TFormPrin::fechaPorta()
{
    if (driver_ && !portaFechada_) driver_->FecharPortaSerial();
    portaFechada_ = true;
}

void TFormPrin::criaControles()
{
    auto* raiz = new QVBoxLayout(this);

    // Top row: the device and its port.
    auto* topo = new QHBoxLayout;
    topo->addWidget(rotulo(this, QStringLiteral("lblFabricante"), QStringLiteral("Fabricante:")));
    edtFabricante = cria<QComboBox>(this, QStringLiteral("edtFabricante"));
    edtFabricante->addItems(Fabricantes);
    edtFabricante->setCurrentIndex(-1);
    edtFabricante->setMinimumWidth(140);
    topo->addWidget(edtFabricante);
    topo->addSpacing(16);
    lblPorta = rotulo(this, QStringLiteral("lblPorta"), QStringLiteral("Porta (ex.: COM1):"));
    topo->addWidget(lblPorta);
    edtPorta = caixa(this, QStringLiteral("edtPorta"));
    edtPorta->setText(QStringLiteral("COM1"));
    edtPorta->setMaximumWidth(90);
    connect(edtPorta, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int cursor = edtPorta->cursorPosition();
            edtPorta->setText(t.toUpper());
            edtPorta->setCursorPosition(cursor);
        }
    });
    topo->addWidget(edtPorta);
    topo->addStretch();
    raiz->addLayout(topo);

    auto* corpo = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    corpo->addLayout(esquerda, 1);

    // The printer's identity, or the NFC-e numbering, in the same place.
    auto* dispositivo = new QStackedWidget(this);
    // Captions and values flow along three rows, as ajustarLabels lays them out once values arrive.
    pnlEcf = cria<TPanel>(dispositivo, QStringLiteral("pnlEcf"));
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
    for (TLabel* l : {lblCodFisco, edtCodFisco})
        connect(l, &TLabel::doubleClicked, this, &TFormPrin::edtCodFiscoDblClick);
    btnF1 = botao(pnlEcf, QStringLiteral("btnF1"), QStringLiteral("F1.Obter"));
    btnF1->setFocusPolicy(Qt::ClickFocus); // not reached by Tab
    btnF1->setGeometry(450, 72, 100, 30);
    connect(btnF1, &QPushButton::clicked, this, &TFormPrin::btnF1Click);
    alinhaIdentificacao();
    dispositivo->addWidget(pnlEcf);

    pnlNFCe = cria<TPanel>(dispositivo, QStringLiteral("pnlNFCe"));
    auto* gNfce = new QGridLayout(pnlNFCe);
    gNfce->addWidget(rotulo(pnlNFCe, QStringLiteral("lblSerieNFCe"), QStringLiteral("Série:")), 0, 0,
                     Qt::AlignRight);
    edtSerieNFCe = caixaNumerica(pnlNFCe, QStringLiteral("edtSerieNFCe"), 4);
    gNfce->addWidget(edtSerieNFCe, 0, 1);
    gNfce->addWidget(rotulo(pnlNFCe, QStringLiteral("lblCOONFCe"), QStringLiteral("COO:")), 0, 2,
                     Qt::AlignRight);
    edtCOONFCe = caixaNumerica(pnlNFCe, QStringLiteral("edtCOONFCe"), 9);
    edtCOONFCe->setEnabled(false);
    gNfce->addWidget(edtCOONFCe, 0, 3);
    Button1 = botao(pnlNFCe, QStringLiteral("Button1"), QStringLiteral("Ult.NFC-e"));
    gNfce->addWidget(Button1, 0, 4);
    gNfce->addWidget(rotulo(pnlNFCe, QStringLiteral("lblAmbienteNfce"), QStringLiteral("Ambiente:")), 1, 0,
                     Qt::AlignRight);
    BoxAmbienteNfce = cria<QComboBox>(pnlNFCe, QStringLiteral("BoxAmbienteNfce"));
    BoxAmbienteNfce->addItems({QStringLiteral("Homologação"), QStringLiteral("Produção")});
    BoxAmbienteNfce->setCurrentIndex(0);
    gNfce->addWidget(BoxAmbienteNfce, 1, 1, 1, 2);
    gNfce->setColumnStretch(5, 1);
    dispositivo->addWidget(pnlNFCe);
    esquerda->addWidget(dispositivo);

    // Operations, payment methods and R01 data, or the certificate panel over them.
    areaInferior = new QStackedWidget(this);
    auto* paginaEcf = new QWidget(areaInferior);
    auto* vEcf = new QVBoxLayout(paginaEcf);
    vEcf->setContentsMargins(0, 0, 0, 0);
    pnlOperacoesEcf = cria<TPanel>(paginaEcf, QStringLiteral("pnlOperacoesEcf"));
    auto* hOp = new QHBoxLayout(pnlOperacoesEcf);
    btnCadastraFormasPagto = botao(pnlOperacoesEcf, QStringLiteral("btnCadastraFormasPagto"),
                                   QStringLiteral("Cadastrar Formas de Pagamento"));
    btnTotNaoFisco = botao(pnlOperacoesEcf, QStringLiteral("btnTotNaoFisco"),
                           QStringLiteral("Cadastrar Totalizadores Não Fiscal"));
    connect(btnCadastraFormasPagto, &QPushButton::clicked, this, &TFormPrin::btnCadastraFormasPagtoClick);
    connect(btnTotNaoFisco, &QPushButton::clicked, this, &TFormPrin::btnTotNaoFiscoClick);
    hOp->addWidget(btnCadastraFormasPagto);
    hOp->addWidget(btnTotNaoFisco);
    pnlOperacoesEcf->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    vEcf->addWidget(pnlOperacoesEcf);

    grpFormasPagto = cria<QGroupBox>(paginaEcf, QStringLiteral("grpFormasPagto"));
    grpFormasPagto->setTitle(QStringLiteral("Formas de Pagamento"));
    auto* gPag = new QGridLayout(grpFormasPagto);
    const auto pagamento = [&](int linha, int coluna, const QString& nome, const QString& texto) {
        auto* e = caixa(grpFormasPagto, nome);
        e->setFrame(false);
        gPag->addWidget(rotulo(grpFormasPagto, QStringLiteral("lbl") + nome.mid(3), texto), linha, coluna * 2,
                        Qt::AlignRight);
        gPag->addWidget(e, linha, coluna * 2 + 1);
        return e;
    };
    edtFormaPagtoDN = pagamento(0, 0, QStringLiteral("edtFormaPagtoDN"), QStringLiteral("Dinheiro"));
    edtFormaPagtoTK = pagamento(1, 0, QStringLiteral("edtFormaPagtoTK"), QStringLiteral("Ticket"));
    edtFormaPagtoCT = pagamento(2, 0, QStringLiteral("edtFormaPagtoCT"), QStringLiteral("Cartao"));
    edtFormaPagtoCR = pagamento(0, 1, QStringLiteral("edtFormaPagtoCR"), QStringLiteral("Credito"));
    edtFormaPagtoCH = pagamento(1, 1, QStringLiteral("edtFormaPagtoCH"), QStringLiteral("Cheque"));
    edtFormaPagtoCC = pagamento(2, 1, QStringLiteral("edtFormaPagtoCC"), QStringLiteral("Carteira"));
    Label19 = rotulo(grpFormasPagto, QStringLiteral("Label19"), QStringLiteral("Ajuda"));
    Label19->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    Label19->setCursor(Qt::PointingHandCursor);
    connect(Label19, &TLabel::clicked, this, &TFormPrin::Label19Click);
    gPag->addWidget(Label19, 3, 3, Qt::AlignRight);
    vEcf->addWidget(grpFormasPagto);

    grpR01 = cria<QGroupBox>(paginaEcf, QStringLiteral("grpR01"));
    grpR01->setTitle(QStringLiteral("Configuração das Informações R01 (PAF-ECF)"));
    auto* gR01 = new QGridLayout(grpR01);
    edtCnpjEstab = cria<TEditCGC>(grpR01, QStringLiteral("edtCnpjEstab"));
    edtCnpjDev = cria<TEditCGC>(grpR01, QStringLiteral("edtCnpjDev"));
    edtNomeCom = caixa(grpR01, QStringLiteral("edtNomeCom"));
    edtMD5 = caixa(grpR01, QStringLiteral("edtMD5"));
    edtMD5->setMinimumWidth(edtMD5->fontMetrics().horizontalAdvance(Md5Aplicativo) + 16);
    // One caption and box a row: side by side, the boxes would widen the window past an
    // 800-pixel screen (a CNPJ box holds letters).
    const struct {
        const char* nome;
        const char* texto;
        TEditBase* campo;
    } linhasR01[] = {
        {"lblCnpjEstab", "CNPJ Estabelecimento:", edtCnpjEstab},
        {"lblCnpjDev", "CNPJ Desenvolvedora:", edtCnpjDev},
        {"lblNomeCom", "Nome Comercial:", edtNomeCom},
        {"lblMD5", "Código MD-5:", edtMD5},
    };
    for (int i = 0; i < int(std::size(linhasR01)); ++i) {
        const auto& l = linhasR01[i];
        gR01->addWidget(rotulo(grpR01, QString::fromLatin1(l.nome), QString::fromUtf8(l.texto)), i, 0,
                        Qt::AlignRight);
        gR01->addWidget(l.campo, i, 1, Qt::AlignLeft);
    }
    edtNomeCom->setMinimumWidth(edtMD5->minimumWidth());
    gR01->setColumnStretch(2, 1);
    vEcf->addWidget(grpR01);
    vEcf->addStretch();
    areaInferior->addWidget(paginaEcf);

    pnlCertificadosNFCe = cria<TPanel>(areaInferior, QStringLiteral("pnlCertificadosNFCe"));
    auto* gCert = new QGridLayout(pnlCertificadosNFCe);
    gCert->addWidget(rotulo(pnlCertificadosNFCe, QStringLiteral("lblTituloCert"),
                            QStringLiteral("<b>Certificados para emissão da NFC-e</b>")),
                     0, 0, 1, 6);
    gCert->addWidget(rotulo(pnlCertificadosNFCe, QStringLiteral("lblFilial"), QStringLiteral("Filial:")), 1,
                     0, Qt::AlignRight);
    edtFilial = caixaNumerica(pnlCertificadosNFCe, QStringLiteral("edtFilial"), 6);
    gCert->addWidget(edtFilial, 1, 1);
    edtFilialNome = cria<TPanel>(pnlCertificadosNFCe, QStringLiteral("edtFilialNome"));
    edtFilialNome->setMinimumWidth(200);
    gCert->addWidget(edtFilialNome, 1, 2, 1, 4);
    gCert->addWidget(rotulo(pnlCertificadosNFCe, QStringLiteral("lblCert_Nfce"), QStringLiteral("Certif.:")),
                     2, 0, Qt::AlignRight);
    edtCert_Nfce = cria<QComboBox>(pnlCertificadosNFCe, QStringLiteral("edtCert_Nfce"));
    edtCert_Nfce->setEditable(true);
    gCert->addWidget(edtCert_Nfce, 2, 1, 1, 3);
    edtCert_Tipo = cria<QComboBox>(pnlCertificadosNFCe, QStringLiteral("edtCert_Tipo"));
    edtCert_Tipo->addItems({QStringLiteral("A1"), QStringLiteral("A3")});
    gCert->addWidget(edtCert_Tipo, 2, 4);
    gCert->addWidget(rotulo(pnlCertificadosNFCe, QStringLiteral("lblCert_Pin"), QStringLiteral("PIN")), 3, 0,
                     Qt::AlignRight);
    edtCert_Pin = caixa(pnlCertificadosNFCe, QStringLiteral("edtCert_Pin"), 20);
    edtCert_Pin->setEchoMode(QLineEdit::Password);
    gCert->addWidget(edtCert_Pin, 3, 1);
    gCert->addWidget(
        rotulo(pnlCertificadosNFCe, QStringLiteral("lblIdToken_Nfce"), QStringLiteral("ID Token:")), 3, 2,
        Qt::AlignRight);
    edtIdToken_Nfce = caixa(pnlCertificadosNFCe, QStringLiteral("edtIdToken_Nfce"), 6);
    gCert->addWidget(edtIdToken_Nfce, 3, 3);
    gCert->addWidget(
        rotulo(pnlCertificadosNFCe, QStringLiteral("lblToken_Nfce"), QStringLiteral("CSC Token:")), 4, 0,
        Qt::AlignRight);
    edtToken_Nfce = caixa(pnlCertificadosNFCe, QStringLiteral("edtToken_Nfce"), 36);
    gCert->addWidget(edtToken_Nfce, 4, 1, 1, 3);
    bntGoSefazRj = botao(pnlCertificadosNFCe, QStringLiteral("bntGoSefazRj"), QStringLiteral("?"));
    bntGoSefazRj->setToolTip(QStringLiteral("Clique para obter ID e CSC do Certificado. "));
    gCert->addWidget(bntGoSefazRj, 4, 4);
    gCert->addWidget(rotulo(pnlCertificadosNFCe, QStringLiteral("lblSeriesDesassociadas"),
                            QStringLiteral("Série(s) Desassociada(s):")),
                     5, 0, 1, 2, Qt::AlignRight);
    edtSeriesDesassociadas_Nfce =
        caixa(pnlCertificadosNFCe, QStringLiteral("edtSeriesDesassociadas_Nfce"), 36);
    gCert->addWidget(edtSeriesDesassociadas_Nfce, 5, 2, 1, 2);
    gCert->addWidget(
        rotulo(pnlCertificadosNFCe, QStringLiteral("lblSeparador"), QStringLiteral("Serparar por  ;")), 5, 4);
    BtnIncCertFilial =
        botao(pnlCertificadosNFCe, QStringLiteral("BtnIncCertFilial"), QStringLiteral("Incluir"));
    gCert->addWidget(BtnIncCertFilial, 5, 5);
    tGradeCert = cria<tGrade>(pnlCertificadosNFCe, QStringLiteral("tGradeCert"));
    gCert->addWidget(tGradeCert, 6, 0, 1, 6);
    lblTipobrowser = rotulo(pnlCertificadosNFCe, QStringLiteral("lblTipobrowser"), {});
    lblTipobrowser->hide();
    areaInferior->addWidget(pnlCertificadosNFCe);
    esquerda->addWidget(areaInferior, 1);

    // Right column.
    auto* direita = new QVBoxLayout;
    btnArqControlePaf = botao(this, QStringLiteral("btnArqControlePaf"), QStringLiteral("Controle PAF"));
    btnCadastarEcf = botao(this, QStringLiteral("btnCadastarEcf"), QStringLiteral("Cadastrar no QV"));
    btnReducaoZ = botao(this, QStringLiteral("btnReducaoZ"), QStringLiteral("Redução Z"));
    btnLX = botao(this, QStringLiteral("btnLX"), QStringLiteral("Leitura X"));
    connect(btnArqControlePaf, &QPushButton::clicked, this, &TFormPrin::btnArqControlePafClick);
    connect(btnCadastarEcf, &QPushButton::clicked, this, &TFormPrin::btnCadastarEcfClick);
    connect(btnReducaoZ, &QPushButton::clicked, this, &TFormPrin::btnReducaoZClick);
    connect(btnLX, &QPushButton::clicked, this, &TFormPrin::btnLXClick);
    for (QPushButton* b : {btnArqControlePaf, btnCadastarEcf, btnReducaoZ, btnLX}) {
        b->setMinimumHeight(40);
        direita->addWidget(b);
    }
    direita->addStretch();
    lblVersao = rotulo(this, QStringLiteral("lblVersao"), {});
    direita->addWidget(lblVersao, 0, Qt::AlignRight);
    corpo->addLayout(direita);
    raiz->addLayout(corpo);

    connect(edtFabricante, &QComboBox::activated, this, [this] { edtFabricanteClick(); });
}

void TFormPrin::alinhaIdentificacao()
{
    const QList<QList<QWidget*>> linhas = {{lblTipo, edtTipo, lblMarca, edtMarca, lblModelo, edtModelo},
                                           {lblSerial, edtSerial, lblNCaixa, edtNCaixa},
                                           {lblCodFisco, edtCodFisco, lblGrandeTotal, edtGrandeTotal}};
    for (const auto& linha : linhas) {
        // The first pass may put "| " before a caption: sizes are taken after it.
        TFormPadrao::ajustarLabels(linha);
        for (QWidget* w : linha) w->adjustSize();
        TFormPadrao::ajustarLabels(linha);
    }
}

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

void TFormPrin::encerra()
{
    PedeEncerramento();
    QCoreApplication::postEvent(this, new QCloseEvent);
}

void TFormPrin::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (mostrada_ || evento->spontaneous()) return;
    mostrada_ = true;
    if (const QScreen* tela = screen()) move(tela->availableGeometry().center() - rect().center());
    FormShow();
}

void TFormPrin::FormShow()
{
    ModoSistema = 2;
    lblVersao->setText(QStringLiteral("v.") + VersaoAplicativo);

    if (inicio) inicio();
    if (EncerramentoPedido()) return encerra();
    try {
        const auto rotacao = RotacaoControle(CnpjEstabelecimento);
        if (!rotacao) throw ErroPdv(QStringLiteral("CNPJ do estabelecimento inválido."));
        rotacao_ = *rotacao;
        arquivoRetorno_ = PathSistema + QStringLiteral("ecf_Retorno.ini");
        QCoreApplication::processEvents();
        login();
    } catch (const std::exception&) {
        Mensagem(QStringLiteral("Falha na inicialização do sistema."));
        return encerra();
    }
    if (CodUsuario == 0) return encerra();

    edtCnpjEstab->setText(CnpjEstabelecimento);
    edtCnpjDev->setText(CnpjDesenvolvedora);
    edtNomeCom->setText(NomeComercialAplicativo);
    edtMD5->setText(Md5Aplicativo);

    if (!verificaVersoes()) return encerra();
    edtFabricante->setCurrentIndex(-1);
    edtFabricanteClick();
    CarregaCertificados();
}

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

void TFormPrin::login()
{
    do {
        if (janelaLogin) janelaLogin();
        if (CodUsuario >= 2) Mensagem(QStringLiteral("Aplicativo indisponível ao usuário informado."));
    } while (CodUsuario >= 2);
}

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

bool TFormPrin::modoNFCe() const
{
    return edtFabricante->currentText().trimmed().toUpper() == u"NFC-E";
}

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
        ComboBoxLocate(BoxAmbienteNfce, tNFCe::LeConfigNFCe(QStringLiteral("Ambiente")));
        return;
    }
    if (edtFabricante->currentIndex() < 0 || !driver_) return;
    const QString fabricante = edtFabricante->currentText();
    MostraStatus(QStringLiteral("Iniciando ") + fabricante + QStringLiteral("..."));
    const AoSair fechaStatus([] { MostraStatus(Sentinela()); });
    if (!driver_->Inicializa(fabricante, edtPorta->text().trimmed().toUpper(), PathSistema))
        Erro(QStringLiteral("Falha na inicialização do ECF."));
    driver_->SetArqRetorno(arquivoRetorno_);
    driver_->SetHorarioVerao(LeConfig(QStringLiteral("ecf_verao")) == u"TRUE");
    ecfIniciado_ = true;
}

bool TFormPrin::FormKeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (key != Qt::Key_F1 || (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return false;
    btnF1Click();
    return true;
}

bool TFormPrin::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && objeto->isWidgetType() &&
        static_cast<QWidget*>(objeto)->window() == this) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (FormKeyDown(tecla->key(), tecla->modifiers())) return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void TFormPrin::closeEvent(QCloseEvent* evento)
{
    fechaPorta();
    QWidget::closeEvent(evento);
}

QString TFormPrin::ecf_Retorno(const QString& chave) const
{
    return LeIni(arquivoRetorno_, QStringLiteral("ECF"), chave);
}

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
