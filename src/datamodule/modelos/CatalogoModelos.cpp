/*
 * Parses the model list and the caption list into a CatalogoModelos, raising ErroPdv that names
 * the file and line for any line it cannot accept. Le reads line by line: "rotulo:" and "oculto:"
 * lines are global, while a "[name] TABLE" line opens a model, and the calculados, formato and
 * lookup lines after it attach to the last model opened. Captions are read only after every model
 * is known, because each caption's owner is checked against the models and against the schema's
 * final structure. Lookups into the catalogue's maps use upper-case keys.
 */
#include "datamodule/modelos/CatalogoModelos.h"

#include "core/Excecoes.h"
#include "core/LinhasDeDados.h"
#include "core/Recursos.h"
#include "schema/catalogo/EstruturaFinal.h"

#include <QRegularExpression>

#include <algorithm>

namespace pdv {

// The list is built on every call. A column named like a lookup is skipped here, and the name
// appears later among the lookups, after the calculated fields.
QStringList Modelo::campos() const
{
    QStringList nomes;
    for (const ColunaExigida& c : EstruturaFinal::Padrao().colunas(tabela))
        if (!lookup(c.nome)) nomes << c.nome;
    nomes << calculados;
    for (const LookupModelo& l : lookups) nomes << l.campo;
    return nomes;
}

bool Modelo::temCampo(const QString& nome) const
{
    return campos().contains(nome, Qt::CaseInsensitive);
}

const LookupModelo* Modelo::lookup(const QString& campo) const
{
    // Returns the first lookup whose name matches in any case.
    for (const LookupModelo& l : lookups)
        if (l.campo.compare(campo, Qt::CaseInsensitive) == 0) return &l;
    return nullptr;
}

CatalogoModelos CatalogoModelos::Le(const QString& texto, const QString& rotulos)
{
    // "[tReceber] receber" opens model tReceber on table RECEBER; the table name is upper-cased
    // when stored.
    static const QRegularExpression secao(QStringLiteral(R"(^\[(\w+)\]\s+(\w+)$)"));
    // The form is "FIELD = Model.Result (OwnKey = RelatedKey)", captured in the order of
    // LookupModelo's members.
    static const QRegularExpression lookup(
        QStringLiteral(R"(^(\w+)\s*=\s*(\w+)\.(\w+)\s*\((\w+)\s*=\s*(\w+)\)$)"));
    CatalogoModelos c;
    LinhasDeDados linhas(texto, QStringLiteral("modelos.txt"));
    while (linhas.proxima()) {
        const QString& l = linhas.linha();
        // A global caption applies to every column of that name in any table; a later line for the
        // same column replaces the earlier one.
        if (l.startsWith(QStringLiteral("rotulo:"))) {
            const QString par = l.mid(7);
            const qsizetype igual = par.indexOf(u'=');
            if (igual < 0) throw linhas.erro(QStringLiteral("rótulo sem \"=\"."));
            c.rotulos_.insert(par.left(igual).trimmed().toUpper(), par.mid(igual + 1).trimmed());
            continue;
        }
        if (l.startsWith(QStringLiteral("oculto:"))) {
            for (const QString& coluna : l.mid(7).split(u' ', Qt::SkipEmptyParts))
                c.ocultos_.insert(coluna.toUpper());
            continue;
        }
        if (const auto m = secao.match(l); m.hasMatch()) {
            const QString nome = m.captured(1);
            // Names are compared upper-case, so tReceber and TRECEBER clash.
            if (c.porNome_.contains(nome.toUpper()))
                throw linhas.erro(QStringLiteral("modelo %1 repetido.").arg(nome));
            // The index is taken before push_back, so it is the new model's position.
            c.porNome_.insert(nome.toUpper(), int(c.modelos_.size()));
            c.modelos_.push_back({nome, m.captured(2).toUpper(), {}, {}, {}});
            continue;
        }
        // Before any model exists, such a line falls through to the lookup test and fails as a
        // meaningless line.
        if (l.startsWith(QStringLiteral("calculados:")) && !c.modelos_.empty()) {
            c.modelos_.back().calculados << l.mid(11).split(u' ', Qt::SkipEmptyParts);
            continue;
        }
        if (l.startsWith(QStringLiteral("formato:")) && !c.modelos_.empty()) {
            const QString par = l.mid(8);
            const qsizetype igual = par.indexOf(u'=');
            if (igual < 0) throw linhas.erro(QStringLiteral("formato sem \"=\"."));
            // Each field named left of "=" gets the same format: "formato: A B = x" stores x under
            // both A and B.
            for (const QString& campo : par.left(igual).split(u' ', Qt::SkipEmptyParts))
                c.modelos_.back().formatos.insert(campo.toUpper(), par.mid(igual + 1).trimmed());
            continue;
        }
        const auto m = lookup.match(l);
        // Any line not matched above must be a lookup and must follow a model.
        if (!m.hasMatch() || c.modelos_.empty())
            throw linhas.erro(QStringLiteral("linha sem sentido \"%1\".").arg(l));
        c.modelos_.back().lookups.push_back(
            {m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5)});
    }
    c.leRotulos(rotulos);
    return c;
}

