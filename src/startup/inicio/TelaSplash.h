#pragma once
// The start-up sequence on the start-up window: its status line, animation, copies and branch
// lines, the system's printers and the update assistant.

#include "startup/sequencia/TelaInicio.h"

namespace pdv {

class TDados;
class TFormSplash;

class TelaSplash : public TelaInicio {
public:
    explicit TelaSplash(TFormSplash& splash) : splash_(splash) {}

    void Status(const QString& texto) override;
    void Anime(int n) override;
    void cp(const QString& arquivo) override;
    void LimpaFilial() override;
    void MostraFilial(const QStringList& linhas) override;
    QStringList impressorasInstaladas() override;
    void AbreAtualizacao() override;

private:
    TFormSplash& splash_;
};

// Shows the start-up window, whose first activation runs the start-up sequence, and closes it
// when the sequence has ended, however it ended.
void ExecutaInicio(TDados& dados, TFormSplash& splash);

} // namespace pdv
