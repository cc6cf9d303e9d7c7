/*
 * A base dialog for the suite's forms. The constructor sets font, modality and delete-on-close,
 * creates the notification shape, filters every application event and runs FormCreate, which
 * chooses the form's .inf file. Each show requested by the program runs FormShow: appearance,
 * optional fitting to the main window, first focus, caption and label alignment. Key presses of
 * this form's widgets go from eventFilter to TrataTecla, which calls FormKeyDown for shortcuts and
 * FormKeyPress for characters, then re-sends a changed character while reenviando_ is set. The
 * remaining methods move, enable or show lists of controls.
 */
#include "forms/padrao/FormPadrao.h"

#include "config/ArquivosPrivados.h"
#include "config/Globais.h"
#include "core/Conversoes.h"
#include "core/DocumentosFiscais.h"
#include "core/Excecoes.h"
#include "core/Formatos.h"
#include "core/UtilPadrao.h"
#include "forms/controles/Grade.h"
#include "forms/padrao/Controles.h"
#include "forms/padrao/Label.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <limits>

namespace pdv {

using namespace controles;

namespace {

// Marks an edit once as upper case: AplicaAparencia connects its handler only once, and TrataTecla
// upper-cases typed characters only for marked controls.
const char* const PropriedadeMaiusculas = "pdvMaiusculas";
const QString SufixoMultiAnalise = QStringLiteral(" [Multi-Análises]");

// The character a key gives, as the suite's handlers expect it: Enter 13, Esc 27,
// Backspace 8, Ctrl+letter 1 to 26; null for keys that type nothing.
QChar CaracterDa(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Escape:
        return QChar(27);
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    // These give no character, so FormKeyPress never sees them and the control gets the key
    // unchanged.
    case Qt::Key_Delete:
        return {};
    default:
        break;
    }
    // Qt's letter key codes are contiguous, so Ctrl+A gives 1 and Ctrl+Z gives 26.
    if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        return QChar(e->key() - Qt::Key_A + 1);
    // A key whose text is empty or longer than one character types nothing.
    return e->text().size() == 1 ? e->text().at(0) : QChar();
}

// Controls where the arrow keys keep their own meaning.
bool UsaSetas(const QWidget* w)
{
    // Walks up to the window so a child of a combo box or item view, such as its viewport, counts
    // as well.
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<const QComboBox*>(w) || EhMemo(w) || qobject_cast<const QAbstractItemView*>(w))
            return true;
        if (w->isWindow()) break;
    }
    return false;
}

QFont FonteDaFamilia(const QStringList& familias, int pontos)
{
    // The first family is the primary one; the others are tried in order when it is missing.
    QFont f(familias.first(), pontos);
    f.setFamilies(familias);
    return f;
}

} // namespace

int TagDe(const QObject* objeto)
{
    // Read from the dynamic property "tag"; a null object or a missing property gives 0.
    return objeto ? objeto->property("tag").toInt() : 0;
}

QString NomeArquivoInfo(const QString& nomeForm)
{
    QString nome = nomeForm.trimmed().toLower();
    // The name is trimmed and lowered first, so "FormCaixa " becomes "caixa.inf"; a name without
    // the prefix is used whole.
    if (nome.startsWith(u"form")) nome.remove(0, 4);
    return nome + QStringLiteral(".inf");
}

TFormPadrao::TFormPadrao(const QString& nome, QWidget* parent) : QDialog(parent)
{
    setObjectName(nome);
    setWindowTitle(QStringLiteral("FormPadrao"));
    // Tahoma is not shipped by Debian; the condensed DejaVu is close to it in width.
    setFont(FonteDaFamilia(
        {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")},
        8));
    setModal(true);
    // Closing, including by Esc, destroys the form.
    setAttribute(Qt::WA_DeleteOnClose);
    shpNotific_ = new TShapeNotific(this);
    shpNotific_->setObjectName(QStringLiteral("shpNotific"));
    // Key preview: the form sees every key of its controls before they do.
    qApp->installEventFilter(this);
    // Runs after setObjectName, so the .inf file name comes from the form's name.
    FormCreate();
}

void TFormPadrao::FormCreate()
{
    autoAjuste_ = false;
    multiAnalise_ = false;
    // An empty arquivoInfo_ means the form keeps no info file.
    arquivoInfo_.clear();
    // Without a temporary folder the file would land in the working folder: keep no file then.
    if (!PathTempSistema.isEmpty()) {
        QString pasta = PastaTempSistemaPrivada();
        const QString estabelecimento = CaracteresDoDocumento(CnpjEstabelecimento);
        // Each establishment's CNPJ, through CaracteresDoDocumento, gets a subfolder of its own;
        // an empty result uses the private folder itself.
        if (!estabelecimento.isEmpty()) pasta += estabelecimento + u'/';
        // A folder that cannot be created makes the constructor throw.
        if (!QDir(pasta).exists() && !QDir().mkpath(pasta))
            throw ErroPdv(QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta));
        if (QDir(pasta).exists()) arquivoInfo_ = pasta + NomeArquivoInfo(objectName());
    }
    AjustaFormatosDoFormulario();
}