// "OWNER.FIELD = Caption": OWNER a model (its lookup and calculated fields) or the table of one
// (its columns, in every model of the table).
void CatalogoModelos::leRotulos(const QString& texto)
{
    // Matches "OWNER.FIELD = Caption", where the caption starts with a non-space character.
    static const QRegularExpression entrada(QStringLiteral(R"(^(\w+)\.(\w+)\s*=\s*(\S.*)$)"));
    QSet<QString> tabelas;
    for (const Modelo& m : modelos_) tabelas.insert(m.tabela);
    LinhasDeDados linhas(texto, QStringLiteral("rotulos.txt"));
    while (linhas.proxima()) {
        const auto e = entrada.match(linhas.linha());
        if (!e.hasMatch())
            throw linhas.erro(QStringLiteral("linha sem sentido \"%1\" (esperado TABELA.COLUNA = Rótulo).")
                                  .arg(linhas.linha()));
        const QString dono = e.captured(1);
        const QString campo = e.captured(2);
        const QString rotulo = e.captured(3);
        QHash<QString, QString>* destino = &rotulosTabela_;
        // A model's name is checked before a table of the same name. A model takes captions only
        // for its lookup and calculated fields.
        if (const Modelo* m = modelo(dono)) {
            if (!m->lookup(campo) && !m->calculados.contains(campo, Qt::CaseInsensitive))
                throw linhas.erro(QStringLiteral("o modelo %1 não tem o campo de lookup ou calculado %2 "
                                                 "(o rótulo de uma coluna é dado na sua tabela).")
                                      .arg(dono, campo));
            destino = &rotulosModelo_;
        } else if (!tabelas.contains(dono.toUpper())) {
            throw linhas.erro(QStringLiteral("nenhum modelo ou tabela de modelo se chama %1.").arg(dono));
        } else if (!std::any_of(EstruturaFinal::Padrao().colunas(dono).cbegin(),
                                EstruturaFinal::Padrao().colunas(dono).cend(), [&](const ColunaExigida& c) {
                                    return c.nome.compare(campo, Qt::CaseInsensitive) == 0;
                                })) {
            throw linhas.erro(QStringLiteral("a tabela %1 não tem a coluna %2.").arg(dono, campo));
        }
        // A caption equal to the global caption of that column is refused as redundant.
        if (rotulo == rotulos_.value(campo.toUpper()))
            throw linhas.erro(
                QStringLiteral("o rótulo de %1.%2 repete o de todas as colunas %2 (modelos.txt).")
                    .arg(dono, campo));
        const QString chave = dono.toUpper() + u'.' + campo.toUpper();
        // A repeat is checked within the map being filled, so a table and a model may each give a
        // caption for the same field name.
        if (destino->contains(chave))
            throw linhas.erro(QStringLiteral("rótulo de %1.%2 repetido.").arg(dono, campo));
        destino->insert(chave, rotulo);
    }
}

const CatalogoModelos& CatalogoModelos::Padrao()
{
    // Parsed on the first call. If parsing throws, the static stays uninitialised and the next
    // call tries again.
    static const CatalogoModelos catalogo = Le(TextoDoRecurso(QStringLiteral(":/datamodule/modelos.txt")),
                                               TextoDoRecurso(QStringLiteral(":/datamodule/rotulos.txt")));
    return catalogo;
}

QString CatalogoModelos::rotulo(const Modelo& modelo, const QString& campo) const
{
    const QString nome = campo.toUpper();
    // For model tReceber on table RECEBER, column POSICAO is looked up as "RECEBER.POSICAO" in the
    // table captions, then as "POSICAO" in the global captions; a lookup or calculated field uses
    // "TRECEBER.FIELD" in the model captions instead.
    const bool daTabela = !modelo.lookup(campo) && !modelo.calculados.contains(campo, Qt::CaseInsensitive);
    const QString proprio = daTabela ? rotulosTabela_.value(modelo.tabela.toUpper() + u'.' + nome)
                                     : rotulosModelo_.value(modelo.nome.toUpper() + u'.' + nome);
    return proprio.isEmpty() ? rotulos_.value(nome) : proprio;
}

const Modelo* CatalogoModelos::modelo(const QString& nome) const
{
    const auto it = porNome_.constFind(nome.toUpper());
    // The pointer points into modelos_, which is not changed after Le returns.
    return it == porNome_.cend() ? nullptr : &modelos_[size_t(*it)];
}

} // namespace pdv
