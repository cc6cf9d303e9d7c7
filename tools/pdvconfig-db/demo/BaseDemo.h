#pragma once
// The demo station's database: a base database at an old structure version, so that the program's
// first start finds it out of date and runs the update, holding the demo's rows.

#include "demo/DadosDemo.h"
#include "schema/atualizacao/SaidaAtualizacao.h"

#include <QList>
#include <QString>

namespace pdv::demo {

// The structure the demo database is created at: older than the start-up's "3.09" limit, newer
// than every gated column list, so the update has work to do and no column is missing.
inline const QString VersaoEstruturaDemo = QStringLiteral("3.05");

struct UsuarioDemo {
    int codigo = 0;
    QString nome, senha;
    bool supervisor = false;
};

// The rights text of a user as table USUARIO keeps it in COD1 (scrambled).
QString DireitosArmazenados(const UsuarioDemo& usuario);

// On the shared connection, which must be open on an empty database: creates the base tables at
// VersaoEstruturaDemo and the city table, then inserts the rows in one transaction.
void CriaBaseDemo(const DadosDemo& dados, const QList<UsuarioDemo>& usuarios, SaidaAtualizacao& saida);

} // namespace pdv::demo
