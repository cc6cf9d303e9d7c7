/*
 * Supports emulating SQL Server triggers on SQLite. AlvoDaInstrucao reads from a statement's
 * tokens which table it writes, which event it is and which columns an UPDATE sets. The
 * Cria/Encerra/Remove functions produce SQL that builds temporary tables of the target's columns
 * at a given depth, fills them through a temporary SQLite AFTER trigger during that one statement,
 * and then drops the trigger and later the tables. ReescreveParaGatilho points a trigger body's
 * `inserted`, `deleted` and UPDATE(col) at those tables and at PDV_ATUALIZADA, and
 * CatalogoDoGatilho lets the translator treat the capture tables as having the trigger table's
 * columns.
 */
#include "data/embutido/procedural/Gatilhos.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/Tokenizador.h"

namespace pdv::embutido {

using tsql::palavra;
using tsql::Token;
using tsql::Tokens;

namespace {

QString aspas(const QString& nome)
{
    // A double quote inside the name is doubled, so a"b becomes "a""b", which SQLite reads back as
    // the same identifier.
    return u'"' + QString(nome).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

bool iniciaClausula(const Token& k)
{
    // These words end the SET list of an UPDATE when they appear at depth 0.
    return k.ehPalavra(u"FROM") || k.ehPalavra(u"WHERE") || k.ehPalavra(u"OPTION") || k.ehPalavra(u"OUTPUT");
}

// `nome` when it is a table; the table it stands for when it is an alias of the FROM clause at `de`.
QString resolveAlias(const Tokens& t, const QString& nome, size_t de)
{
    // Each name in the FROM clause is read as a possibly qualified table name; if the next token,
    // after an optional AS, equals `nome`, then `nome` is that table's alias. Setting k = j - 1
    // moves the scan past the name that was just read.
    for (size_t k = de; k + 1 < t.size(); ++k) {
        if (!t[k].ehNome()) continue;
        size_t j = k;
        const QString tabela = tsql::leNome(t, j);
        if (tabela.isEmpty() || j >= t.size()) continue;
        if (palavra(t, j, u"AS")) ++j;
        if (j < t.size() && t[j].ehNome(nome)) return tabela;
        k = j - 1;
    }
    // When no alias matches, the name is taken to be a table itself.
    return nome;
}

// The position of the FROM at depth 0 after `de`; the end when there is none.
size_t fromDepois(const Tokens& t, size_t de)
{
    int nivel = 0;
    // Parentheses are counted so that a FROM inside a subquery or function call is ignored.
    for (size_t k = de; k < t.size(); ++k) {
        if (t[k].ehSimbolo(u"(")) ++nivel;
        if (t[k].ehSimbolo(u")")) --nivel;
        if (nivel == 0 && t[k].ehPalavra(u"FROM")) return k;
    }
    return t.size();
}

} // namespace

std::optional<AlvoDml> AlvoDaInstrucao(const Tokens& t)
{
    if (t.empty()) return std::nullopt;
    AlvoDml alvo;
    // Reading starts after the verb; leNome moves i past the table name that it reads.
    size_t i = 1;
    if (t[0].ehPalavra(u"INSERT")) {
        if (palavra(t, i, u"INTO")) ++i;
        alvo.tabela = tsql::leNome(t, i);
        alvo.evento = QStringLiteral("INSERT");
    } else if (t[0].ehPalavra(u"DELETE")) {
        if (palavra(t, i, u"FROM")) ++i;
        alvo.tabela = tsql::leNome(t, i);
        alvo.evento = QStringLiteral("DELETE");
        // DELETE sets no column, so UPDATE(col) finds none changed; an INSERT leaves colunas
        // empty, which stands for every column.
        alvo.colunas = QStringList();
        const size_t from = fromDepois(t, i);
        // In DELETE alias FROM table alias, the name after DELETE may be an alias, so it is
        // resolved against the FROM clause.
        if (from < t.size()) alvo.tabela = resolveAlias(t, alvo.tabela, from + 1);
    } else if (t[0].ehPalavra(u"UPDATE")) {
        alvo.tabela = tsql::leNome(t, i);
        alvo.evento = QStringLiteral("UPDATE");
        // An UPDATE without SET right after the table name is not treated as a write target.
        if (!palavra(t, i, u"SET")) return std::nullopt;
        size_t fim = i + 1;
        int nivel = 0;
        for (; fim < t.size(); ++fim) {
            if (t[fim].ehSimbolo(u"(")) ++nivel;
            if (t[fim].ehSimbolo(u")")) --nivel;
            if (nivel == 0 && iniciaClausula(t[fim])) break;
        }
        QStringList colunas;
        for (const auto& [de, ate] : tsql::separaVirgulas(t, i + 1, fim)) {
            size_t k = de;
            // [alias.]column = value; a @variable = column = value sets the column too.
            if (k + 2 < ate && t[k].tipo == tsql::TipoToken::Variavel && t[k + 1].ehSimbolo(u"=")) k += 2;
            // A qualified column a.col skips the alias and its dot; only the column name is
            // recorded.
            if (k + 2 < ate && t[k + 1].ehSimbolo(u".")) k += 2;
            if (k < ate && t[k].ehNome()) colunas << t[k].texto;
        }
        alvo.colunas = colunas;
        // UPDATE alias SET … FROM table alias is resolved in the same way as DELETE.
        if (fim < t.size() && t[fim].ehPalavra(u"FROM")) alvo.tabela = resolveAlias(t, alvo.tabela, fim + 1);
    } else {
        return std::nullopt;
    }
    // An empty table name, for example when the verb is followed by no name, gives no target.
    if (alvo.tabela.isEmpty()) return std::nullopt;
    return alvo;
}

QString TabelaInseridos(int profundidade)
{
    // The depth is part of the name, so nested triggers each read their own rows: depth 0 gives
    // pdv_inserted_0.
    return QStringLiteral("pdv_inserted_%1").arg(profundidade);
}

QString TabelaRemovidos(int profundidade)
{
    return QStringLiteral("pdv_deleted_%1").arg(profundidade);
}

QStringList CriaTabelasDeCaptura(const QString& tabela, int profundidade)
{
    // WHERE 0 copies the column list of the main table but no rows, so each capture table starts
    // empty.
    return {QStringLiteral("CREATE TEMP TABLE %1 AS SELECT * FROM main.%2 WHERE 0")
                .arg(TabelaInseridos(profundidade), aspas(tabela)),
            QStringLiteral("CREATE TEMP TABLE %1 AS SELECT * FROM main.%2 WHERE 0")
                .arg(TabelaRemovidos(profundidade), aspas(tabela))};
}

QStringList CriaCaptura(const QString& tabela, const QStringList& colunas, const QString& evento,
                        int profundidade)
{
    QStringList novos, antigos;
    // The column order must match the capture table's columns, which CREATE TABLE AS takes from
    // the table, because the INSERTs below list no columns.
    for (const QString& c : colunas) {
        novos << QStringLiteral("NEW.") + aspas(c);
        antigos << QStringLiteral("OLD.") + aspas(c);
    }
    QStringList corpo;
    // An UPDATE fills both tables: the new rows go to inserted and the old rows to deleted.
    if (evento != u"DELETE")
        corpo << QStringLiteral("INSERT INTO %1 VALUES (%2);")
                     .arg(TabelaInseridos(profundidade), novos.join(QStringLiteral(", ")));
    if (evento != u"INSERT")
        corpo << QStringLiteral("INSERT INTO %1 VALUES (%2);")
                     .arg(TabelaRemovidos(profundidade), antigos.join(QStringLiteral(", ")));
    return CriaTabelasDeCaptura(tabela, profundidade)
           << QStringLiteral("CREATE TEMP TRIGGER pdv_captura_%1 AFTER %2 ON %3 BEGIN %4 END")
                  .arg(QString::number(profundidade), evento, aspas(tabela), corpo.join(u' '));
}

QStringList EncerraCaptura(int profundidade)
{
    // Only the SQLite trigger is dropped, so rows written while the T-SQL triggers run are not
    // captured; the tables stay until RemoveCaptura.
    return {QStringLiteral("DROP TRIGGER temp.pdv_captura_%1").arg(profundidade)};
}

QStringList RemoveCaptura(int profundidade)
{
    return {QStringLiteral("DROP TABLE temp.") + TabelaInseridos(profundidade),
            QStringLiteral("DROP TABLE temp.") + TabelaRemovidos(profundidade)};
}

void ReescreveParaGatilho(Tokens& t, int profundidade)
{
    for (size_t k = 0; k < t.size(); ++k) {
        // A qualified name such as x.inserted and a call such as inserted(…) are not the
        // pseudo-tables and are left alone.
        const bool qualificado = k > 0 && t[k - 1].ehSimbolo(u".");
        const bool chamada = k + 1 < t.size() && t[k + 1].ehSimbolo(u"(");
        if (!qualificado && !chamada && (t[k].ehNome(u"inserted") || t[k].ehNome(u"deleted"))) {
            t[k] = Token::nome(t[k].ehNome(u"inserted") ? TabelaInseridos(profundidade)
                                                        : TabelaRemovidos(profundidade));
            continue;
        }
        // UPDATE(col): the statement UPDATE is never followed by a parenthesis.
        if (t[k].ehPalavra(u"UPDATE") && k + 3 < t.size() && t[k + 1].ehSimbolo(u"(") && t[k + 2].ehNome() &&
            t[k + 3].ehSimbolo(u")")) {
            const QString coluna = t[k + 2].texto;
            t[k] = Token::palavra(QStringLiteral("PDV_ATUALIZADA"));
            t[k + 2] = Token::literal(coluna);
            k += 3;
        }
    }
}

std::optional<tsql::TabelaNoBanco> CatalogoDoGatilho::tabela(const QString& nome) const
{
    // Any other name is forwarded unchanged to the base catalogue.
    if (nome.compare(TabelaInseridos(profundidade_), Qt::CaseInsensitive) != 0 &&
        nome.compare(TabelaRemovidos(profundidade_), Qt::CaseInsensitive) != 0)
        return base_.tabela(nome);
    // A capture table is described as the trigger's table under its own name, with no indexes,
    // defaults, foreign keys or dependent SQL, because CREATE TABLE AS copies only the columns.
    auto t = base_.tabela(tabela_);
    if (t) {
        t->nome = nome;
        t->indices.clear();
        t->padroes.clear();
        t->estrangeiras.clear();
        t->sqlDependentes.clear();
    }
    return t;
}

} // namespace pdv::embutido
