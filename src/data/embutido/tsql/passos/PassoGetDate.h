#pragma once
// GETDATE() and its synonyms: the registered function that reads the injectable clock.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoGetDate : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
