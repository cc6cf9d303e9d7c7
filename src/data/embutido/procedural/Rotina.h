#pragma once
// A procedure or scalar function as its CREATE text declares it: the parameters with their types,
// defaults and OUTPUT, the type a function returns, and the body split into statements.

#include "data/embutido/tsql/Catalogo.h"
#include "data/embutido/tsql/SeparadorLote.h"
#include "data/embutido/tsql/TipoDeclarado.h"

#include <QString>

#include <optional>
#include <vector>

namespace pdv::embutido {

struct ParametroRotina {
    QString nome; // "@x"
    QString tipo; // as written
    tsql::TipoDeclarado tipoLido;
    std::optional<tsql::Tokens> padrao;
    bool saida = false; // OUTPUT
};

struct Rotina {
    QString nome;
    QString xtype; // "P", "FN" or "TR"
    std::vector<ParametroRotina> parametros;
    QString retorno;            // FN: the type returned
    bool criptografada = false; // WITH ENCRYPTION
    QString tabela;             // TR: the table
    QStringList eventos;        // TR: "INSERT", "UPDATE", "DELETE"
    std::vector<tsql::Instrucao> corpo;

    // The parameter `nome` (any case); null when there is none.
    const ParametroRotina* parametro(QStringView nome) const;
};

// Whether the CREATE text `texto` of a procedure, function or trigger says WITH ENCRYPTION.
bool TextoCriptografado(const QString& texto);

// The routine of `texto` (CREATE PROCEDURE, CREATE FUNCTION ... RETURNS type or CREATE TRIGGER ...
// ON table FOR events); ErroBanco with SQL Server's message when it does not parse.
Rotina LeRotina(const QString& texto);

} // namespace pdv::embutido
