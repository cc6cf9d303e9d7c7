/*
 * Draws and runs the start-up window: a painted 600×400 picture with a status line and four branch
 * labels, centred on its screen when shown. Its first WindowActivate event, or a direct
 * FormActivate call, runs aoAtivar a single time and catches what escapes it. cp copies a file
 * from PathOnLine into PathSistema through a temporary file, waiting after each step until the
 * file is on disk.
 */
#include "startup/janelas/UnitSplash.h"

#include "config/ArquivosPrivados.h"
#include "config/Globais.h"
#include "config/IniFile.h"
#include "core/ArquivoExterno.h"
#include "core/Espera.h"
#include "core/Excecoes.h"
#include "core/UtilPadrao.h"
#include "startup/janelas/Aplicacao.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace pdv {

namespace {

constexpr int Largura = 600;
constexpr int Altura = 400;

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto, QRect onde, int pontos,
               bool negrito = false)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    // The labels use picture coordinates, so they are shifted by one to match the picture's offset
    // inside the 1 px border.
    l->setGeometry(onde.translated(1, 1)); // the picture stands at (1, 1)
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(pontos);
    f.setBold(negrito);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(236, 240, 244));
    l->setPalette(p);
    return l;
}

bool esperaArquivo(const QString& caminho)
{
    // Polls up to TentativasCopia times, EsperaCopiaMs apart, then checks once more, so a file
    // that appears during the last wait still counts.
    for (int i = 0; i < TentativasCopia; ++i) {
        if (QFile::exists(caminho)) return true;
        Aguarda(EsperaCopiaMs);
    }
    return QFile::exists(caminho);
}

} // namespace

