/*
 * Builds the SQLite statement text behind a T-SQL schema layer: the pdvcat_ catalogue tables that
 * record what was declared, the CREATE TABLE and CREATE INDEX of a table definition, identity
 * counters kept by a trigger, and the copy-and-rename rebuild of a table. Every function returns
 * statements without running them, so the caller runs each list in its order. Identifiers go
 * through q and literals through QuotedStr. The catalogue stores defaults as T-SQL text and
 * translates them through the caller's TradutorPadrao each time a table is created.
 */
#include "data/embutido/tsql/Esquema.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/TipoDeclarado.h"
#include "data/embutido/tsql/Tokenizador.h"
#include "data/sql/SqlTexto.h"

#include <QCryptographicHash>

namespace pdv::tsql::Esquema {

namespace {
// Every identifier written into the generated SQL goes through here.
QString q(const QString& nome)
{
    return Tokenizador::nomeSqlite(nome);
}

// A CHAR column stores its default padded, as any other value it holds.
QString padraoDaColuna(const TipoDeclarado& tipo, const QString& traduzido)
{
    // Only a lone text literal shorter than the type's limit is padded: with a limit of 5, 'ab'
    // becomes 'ab' followed by three blanks. An expression such as 'a' + 'b', or a literal already
    // at the limit, is returned as translated.
    if (tipo.nome != u"char" && tipo.nome != u"nchar") return traduzido;
    const Tokens t = Tokenizador::significativos(traduzido);
    const int limite = tipo.limiteTexto();
    if (t.size() != 1 || t[0].tipo != TipoToken::Texto || t[0].texto.size() >= limite) return traduzido;
    return QuotedStr(t[0].texto.leftJustified(limite, u' '));
}

} // namespace

QStringList criaCatalogo()
{
    // Name columns take the same collation as text columns, so catalogue lookups by name follow
    // the same case rules as the user's data.
    const QString c = QStringLiteral(" COLLATE ") + Colacao;
    return {
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS pdvcat_colunas (tabela TEXT%1, coluna TEXT%1, ordem INTEGER, "
            "tipo TEXT, nula INTEGER)")
            .arg(c),
        QStringLiteral("CREATE TABLE IF NOT EXISTS pdvcat_objetos (nome TEXT%1, xtype TEXT, tabela TEXT%1, "
                       "coluna TEXT%1, texto TEXT, criado TEXT)")
            .arg(c),
        QStringLiteral("CREATE TABLE IF NOT EXISTS pdvcat_indices (tabela TEXT%1, nome TEXT%1, chaves TEXT, "
                       "clustered INTEGER, unico INTEGER, primaria INTEGER, restricao INTEGER)")
            .arg(c),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS pdvcat_identidade (tabela TEXT%1, coluna TEXT%1, semente INTEGER, "
            "incremento INTEGER, atual INTEGER)")
            .arg(c),
        // Every statement the translator reads looks tables, columns and objects up by name.
        QStringLiteral("CREATE INDEX IF NOT EXISTS pdvcat_colunas_tabela ON pdvcat_colunas (tabela, ordem)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS pdvcat_objetos_nome ON pdvcat_objetos (nome)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS pdvcat_objetos_tabela ON pdvcat_objetos (tabela)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS pdvcat_indices_tabela ON pdvcat_indices (tabela)"),
        QStringLiteral("CREATE VIEW IF NOT EXISTS ") + VisaoSysobjects,
    };
}

QString nomeIndice(const QString& tabela, const QString& indice)
{
    // SQLite keeps one namespace for the indexes of all tables, so the name joins table and index:
    // table "Venda" and index "pk" give "VENDA.PK". Two tables may then both have an index called
    // pk.
    return q(tabela.toUpper() + u'.' + indice.toUpper());
}

// The name is passed apart from t.nome so that reconstroi can create a temporary table with the
// same definition.
QString criaTabela(const TabelaNoBanco& t, const QString& nome, const TradutorPadrao& traduz)
{
    QStringList colunas;
    for (const ColunaNoBanco& c : t.colunas) {
        const TipoDeclarado tipo = TipoDeclarado::le(c.tipo);
        QString def = q(c.nome) + u' ' + tipo.sqlite();
        // An identity is filled by a trigger after the insert, so it must accept the null first.
        if (!c.nula && !tipo.identidade) def += QStringLiteral(" NOT NULL");
        // The default is stored as T-SQL and translated here each time the table is created.
        if (const ObjetoNoBanco* d = t.padrao(c.nome))
            def += QStringLiteral(" DEFAULT (") + padraoDaColuna(tipo, traduz(d->texto)) + u')';
        if (tipo.texto()) def += QStringLiteral(" COLLATE ") + Colacao;
        colunas << def;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(q(nome), colunas.join(QStringLiteral(", ")));
}

QString criaIndice(const QString& tabela, const IndiceNoBanco& i)
{
    QStringList chaves;
    for (QString c : i.chaves) {
        // Keys carry "(-)" for descending order, as RestricaoDeclarada writes them: "DATA(-)"
        // becomes the quoted DATA followed by DESC.
        const bool desc = c.endsWith(QStringLiteral("(-)"));
        if (desc) c.chop(3);
        chaves << q(c) + (desc ? QStringLiteral(" DESC") : QString());
    }
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(i.unico ? QStringLiteral("UNIQUE ") : QString(), nomeIndice(tabela, i.nome), q(tabela),
             chaves.join(QStringLiteral(", ")));
}

QStringList registraColunas(const TabelaNoBanco& t)
{
    QStringList s;
    // Deleting first lets this run again after an ALTER TABLE and replace the rows instead of
    // adding duplicates.
    s << QStringLiteral("DELETE FROM pdvcat_colunas WHERE tabela = %1").arg(QuotedStr(t.nome));
    int ordem = 1;
    for (const ColunaNoBanco& c : t.colunas)
        s << QStringLiteral("INSERT INTO pdvcat_colunas VALUES (%1, %2, %3, %4, %5)")
                 .arg(QuotedStr(t.nome), QuotedStr(c.nome))
                 .arg(ordem++)
                 .arg(QuotedStr(c.tipo))
                 .arg(c.nula ? 1 : 0);
    // Only the table's defaults (xtype 'D') are replaced. Its other objects stay.
    s << QStringLiteral("DELETE FROM pdvcat_objetos WHERE tabela = %1 AND xtype = 'D'")
             .arg(QuotedStr(t.nome));
    for (const ObjetoNoBanco& d : t.padroes) s << registraObjeto(d);
    return s;
}

QStringList registraTabela(const TabelaNoBanco& t)
{
    // The table's own row has xtype 'U', which the sysobjects view's parent_obj looks up by name.
    QStringList s = registraObjeto({t.nome, QStringLiteral("U"), {}, {}, {}});
    s << registraColunas(t);
    return s;
}

QStringList registraIndice(const QString& tabela, const IndiceNoBanco& i)
{
    QStringList s;
    // Keys are stored joined by ", " and keep their "(-)" marks.
    s << QStringLiteral("INSERT INTO pdvcat_indices VALUES (%1, %2, %3, %4, %5, %6, %7)")
             .arg(QuotedStr(tabela), QuotedStr(i.nome), QuotedStr(i.chaves.join(QStringLiteral(", "))))
             .arg(i.clustered ? 1 : 0)
             .arg(i.unico ? 1 : 0)
             .arg(i.primaria ? 1 : 0)
             .arg(i.restricao ? 1 : 0);
    return s;
}

QStringList removeIndice(const QString& tabela, const QString& indice)
{
    return {QStringLiteral("DROP INDEX IF EXISTS %1").arg(nomeIndice(tabela, indice)),
            QStringLiteral("DELETE FROM pdvcat_indices WHERE tabela = %1 AND nome = %2")
                .arg(QuotedStr(tabela), QuotedStr(indice))};
}

QStringList registraObjeto(const ObjetoNoBanco& o)
{
    // An empty table or column is written as NULL. Texto tests isNull instead, so an empty but
    // non-null text is stored as ''. crdate comes from GETDATE() when the statement runs.
    return {QStringLiteral("INSERT INTO pdvcat_objetos VALUES (%1, %2, %3, %4, %5, GETDATE())")
                .arg(QuotedStr(o.nome), QuotedStr(o.xtype),
                     o.tabela.isEmpty() ? QStringLiteral("NULL") : QuotedStr(o.tabela),
                     o.coluna.isEmpty() ? QStringLiteral("NULL") : QuotedStr(o.coluna),
                     o.texto.isNull() ? QStringLiteral("NULL") : QuotedStr(o.texto))};
}

QStringList removeObjeto(const QString& nome)
{
    return {QStringLiteral("DELETE FROM pdvcat_objetos WHERE nome = %1").arg(QuotedStr(nome))};
}

QStringList identidade(const QString& tabela, const ColunaNoBanco& c, bool existentes)
{
    const TipoDeclarado tipo = TipoDeclarado::le(c.tipo);
    const QString onde =
        QStringLiteral("tabela = %1 AND coluna = %2").arg(QuotedStr(tabela), QuotedStr(c.nome));
    QStringList s;
    // The counter is reset with atual NULL, so the trigger starts again from semente.
    s << QStringLiteral("DELETE FROM pdvcat_identidade WHERE %1").arg(onde);
    s << QStringLiteral("INSERT INTO pdvcat_identidade VALUES (%1, %2, %3, %4, NULL)")
             .arg(QuotedStr(tabela), QuotedStr(c.nome))
             .arg(tipo.semente)
             .arg(tipo.incremento);
    // Existing rows are numbered in rowid order: with seed 1 and increment 1, three rows get 1, 2
    // and 3. atual then takes the maximum, so the next insert gets 4.
    if (existentes) {
        // SQL Server numbers the rows already there when the column is added.
        s << QStringLiteral("UPDATE %1 SET %2 = %3 + %4 * (o.n - 1) FROM (SELECT rowid AS r, ROW_NUMBER() "
                            "OVER (ORDER BY rowid) AS n FROM %1) AS o WHERE %1.rowid = o.r")
                 .arg(q(tabela), q(c.nome))
                 .arg(tipo.semente)
                 .arg(tipo.incremento);
        s << QStringLiteral("UPDATE pdvcat_identidade SET atual = (SELECT MAX(%1) FROM %2) WHERE %3")
                 .arg(q(c.nome), q(tabela), onde);
    }
    // The trigger runs AFTER INSERT, which is why criaTabela leaves identity columns nullable. An
    // explicit value raises atual to at least that value. A null value takes semente on the first
    // row and atual + incremento after that, and only then is written into the row. With seed 10
    // and increment 5, inserts give 10, then 15; an explicit 100 makes the next one 105.
    s << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN "
                        "UPDATE pdvcat_identidade SET atual = CASE WHEN NEW.%3 IS NOT NULL THEN "
                        "MAX(COALESCE(atual, NEW.%3), NEW.%3) WHEN atual IS NULL THEN semente "
                        "ELSE atual + incremento END WHERE %4; "
                        "UPDATE %2 SET %3 = (SELECT atual FROM pdvcat_identidade WHERE %4) "
                        "WHERE rowid = NEW.rowid AND NEW.%3 IS NULL; END")
             .arg(q(tabela.toUpper() + QStringLiteral(".identidade")), q(tabela), q(c.nome), onde);
    return s;
}

QStringList reconstroi(const TabelaNoBanco& atual, const TabelaNoBanco& nova, const TradutorPadrao& traduz,
                       const QStringList& nulas)
{
    const QString temporaria = QStringLiteral("pdv_reconstrucao");
    QStringList comuns, valores;
    // Columns in both tables are copied, and those in nulas get NULL. Any other new column is left
    // out of the INSERT, so it takes the DEFAULT of the new CREATE TABLE.
    for (const ColunaNoBanco& c : nova.colunas) {
        if (atual.coluna(c.nome)) {
            comuns << q(c.nome);
            valores << q(c.nome);
        } else if (nulas.contains(c.nome, Qt::CaseInsensitive)) {
            comuns << q(c.nome);
            valores << QStringLiteral("NULL");
        }
    }
    QStringList s;
    // Triggers and indexes go with the old table and are created again from their text.
    s << QStringLiteral("PRAGMA legacy_alter_table = ON");
    // A table left with this name would make the CREATE fail.
    s << QStringLiteral("DROP TABLE IF EXISTS %1").arg(q(temporaria));
    s << criaTabela(nova, temporaria, traduz);
    // No INSERT is written when the tables share no column.
    if (!comuns.isEmpty())
        s << QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                 .arg(q(temporaria), comuns.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")),
                      q(atual.nome));
    // Dropping the old table also drops its indexes and triggers, so both are created again after
    // the rename.
    s << QStringLiteral("DROP TABLE %1").arg(q(atual.nome));
    s << QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(q(temporaria), q(atual.nome));
    // Only the indexes that nova still has are kept. They use atual.nome, so their names stay in
    // the TABLE.INDEX form.
    for (const IndiceNoBanco& i : atual.indices)
        if (nova.indice(i.nome)) s << criaIndice(atual.nome, i);
    s << atual.sqlDependentes;
    s << QStringLiteral("PRAGMA legacy_alter_table = OFF");
    return s;
}

QString afinidade(const QString& declarado)
{
    // The rules of SQLite's "Determination Of Column Affinity", in their order.
    const QString d = declarado.toUpper();
    // The checks run in this order, as in SQLite: "FLOATING POINT" contains INT and so gets
    // INTEGER, not REAL. An empty or blank declaration gives BLOB.
    if (d.contains(u"INT")) return QStringLiteral("INTEGER");
    if (d.contains(u"CHAR") || d.contains(u"CLOB") || d.contains(u"TEXT")) return QStringLiteral("TEXT");
    if (d.contains(u"BLOB") || d.trimmed().isEmpty()) return QStringLiteral("BLOB");
    if (d.contains(u"REAL") || d.contains(u"FLOA") || d.contains(u"DOUB")) return QStringLiteral("REAL");
    return QStringLiteral("NUMERIC");
}

QString nomeAutomatico(const QString& prefixo, const QString& tabela, const QString& coluna)
{
    // The hash is taken from the upper-cased prefix, table and column, so the same inputs always
    // give the same name. Only 8 hex digits are kept.
    const QByteArray semente = (prefixo + tabela + coluna).toUpper().toUtf8();
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(semente, QCryptographicHash::Md5).toHex().left(8))
            .toUpper();
    // Table and column are cut to 9 characters: prefix PK with table PRODUTOS_ESTOQUE gives
    // "PK__PRODUTOS___" followed by the hash.
    QString nome = prefixo + QStringLiteral("__") + tabela.left(9).toUpper();
    if (!coluna.isEmpty()) nome += QStringLiteral("__") + coluna.left(9).toUpper();
    return nome + QStringLiteral("__") + hash;
}

