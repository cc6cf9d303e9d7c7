#pragma once
// An owning pointer for an object of a C library, freed by that library's own function
// (`PonteiroC<BIO, BIO_free>`): one spelling for every OpenSSL, libzip or curl object.

#include <memory>

namespace pdv {

template <auto Libera> struct LiberadorC {
    template <class T> void operator()(T* objeto) const { Libera(objeto); }
};

template <class T, auto Libera> using PonteiroC = std::unique_ptr<T, LiberadorC<Libera>>;

} // namespace pdv
