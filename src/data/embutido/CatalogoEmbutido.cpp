/*
 * Reads the emulated catalogue tables pdvcat_objetos, pdvcat_colunas and pdvcat_indices, plus
 * SQLite's sqlite_master, through plain Qt queries. It turns them into the translator's table and
 * object records, and into in-memory cursors shaped like SQL Server's sp_columns and sp_helpindex
 * results. tabela gathers one table's columns, indexes, defaults, foreign keys and trigger texts
 * in several queries keyed by the stored table name. spHelpIndex builds on tabela, and spColumns
 * falls back to objeto when a name matches no table's columns.
 */
#include "data/embutido/CatalogoEmbutido.h"

#include "data/embutido/tsql/Colacao.h"
#include "data/embutido/tsql/Esquema.h"
#include "data/embutido/tsql/FuncaoTabela.h"
#include "data/embutido/tsql/MensagensSqlServer.h"
#include "data/embutido/tsql/TipoDeclarado.h"
#include "data/sql/Backend.h"

#include <QSqlError>
#include <QSqlQuery>

namespace pdv::embutido {

namespace {

// Prepares with positional ? binds in the order of valores and runs forward-only, since every
// caller reads each row once. A prepare or run failure throws with SQLite's own text.
QSqlQuery consulta(const QSqlDatabase& db, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw ErroBanco(q.lastError().databaseText());
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) throw ErroBanco(q.lastError().databaseText());
    return q;
}

// Expects five columns in the order nome, xtype, tabela, coluna, texto, which every query passed
// here selects.
tsql::ObjetoNoBanco objetoDe(const QSqlQuery& q)
{
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
            q.value(4).toString()};
}

} // namespace

std::optional<tsql::TabelaNoBanco> CatalogoEmbutido::tabela(const QString& nome) const
{
    // Only rows with xtype 'U' count as tables; any other object of that name gives nullopt.
    QSqlQuery q = consulta(
        db_, QStringLiteral("SELECT nome FROM pdvcat_objetos WHERE nome = ? AND xtype = 'U'"), {nome});
    if (!q.next()) return std::nullopt;
    tsql::TabelaNoBanco t;
    t.nome = q.value(0).toString();
    q = consulta(
        db_, QStringLiteral("SELECT coluna, tipo, nula FROM pdvcat_colunas WHERE tabela = ? ORDER BY ordem"),
        {t.nome});
    // Columns come in ordem, their declared position; the third value is the nullability flag.
    while (q.next())
        t.colunas.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt() != 0});
    q = consulta(
        db_,
        QStringLiteral("SELECT nome, chaves, clustered, unico, primaria, restricao FROM pdvcat_indices "
                       "WHERE tabela = ? ORDER BY rowid"),
        {t.nome});
    while (q.next()) {
        tsql::IndiceNoBanco i;
        i.nome = q.value(0).toString();
        // Keys are stored as one text joined by ", ". For example "CODIGO, LOJA" becomes two keys,
        // and an empty text becomes none.
        i.chaves = q.value(1).toString().split(QStringLiteral(", "), Qt::SkipEmptyParts);
        i.clustered = q.value(2).toInt() != 0;
        i.unico = q.value(3).toInt() != 0;
        i.primaria = q.value(4).toInt() != 0;
        i.restricao = q.value(5).toInt() != 0;
        t.indices.push_back(i);
    }
    q = consulta(
        db_,
        QStringLiteral("SELECT nome, xtype, tabela, coluna, texto FROM pdvcat_objetos WHERE tabela = ? AND "
                       "xtype = 'D' ORDER BY rowid"),
        {t.nome});
    while (q.next()) t.padroes.push_back(objetoDe(q));
    q = consulta(
        db_,
        QStringLiteral("SELECT nome, xtype, tabela, coluna, texto FROM pdvcat_objetos WHERE tabela = ? AND "
                       "xtype = 'F' ORDER BY rowid"),
        {t.nome});
    while (q.next()) t.estrangeiras.push_back(objetoDe(q));
    // Trigger definitions are matched to the table by name without regard to case, and kept as
    // their SQL text.
    q = consulta(
        db_,
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE "
                       "ORDER BY rowid"),
        {t.nome});
    while (q.next()) t.sqlDependentes << q.value(0).toString();
    return t;
}

