#pragma once
// What the translator needs to know of the database: the tables as T-SQL declared them, their
// indexes and the recorded objects. The backend answers from the database file; tests from memory.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace pdv::tsql {

struct ColunaNoBanco {
    QString nome;
    QString tipo; // as written: "NUMERIC ( 9,3 )", "INT IDENTITY(1,1)"
    bool nula = true;
};

// An object of sysobjects: a table ('U'), procedure ('P'), function ('FN', 'IF', 'TF'), trigger
// ('TR') or constraint ('PK', 'UQ', 'F', 'D') with the table it belongs to and its text.
struct ObjetoNoBanco {
    QString nome, xtype, tabela, coluna, texto;
};

struct IndiceNoBanco {
    QString nome;
    QStringList chaves; // column names; a descending key ends with "(-)"
    bool clustered = false, unico = false, primaria = false, restricao = false;
};

struct TabelaNoBanco {
    QString nome;
    std::vector<ColunaNoBanco> colunas;
    std::vector<IndiceNoBanco> indices;
    std::vector<ObjetoNoBanco> padroes;      // the table's default constraints
    std::vector<ObjetoNoBanco> estrangeiras; // its foreign keys (the table is the child)
    QStringList sqlDependentes;              // SQLite text of its triggers, re-created after a rebuild

    const ColunaNoBanco* coluna(const QString& nome) const
    {
        for (const auto& c : colunas)
            if (c.nome.compare(nome, Qt::CaseInsensitive) == 0) return &c;
        return nullptr;
    }
    const ObjetoNoBanco* padrao(const QString& coluna) const
    {
        for (const auto& d : padroes)
            if (d.coluna.compare(coluna, Qt::CaseInsensitive) == 0) return &d;
        return nullptr;
    }
    const IndiceNoBanco* indice(const QString& nome) const
    {
        for (const auto& i : indices)
            if (i.nome.compare(nome, Qt::CaseInsensitive) == 0) return &i;
        return nullptr;
    }
};

class Catalogo {
public:
    virtual ~Catalogo() = default;
    virtual std::optional<TabelaNoBanco> tabela(const QString& nome) const = 0;
    virtual std::optional<ObjetoNoBanco> objeto(const QString& nome) const = 0;
};

// A catalogue held in memory: for tests and for translating without a database.
class CatalogoMemoria : public Catalogo {
public:
    std::vector<TabelaNoBanco> tabelas;
    std::vector<ObjetoNoBanco> objetos;

    std::optional<TabelaNoBanco> tabela(const QString& nome) const override
    {
        for (const auto& t : tabelas)
            if (t.nome.compare(nome, Qt::CaseInsensitive) == 0) return t;
        return std::nullopt;
    }
    std::optional<ObjetoNoBanco> objeto(const QString& nome) const override
    {
        for (const auto& o : objetos)
            if (o.nome.compare(nome, Qt::CaseInsensitive) == 0) return o;
        for (const auto& t : tabelas)
            if (t.nome.compare(nome, Qt::CaseInsensitive) == 0)
                return ObjetoNoBanco{t.nome, QStringLiteral("U"), {}, {}, {}};
        return std::nullopt;
    }
};

} // namespace pdv::tsql