QList<QObject*> TFormPadrao::ComponentesEmOrdem() const
{
    // findChildren searches recursively and returns non-widget objects too.
    return findChildren<QObject*>();
}

QObject* TFormPadrao::Componente(const QString& nome) const
{
    const QString alvo = nome.trimmed();
    if (alvo.isEmpty()) return nullptr;
    // Names are compared trimmed and case-insensitively; the first match in ComponentesEmOrdem
    // wins.
    for (QObject* o : ComponentesEmOrdem())
        if (o->objectName().compare(alvo, Qt::CaseInsensitive) == 0) return o;
    return nullptr;
}

void TFormPadrao::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Spontaneous shows from the window system, such as restoring the window, do not run FormShow
    // again.
    if (!evento->spontaneous()) FormShow();
}

void TFormPadrao::FormShow()
{
    AplicaAparencia();
    if (autoAjuste_) AjustaAoPrincipal();
    FocusPrin();
    // Read at every show, so a caption set by the program between shows is kept.
    captionOriginal_ = windowTitle().trimmed();
    // Shown again, the caption may already carry the suffix: never add it twice.
    if (captionOriginal_.endsWith(SufixoMultiAnalise)) captionOriginal_.chop(SufixoMultiAnalise.size());
    AtuCaptionMultiAnalise();
    AlinhaLabels();
}

void TFormPadrao::AplicaAparencia()
{
    for (QObject* o : ComponentesEmOrdem()) {
        auto* edit = qobject_cast<QLineEdit*>(o);
        if (!edit) continue;
        // Only edits named "edt…" become upper case; the property is set first so later shows do
        // not connect again.
        if (ComecaCom(edit, u"edt") && !edit->property(PropriedadeMaiusculas).toBool()) {
            edit->setProperty(PropriedadeMaiusculas, true);
            // Pasted and programmatically set text in upper case too, like typed keys. A masked box
            // says so in its mask: its text without blanks would not go back in its places.
            if (edit->inputMask().isEmpty())
                QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& texto) {
                    const QString maiusculo = texto.toUpper();
                    // setText raises textChanged again, and this equality test ends that second
                    // call.
                    if (maiusculo == texto) return;
                    const int cursor = edit->cursorPosition();
                    edit->setText(maiusculo);
                    // The cursor keeps its place, clamped to the new length.
                    edit->setCursorPosition(qMin(cursor, int(maiusculo.size())));
                });
        }
        if (edit->echoMode() == QLineEdit::Password || edit->echoMode() == QLineEdit::PasswordEchoOnEdit) {
            // One filled circle per character, from a font of the edit's own that has one.
            QFont f = FonteDaFamilia({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")},
                                     edit->font().pointSize() > 0 ? edit->font().pointSize() : 8);
            edit->setFont(f);
            edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 9679; }"));
        }
    }
}

void TFormPadrao::AjustaAoPrincipal()
{
    QWidget* principal = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->objectName().compare(QStringLiteral("FormPrin"), Qt::CaseInsensitive) == 0) {
            principal = w;
            break;
        }
    if (!principal) return;
    auto* bevel = principal->findChild<QWidget*>(QStringLiteral("BvlPrin"));
    const QSize base = bevel ? bevel->size() : principal->size();
    // The form is 40 px smaller than the bevel, or the main window without one: 800×600 gives
    // 760×560, placed 20 px from the left.
    resize(base.width() - 40, base.height() - 40);
    int topo = y();
    if (auto* barra = principal->findChild<QWidget*>(QStringLiteral("barraStatus")))
        topo =
            principal->geometry().y() + barra->mapTo(principal, QPoint(0, 0)).y() - frameGeometry().height();
    move(20, topo);
}

