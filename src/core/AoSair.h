#pragma once
// Runs an action when the scope ends, however it ends: the one way to undo or close something
// on every path. An action that fails while an error is already on its way is dropped, so that
// the first error is the one that reaches the user.

#include <exception>
#include <utility>

namespace pdv {

template <typename Acao> class AoSair {
public:
    explicit AoSair(Acao acao) : acao_(std::move(acao)), errosAntes_(std::uncaught_exceptions()) {}
    AoSair(const AoSair&) = delete;
    AoSair& operator=(const AoSair&) = delete;

    ~AoSair() noexcept(false)
    {
        if (std::uncaught_exceptions() == errosAntes_) {
            acao_();
            return;
        }
        try {
            acao_();
        } catch (...) {
        }
    }

private:
    Acao acao_;
    int errosAntes_;
};

} // namespace pdv
