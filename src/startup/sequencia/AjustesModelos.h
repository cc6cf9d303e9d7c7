#pragma once
// The data module's models adapted to the station's parameters at start-up (ajustes.txt): fields
// removed, captions, visibility and required marks, walked by one engine.

#include <QString>

#include <functional>
#include <vector>

namespace pdv {

class ModelosDados;

struct AjusteModelo {
    enum class Acao { Remove, Rotulo, Visivel, Obrigatorio };
    QString condicao; // "sempre" or terms joined by " e " / " ou "
    Acao acao = Acao::Remove;
    std::vector<QString> campos; // model component names ("tEstoqueTPCONSUMO")
    QString valor;               // caption source or visibility condition
};

class AjustesModelos {
public:
    static const AjustesModelos& Padrao();
    // ErroPdv naming the line when the text is not a valid list.
    static AjustesModelos Le(const QString& texto);

    const std::vector<AjusteModelo>& ajustes() const { return ajustes_; }

    // Applies every adjustment whose condition holds, in order. A field already gone is skipped.
    void aplica(ModelosDados& modelos) const;

    // How a condition's parameters are read: the start-up values first, then the store.
    static bool condicaoVale(const QString& condicao);

private:
    std::vector<AjusteModelo> ajustes_;
};

} // namespace pdv
