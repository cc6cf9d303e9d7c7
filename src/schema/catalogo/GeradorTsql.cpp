/*
 * Builds T-SQL text from catalogue records: the lines of a table's creation batch, the ALTER TABLE
 * that adds a column, and the statement that follows an addition. Every catalogue name goes
 * through NomeSql, and character columns get one fixed collation. Each constraint becomes its own
 * ALTER TABLE or CREATE INDEX line after the CREATE TABLE, in the order the definition gives.
 */
#include "schema/catalogo/GeradorTsql.h"

#include "data/sql/SqlTexto.h"

namespace pdv {

namespace {

// Appended to every character column so the column's comparisons do not depend on the server's
// default collation.
const QString Colacao = QStringLiteral(" COLLATE Latin1_General_CI_AS");

// Each name goes through NomeSql, and the results are joined with ", ".
QString entreColchetes(const QStringList& nomes)
{
    QStringList l;
    for (const auto& n : nomes) l << NomeSql(n);
    return l.join(QStringLiteral(", "));
}

bool ehTexto(const QString& tipo)
{
    // Only the base type before "(" counts, so "varchar(40)" and "VARCHAR (40)" are both text.
    const QString t = tipo.section(u'(', 0, 0).trimmed().toLower();
    return t == u"char" || t == u"varchar" || t == u"text" || t == u"nchar" || t == u"nvarchar" ||
           t == u"ntext";
}

QString declaracaoColuna(const ColunaExigida& c)
{
    // The collation goes between the type and the rest, e.g. a varchar(40) NOT NULL column gives
    // its name, "varchar(40) COLLATE Latin1_General_CI_AS NOT NULL".
    QString d = NomeSql(c.nome) + u' ' + c.tipo;
    if (ehTexto(c.tipo)) d += Colacao;
    if (!c.resto.isEmpty()) d += u' ' + c.resto;
    return d;
}

QString agrupado(const QString& agrupamento)
{
    // The leading blank lets the result be concatenated directly; an empty clustering gives
    // nothing.
    return agrupamento.isEmpty() ? QString() : u' ' + agrupamento;
}

QString sqlRestricao(const QString& tabela, const RestricaoExigida& r)
{
    using T = RestricaoExigida::Tipo;
    const QString alvo = QStringLiteral("[dbo].") + NomeSql(tabela);
    const QString alter = QStringLiteral("ALTER TABLE ") + alvo + QStringLiteral(" ADD ");
    // An unnamed constraint leaves out the CONSTRAINT clause.
    const QString restricao =
        r.nome.isEmpty() ? QString() : QStringLiteral("CONSTRAINT ") + NomeSql(r.nome) + u' ';
    const QString colunas = u'(' + entreColchetes(r.colunas) + u')';
    switch (r.tipo) {
    case T::ChavePrimaria:
        return alter + restricao + QStringLiteral("PRIMARY KEY") + agrupado(r.agrupamento) + u' ' + colunas +
               QStringLiteral(" ON [PRIMARY]");
    case T::Unica:
        return alter + restricao + QStringLiteral("UNIQUE") + agrupado(r.agrupamento) + u' ' + colunas +
               QStringLiteral(" ON [PRIMARY]");
    case T::Padrao:
        // A default takes only the first listed column, and its value is written inside the
        // parentheses exactly as the catalogue gives it.
        return alter + restricao + QStringLiteral("DEFAULT (") + r.valor + QStringLiteral(") FOR ") +
               NomeSql(r.colunas.first());
    case T::Estrangeira: {
        QString sql = alter + restricao + QStringLiteral("FOREIGN KEY ") + colunas +
                      QStringLiteral(" REFERENCES [dbo].") + NomeSql(r.tabelaReferida) +
                      QStringLiteral(" (") + entreColchetes(r.colunasReferidas) + u')';
        // The actions are appended only when the catalogue gives them.
        if (!r.aoAtualizar.isEmpty()) sql += QStringLiteral(" ON UPDATE ") + r.aoAtualizar;
        if (!r.aoExcluir.isEmpty()) sql += QStringLiteral(" ON DELETE ") + r.aoExcluir;
        return sql;
    }
    case T::Indice:
        // An index is a CREATE statement rather than an ALTER, e.g. "CREATE NONCLUSTERED INDEX
        // name ON [dbo].table(cols) ON [PRIMARY]".
        return QStringLiteral("CREATE") + agrupado(r.agrupamento) + QStringLiteral(" INDEX ") +
               NomeSql(r.nome) + QStringLiteral(" ON ") + alvo + colunas + QStringLiteral(" ON [PRIMARY]");
    }
    // Reached only for a value outside the enumeration, which gives an empty line.
    return {};
}

} // namespace

QStringList LoteCriacaoTabela(const TabelaExigida& tabela)
{
    QStringList linhas;
    linhas << QStringLiteral("CREATE TABLE [dbo].") + NomeSql(tabela.nome) + QStringLiteral(" (");
    // Each column goes on a tab-indented line, and every line but the last ends with " ,".
    for (int i = 0; i < tabela.colunas.size(); ++i)
        linhas << u'\t' + declaracaoColuna(tabela.colunas.at(i)) +
                      (i + 1 < tabela.colunas.size() ? QStringLiteral(" ,") : QString());
    // TEXTIMAGE_ON is added only when temColunaTexto finds a text column.
    linhas << QStringLiteral(") ON [PRIMARY]") +
                  (tabela.temColunaTexto() ? QStringLiteral(" TEXTIMAGE_ON [PRIMARY]") : QString());
    for (const auto& r : tabela.restricoes) linhas << sqlRestricao(tabela.nome, r);
    return linhas;
}

QString SqlAdicionaCampo(const CampoAdicionado& campo)
{
    const QString tamanho = campo.tamanho.trimmed();
    // Names are trimmed and upper-cased. For example, table movint, column status, type varchar,
    // size 10 and suffix NULL give " ALTER TABLE MOVINT ADD STATUS VARCHAR ( 10 )  NULL", with two
    // blanks before the suffix.
    return QStringLiteral(" ALTER TABLE ") + campo.tabela.trimmed().toUpper() + QStringLiteral(" ADD ") +
           campo.coluna.trimmed().toUpper() + u' ' + campo.tipo.trimmed().toUpper() +
           (tamanho.isEmpty() ? QString() : QStringLiteral(" ( ") + tamanho + QStringLiteral(" ) ")) + u' ' +
           campo.sufixo;
}

QString ComplementoValor(const CampoAdicionado& campo, int idEstabelecimento, int fiscoEnquadrado)
{
    // For "f", every {IdEstabelecimento} in a copy of the follow-up is replaced with the branch
    // code, so the catalogue's own text is left unchanged.
    if (campo.complemento == u"f")
        return QString(campo.seguimento)
            .replace(QStringLiteral("{IdEstabelecimento}"), QString::number(idEstabelecimento));
    // Any other complement that does not start with "=", including an empty one, gives no
    // statement.
    if (!campo.complemento.startsWith(u'=')) return {};
    QString valor = campo.complemento.mid(1);
    // Two names are replaced: IdEstabelecimento becomes a bare number and FiscoEnquadrado a quoted
    // one. Any other value is used as written, e.g. "=0" gives " UPDATE T SET C = 0".
    if (valor == u"IdEstabelecimento")
        valor = QString::number(idEstabelecimento);
    else if (valor == u"FiscoEnquadrado")
        valor = QuotedStr(QString::number(fiscoEnquadrado));
    return QStringLiteral(" UPDATE ") + campo.tabela.trimmed().toUpper() + QStringLiteral(" SET ") +
           campo.coluna.trimmed().toUpper() + QStringLiteral(" = ") + valor;
}

} // namespace pdv
