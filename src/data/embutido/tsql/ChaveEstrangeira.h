#pragma once
// A foreign key kept the way SQL Server keeps it, with triggers: a child row must name an existing
// parent row; a parent row still named by children is not deleted or re-keyed, or takes them along
// (CASCADE) or leaves them without it (SET NULL). The triggers raise the messages the backend
// turns into SQL Server's.

#include <QString>
#include <QStringList>

namespace pdv::tsql {

struct ChaveEstrangeira {
    QString nome;
    QString tabela, tabelaReferida;
    QStringList colunas, colunasReferidas;
    QString aoExcluir, aoAtualizar; // "CASCADE", "SET NULL"; anything else refuses (NO ACTION)
};

// What a refused statement raises ("pdv_fk|INSERT|FK_X|P|K"), read back by ErroDaChaveEstrangeira.
inline const QString PrefixoErroFilho = QStringLiteral("pdv_fk|");
inline const QString PrefixoErroPai = QStringLiteral("pdv_ref|");

// The triggers on the child and on the parent table.
QStringList CriaChaveEstrangeira(const ChaveEstrangeira& chave);
// Drops every trigger of the key (the ones on a dropped table go with it anyway).
QStringList RemoveChaveEstrangeira(const QString& nome);
// A statement that fails, as SQL Server's ALTER TABLE does, when a row already there names no parent.
QString VerificaLinhasDaChave(const ChaveEstrangeira& chave);

// SQL Server's message for a refusal raised by a key's trigger or check, in database `banco`;
// empty when `texto` is not one.
QString ErroDaChaveEstrangeira(const QString& texto, const QString& banco);

} // namespace pdv::tsql