std::optional<tsql::ObjetoNoBanco> CatalogoEmbutido::objeto(const QString& nome) const
{
    QSqlQuery q = consulta(
        db_, QStringLiteral("SELECT nome, xtype, tabela, coluna, texto FROM pdvcat_objetos WHERE nome = ?"),
        {nome});
    if (!q.next()) return std::nullopt;
    return objetoDe(q);
}

std::unique_ptr<Cursor> CatalogoEmbutido::spColumns(const QString& tabela) const
{
    const auto texto = QMetaType::QString, numero = QMetaType::LongLong;
    QList<DescricaoColuna> colunas = {
        {QStringLiteral("TABLE_QUALIFIER"), texto, 128},
        {QStringLiteral("TABLE_OWNER"), texto, 128},
        {QStringLiteral("TABLE_NAME"), texto, 128},
        {QStringLiteral("COLUMN_NAME"), texto, 128},
        {QStringLiteral("DATA_TYPE"), numero},
        {QStringLiteral("TYPE_NAME"), texto, 128},
        {QStringLiteral("PRECISION"), numero},
        {QStringLiteral("LENGTH"), numero},
        {QStringLiteral("SCALE"), numero},
        {QStringLiteral("RADIX"), numero},
        {QStringLiteral("NULLABLE"), numero},
        {QStringLiteral("REMARKS"), texto, 254},
        {QStringLiteral("COLUMN_DEF"), texto, 4000},
        {QStringLiteral("SQL_DATA_TYPE"), numero},
        {QStringLiteral("SQL_DATETIME_SUB"), numero},
        {QStringLiteral("CHAR_OCTET_LENGTH"), numero},
        {QStringLiteral("ORDINAL_POSITION"), numero},
        {QStringLiteral("IS_NULLABLE"), texto, 254},
        {QStringLiteral("SS_DATA_TYPE"), numero},
    };
    // LIKE has SQL Server's wildcards: "_" one character, "%" any run. A pattern with a fixed start
    // reads only its range of the index: the update asks for every table's columns in turn.
    QString sql = QStringLiteral("SELECT c.tabela, c.coluna, c.tipo, c.nula, c.ordem, "
                                 "(SELECT d.texto FROM pdvcat_objetos d WHERE d.xtype = 'D' AND d.tabela = "
                                 "c.tabela AND d.coluna = c.coluna) FROM pdvcat_colunas c "
                                 "WHERE c.tabela LIKE ?");
    // The pattern is trimmed once, and the same text feeds both LIKE and the range.
    QVariantList valores{tabela.trimmed()};
    // When the pattern has a fixed start, the added >= and < bounds let SQLite read only that
    // range of the index. LIKE still decides which rows match.
    if (const auto intervalo = tsql::IntervaloDoPadrao(tabela.trimmed())) {
        sql += QStringLiteral(" AND c.tabela >= ? AND c.tabela < ?");
        valores << intervalo->de << intervalo->ate;
    }
    QSqlQuery q = consulta(db_, sql + QStringLiteral(" ORDER BY c.tabela, c.ordem"), valores);
    std::vector<QList<QVariant>> linhas;
    const auto linha = [&](const QString& tabelaDaLinha, const tsql::ColunaNoBanco& c, qlonglong ordem,
                           const QVariant& textoPadrao) {
        // The metrics come from the declared type text and the nullability, as TipoDeclarado reads
        // them.
        const tsql::MetricasColuna m = tsql::TipoDeclarado::le(c.tipo).metricas(c.nula);
        // Null metrics stay NULL; any other metric becomes a 64-bit integer, the type the numeric
        // columns declare.
        auto n = [](const QVariant& v) { return v.isNull() ? QVariant() : QVariant(v.toLongLong()); };
        // A stored default is shown through padraoExibido; a column without one gets NULL.
        const QVariant padrao = textoPadrao.isNull()
                                    ? QVariant()
                                    : QVariant(tsql::Esquema::padraoExibido(textoPadrao.toString()));
        // The values follow the 19 descriptions above one by one. TABLE_OWNER is always "dbo" and
        // REMARKS is always NULL.
        linhas.push_back({banco_, QStringLiteral("dbo"), tabelaDaLinha, c.nome, n(m.dataType), m.typeName,
                          n(m.precision), n(m.length), n(m.scale), n(m.radix), qlonglong(c.nula ? 1 : 0),
                          QVariant(), padrao, n(m.sqlDataType), n(m.datetimeSub), n(m.charOctetLength), ordem,
                          c.nula ? QStringLiteral("YES") : QStringLiteral("NO"), qlonglong(m.ssDataType)});
    };
    // The subquery's result, column 5, is the column's default text, or NULL when it has none.
    while (q.next())
        linha(q.value(0).toString(), {q.value(1).toString(), q.value(2).toString(), q.value(3).toInt() != 0},
              q.value(4).toLongLong(), q.value(5));
    // An inline table-valued function lists the columns it returns, as on SQL Server.
    if (linhas.empty())
        if (const auto o = objeto(tabela.trimmed()))
            if (const auto funcao = tsql::LeFuncaoTabela(*o)) {
                // An inline table-valued function's columns are numbered from 1 in the order
                // ColunasDaFuncaoTabela gives them, and none has a default.
                qlonglong ordem = 0;
                for (const auto& c : tsql::ColunasDaFuncaoTabela(*funcao, *this).colunas)
                    linha(o->nome, c, ++ordem, QVariant());
            }
    return std::make_unique<CursorMemoria>(colunas, std::move(linhas));
}

