#pragma once
// Session options (SET NOCOUNT ON, SET ANSI_NULLS ...): nothing to do on SQLite. SET
// IDENTITY_INSERT table ON|OFF goes to the backend, which keeps it for the connection.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoSetOpcoes : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
