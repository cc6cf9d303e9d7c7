#pragma once
// Dates: the date part of DATEADD, DATEDIFF and DATEPART (a bare word in T-SQL) becomes a text for
// the registered functions, and a date plus or minus a number of days (GETDATE() + 1, a datetime
// column - 30) becomes PDV_SOMADATA(date, days).

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoAritmeticaData : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
