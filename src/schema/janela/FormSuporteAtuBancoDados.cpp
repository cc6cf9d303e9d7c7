/*
 * A window of the report-form family that starts the database update and serves it as its display.
 * It shows the update's status and warnings, colours the on-line tables label, answers the
 * internet check, hands over its on-line source and requests shutdown. Processing first sets the
 * station's branch and tax regime for the update, then runs atualizacao_, which was built with
 * this window.
 */
#include "schema/janela/FormSuporteAtuBancoDados.h"

#include "config/Encerramento.h"
#include "config/Mensagens.h"
#include "config/tConfig.h"
#include "config/tUtil.h"
#include "core/UtilPadrao.h"
#include "schema/atualizacao/FilialAtualizacao.h"

#include <QLabel>

namespace pdv {

namespace {

// A word-wrapping label aligned top-left, with a fixed geometry inside its parent.
QLabel* Rotulo(QWidget* pai, const QString& nome, const QString& texto, const QRect& area)
{
    auto* rotulo = new QLabel(texto, pai);
    rotulo->setObjectName(nome);
    rotulo->setWordWrap(true);
    rotulo->setGeometry(area);
    rotulo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return rotulo;
}

} // namespace

TFormSuporteAtuBancoDados::TFormSuporteAtuBancoDados(QWidget* parent)
    : TFormConfRelat2(QStringLiteral("FormSuporteAtuBancoDados"), parent),
      verificaInternet(&tUtil::InternetDisponivel), atualizacao_(*this)
{
    setWindowTitle(QStringLiteral("Utilitário para Atualização"));
    lblTitle1->setText(QStringLiteral("Utilitário para Atualização da Base de Dados"));
    lblTitle2->setText(QStringLiteral("Pressione \"Processar\" para inciar o procedimento."));
    // Leaves a 12-pixel margin on each side.
    const int largura = areaTrabalho->width() - 24;
    Label1 = Rotulo(
        areaTrabalho, QStringLiteral("Label1"),
        QStringLiteral("Esta opção verifica o Banco de Dados para atualização de componentes nativos, e que "
                       "não estão contidos na Base de Dados atual."),
        QRect(12, 8, largura, 34));
    Label2 =
        Rotulo(areaTrabalho, QStringLiteral("Label2"),
               QStringLiteral("É recomendado o uso deste utilitário na estação servidor para fins de melhor "
                              "desempenho na conclusão."),
               QRect(12, 48, largura, 34));
    lblTabelasInternasOnLine = Rotulo(areaTrabalho, QStringLiteral("lblTabelasInternasOnLine"), QString(),
                                      QRect(12, 88, largura, 16));
    // Starts blank, in the window's usual text colour.
    lblTabOnLine(QString(), QColor());
}

void TFormSuporteAtuBancoDados::lblTabOnLine(const QString& texto, const QColor& cor)
{
    lblTabelasInternasOnLine->setText(texto.trimmed());
    QPalette p = lblTabelasInternasOnLine->palette();
    // An invalid colour restores the window's own text colour, so clearing the label also clears
    // any colour set before.
    p.setColor(QPalette::WindowText, cor.isValid() ? cor : palette().color(QPalette::WindowText));
    lblTabelasInternasOnLine->setPalette(p);
}

// The two messages given to DefineFilialAtualizacao name the branch-code and tax-regime settings,
// and the update runs only after that call.
void TFormSuporteAtuBancoDados::ProcessarRelat()
{
    // Rows already in the database receive the station's branch code and tax regime.
    DefineFilialAtualizacao(
        tConfig::IdEstabelecimento(), RegimeFiscalDaEstacao(),
        {QStringLiteral(
             "Configure o parâmetro IDESTABELECIMENTO desta estação com o código da sua filial e tente "
             "novamente."),
         QStringLiteral(
             "Configure o parâmetro fiscoEnquadrado desta estação (1, 2 ou 3) e tente novamente.")});
    atualizacao_.Atualiza();
}

void TFormSuporteAtuBancoDados::status(const QString& texto)
{
    MostraStatus(texto);
}

void TFormSuporteAtuBancoDados::aviso(const QString& texto)
{
    Alo(texto);
}

void TFormSuporteAtuBancoDados::tabelasOnLine(const QString& texto, std::optional<Cor> cor)
{
    // No colour becomes an invalid QColor, which lblTabOnLine treats as the default colour.
    lblTabOnLine(texto, cor ? QColor(cor->vermelho, cor->verde, cor->azul) : QColor());
}

bool TFormSuporteAtuBancoDados::internetDisponivel()
{
    // Goes through the stored function, which the constructor sets to tUtil::InternetDisponivel.
    return verificaInternet();
}

FonteOnLine* TFormSuporteAtuBancoDados::fonteOnLine()
{
    // A member of the window, so the pointer is valid for as long as the window lives.
    return &fonteOnLine_;
}

void TFormSuporteAtuBancoDados::encerraAplicacao()
{
    // Asks for the application to close through PedeEncerramento instead of ending it here.
    PedeEncerramento();
}

} // namespace pdv
