/*
 * Builds a fixed-size assistant dialog with a white top panel (icon and two title labels), a
 * separator, a work area, a second separator and a bottom panel holding "Processar" and
 * "Cancelar". The constructor places every widget at absolute positions taken from the size
 * constants, wires the two buttons, centres the window and then calls FormCreate, which sets the
 * default confirmation question and a fallback icon. Pressing "Processar" opens the shared
 * database connection when needed, locks the buttons, asks the question and hands over to the
 * descendant's ProcessarRelat, and a scope guard unlocks the buttons and clears the status
 * afterwards.
 */
#include "forms/relatorios/ConfRelat2.h"

#include "config/Mensagens.h"
#include "core/AoSair.h"
#include "core/Excecoes.h"
#include "core/UtilPadrao.h"
#include "data/BaseDados.h"
#include "desktop/UtilJanelas.h"
#include "forms/padrao/Panel.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace pdv {

namespace {

// Dialog size in pixels. The top and bottom panel heights are carved out of Altura, which leaves
// 214 - 53 - 46 - 2 = 113 pixels for the work area once the two 1-pixel separators are taken out.
constexpr int Largura = 450;
constexpr int Altura = 214;
constexpr int AlturaTopo = 53;
constexpr int AlturaBase = 46;

// Draws a 1-pixel full-width line at y in the palette's Mid colour; the line is only painted
// because setAutoFillBackground is on.
QFrame* Separador(QWidget* pai, const QString& nome, int y)
{
    auto* linha = new QFrame(pai);
    linha->setObjectName(nome);
    linha->setGeometry(0, y, Largura, 1);
    linha->setAutoFillBackground(true);
    QPalette p = linha->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Mid));
    linha->setPalette(p);
    return linha;
}

// Creates a borderless TPanel at an absolute rectangle inside its parent.
TPanel* Painel(QWidget* pai, const QString& nome, const QRect& area)
{
    auto* painel = new TPanel(pai);
    painel->setObjectName(nome);
    painel->setFrameShape(QFrame::NoFrame);
    painel->setGeometry(area);
    return painel;
}

// Every button is 100×28 and sits 9 pixels below the top of its panel; only x varies. With Largura
// 450, "Processar" at 234 ends at 334 and "Cancelar" at 340 ends at 440, which leaves 6 pixels
// between them and 10 at the right edge.
QPushButton* Botao(QWidget* pai, const QString& nome, const QString& texto, int x)
{
    auto* botao = new QPushButton(texto, pai);
    botao->setObjectName(nome);
    botao->setGeometry(x, 9, 100, 28);
    return botao;
}

} // namespace