std::unique_ptr<Cursor> CatalogoEmbutido::spHelpIndex(const QString& nome) const
{
    // The name is trimmed first. An unknown table fails with SQL Server's invalid-object message,
    // and a table without indexes with its own message.
    const auto t = tabela(nome.trimmed());
    if (!t) tsql::FalhaSqlServer(tsql::MensagemSqlServer::ObjetoInvalidoNaBase, nome.trimmed(), banco_);
    if (t->indices.empty()) tsql::FalhaSqlServer(tsql::MensagemSqlServer::ObjetoSemIndices, t->nome);
    std::vector<const tsql::IndiceNoBanco*> ordem;
    // Clustered indexes come first, then the rest; each group keeps the rowid order in which
    // tabela read them.
    for (const auto& i : t->indices)
        if (i.clustered) ordem.push_back(&i);
    for (const auto& i : t->indices)
        if (!i.clustered) ordem.push_back(&i);
    std::vector<QList<QVariant>> linhas;
    for (const tsql::IndiceNoBanco* i : ordem) {
        // A clustered unique primary key, for example, gives "clustered, unique, primary key
        // located on PRIMARY". A unique constraint that is not primary adds "unique key" instead.
        QString d = i->clustered ? QStringLiteral("clustered") : QStringLiteral("nonclustered");
        if (i->unico) d += QStringLiteral(", unique");
        if (i->primaria)
            d += QStringLiteral(", primary key");
        else if (i->restricao)
            d += QStringLiteral(", unique key");
        d += QStringLiteral(" located on PRIMARY");
        linhas.push_back({i->nome, d, i->chaves.join(QStringLiteral(", "))});
    }
    return std::make_unique<CursorMemoria>(
        QList<DescricaoColuna>{{QStringLiteral("index_name"), QMetaType::QString, 128},
                               {QStringLiteral("index_description"), QMetaType::QString, 210},
                               {QStringLiteral("index_keys"), QMetaType::QString, 2126}},
        std::move(linhas));
}

} // namespace pdv::embutido
