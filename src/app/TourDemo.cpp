#include "app/TourDemo.h"

#include "app/CapturaJanelas.h"
#include "core/Excecoes.h"
#include "desktop/QtDesktopService.h"
#include "nfce/tNFCe.h"
#include "schema/janela/FormSuporteAtuBancoDados.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace pdv {

namespace {
constexpr int EsperaAntesDeAgirMs = 900; // after the window's own picture
}

TourDemo::TourDemo(CapturaJanelas& capturas, QObject* parent) : QObject(parent), capturas_(capturas) {}

void TourDemo::Passo(const QString& texto)
{
    std::printf("tour: %s\n", QString(texto).replace(u'\n', u' ').toUtf8().constData());
    std::fflush(stdout);
}

void TourDemo::ListaCertificadosNFCe()
{
    try {
        const tNFCe nfce;
        QStringList nomes;
        nfce.ListaCertificados(nomes);
        for (const QString& nome : nomes) {
            const QDateTime vence = nfce.kit().GetVencimentoCertificado(nome);
            Passo(QStringLiteral("certificado NFC-e \"%1\": %2")
                      .arg(nome, vence.isValid() ? QStringLiteral("vence em ") +
                                                       vence.toString(QStringLiteral("dd/MM/yyyy"))
                                                 : QStringLiteral("protegido por PIN")));
        }
    } catch (const ErroPdv& e) {
        Passo(QStringLiteral("NFC-e: ") + e.texto());
    } catch (const AbortoSilencioso&) {
    }
}

DesktopService::Resposta TourDemo::mostraCaixa(const Caixa& caixa)
{
    const Resposta resposta = ScriptedDesktopService::mostraCaixa(caixa);
    // The box as the user would see it, then the answer a user in a hurry gives: the default.
    const auto box = QtDesktopService::criaCaixa(caixa);
    box->show();
    QApplication::processEvents();
    const QString arquivo = capturas_.captura(box.get(), QStringLiteral("caixa"));
    box->close();
    Passo(QStringLiteral("caixa \"%1\" (%2)").arg(caixa.texto, arquivo.section(u'/', -1)));
    return resposta;
}

bool TourDemo::ajustaRelogio(const QDateTime& momento)
{
    Passo(QStringLiteral("relógio do servidor: %1 (o da máquina fica como está)")
              .arg(momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
    return ScriptedDesktopService::ajustaRelogio(momento);
}

bool TourDemo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::Show && objeto->isWidgetType()) {
        auto* janela = static_cast<QWidget*>(objeto);
        if (janela->isWindow() && !qobject_cast<QMessageBox*>(janela)) {
            Passo(QStringLiteral("janela %1 \"%2\"").arg(janela->objectName(), janela->windowTitle()));
            if (auto* atualizacao = qobject_cast<TFormSuporteAtuBancoDados*>(janela)) {
                QPointer<QWidget> alvo(atualizacao);
                QTimer::singleShot(EsperaAntesDeAgirMs, this, [this, alvo] {
                    if (alvo) conduzAtualizacao(alvo);
                });
            }
        }
    }
    return QObject::eventFilter(objeto, evento);
}

void TourDemo::conduzAtualizacao(QWidget* janela)
{
    auto* atualizacao = static_cast<TFormSuporteAtuBancoDados*>(janela);
    Passo(QStringLiteral("\"Processar\": a base é atualizada"));
    atualizacao->btnOK->click();
    capturas_.captura(atualizacao, QStringLiteral("atualizacao-concluida"));
    Passo(QStringLiteral("atualização concluída; a janela é fechada"));
    atualizacao->close();
}

} // namespace pdv
