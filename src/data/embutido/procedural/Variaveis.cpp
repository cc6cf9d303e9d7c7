/*
 * Keeps the variables of one batch or routine in declaration order and finds them by a
 * case-insensitive walk. declara refuses a repeated name before adding one; exige turns an absent
 * name into SQL Server's undeclared-variable error. tipo and valor answer by name, with null for a
 * name that is not declared.
 */
#include "data/embutido/procedural/Variaveis.h"

#include "data/embutido/tsql/MensagensSqlServer.h"

namespace pdv::embutido {

Variavel& Variaveis::declara(const QString& nome, const QString& tipo)
{
    return declara(nome, tipo, tsql::TipoDeclarado::le(tipo));
}

Variavel& Variaveis::declara(const QString& nome, const QString& tipo, const tsql::TipoDeclarado& lido)
{
    // The check ignores case, so "@X" after "@x" is refused as a repeat.
    if (acha(nome)) tsql::FalhaSqlServer(tsql::MensagemSqlServer::VariavelRepetida, nome);
    Variavel v;
    v.nome = nome;
    v.tipo = lido;
    v.tipoTexto = tipo.simplified().toUpper();
    // A variable declared CHAR or VARCHAR without a size holds one character (CAST would give 30);
    // TEXT and NTEXT have no size.
    if (v.tipo.limiteTexto() == 1 && v.tipo.precisao < 0) v.tipoTexto += QStringLiteral("(1)");
    lista_.push_back(std::move(v));
    return lista_.back();
}

Variavel* Variaveis::acha(QStringView nome)
{
    for (Variavel& v : lista_)
        if (v.nome.compare(nome, Qt::CaseInsensitive) == 0) return &v;
    return nullptr;
}

const Variavel* Variaveis::acha(QStringView nome) const
{
    // The const lookup reuses the same walk; it only reads the list.
    return const_cast<Variaveis*>(this)->acha(nome);
}

Variavel& Variaveis::exige(const QString& nome)
{
    Variavel* v = acha(nome);
    // Nothing past this point runs for a missing name, so the dereference below is only reached
    // with a variable.
    if (!v) tsql::FalhaSqlServer(tsql::MensagemSqlServer::VariavelNaoDeclarada, nome);
    return *v;
}

const tsql::TipoDeclarado* Variaveis::tipo(const QString& nome) const
{
    const Variavel* v = acha(nome);
    return v ? &v->tipo : nullptr;
}

const QVariant* Variaveis::valor(QStringView nome) const
{
    const Variavel* v = acha(nome);
    return v ? &v->valor : nullptr;
}

} // namespace pdv::embutido
