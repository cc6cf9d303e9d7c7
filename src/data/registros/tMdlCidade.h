#pragma once
// A city: code, name, IBGE code and federation unit. Its loaders derive from it.

#include "data/registros/tRegistro.h"

#include <QString>

namespace pdv {

class tMdlCidade : public tRegistro {
public:
    tMdlCidade() = default;

    void Limpar() override;
    // A bare record has nowhere to load from: raises ErroPdv. The loaders override it.
    void Carregar(int codigo) override;

    int Codigo() const { return codigo_; }
    void SetCodigo(int valor) { codigo_ = valor; }
    const QString& Nome() const { return nome_; }
    void SetNome(const QString& valor) { nome_ = valor.trimmed(); }
    int CodigoIbge() const { return codigoIbge_; }
    void SetCodigoIbge(int valor) { codigoIbge_ = valor; }
    const QString& Uf() const { return uf_; }
    void SetUf(const QString& valor) { uf_ = valor.trimmed(); }

private:
    int codigo_ = 0;
    QString nome_;
    int codigoIbge_ = 0;
    QString uf_;
};

} // namespace pdv