void TFormPadrao::AlinhaLabels()
{
    for (QObject* o : ComponentesEmOrdem()) {
        auto* label = qobject_cast<QLabel*>(o);
        if (!label || !ComecaCom(label, u"lbl")) continue;
        auto* alvo =
            qobject_cast<QWidget*>(Componente(QStringLiteral("edt") + label->objectName().trimmed().mid(3)));
        if (alvo && EhJanelado(alvo)) label->move(alvo->x(), label->y());
    }
}

void TFormPadrao::FocusPrin()
{
    // Qt has no tab order number: a "TabOrder" property gives one, otherwise the rank
    // among the control's siblings in the window's focus chain.
    QHash<const QWidget*, int> posicaoCadeia;
    int i = 0;
    // The focus chain is circular, so the walk stops on returning to the form or on a widget seen
    // before.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (posicaoCadeia.contains(w)) break;
        posicaoCadeia.insert(w, i++);
    }
    auto ordemTab = [&](const QWidget* w) {
        const QVariant p = w->property("TabOrder");
        if (p.isValid()) return p.toInt();
        const int minha = posicaoCadeia.value(w, -1);
        int rank = 0;
        // The rank counts windowed siblings earlier in the chain; siblings outside the chain, and
        // the notification shape, are ignored.
        for (QWidget* irmao : w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (irmao != w && !irmao->isWindow() && EhJanelado(irmao) && irmao != shpNotific_ &&
                posicaoCadeia.contains(irmao) && posicaoCadeia.value(irmao) < minha)
                ++rank;
        return rank;
    };
    QWidget* melhor = nullptr;
    int menorPeso = std::numeric_limits<int>::max();
    for (QObject* o : ComponentesEmOrdem()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || TagDe(w) == TagIgnorado) continue;
        // Only line edits, memos, check boxes and combo boxes can take the first focus.
        if (!qobject_cast<QLineEdit*>(w) && !EhMemo(w) && !qobject_cast<QCheckBox*>(w) &&
            !qobject_cast<QComboBox*>(w))
            continue;
        if (!PodeFocar(w)) continue;
        int peso = 0;
        // The weight sums the order of the control and each ancestor below the form: TabOrder 2
        // inside a panel ranked 1 weighs 3; ties keep the first found, as the test is strict.
        for (const QWidget* c = w; c && c != this; c = c->parentWidget()) peso += ordemTab(c);
        if (peso < menorPeso) {
            menorPeso = peso;
            melhor = w;
        }
    }
    if (melhor) melhor->setFocus(Qt::TabFocusReason);
}

bool TFormPadrao::VerificaFoco(const QList<QWidget*>& controles) const
{
    QWidget* foco = focusWidget();
    return foco && controles.contains(foco);
}

bool TFormPadrao::eventFilter(QObject* objeto, QEvent* evento)
{
    // While re-sending, the filter lets the new event pass, so it is not handled a second time.
    if (evento->type() != QEvent::KeyPress || reenviando_) return QDialog::eventFilter(objeto, evento);
    auto* w = qobject_cast<QWidget*>(objeto);
    // Keys for other windows pass untouched.
    if (!w || w->window() != this) return false;
    // Only the first receiver: a key the control ignores travels on to its parents.
    QWidget* foco = QApplication::focusWidget();
    // Qt offers an ignored key to each parent in turn, and each offer passes through this filter;
    // only the first receiver is handled, the form itself when no widget of it has focus.
    const bool primeiro = (foco && foco->window() == this) ? objeto == foco : objeto == this;
    if (!primeiro) return false;
    return TrataTecla(objeto, static_cast<QKeyEvent*>(evento));
}