QString semParenteses(const QString& expressao)
{
    Tokens t = Tokenizador::significativos(expressao);
    size_t de = 0, ate = t.size();
    // Only parentheses that wrap the whole expression are removed: "((0))" becomes "0", while
    // "(a)+(b)" is kept because its first "(" closes before the end.
    while (ate > de + 1 && t[de].ehSimbolo(u"(") && fechaParenteses(t, de) == ate - 1) {
        ++de;
        --ate;
    }
    // The original text is returned, so spacing inside the kept range is unchanged.
    return textoOriginal(expressao, t, de, ate);
}

QString padraoExibido(const QString& expressao)
{
    const QString e = semParenteses(expressao);
    const Tokens t = Tokenizador::significativos(e);
    // Numbers, negative ones included, get two pairs of parentheses and anything else gets one:
    // "0" gives "((0))", "-1" gives "((-1))", "'0'" gives "('0')" and "getdate()" gives
    // "(getdate())".
    const bool numero = (t.size() == 1 && t[0].tipo == TipoToken::Numero) ||
                        (t.size() == 2 && t[0].ehSimbolo(u"-") && t[1].tipo == TipoToken::Numero);
    return numero ? QStringLiteral("((") + e + QStringLiteral("))") : u'(' + e + u')';
}

} // namespace pdv::tsql::Esquema