QPixmap TFormSplash::Imagem()
{
    QPixmap imagem(Largura, Altura);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fundo(0, 0, 0, Altura);
    fundo.setColorAt(0, QColor(38, 58, 82));
    fundo.setColorAt(1, QColor(18, 28, 42));
    p.fillRect(imagem.rect(), fundo);
    // A band of receipt paper across the top: the suite lives at the cash register.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 18));
    // Seven bars 78 px apart from x 40, with heights cycling 12, 18, 24.
    for (int i = 0; i < 7; ++i) p.drawRect(40 + i * 78, 0, 46, 12 + (i % 3) * 6);
    p.setBrush(QColor(214, 162, 64));
    p.drawRect(40, 150, 520, 3);
    QFont marca(QStringLiteral("Verdana"));
    marca.setPixelSize(46);
    marca.setBold(true);
    p.setFont(marca);
    p.setPen(QColor(244, 246, 248));
    p.drawText(QRect(40, 70, 520, 70), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Quarvelin"));
    QFont subtitulo(QStringLiteral("Verdana"));
    subtitulo.setPixelSize(15);
    p.setFont(subtitulo);
    p.setPen(QColor(214, 162, 64));
    p.drawText(QRect(42, 160, 520, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Configuração do ponto de venda"));
    p.setPen(QColor(255, 255, 255, 40));
    p.drawLine(40, 330, 560, 330);
    return imagem;
}

TFormSplash::TFormSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormSplash"));
    // The two extra pixels leave a 1 px frame of the background colour around the picture.
    setFixedSize(Largura + 2, Altura + 2);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(18, 28, 42));
    setPalette(p);
    setAutoFillBackground(true);
    auto* figura = new QLabel(this);
    figura->setObjectName(QStringLiteral("Image1"));
    figura->setPixmap(Imagem());
    figura->setGeometry(1, 1, Largura, Altura);

    lblCli1 = rotulo(this, "lblCli1", QString(), {40, 200, 520, 20}, 10, true);
    lblCli2 = rotulo(this, "lblCli2", QString(), {40, 222, 520, 18}, 8);
    lblCli3 = rotulo(this, "lblCli3", QString(), {40, 240, 520, 18}, 8);
    lblCli4 = rotulo(this, "lblCli4", QString(), {40, 258, 520, 18}, 8);
    lblStatus = rotulo(this, "lblStatus", QStringLiteral("Inicializando..."), {40, 300, 520, 20}, 7);
    Label2 = rotulo(this, "Label2", QStringLiteral("Quarvelin :: Suíte de Aplicativos de Gestão"),
                    {40, 340, 520, 20}, 8);
}

void TFormSplash::LimpaFilial()
{
    for (QLabel* l : {lblCli1, lblCli2, lblCli3, lblCli4}) l->clear();
}

void TFormSplash::Status(const QString& texto)
{
    lblStatus->setText(texto.trimmed());
    lblStatus->repaint();
    ProcessaMensagens();
}

void TFormSplash::Anime(int n)
{
    for (int i = 0; i < n; ++i) {
        // The dots grow from none to n−1, about 350 ms apart. Status trims its text, so the first
        // step shows just "Aguarde".
        Status(QStringLiteral("Aguarde ") + QString(i, u'.'));
        Aguarda(350);
    }
}

void TFormSplash::cp(const QString& arquivo)
{
    const QString origem = PathOnLine + arquivo;
    // A file missing from PathOnLine is skipped without a message; only a failure after this point
    // raises ErroPdv.
    if (!QFile::exists(origem)) return;
    const QString temporario = PathSistema + QStringLiteral("arq.tmp");
    const QString destino = PathSistema + arquivo;
    const auto falha = [&](const QString& motivo = {}) {
        return ErroPdv(QStringLiteral("Não foi possível copiar \"%1\" de \"%2\"%3.")
                           .arg(arquivo, PathOnLine, motivo.isEmpty() ? QString() : u": "_qs + motivo));
    };
    // Read as a settings file is (a plain file, bounded), and written with its final mode from the
    // first byte: a settings file with secrets is never readable by others, not even for a moment.
    const LeituraExterna original = LeArquivoExterno(origem, IniFile::TamanhoMaximo);
    if (original.situacao != LeituraExterna::Situacao::Lido)
        throw falha(QStringLiteral("o arquivo ") + DescreveLeitura(original, IniFile::TamanhoMaximo));
    // Every copy uses the same "arq.tmp", which has to be deleted first. The mode follows the
    // destination name: settings files with secrets get owner-only permissions, others
    // PermissoesComuns.
    if (!deleteFile2(temporario) ||
        !CriaArquivoNovo(temporario, original.conteudo,
                         ArquivoGuardaSegredos(destino) ? PermissoesPrivadas : PermissoesComuns) ||
        !esperaArquivo(temporario))
        throw falha();
    // The destination goes first because QFile::rename does not overwrite an existing file.
    if (!deleteFile2(destino) || !QFile::rename(temporario, destino) || !esperaArquivo(destino))
        throw falha();
}

void TFormSplash::FormActivate()
{
    // The body runs a single time per window, however many activations arrive.
    if (ativado_) return;
    ativado_ = true;
    LimpaFilial();
    // The branch labels are cleared even when no routine is set.
    if (!aoAtivar) return;
    // A step that ends the sequence has told the user already; any other error is told here,
    // in the application's error box, and start-up goes on to the main window.
    try {
        aoAtivar();
    } catch (const AbortoSilencioso&) {
    } catch (const std::exception& e) {
        MostraErroInesperado(QString::fromUtf8(e.what()));
    }
}

void TFormSplash::showEvent(QShowEvent* evento)
{
    // Falls back to the primary screen when the window has no screen yet; centring on the
    // available area leaves taskbars out.
    if (const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    QWidget::showEvent(evento);
}

bool TFormSplash::event(QEvent* evento)
{
    // QWidget handles the event first; an activation then calls FormActivate, which does nothing
    // after its first run.
    const bool r = QWidget::event(evento);
    if (evento->type() == QEvent::WindowActivate) FormActivate();
    return r;
}

} // namespace pdv
