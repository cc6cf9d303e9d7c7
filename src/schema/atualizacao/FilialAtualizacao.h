#pragma once
// The branch whose code and tax regime the update writes into rows that existed before it: both
// must be known before the run changes anything.

#include <QString>

namespace pdv {

struct FilialAtualizacao {
    int codigo = 0;
    int regime = 0; // 1, 2 or 3
};

// What the user can do when the branch or its regime is unknown: the last line of the message.
struct ComoInformarFilial {
    QString filial, regime;
};

// Checks `codigo` against FILIAIS and finds the branch's tax regime: the row's ENQUADFISCO when
// the column exists and holds 1, 2 or 3, else `regimeEstacao`. Reads only. ErroPdv when the code is
// 0, names no branch, or no regime is known.
FilialAtualizacao IdentificaFilialAtualizacao(int codigo, int regimeEstacao, const ComoInformarFilial& como);

// The station's tax regime: parameter fiscoEnquadrado of config.ini, read now (0 when not set).
int RegimeFiscalDaEstacao();

// IdentificaFilialAtualizacao, then IdEstabelecimento and FiscoEnquadrado take the result.
void DefineFilialAtualizacao(int codigo, int regimeEstacao, const ComoInformarFilial& como);

} // namespace pdv
