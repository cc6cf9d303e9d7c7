#pragma once
// Root of the small record classes (branch, city): clear every field, or load one record by code.

namespace pdv {

class tRegistro {
public:
    virtual ~tRegistro();
    tRegistro(const tRegistro&) = delete;
    tRegistro& operator=(const tRegistro&) = delete;

    virtual void Limpar() = 0;
    virtual void Carregar(int codigo) = 0;

protected:
    tRegistro() = default;
};

} // namespace pdv
