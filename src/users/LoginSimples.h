#pragma once
// Identifies the operator with two input boxes (user code, then password) checked against the
// central database. It leaves what a login window leaves: CodUsuario (0 when nobody logged in),
// NomeUsuario and DireitosUsuario (decoded).

#include <QString>

namespace pdv {

void LoginPorCaixas();

// The value of entry `nome` ("SENHA") of a decoded rights text "A=1;SENHA=x;..."; empty when absent.
QString ParametroDireitos(const QString& direitos, const QString& nome);

} // namespace pdv
