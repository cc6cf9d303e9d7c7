/*
 * Checks the TFormConfRelat2 wizard dialog through TAssistenteTeste. Its ProcessarRelat records
 * the buttons' own enabled state and the status text, then runs acao. The fixture points a
 * BaseDados at an empty SQLite file and shows the form active. The scripted desk answers the
 * "Dados OK?" question, so cases can check when processing runs. They also check that the buttons
 * are locked during the run and unlocked afterwards, and that the status window is gone after
 * success, an exception or a failed connection.
 */
#include "config/Globais.h"
#include "data/BaseDados.h"
#include "forms/padrao/Panel.h"
#include "forms/relatorios/ConfRelat2.h"
#include "startup/janelas/UnitMsg.h"
#include "support/AmbienteTeste.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace pdv {
namespace {

using Resposta = DesktopService::Resposta;

// What a run of the processing saw.
struct Execucao {
    // The defaults are the opposite of what a locked run should show, so a run that never recorded
    // would fail the checks.
    bool okHabilitado = true;
    bool cancelarHabilitado = true;
    bool protegidoHabilitado = false;
    QString status;
};

// A descendant whose processing records the dialog's state and then does what the test asks.
class TAssistenteTeste : public TFormConfRelat2 {
public:
    TAssistenteTeste() : TFormConfRelat2(QStringLiteral("FormAssistenteTeste"))
    {
        edtNome = new QLineEdit(areaTrabalho);
        edtNome->setObjectName(QStringLiteral("edtNome"));
        edtNome->setGeometry(10, 40, 200, 21);
        // On Chart1 like the dialog's own buttons, but tagged TagIgnorado, so the lock is expected
        // to skip it.
        btnProtegido = new QPushButton(QStringLiteral("Ajuda"), Chart1);
        btnProtegido->setObjectName(QStringLiteral("btnProtegido"));
        btnProtegido->setProperty("tag", TagIgnorado);
    }

    std::function<void()> acao;
    std::vector<Execucao> execucoes;
    QLineEdit* edtNome = nullptr;
    QPushButton* btnProtegido = nullptr;

protected:
    void ProcessarRelat() override
    {
        // The status window disables the dialog: look at each button's own switch.
        Execucao e;
        // isEnabledTo(Chart1) ignores Chart1 and its ancestors, so it reads the button's own
        // switch even while the status window has the whole dialog disabled.
        e.okHabilitado = btnOK->isEnabledTo(Chart1);
        e.cancelarHabilitado = btnCancelar->isEnabledTo(Chart1);
        e.protegidoHabilitado = btnProtegido->isEnabledTo(Chart1);
        // Left empty when no status window exists.
        if (auto* status = TFormMsgStatus::Existente()) e.status = status->lblMsg()->text().trimmed();
        execucoes.push_back(e);
        // Run after recording, so a throwing acao still leaves one entry in execucoes.
        if (acao) acao();
    }
};

class Assistente : public teste::AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        PathTempSistema = pasta.path() + QStringLiteral("/temp/");
        base = std::make_unique<BaseDados>();
        // An empty file is a database with no tables; a station's connection never creates one.
        base->dbConnect.defineStringConexao(QStringLiteral("Provider=SQLite;Data Source=") +
                                            escreveArquivo(QStringLiteral("pdv.db"), {}));
        // Shown and active so mouse clicks and focus changes reach it; the assert stops the
        // fixture if activation never happens.
        form = new TAssistenteTeste;
        form->show();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    void TearDown() override
    {
        // The form may already be gone, as after Cancelar, where the guarded pointer is null and
        // deleting it does nothing.
        delete form.data();
        TFormMsgStatus::Fecha();
        base.reset();
        AmbienteTeste::TearDown();
    }

    bool botoesHabilitados() const { return form->btnOK->isEnabled() && form->btnCancelar->isEnabled(); }

    std::unique_ptr<BaseDados> base;
    QPointer<TAssistenteTeste> form;
};

TEST_F(Assistente, CriadoComOsTextosEAPerguntaPadrao)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Assistente"));
    EXPECT_EQ(form->size(), QSize(450, 214));
    EXPECT_EQ(form->pergunta(), QStringLiteral("Dados OK?"));
    EXPECT_EQ(form->btnOK->text(), QStringLiteral("Processar"));
    EXPECT_EQ(form->btnCancelar->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(form->lblTitle2->text(), QStringLiteral("Informe os dados e pressione \"Processar\"."));
    EXPECT_FALSE(form->Shape1->isVisible());
    EXPECT_FALSE(form->Image1->pixmap().isNull());
    EXPECT_EQ(form->tQry->conexao, &base->dbConnect);
}

