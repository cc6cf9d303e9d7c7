/*
 * Works out the tables and columns by replaying the catalogue in the order the update applies it.
 * The base table definitions come first, then the update's tables: a table is defined when new or
 * when it has a re-creation version, and obsolete tables are removed. Added columns follow, with
 * any columns their follow-ups drop, then the data fix-ups' column drops, then the structure
 * instructions. The hash is keyed by the upper-case table name and columns are found
 * case-insensitively, so the case a name has in the catalogue never splits a table. Padrao builds
 * one instance from the compiled-in catalogue, and the accessors only read it.
 */
#include "schema/catalogo/EstruturaFinal.h"

#include <QRegularExpression>

#include <algorithm>

namespace pdv {

namespace {

// Linear, case-insensitive search. The -1 for a missing column is used both to skip duplicate
// additions and to guard removals.
qsizetype posicao(const QList<ColunaExigida>& colunas, const QString& nome)
{
    for (qsizetype i = 0; i < colunas.size(); ++i)
        if (colunas[i].nome.compare(nome, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Writes the type the way table definitions do, e.g. tipo "NUMERIC" with tamanho "14,3" gives
// "numeric(14,3)"; without a size it is just the lower-case type.
QString tipoAdicionado(const CampoAdicionado& campo)
{
    QString tipo = campo.tipo.toLower();
    if (!campo.tamanho.isEmpty()) tipo += u'(' + campo.tamanho + u')';
    return tipo;
}

// " ALTER TABLE t ALTER COLUMN c NUMERIC( 10 , 2 ) not null " gives "numeric(10,2)".
QString tipoDaAlteracao(const QString& sql)
{
    // The lazy capture stops before an optional trailing NULL or NOT NULL, so only the type is
    // left; the blanks are removed afterwards so the text matches the catalogue's form.
    static const QRegularExpression alteracao(
        QStringLiteral(R"(ALTER\s+COLUMN\s+\S+\s+(.+?)(\s+(NOT\s+)?NULL)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = alteracao.match(sql);
    // An empty result tells aplica that the statement is not a column alteration.
    if (!m.hasMatch()) return {};
    QString tipo = m.captured(1).toLower();
    tipo.remove(u' ');
    return tipo;
}

// " ALTER TABLE GR_ARQI ADD [ID] [int] IDENTITY (1, 1) NOT NULL " gives "int".
QString tipoDaAdicao(const QString& sql)
{
    // Takes the word after the column name, with or without brackets; only that one word is kept
    // as the type.
    static const QRegularExpression adicao(QStringLiteral(R"(\bADD\s+\[?\w+\]?\s+\[?(\w+)\]?)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = adicao.match(sql);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

} // namespace

EstruturaFinal::EstruturaFinal(const CatalogoEsquema& catalogo)
{
    for (const FaseTabelas& fase : catalogo.base)
        for (const EntradaTabelas& e : fase.entradas)
            if (const auto* t = std::get_if<TabelaExigida>(&e)) define(*t);
    for (const FaseTabelas& fase : catalogo.tabelas)
        for (const EntradaTabelas& e : fase.entradas) {
            if (const auto* t = std::get_if<TabelaExigida>(&e)) {
                // An existing table is left alone unless it is re-created, which a new base always is.
                if (!colunas_.contains(t->nome.toUpper()) || !t->versaoRecriacao.isEmpty()) define(*t);
            } else {
                // Removing a name that is not present changes nothing.
                colunas_.remove(std::get<TabelaObsoleta>(e).nome.toUpper());
            }
        }
    for (const ListaCampos& lista : catalogo.campos)
        for (const CampoAdicionado& campo : lista.campos) {
            const auto t = colunas_.find(campo.tabela.toUpper());
            // Additions to tables that are not in the result are skipped, and so are columns
            // already present, so a column listed more than once stays where it was first added.
            if (t == colunas_.end() || posicao(*t, campo.coluna) >= 0) continue;
            t->append({campo.coluna, tipoAdicionado(campo), campo.sufixo});
            // A follow-up may drop an older column (MOVINT.STATUS replaces POSAB); a later run adds
            // it again, but a new base ends the first run without it.
            static const QRegularExpression apaga(
                QStringLiteral(R"(ALTER\s+TABLE\s+(\w+)\s+DROP\s+COLUMN\s+(\w+))"),
                QRegularExpression::CaseInsensitiveOption);
            // Each DROP COLUMN in the follow-up text removes that column, possibly from a table
            // other than the one the addition targets.
            for (auto m = apaga.globalMatch(campo.seguimento); m.hasNext();) {
                const auto a = m.next();
                const auto alvo = colunas_.find(a.captured(1).toUpper());
                if (alvo != colunas_.end())
                    if (const qsizetype i = posicao(*alvo, a.captured(2)); i >= 0) alvo->removeAt(i);
            }
        }
    // A new base opens every gate: the data fix-ups drop their columns too.
    for (const FaseAjustes& fase : catalogo.ajustes)
        for (const AjusteDados& a : fase.ajustes)
            if (a.tipo == AjusteDados::Tipo::ApagaCampo)
                aplica({InstrucaoEstrutura::Tipo::ApagaCampos, true, {}, a.tabela, {}, {}, {a.coluna}});
    // The structure instructions run last, phase by phase and in list order, so a retype sees the
    // columns every earlier step added.
    for (const FaseEstrutura& fase : catalogo.estrutura)
        for (const InstrucaoEstrutura& i : fase.instrucoes) aplica(i);
}

// Replaces any earlier definition as a whole. The old key is removed first, so a definition
// without a primary key leaves the table with no key.
void EstruturaFinal::define(const TabelaExigida& tabela)
{
    colunas_.insert(tabela.nome.toUpper(), tabela.colunas);
    chaves_.remove(tabela.nome.toUpper());
    for (const RestricaoExigida& r : tabela.restricoes)
        if (r.tipo == RestricaoExigida::Tipo::ChavePrimaria) chaves_.insert(tabela.nome.toUpper(), r.colunas);
}

void EstruturaFinal::aplica(const InstrucaoEstrutura& i)
{
    using T = InstrucaoEstrutura::Tipo;
    const auto t = colunas_.find(i.tabela.toUpper());
    // An instruction on a table the result does not have is ignored.
    if (t == colunas_.end()) return;
    const qsizetype c = posicao(*t, i.coluna);
    switch (i.tipo) {
    case T::Sql:
        // A plain statement changes nothing in the result.
        break;
    case T::SeFaltaColuna:
    case T::NaColuna:
        // An ALTER COLUMN retypes the column when it exists. Otherwise a statement containing "
        // ADD " appends the column, e.g. "... ADD [ID] [int] IDENTITY (1, 1) NOT NULL" appends the
        // column as "int" with an empty rest.
        if (const QString tipo = tipoDaAlteracao(i.sql); !tipo.isEmpty()) {
            if (c >= 0) (*t)[c].tipo = tipo;
        } else if (c < 0 && i.sql.contains(QStringLiteral(" ADD "), Qt::CaseInsensitive)) {
            t->append({i.coluna, tipoDaAdicao(i.sql), QString()});
        }
        break;
    case T::ApagaCampos:
        // Names that are not present are skipped.
        for (const QString& coluna : i.colunas)
            if (const qsizetype k = posicao(*t, coluna); k >= 0) t->removeAt(k);
        break;
    }
}

const EstruturaFinal& EstruturaFinal::Padrao()
{
    // Built on the first call, from the catalogue's own single instance.
    static const EstruturaFinal estrutura(CatalogoEsquema::Padrao());
    return estrutura;
}

const QList<ColunaExigida>& EstruturaFinal::colunas(const QString& tabela) const
{
    // A shared empty list, so an unknown table still returns a reference that outlives the call.
    static const QList<ColunaExigida> nenhuma;
    const auto t = colunas_.constFind(tabela.toUpper());
    return t == colunas_.cend() ? nenhuma : *t;
}

QStringList EstruturaFinal::chave(const QString& tabela) const
{
    // An absent table gives an empty list.
    return chaves_.value(tabela.toUpper());
}

QStringList EstruturaFinal::tabelas() const
{
    // The hash has no stable order, so the names are sorted to give a repeatable listing.
    QStringList nomes = colunas_.keys();
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

} // namespace pdv