bool TFormPadrao::TrataTecla(QObject* objeto, QKeyEvent* e)
{
    int key = e->key();
    // The keypad modifier is removed so keypad keys match the same shortcuts; a handler that sets
    // key to 0 eats the event.
    FormKeyDown(key, e->modifiers() & ~Qt::KeypadModifier);
    if (key == 0) return true;
    // Enter on a focused button presses it (the dialog key of the original toolkit); no
    // character follows.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && qobject_cast<QPushButton*>(objeto))
        return false;
    const QChar original = CaracterDa(e);
    if (original.isNull()) return false;
    QChar c = original;
    FormKeyPress(c);
    if (c.isNull()) return true;
    if (objeto->property(PropriedadeMaiusculas).toBool()) c = c.toUpper();
    // An unchanged character, or a control character left by the handler, lets the original event
    // go on.
    if (c == original || c.unicode() < 32) return false;
    // The control gets the changed character in a key event of its own.
    QKeyEvent troca(QEvent::KeyPress, e->key(), e->modifiers(), QString(c), e->isAutoRepeat(), e->count());
    reenviando_ = true;
    // The guard clears the flag even when sendEvent throws.
    const struct Fim {
        bool& flag;
        ~Fim() { flag = false; }
    } fim{reenviando_};
    QCoreApplication::sendEvent(objeto, &troca);
    // True swallows the original event.
    return true;
}

void TFormPadrao::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // F12 opens the calculator with any modifier.
    if (key == Qt::Key_F12) {
        Calculadora();
        return;
    }
    QWidget* foco = QApplication::focusWidget();
    if (foco && foco->window() != this) foco = nullptr;
    // Up and Down act like Tab and Shift+Tab except in combo boxes, memos and item views, and the
    // key is eaten.
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && !UsaSetas(foco)) {
        focusNextPrevChild(key == Qt::Key_Down);
        key = 0;
        return;
    }
    const bool funcao = key >= Qt::Key_F1 && key <= Qt::Key_F11;
    // Only meaningful for F1 to F11: F5 looks for "btnF5", Ctrl+F5 for "btnCtrlF5", Ctrl+P for
    // "btnPrint" and Ctrl+S for "btnCtrlS"; Shift or Alt combinations look for nothing.
    const int numero = key - Qt::Key_F1 + 1;
    QString nome;
    if (shift == Qt::NoModifier && funcao)
        nome = QStringLiteral("btnF%1").arg(numero);
    else if (shift == Qt::ControlModifier) {
        if (funcao)
            nome = QStringLiteral("btnCtrlF%1").arg(numero);
        else if (key == Qt::Key_P)
            nome = QStringLiteral("btnPrint");
        else if (key > 0 && key <= 0xFFFF)
            nome = QStringLiteral("btnCtrl") + QChar(key);
    }
    // key is not cleared here, so the key goes on to the character step and the focused control.
    if (!nome.isEmpty()) PressionaAtalho(nome);
}

void TFormPadrao::PressionaAtalho(const QString& nome)
{
    auto* w = qobject_cast<QWidget*>(Componente(nome));
    // A hidden or disabled target does nothing.
    if (!w || !Visivel(w) || !w->isEnabled()) return;
    if (auto* ferramenta = qobject_cast<QToolButton*>(w)) {
        ferramenta->click();
    } else if (auto* botao = qobject_cast<QPushButton*>(w)) {
        // A push button takes the focus first when it can, so the control being left loses focus
        // before the click runs.
        if (PodeFocar(botao)) botao->setFocus(Qt::ShortcutFocusReason);
        botao->click();
    } else if (auto* label = qobject_cast<TLabel*>(w)) {
        // A TLabel is clicked only when it has a click handler.
        if (label->TemClique()) label->Click();
    }
}

void TFormPadrao::FormKeyPress(QChar& key)
{
    // Every character hides the notification shape.
    shpNotific_->hide();
    if (key.unicode() == 27) {
        // Esc is eaten and closes the form, which also destroys it.
        key = QChar();
        close();
        return;
    }
    if (key.unicode() == 13) {
        QWidget* foco = QApplication::focusWidget();
        // Enter keeps its own meaning in memos and tGrade; elsewhere it moves to the next control.
        // Enter on a push button never gets here.
        const bool proprio = foco && (EhMemo(foco) || qobject_cast<tGrade*>(foco));
        if (!proprio) {
            key = QChar();
            focusNextPrevChild(true);
        }
        return;
    }
    // '|' never reaches a control.
    if (key == u'|') key = QChar();
}

