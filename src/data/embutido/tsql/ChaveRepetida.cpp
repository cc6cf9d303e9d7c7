/*
 * Turns SQLite's unique-constraint failure text into SQL Server's duplicate-key message. It reads
 * the table and columns from the text, looks the table up in the catalogue and picks the unique
 * index whose keys are exactly those columns, in that order. Any text it cannot map gives an empty
 * string.
 */
#include "data/embutido/tsql/ChaveRepetida.h"

#include "data/embutido/tsql/MensagensSqlServer.h"

namespace pdv::tsql {

namespace {

bool mesmasChaves(const IndiceNoBanco& indice, const QStringList& colunas)
{
    // Keys must match column for column and in order. A "(-)" suffix marks a descending key and is
    // dropped first, so "Codigo(-)" matches "codigo".
    if (indice.chaves.size() != colunas.size()) return false;
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        QString chave = indice.chaves[i];
        if (chave.endsWith(u"(-)")) chave.chop(3);
        if (chave.compare(colunas[i], Qt::CaseInsensitive) != 0) return false;
    }
    return true;
}

} // namespace

QString ErroDaChaveRepetida(const QString& texto, const Catalogo& catalogo)
{
    static const QString prefixo = QStringLiteral("UNIQUE constraint failed: ");
    if (!texto.startsWith(prefixo)) return {};
    QString tabela;
    QStringList colunas;
    for (const QString& parte : texto.mid(prefixo.size()).split(QStringLiteral(", "))) {
        const qsizetype ponto = parte.indexOf(u'.');
        // A part without a dot, or one that starts with a dot, does not have this message's shape.
        if (ponto <= 0) return {};
        tabela = parte.left(ponto);
        colunas << parte.mid(ponto + 1);
    }
    const auto t = catalogo.tabela(tabela);
    if (!t) return {};
    // A primary key first: its index has the same keys as any unique index repeating it.
    const IndiceNoBanco* achado = nullptr;
    for (const IndiceNoBanco& i : t->indices)
        if (i.unico && mesmasChaves(i, colunas) && (!achado || i.primaria)) achado = &i;
    if (!achado) return {};
    if (achado->restricao || achado->primaria)
        return TextoSqlServer(MensagemSqlServer::ChaveRepetida,
                              achado->primaria ? u"PRIMARY KEY" : u"UNIQUE KEY", achado->nome, t->nome);
    return TextoSqlServer(MensagemSqlServer::LinhaRepetida, t->nome, achado->nome);
}

} // namespace pdv::tsql
