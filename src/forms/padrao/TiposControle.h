#pragma once
// The kinds of control the base form checks, fills, clears and remembers: one row per kind, with
// what each of those operations does on it. A new kind of control is a new row.

#include <QString>

#include <functional>
#include <vector>

class QObject;

namespace pdv {

class Campo;

namespace controles {

// An empty operation leaves the control to the next row that recognises it (its base class's),
// so a subclass fills in only what it does differently.
struct TipoControle {
    std::function<bool(const QObject*)> reconhece;
    // VerificaEdits: whether the control counts as empty.
    std::function<bool(const QObject*)> vazio;
    // PreencheFormulario: a record's field into the control.
    std::function<void(QObject*, const Campo&)> preenche;
    // LimparCampos.
    std::function<void(QObject*)> limpa;
    // GuardarDadosInfo: the text kept in the remembered-values file.
    std::function<QString(const QObject*)> le;
    // PegarDadosInfo: that text back into the control.
    std::function<void(QObject*, const QString&)> escreve;
};

// Subclasses come before the classes they derive from.
const std::vector<TipoControle>& TiposControle();

// The operation of the first row that recognises `o` and has it; null when no row does.
template <class Operacao> const Operacao* OperacaoPara(const QObject* o, Operacao TipoControle::*operacao)
{
    for (const TipoControle& tipo : TiposControle())
        if (tipo.*operacao && tipo.reconhece(o)) return &(tipo.*operacao);
    return nullptr;
}

} // namespace controles
} // namespace pdv