TFormConfRelat2::TFormConfRelat2(const QString& nome, QWidget* parent) : TFormPadrao(nome, parent)
{
    setWindowTitle(QStringLiteral("Assistente"));
    // Fixed single border with only the system menu: no resizing, no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The size is fixed so that the absolute geometry below stays valid.
    setFixedSize(Largura, Altura);

    Chart4 = Painel(this, QStringLiteral("Chart4"), QRect(0, 0, Largura, AlturaTopo));
    // Auto-fill is what makes the white Window colour show as the panel's background.
    Chart4->setAutoFillBackground(true);
    QPalette claro = Chart4->palette();
    claro.setColor(QPalette::Window, Qt::white);
    claro.setColor(QPalette::WindowText, Qt::black);
    Chart4->setPalette(claro);

    Image1 = new QLabel(Chart4);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 46, AlturaTopo);
    Image1->setAlignment(Qt::AlignCenter);

    lblTitle1 = new QLabel(QStringLiteral("Assistente de Relatório"), Chart4);
    lblTitle1->setObjectName(QStringLiteral("lblTitle1"));
    QFont negrito = lblTitle1->font();
    negrito.setBold(true);
    lblTitle1->setFont(negrito);
    lblTitle1->setGeometry(52, 9, Largura - 60, 16);

    lblTitle2 = new QLabel(QStringLiteral("Informe os dados e pressione \"Processar\"."), Chart4);
    lblTitle2->setObjectName(QStringLiteral("lblTitle2"));
    lblTitle2->setGeometry(62, 28, Largura - 70, 16);

    // The first separator sits at y 53, right under the top panel, so the work area starts at 54.
    // The second sits at 214 - 46 - 1 = 167, just above the bottom panel at 168.
    Chart3 = Separador(this, QStringLiteral("Chart3"), AlturaTopo);
    areaTrabalho = new QWidget(this);
    areaTrabalho->setObjectName(QStringLiteral("areaTrabalho"));
    areaTrabalho->setGeometry(0, AlturaTopo + 1, Largura, Altura - AlturaTopo - AlturaBase - 2);
    Chart2 = Separador(this, QStringLiteral("Chart2"), Altura - AlturaBase - 1);

    Chart1 = Painel(this, QStringLiteral("Chart1"), QRect(0, Altura - AlturaBase, Largura, AlturaBase));
    btnOK = Botao(Chart1, QStringLiteral("btnOK"), QStringLiteral("Processar"), Largura - 216);
    btnCancelar = Botao(Chart1, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), Largura - 110);
    // No button is default or auto-default, so pressing Enter in a descendant's fields triggers
    // neither "Processar" nor "Cancelar".
    btnOK->setDefault(false);
    btnOK->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);

    Shape1 = new TShapeNotific(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));

    // tQry points at the singleton connection but is not opened here.
    tQry = new DataSet(this);
    tQry->setObjectName(QStringLiteral("tQry"));
    tQry->conexao = &BaseDados::Instancia().dbConnect;

    connect(btnOK, &QPushButton::clicked, this, &TFormConfRelat2::btnOkClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFormConfRelat2::btnCancelarClick);

    // Centres the window on the available area of its screen, and skips this when there is no
    // screen.
    if (QScreen* tela = screen()) move(tela->availableGeometry().center() - rect().center());
    // FormCreate runs last because it needs Image1 to exist.
    FormCreate();
}

void TFormConfRelat2::FormCreate()
{
    // This is the default question. Descendants may replace it through setPergunta, and a sentinel
    // value makes btnOkClick skip the question.
    pergunta_ = QStringLiteral("Dados OK?");
    // An icon that is already set is kept; otherwise the style's standard icon is used at 32×32.
    if (Image1->pixmap().isNull())
        Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
}

void TFormConfRelat2::AtivBtns(bool ativar)
{
    // Looks only at direct children of the bottom panel; buttons tagged TagIgnorado keep their
    // current enabled state.
    for (QPushButton* botao : Chart1->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        if (TagDe(botao) != TagIgnorado) botao->setEnabled(ativar);
}

int TFormConfRelat2::ComboBoxLocate(QComboBox* combo, const QString& texto)
{
    return pdv::ComboBoxLocate(combo, texto);
}

void TFormConfRelat2::btnOkClick()
{
    Conexao& conexao = BaseDados::Instancia().dbConnect;
    // Opens the connection on demand. The guard clears the status message once abre returns or
    // throws.
    if (!conexao.aberta()) {
        MostraStatus(QStringLiteral("Aguarde, conectando a base de dados..."));
        const AoSair fechaStatus([] { MostraStatus(Sentinela()); });
        conexao.abre();
    }
    // The buttons are locked before the question is asked, so a second click cannot start the
    // processing twice.
    AtivBtns(false);
    // Runs also when the processing fails; the error then goes on to the event loop.
    const AoSair conclui([this] {
        AtivBtns(true);
        MostraStatus(Sentinela());
        FocusPrin();
    });
    // Processing runs when the question is the sentinel (no question) or the user answers "Sim".
    // Otherwise only the guard runs, which unlocks the buttons again.
    if (EhSentinela(pergunta_) || pdv::pergunta(pergunta_, QStringLiteral("Sim"))) {
        MostraStatus(QStringLiteral("Aguarde, processando..."));
        ProcessarRelat();
    }
}

void TFormConfRelat2::btnCancelarClick()
{
    close();
}

} // namespace pdv
