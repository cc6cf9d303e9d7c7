#pragma once
// The update's output on a terminal: progress on standard error, the closing message on standard
// output; message boxes raised on the way are written instead of shown.

#include "core/desktop/DesktopSemJanelas.h"
#include "schema/atualizacao/SaidaAtualizacao.h"
#include "startup/transferencia/FonteOnLineFtp.h"

#include <QTextStream>

namespace pdv {

class SaidaConsole : public SaidaAtualizacao, public DesktopSemJanelas {
public:
    SaidaConsole();

    void status(const QString& texto) override;
    void aviso(const QString& texto) override;
    void tabelasOnLine(const QString& texto, std::optional<Cor> cor) override;
    bool internetDisponivel() override;
    FonteOnLine* fonteOnLine() override { return &fonteOnLine_; }
    void encerraAplicacao() override {}

    // Nobody answers: every box takes its default answer.
    Resposta mostraCaixa(const Caixa& caixa) override;

private:
    QTextStream saida_;
    QTextStream erros_;
    FonteOnLineFtp fonteOnLine_;
};

} // namespace pdv