// The question is asked once with Sim/Não and Sim as default. Não processes zero times and Sim
// once, and the dialog stays open and unlocked either way.
TEST_F(Assistente, RespostaDecideSeProcessa)
{
    const struct {
        const char* nome;
        Resposta resposta;
        size_t execucoes;
    } casos[] = {
        {"Nao", Resposta::Nao, 0},
        {"Sim", Resposta::Sim, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        form->execucoes.clear();
        desk.limpa();
        desk.respostas.push_back(c.resposta);
        // Clicked with the mouse so the path through the button's signal is covered, unlike the
        // direct btnOkClick calls below.
        QTest::mouseClick(form->btnOK, Qt::LeftButton);

        const auto caixas = desk.doTipo(QStringLiteral("caixa"));
        ASSERT_EQ(caixas.size(), 1u);
        EXPECT_EQ(caixas[0].texto, QStringLiteral("Dados OK?"));
        EXPECT_EQ(caixas[0].botoes, DesktopService::Botoes::SimNao);
        EXPECT_EQ(caixas[0].padrao, Resposta::Sim);
        EXPECT_EQ(form->execucoes.size(), c.execucoes);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(botoesHabilitados());
        EXPECT_EQ(TFormMsgStatus::Existente(), nullptr);
    }
}

// Focus is put on Cancelar first so the return of focus to edtNome afterwards is visible.
TEST_F(Assistente, ProcessaComOsBotoesTravadosMenosOsDeTag99)
{
    form->btnCancelar->setFocus();
    desk.respostas.push_back(Resposta::Sim);
    form->btnOkClick();

    ASSERT_EQ(form->execucoes.size(), 1u);
    const Execucao& e = form->execucoes[0];
    EXPECT_FALSE(e.okHabilitado);
    EXPECT_FALSE(e.cancelarHabilitado);
    EXPECT_TRUE(e.protegidoHabilitado);
    EXPECT_EQ(e.status, QStringLiteral("Aguarde, processando..."));
    EXPECT_TRUE(botoesHabilitados());
    EXPECT_EQ(TFormMsgStatus::Existente(), nullptr);
    // The first field takes the focus again.
    EXPECT_EQ(form->focusWidget(), form->edtNome);
}

TEST_F(Assistente, PerguntaVaziaOuTrocadaPorSetPergunta)
{
    const struct {
        const char* nome;
        QString pergunta;
        QStringList caixas;
    } casos[] = {
        {"trocada", QStringLiteral("Atualizar a base agora?"), {QStringLiteral("Atualizar a base agora?")}},
        {"marcador vazio", Sentinela(), {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        form->execucoes.clear();
        desk.limpa();
        desk.respostas.push_back(Resposta::Sim);
        form->setPergunta(c.pergunta);
        form->btnOkClick();
        EXPECT_EQ(desk.textosDasCaixas(), c.caixas);
        EXPECT_EQ(form->execucoes.size(), 1u);
    }
}

TEST_F(Assistente, FalhaNoProcessamentoDestravaEFechaOStatus)
{
    const struct {
        const char* nome;
        std::function<void()> falha;
    } casos[] = {
        {"erro", [] { throw ErroPdv(QStringLiteral("Falhou.")); }},
        {"aborto silencioso", [] { Abortar(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        form->acao = c.falha;
        // Skips the question so no scripted answer is needed.
        form->setPergunta(Sentinela());
        bool saiu = false;
        try {
            form->btnOkClick();
        } catch (const ErroPdv& e) {
            saiu = true;
            EXPECT_EQ(e.texto(), QStringLiteral("Falhou."));
        } catch (const AbortoSilencioso&) {
            saiu = true;
        }
        // Both kinds of failure must leave btnOkClick, yet the buttons come back enabled and the
        // status window is closed.
        EXPECT_TRUE(saiu) << "the error must go on to the event loop";
        EXPECT_TRUE(botoesHabilitados());
        EXPECT_EQ(TFormMsgStatus::Existente(), nullptr);
    }
}

TEST_F(Assistente, ConectaAntesDePerguntar)
{
    ASSERT_FALSE(base->dbConnect.aberta());
    bool abertaAoPerguntar = false;
    desk.respostas.push_back(Resposta::Sim);
    // Records the connection state from inside the processing, after the question was answered.
    form->acao = [&] { abertaAoPerguntar = base->dbConnect.aberta(); };
    form->btnOkClick();
    EXPECT_TRUE(base->dbConnect.aberta());
    EXPECT_TRUE(abertaAoPerguntar);
    EXPECT_EQ(form->execucoes.size(), 1u);
}

TEST_F(Assistente, ConexaoQueFalhaNaoPerguntaNemTravaOsBotoes)
{
    // A file inside a folder that does not exist, so opening without creating fails.
    base->dbConnect.defineStringConexao(QStringLiteral("Provider=SQLite;Data Source=") +
                                        caminho(QStringLiteral("nao/existe/pdv.db")));
    // The failure comes before the question and before the lock, so no box is shown, nothing runs
    // and the buttons stay enabled.
    EXPECT_THROW(form->btnOkClick(), ErroBanco);
    EXPECT_TRUE(desk.textosDasCaixas().isEmpty());
    EXPECT_TRUE(form->execucoes.empty());
    EXPECT_TRUE(botoesHabilitados());
    EXPECT_EQ(TFormMsgStatus::Existente(), nullptr);
}

TEST_F(Assistente, CancelarFechaODialogo)
{
    QTest::mouseClick(form->btnCancelar, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    // Cancelar hides the dialog and schedules its deletion; flushing deferred deletes nulls the
    // guarded pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(desk.registros.empty());
}

} // namespace
} // namespace pdv
