/*
 * Builds the SQLite triggers and checks that keep a foreign key, and reads their refusals back.
 * CriaChaveEstrangeira makes four triggers, each named after the upper-cased key plus a role: two
 * BEFORE triggers on the child, for INSERT and for UPDATE of its key columns, and one each on the
 * parent for DELETE and for UPDATE of the referenced columns, which either refuse or cascade or
 * set null. RemoveChaveEstrangeira rebuilds the same four names so that it can drop them. A
 * refusal carries prefix, action, key, table and column joined by "|", and ErroDaChaveEstrangeira
 * splits that back into SQL Server's message.
 */
#include "data/embutido/tsql/ChaveEstrangeira.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/MensagensSqlServer.h"
#include "data/embutido/tsql/Tokenizador.h"
#include "data/sql/SqlTexto.h"

namespace pdv::tsql {

namespace {

QString q(const QString& nome)
{
    return Tokenizador::nomeSqlite(nome);
}

// Create and remove both name triggers through here, so they always agree; key "fk_x" with role
// "pai_exclui" gives q("FK_X.pai_exclui").
QString gatilho(const ChaveEstrangeira& c, const QString& papel)
{
    return q(c.nome.toUpper() + u'.' + papel);
}

// "a.x = b.y AND ..." over the key's column pairs.
QString iguais(const QString& filho, const QStringList& colunasFilho, const QString& pai,
               const QStringList& colunasPai)
{
    // Pairs columns by position: filho "c", columns [a, b], pai "NEW", [x, y] give "c.a = NEW.x
    // AND c.b = NEW.y", with each column name passed through q.
    QStringList partes;
    for (qsizetype i = 0; i < colunasFilho.size(); ++i)
        partes << QStringLiteral("%1.%2 = %3.%4").arg(filho, q(colunasFilho[i]), pai, q(colunasPai[i]));
    return partes.join(QStringLiteral(" AND "));
}

QString todasPreenchidas(const QString& linha, const QStringList& colunas)
{
    QStringList partes;
    // The child's triggers only check a row whose key columns are all non-null, so a partly null
    // key is let through.
    for (const QString& c : colunas) partes << QStringLiteral("%1.%2 IS NOT NULL").arg(linha, q(c));
    return partes.join(QStringLiteral(" AND "));
}

QString alguma(const QString& de, const QString& para, const QStringList& colunas)
{
    QStringList partes;
    // IS NOT compares nulls as equal values in SQLite, so a change from null to a value, or back,
    // counts as a change.
    for (const QString& c : colunas) partes << QStringLiteral("%1.%2 IS NOT %3.%2").arg(de, q(c), para);
    return partes.join(QStringLiteral(" OR "));
}

QString erro(const QString& prefixo, const QString& acao, const ChaveEstrangeira& c, const QString& tabela,
             const QString& coluna)
{
    // Five fields joined by "|", the shape ErroDaChaveEstrangeira expects back.
    return QuotedStr(prefixo + acao + u'|' + c.nome + u'|' + tabela + u'|' + coluna);
}

} // namespace

QStringList CriaChaveEstrangeira(const ChaveEstrangeira& c)
{
    const QString filho = q(c.tabela), pai = q(c.tabelaReferida);
    const QString existePai =
        QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2)")
            .arg(pai, iguais(pai, c.colunasReferidas, QStringLiteral("NEW"), c.colunas));
    const QString temFilho =
        QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2)")
            .arg(filho, iguais(filho, c.colunas, QStringLiteral("OLD"), c.colunasReferidas));
    QStringList colunasFilho;
    for (const QString& col : c.colunas) colunasFilho << q(col);
    QStringList colunasPai;
    for (const QString& col : c.colunasReferidas) colunasPai << q(col);
    QStringList s;
    for (const char* acao : {"INSERT", "UPDATE"}) {
        const bool insere = qstrcmp(acao, "INSERT") == 0;
        // Refuses a new or changed child row whose filled key names no parent row; the message
        // cites the parent table and its first referenced column.
        s << QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 AND NOT %5 BEGIN SELECT RAISE(ABORT, "
                            "%6); END")
                 .arg(gatilho(c, insere ? QStringLiteral("filho_inclui") : QStringLiteral("filho_altera")),
                      insere ? QStringLiteral("INSERT")
                             : QStringLiteral("UPDATE OF ") + colunasFilho.join(u", "),
                      filho, todasPreenchidas(QStringLiteral("NEW"), c.colunas), existePai,
                      erro(PrefixoErroFilho, QString::fromLatin1(acao), c, c.tabelaReferida,
                           c.colunasReferidas.value(0)));
    }
    // The parent's side: what its DELETE and its key's UPDATE do to the children.
    const QString sobreFilhos = iguais(filho, c.colunas, QStringLiteral("OLD"), c.colunasReferidas);
    const auto acaoDoPai = [&](const QString& regra, bool exclui) {
        const QString papel = exclui ? QStringLiteral("pai_exclui") : QStringLiteral("pai_altera");
        const QString evento =
            exclui ? QStringLiteral("DELETE") : QStringLiteral("UPDATE OF ") + colunasPai.join(u", ");
        // A parent UPDATE only acts when some referenced column really changes, so an update that
        // rewrites the same key values passes.
        const QString mudou =
            exclui ? QString()
                   : QStringLiteral(" AND (%1)")
                         .arg(alguma(QStringLiteral("OLD"), QStringLiteral("NEW"), c.colunasReferidas));
        // CASCADE and SET NULL run AFTER the parent changes. A cascaded DELETE deletes the
        // children; a cascaded UPDATE copies the new key into them; SET NULL blanks their key
        // columns on either event.
        if (regra == u"CASCADE" || regra == u"SET NULL") {
            QStringList atribuicoes;
            for (qsizetype i = 0; i < c.colunas.size(); ++i) {
                const QString valor = regra == u"CASCADE" ? QStringLiteral("NEW.") + q(c.colunasReferidas[i])
                                                          : QStringLiteral("NULL");
                atribuicoes << QStringLiteral("%1 = %2").arg(q(c.colunas[i]), valor);
            }
            const QString corpo = exclui && regra == u"CASCADE"
                                      ? QStringLiteral("DELETE FROM %1 WHERE %2").arg(filho, sobreFilhos)
                                      : QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                            .arg(filho, atribuicoes.join(QStringLiteral(", ")), sobreFilhos);
            // The leading 1 lets the same text serve a DELETE, which has no change condition, and
            // an UPDATE, whose " AND (...)" is appended.
            return QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 WHEN 1%4 BEGIN %5; END")
                .arg(gatilho(c, papel), evento, pai, mudou, corpo);
        }
        // Any other rule refuses, before the change, when some child still names the old key.
        return QStringLiteral(
                   "CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4%5 BEGIN SELECT RAISE(ABORT, %6); END")
            .arg(gatilho(c, papel), evento, pai, temFilho, mudou,
                 erro(PrefixoErroPai, exclui ? QStringLiteral("DELETE") : QStringLiteral("UPDATE"), c,
                      c.tabela, c.colunas.value(0)));
    };
    s << acaoDoPai(c.aoExcluir, true) << acaoDoPai(c.aoAtualizar, false);
    return s;
}

