#pragma once
// The update's output on a terminal: progress on standard error, the closing message on standard
// output; message boxes raised on the way are written instead of shown.

#include "core/desktop/DesktopService.h"
#include "schema/atualizacao/SaidaAtualizacao.h"

#include <QTextStream>

namespace pdv {

class SaidaConsole : public SaidaAtualizacao, public DesktopService {
public:
    SaidaConsole();

    void status(const QString& texto) override;
    void aviso(const QString& texto) override;
    void tabelasOnLine(const QString& texto, std::optional<Cor> cor) override;
    bool internetDisponivel() override;
    void encerraAplicacao() override {}

    // Nobody answers: every box takes its default answer.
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

private:
    QTextStream saida_;
    QTextStream erros_;
};

} // namespace pdv
