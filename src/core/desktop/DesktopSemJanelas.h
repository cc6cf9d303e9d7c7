#pragma once
// The desktop of a program without windows: boxes and notifications become lines on the error
// output and boxes take their default answer; nothing else on the desktop is reachable.

#include "core/desktop/DesktopService.h"

namespace pdv {

class DesktopSemJanelas : public DesktopService {
public:
    Resposta mostraCaixa(const Caixa& caixa) override;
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
    void notifica(const QString& titulo, const QString& texto) override;
};

} // namespace pdv