QStringList RemoveChaveEstrangeira(const QString& nome)
{
    QStringList s;
    ChaveEstrangeira c;
    c.nome = nome;
    // IF EXISTS lets all four be dropped even when some are already gone.
    for (const char* papel : {"filho_inclui", "filho_altera", "pai_exclui", "pai_altera"})
        s << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(gatilho(c, QString::fromLatin1(papel)));
    return s;
}

QString VerificaLinhasDaChave(const ChaveEstrangeira& c)
{
    const QString filho = q(c.tabela), pai = q(c.tabelaReferida);
    // Used when a key is added to a table with data: it looks for the first child row whose filled
    // key has no parent row and selects PDV_ERRO over the refusal text with the action "ALTER
    // TABLE".
    return QStringLiteral(
               "SELECT PDV_ERRO(%1) FROM %2 WHERE %3 AND NOT EXISTS (SELECT 1 FROM %4 WHERE %5) LIMIT 1")
        .arg(erro(PrefixoErroFilho, QStringLiteral("ALTER TABLE"), c, c.tabelaReferida,
                  c.colunasReferidas.value(0)),
             filho, todasPreenchidas(filho, c.colunas), pai,
             iguais(pai, c.colunasReferidas, filho, c.colunas));
}

QString ErroDaChaveEstrangeira(const QString& texto, const QString& banco)
{
    const bool filho = texto.startsWith(PrefixoErroFilho), pai = texto.startsWith(PrefixoErroPai);
    if (!filho && !pai) return {};
    const QStringList partes = texto.split(u'|');
    // Any text without exactly five fields is not taken as a key's refusal, and the answer is
    // empty.
    if (partes.size() != 5) return {};
    // The prefix picks "FOREIGN KEY" for a child's refusal and "REFERENCE" for a parent's; then
    // come the action, key name, table and column.
    return TextoSqlServer(MensagemSqlServer::ConflitoDeChaveEstrangeira, partes[1],
                          filho ? QStringLiteral("FOREIGN KEY") : QStringLiteral("REFERENCE"), partes[2],
                          banco, partes[3], partes[4]);
}

} // namespace pdv::tsql
