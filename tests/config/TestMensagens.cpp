/*
 * Tests the message-box helpers, the AbreForm window opener and two code checks against the
 * recording desktop service of the AmbienteTeste fixture. Its desk member collects every box and
 * notification as a record with title, icon, text and default answer. The message tests call a
 * helper and then read back what desk recorded, filtered by kind. JanelaDeTeste is a dialog
 * steered by static switches that the AbreForm test sets before each call, so it can count live
 * instances, see the tag AbreForm stored and fail either inside its event loop or after the modal
 * run. The window clears its own failure switch, so each failure fires once.
 */
#include "config/Mensagens.h"
#include "startup/janelas/AbreForm.h"
#include "support/AmbienteTeste.h"

#include <QTimer>

#include <utility>

namespace pdv {
namespace {

using Icone = DesktopService::Icone;
using Resposta = DesktopService::Resposta;
using Mensagens = teste::AmbienteTeste;

TEST_F(Mensagens, CaixasDeMensagemErroEConfirmacao)
{
    // Mensagem returns nothing; its box becomes the first record and uses the Aviso icon, as
    // checked below.
    Mensagem(QStringLiteral("m"));
    // Erro records its box first and then throws AbortoSilencioso, so the box still appears as the
    // second record.
    EXPECT_THROW(Erro(QStringLiteral("e")), AbortoSilencioso);
    // desk.respostas queues scripted answers: the first Confirma takes Nao, and once the queue is
    // empty a box falls back to its default answer.
    desk.respostas = {Resposta::Nao};
    EXPECT_FALSE(Confirma(QStringLiteral("c1")));
    EXPECT_TRUE(Confirma(QStringLiteral("c2"))); // Yes is the default

    // Four boxes in call order: Mensagem, Erro and the two Confirma calls.
    const auto caixas = desk.doTipo(QStringLiteral("caixa"));
    ASSERT_EQ(caixas.size(), 4u);
    EXPECT_EQ(caixas[0].icone, Icone::Aviso);
    EXPECT_EQ(caixas[1].icone, Icone::Aviso);
    EXPECT_EQ(caixas[1].texto, QStringLiteral("e"));
    EXPECT_EQ(caixas[2].icone, Icone::Pergunta);
    // Sim is the confirmation box's default, which is why the unscripted second call returns true.
    EXPECT_EQ(caixas[2].padrao, Resposta::Sim);
    // Every helper shares the same title.
    for (const auto& c : caixas) EXPECT_EQ(c.titulo, QStringLiteral("Atenção"));
}

TEST_F(Mensagens, NotificaUsaOServicoDeDesktop)
{
    // Notifica produces a notification record rather than a box, with the same title the boxes
    // use.
    Notifica(QStringLiteral("Backup concluído"));
    const auto n = desk.doTipo(QStringLiteral("notificacao"));
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(n[0].texto, QStringLiteral("Backup concluído"));
}

// Statics steer this dialog because AbreForm constructs the window itself, so the test never holds
// the instance.
class JanelaDeTeste : public QDialog {
public:
    // Nenhuma closes normally, NumEvento throws from inside the event loop and NoExec throws after
    // the modal run returns.
    enum class Falha { Nenhuma, NumEvento, NoExec };
    // Live instances; it returns to 0 only if AbreForm destroys every window it creates.
    static inline int vivas = 0;
    // Tag read from the window's "tag" property once its event loop starts; it stays -1 until the
    // first window runs.
    static inline int tagVista = -1;
    static inline Falha falha = Falha::Nenhuma;
    static inline bool apagaAoFechar = false;
    JanelaDeTeste()
    {
        ++vivas;
        if (apagaAoFechar) setAttribute(Qt::WA_DeleteOnClose);
        // The zero-delay timer fires only after exec() has started the loop, by which point
        // AbreForm has set the tag property.
        QTimer::singleShot(0, this, [this] {
            tagVista = property("tag").toInt();
            if (falha == Falha::NumEvento) {
                // Cleared before the throw so the next window behaves normally.
                falha = Falha::Nenhuma;
                // Ends the modal loop first so the window still closes when the exception leaves
                // the event handler.
                reject();
                throw ErroPdv(QStringLiteral("falhou no evento"));
            }
            // With WA_DeleteOnClose set, close() makes the window delete itself, which the last
            // AbreForm case uses to check it is not destroyed twice.
            if (apagaAoFechar)
                close(); // the way a user closes it
            else
                accept();
        });
    }
    ~JanelaDeTeste() override { --vivas; }
    int exec() override
    {
        const int resultado = QDialog::exec();
        // std::exchange reads and clears the switch in one step, so the error is thrown only once
        // and only after QDialog::exec has finished.
        if (std::exchange(falha, Falha::Nenhuma) == Falha::NoExec) throw ErroPdv(QStringLiteral("falhou"));
        return resultado;
    }
};

// Every step checks that vivas is back to 0 and counts how many times the dataset-closing callback
// ran.
TEST_F(Mensagens, AbreFormGuardaATagEDestroiAJanela)
{
    int fechamentos = 0;
    // Installs the callback AbreForm uses to close datasets; the counter shows which calls trigger
    // it.
    DefineFechamentoDatasets([&] { ++fechamentos; });
    // With false as the second argument no closing callback runs, as the 0 below shows.
    AbreForm<JanelaDeTeste>(42, false);
    EXPECT_EQ(JanelaDeTeste::tagVista, 42);
    EXPECT_EQ(JanelaDeTeste::vivas, 0);
    EXPECT_EQ(fechamentos, 0);
    // With true the datasets are closed after the window, raising the count to 1, and a normal run
    // records no box.
    AbreForm<JanelaDeTeste>(7, true);
    EXPECT_EQ(fechamentos, 1);
    EXPECT_TRUE(desk.registros.empty());

    // A failure inside the window is reported by the application's handler and the window closes.
    JanelaDeTeste::falha = JanelaDeTeste::Falha::NumEvento;
    AbreForm<JanelaDeTeste>(8, true);
    EXPECT_EQ(JanelaDeTeste::tagVista, 8);
    // The only box carries the exception text, so the error went to the reporting path rather than
    // to AbreForm's caller.
    EXPECT_EQ(desk.textosDasCaixas(), QStringList{QStringLiteral("falhou no evento")});
    EXPECT_EQ(JanelaDeTeste::vivas, 0);
    EXPECT_EQ(fechamentos, 2);

    // A failure escaping the modal run reaches the caller, after the window is destroyed and the
    // datasets closed.
    JanelaDeTeste::falha = JanelaDeTeste::Falha::NoExec;
    // This time the exception leaves AbreForm itself; the checks below show the cleanup still ran.
    EXPECT_THROW(AbreForm<JanelaDeTeste>(9, true), ErroPdv);
    EXPECT_EQ(JanelaDeTeste::tagVista, 9);
    EXPECT_EQ(JanelaDeTeste::vivas, 0);
    EXPECT_EQ(fechamentos, 3);
    // Removes the callback so it cannot outlive the captured local counter.
    DefineFechamentoDatasets(nullptr);

    // The suite's forms delete themselves on closing; the routine still destroys them once.
    JanelaDeTeste::apagaAoFechar = true;
    AbreForm<JanelaDeTeste>(10, false);
    // Reset at once because the switch is static and would affect every later window.
    JanelaDeTeste::apagaAoFechar = false;
    EXPECT_EQ(JanelaDeTeste::vivas, 0);
}

// The cases cover each accepted length of 8, 12, 13 and 14 digits, a wrong check digit, a
// non-digit and lengths outside that set; only the 13- and 14-digit forms are tied to a prefix.
TEST_F(Mensagens, EanValido)
{
    const struct {
        const char* codigo;
        bool valido;
    } casos[] = {
        {"7891000315507", true},  // 13 digits, prefix 789
        {"7901234567891", true},  // prefix 790
        {"4006381333931", false}, // a valid GTIN-13 from another country
        {"7891000315508", false}, // wrong check digit
        {"96385074", true},       // GTIN-8, any prefix
        {"96385075", false},
        {"036000291452", true},    // GTIN-12 (UPC-A), any prefix
        {"17891000315504", true},  // GTIN-14 with 789 in positions 2 to 4
        {"14006381333938", false}, // GTIN-14 with another prefix
        {"789100031550", false},   // 12 digits with a wrong check digit
        {"78910003155O7", false},  // a letter
        {"", false},
        {"1234567", false},
        {"123456789012345", false},
    };
    for (const auto& c : casos) {
        const QString codigo = QString::fromLatin1(c.codigo);
        // Streams the code on failure so the failing case is named.
        EXPECT_EQ(EanValido(codigo), c.valido) << c.codigo;
    }
}

// Known codes give their number with surrounding blanks trimmed and record no box; unknown ones
// give 0 and exactly one box quoting the input.
TEST_F(Mensagens, CodigoIbgeUf)
{
    EXPECT_EQ(CodigoIbgeUf(QStringLiteral("SP")), 35);
    EXPECT_EQ(CodigoIbgeUf(QStringLiteral(" AC ")), 12);
    EXPECT_EQ(CodigoIbgeUf(QStringLiteral("TO")), 17);
    EXPECT_EQ(CodigoIbgeUf(QStringLiteral("RO")), 11);
    EXPECT_TRUE(desk.registros.empty());

    // Lower case is not matched and the quoted text is trimmed, as the "sp " case shows; empty
    // input also gets a box.
    const struct {
        const char* entrada;
        const char* mostrada;
    } desconhecidos[] = {
        {"sp ", "sp"}, {"XX", "XX"}, {"C1", "C1"}, {"", ""}, {"SPX", "SPX"},
    };
    for (const auto& d : desconhecidos) {
        // Clears the records so each case can be checked for exactly one box.
        desk.limpa();
        EXPECT_EQ(CodigoIbgeUf(QString::fromLatin1(d.entrada)), 0) << d.entrada;
        EXPECT_EQ(desk.textosDasCaixas(),
                  QStringList{QStringLiteral("Estado desconhecido na tabela interna do IBGE: '%1'.")
                                  .arg(QString::fromLatin1(d.mostrada))});
    }
}

} // namespace
} // namespace pdv
