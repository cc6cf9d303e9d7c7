#pragma once
// SQLite statements for table definitions: the CREATE TABLE of a definition, its indexes, the
// catalogue rows that remember what T-SQL declared, identity counters and the table rebuild.

#include "data/embutido/tsql/Catalogo.h"

#include <QStringList>

#include <functional>

namespace pdv::tsql::Esquema {

// The collation of every text column: case-insensitive, trailing blanks ignored, accents kept.
inline const QString Colacao = QStringLiteral("PDV_CI");

// Translates a T-SQL default expression into SQLite text.
using TradutorPadrao = std::function<QString(const QString& tsql)>;

// The sysobjects view, as it follows CREATE VIEW: SQL Server's columns, and its type, which is
// 'K' for primary and unique keys and the xtype for every other object.
inline const QString VisaoSysobjects = QStringLiteral(
    "sysobjects AS SELECT nome AS name, rowid AS id, xtype, "
    "(SELECT o.rowid FROM pdvcat_objetos o WHERE o.nome = p.tabela AND o.xtype = 'U') AS parent_obj, "
    "criado AS crdate, CASE WHEN xtype IN ('PK', 'UQ') THEN 'K' ELSE xtype END AS type FROM pdvcat_objetos "
    "p");

// The catalogue's own tables and the sysobjects view (idempotent).
QStringList criaCatalogo();

// The length and digit checks that tables created by earlier versions carry on each column, so
// that the backend gives SQL Server's messages when one fails. New tables go without them: every
// written value goes through PDV_VALOR, which makes the same checks, and SQLite parses the whole
// schema again after each change, so these expressions made every structure change dearer.
inline const QString VerificacaoTamanho = QStringLiteral("pdv_tamanho");
inline const QString VerificacaoPrecisao = QStringLiteral("pdv_precisao");

QString nomeIndice(const QString& tabela, const QString& indice);
QString criaTabela(const TabelaNoBanco& t, const QString& nome, const TradutorPadrao& traduz);
QString criaIndice(const QString& tabela, const IndiceNoBanco& i);

// Catalogue rows of a table: its object, its columns and its defaults, replacing older ones.
QStringList registraTabela(const TabelaNoBanco& t);
QStringList registraColunas(const TabelaNoBanco& t);
QStringList registraIndice(const QString& tabela, const IndiceNoBanco& i);
QStringList removeIndice(const QString& tabela, const QString& indice);
QStringList registraObjeto(const ObjetoNoBanco& o);
QStringList removeObjeto(const QString& nome);

// Counter and trigger that number an identity column; `existentes` numbers the rows already there.
QStringList identidade(const QString& tabela, const ColunaNoBanco& c, bool existentes);

// Re-creates table `atual.nome` as `nova`, copying the columns both have; the new columns take
// their defaults in the rows copied, except those in `nulas`, which stay NULL. Keeps the indexes
// that `nova` still has and the triggers. New indexes are the caller's.
QStringList reconstroi(const TabelaNoBanco& atual, const TabelaNoBanco& nova, const TradutorPadrao& traduz,
                       const QStringList& nulas = {});

// SQLite's affinity of a declared type ("INTEGER", "TEXT", "BLOB", "REAL" or "NUMERIC"): two types
// of the same affinity store every value alike, so one can replace the other in the table's text.
QString afinidade(const QString& declarado);

// A name SQL Server would give an unnamed constraint: PK__T__1A2B3C4D.
QString nomeAutomatico(const QString& prefixo, const QString& tabela, const QString& coluna = {});
// A default as sp_columns shows it: ((0)), ('0'), (getdate()).
QString padraoExibido(const QString& expressao);
// The expression without the parentheses around all of it.
QString semParenteses(const QString& expressao);

} // namespace pdv::tsql::Esquema
