#pragma once
// The start-up sequence: the station's folders, the configuration copy from the on-line folder,
// the parameters, the receipt printer, the connection and what it brings (the clock, the NFC-e
// series, the branches, the real column sizes, the database version), the branch of this
// station and the remaining parameters, in that order.

#include <QString>

#include <functional>

namespace pdv {

class TDados;
class TelaInicio;

class SequenciaInicio {
public:
    SequenciaInicio(TDados& dados, TelaInicio& tela) : dados_(dados), tela_(tela) {}

    // Runs every step. A step that ends the sequence shows its message and raises the
    // silent-abort signal; any other error propagates with its own text.
    void Executa();

    // The computer's name (tests give their own).
    std::function<QString()> nomeDoComputador;

private:
    void pastasEEstacao();
    void copiaConfiguracao();
    void conecta();
    void verificaBase();
    void ajustaTamanhos();
    void identificaFilial();

    TDados& dados_;
    TelaInicio& tela_;
};

// The expression of the stock location column that the suite's other programs use.
inline QString ExpressaoLocalEstoque;

} // namespace pdv