void TFormPadrao::ProCode()
{
    auto participa = [](const QWidget* w) {
        return w && (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || EhMemo(w));
    };
    // The control highlighted before returns to the application's Base colour.
    if (participa(ultimoRealcado_)) {
        QPalette p = ultimoRealcado_->palette();
        p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
        ultimoRealcado_->setPalette(p);
    }
    QWidget* foco = QApplication::focusWidget();
    if (foco && foco->window() == this && participa(foco)) {
        QPalette p = foco->palette();
        // The focused edit, combo box or memo of this form gets a yellow background and is
        // remembered to be restored next time.
        p.setColor(QPalette::Base, Qt::yellow);
        foco->setPalette(p);
        ultimoRealcado_ = foco;
    }
}

void TFormPadrao::AtuCaptionMultiAnalise()
{
    // The suffix appears only when all three flags are set.
    if (MultiLojas && MultiAnalisesAtiva && multiAnalise_)
        setWindowTitle(captionOriginal_ + SufixoMultiAnalise);
    else
        setWindowTitle(captionOriginal_);
}

QString TFormPadrao::SelectArq(const QString& titulo, const QStringList& extensoes)
{
    // Passes the form's ultimoDiretorio_ as the starting folder.
    return pdv::SelectArq(titulo, extensoes, ultimoDiretorio_);
}

// Layout helpers.

void TFormPadrao::ajustarLabels(const QList<QWidget*>& controles)
{
    // The first control is the anchor and does not move.
    if (controles.isEmpty() || !controles.first()) return;
    QWidget* anterior = controles.first();
    int visiveis = 0;
    for (qsizetype i = 1; i < controles.size(); ++i) {
        QWidget* c = controles[i];
        if (!c || c->isHidden()) continue;
        // Each visible control goes 6 px right of the previous visible one: an anchor at x 10 with
        // width 80 puts the next at 96; hidden controls keep their place.
        c->move(anterior->x() + anterior->width() + 6, c->y());
        anterior = c;
        ++visiveis;
        const QString caption = Caption(c);
        // Every second visible control after the anchor gets "| " before its caption, unless the
        // caption already holds a '|'.
        if (visiveis % 2 == 0 && !caption.contains(u'|'))
            DefineCaption(c, QStringLiteral("| ") + caption.trimmed());
    }
}

void TFormPadrao::descAcresLeft(const QList<QWidget*>& controles)
{
    if (controles.size() < 2 || !controles[0] || !controles[1]) return;
    QWidget* ancora = controles[0];
    // When the anchor lies right of the second control, the controls are laid right to left, each
    // 6 px left of the one before.
    if (ancora->x() > controles[1]->x()) {
        QWidget* anterior = ancora;
        for (qsizetype i = 1; i < controles.size(); ++i) {
            QWidget* c = controles[i];
            if (!c) continue;
            c->move(anterior->x() - c->width() - 6, c->y());
            anterior = c;
        }
        return;
    }
    // Positions are read before any move, so with x 10, 50, 120 and 200 the second goes to 10, the
    // third to 80 and the fourth to 160, keeping the old gaps.
    QList<int> antes;
    for (QWidget* c : controles) antes.append(c ? c->x() : 0);
    controles[1]->move(ancora->x(), controles[1]->y());
    for (qsizetype i = 2; i < controles.size(); ++i) {
        if (!controles[i] || !controles[i - 1]) continue;
        controles[i]->move(controles[i - 1]->x() + antes[i] - antes[i - 1], controles[i]->y());
    }
}

void TFormPadrao::AcessarLeft(const QList<QWidget*>& controles, int left)
{
    // Null entries are skipped, here and in the two methods below.
    for (QWidget* c : controles)
        if (c) c->move(left, c->y());
}

void TFormPadrao::AcessarEnabled(const QList<QWidget*>& controles, bool habilitado)
{
    for (QWidget* c : controles)
        if (c) c->setEnabled(habilitado);
}

void TFormPadrao::AcessarVisible(const QList<QWidget*>& controles, bool visivel)
{
    for (QWidget* c : controles)
        if (c) c->setVisible(visivel);
}

} // namespace pdv
