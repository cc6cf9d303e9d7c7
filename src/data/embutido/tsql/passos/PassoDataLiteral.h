#pragma once
// Date literals 'mm/dd/yyyy[ hh:mm[:ss]]' (and 'yyyy-mm-dd hh:mm:ss') -> the stored
// ISO-8601 form 'yyyy-MM-ddTHH:mm:ss', so that dates compare as texts.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoDataLiteral : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
