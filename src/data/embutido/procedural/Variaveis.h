#pragma once
// The variables of a running batch or routine: declared once with a type, holding the value
// SQLite stores for that type, bound by name (@x) to the statements that read them.

#include "data/embutido/ConexaoEmbutida.h"
#include "data/embutido/tsql/Contexto.h"
#include "data/embutido/tsql/TipoDeclarado.h"

#include <QString>
#include <QVariant>

#include <deque>

namespace pdv::embutido {

struct Variavel {
    QString nome;      // as declared, "@x"
    QString tipoTexto; // the type as CAST writes it: "VARCHAR(1)", "NUMERIC(9,2)"
    tsql::TipoDeclarado tipo;
    QVariant valor;               // null until assigned
    const void* origem = nullptr; // the DECLARE that made it
};

class Variaveis : public tsql::VariaveisDeclaradas, public ValoresDeVariaveis {
public:
    // A new variable of the type written `tipo`, null; ErroBanco when the name is already declared
    // or the type does not exist.
    Variavel& declara(const QString& nome, const QString& tipo);
    // The same with the type already read from `tipo`.
    Variavel& declara(const QString& nome, const QString& tipo, const tsql::TipoDeclarado& lido);
    // The variable `nome` (any case); null when it is not declared.
    Variavel* acha(QStringView nome);
    const Variavel* acha(QStringView nome) const;
    // ErroBanco "Must declare the scalar variable" when it is not declared.
    Variavel& exige(const QString& nome);

    const tsql::TipoDeclarado* tipo(const QString& nome) const override;
    const QVariant* valor(QStringView nome) const override;

private:
    // Few per routine: a walk is faster than hashing a folded name. A deque, so that a reference
    // to a variable stays valid when more are declared.
    std::deque<Variavel> lista_;
};

} // namespace pdv::embutido
