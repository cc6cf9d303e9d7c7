#include "core/desktop/DesktopService.h"

#include <QTextStream>

namespace pdv {

namespace {

// Until a program with windows puts its own service in place: boxes become lines on the error
// output and take their default answer; nothing else on the desktop is reachable.
class DesktopSemJanelas : public DesktopService {
public:
    Resposta mostraCaixa(const Caixa& caixa) override
    {
        QTextStream(stderr) << caixa.titulo << ": " << caixa.texto << '\n';
        return caixa.padrao;
    }
    std::optional<QString> pedeTexto(const QString&, const QString&, const QString&, bool) override
    {
        return {};
    }
    QString escolheArquivo(const QString&, const QString&, const QString&) override { return {}; }
    QString escolheArquivoParaSalvar(const QString&, const QString&, const QString&) override { return {}; }
    bool abreEndereco(const QUrl&) override { return false; }
    bool iniciaPrograma(const QString&, const QStringList&) override { return false; }
    bool ajustaRelogio(const QDateTime&) override { return false; }
    void travaEntrada(bool) override {}
    bool abreCalculadora() override { return false; }
    void notifica(const QString& titulo, const QString& texto) override
    {
        QTextStream(stderr) << titulo << ": " << texto << '\n';
    }
};

DesktopService* padrao = nullptr;
DesktopService* instalado = nullptr;

DesktopService& semJanelas()
{
    static DesktopSemJanelas servico;
    return servico;
}

} // namespace

DesktopService& desktop()
{
    if (instalado) return *instalado;
    return padrao ? *padrao : semJanelas();
}

DesktopService* instalaDesktop(DesktopService* servico)
{
    DesktopService* anterior = instalado;
    instalado = servico;
    return anterior;
}

void defineDesktopPadrao(DesktopService* servico)
{
    padrao = servico;
}

} // namespace pdv
