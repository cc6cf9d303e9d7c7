#pragma once
// What the update engine tells the person who runs it, and asks of the station: the window shows
// status texts and boxes, the headless command writes lines.

#include "core/Cor.h"
#include "schema/atualizacao/TabelasOnLine.h"

#include <QString>

#include <optional>

namespace pdv {

class SaidaAtualizacao {
public:
    virtual ~SaidaAtualizacao() = default;
    // A progress text; the sentinel closes the status display.
    virtual void status(const QString& texto) = 0;
    // A message the run stops for (the closing one included).
    virtual void aviso(const QString& texto) = 0;
    // The result of the on-line table reload; no colour is the normal text colour.
    virtual void tabelasOnLine(const QString& texto, std::optional<Cor> cor) = 0;
    virtual bool internetDisponivel() = 0;
    // Where the on-line tables come from; null when the station has no such source.
    virtual FonteOnLine* fonteOnLine() = 0;
    // The run finished: the program must start again to see the new structure.
    virtual void encerraAplicacao() = 0;
};

// An output that tells nothing and has no Internet: runs nobody watches (benchmarks, set-ups).
class SaidaSilenciosa : public SaidaAtualizacao {
public:
    void status(const QString&) override {}
    void aviso(const QString&) override {}
    void tabelasOnLine(const QString&, std::optional<Cor>) override {}
    bool internetDisponivel() override { return false; }
    FonteOnLine* fonteOnLine() override { return nullptr; }
    void encerraAplicacao() override {}
};

} // namespace pdv
