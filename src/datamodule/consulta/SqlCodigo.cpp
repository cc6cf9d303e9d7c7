/*
 * Builds a model's SELECT from its field list. Plain fields are read from the table by name, and
 * each lookup field becomes a column of an aliased LEFT JOIN. The product table gets its profit
 * columns and, when costs are per branch, the branch's values in place of its own. The user table
 * hides inactive users.
 */
#include "datamodule/consulta/SqlCodigo.h"

#include "config/Cript.h"
#include "config/Globais.h"
#include "config/Mensagens.h"
#include "config/tConfig.h"
#include "data/Consultas.h"
#include "data/sql/SqlTexto.h"
#include "datamodule/modelos/ModelosDados.h"
#include "schema/catalogo/EstruturaFinal.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace pdv {

namespace {

// lucroVnd is the margin on the sale price and lucroAtu the mark-up on cost, each in percent
// rounded to 3 places. For example, venda 10 and custo 8 give 20.000 and 25.000. Each value takes
// the branch's figure when present and the product's otherwise. Cost is multiplied by fatorc for
// Tipo '01' when fatorc is positive, and either figure being 0 yields 0.
const char* const LucroComFilial =
    " , CASE WHEN ( ISNULL(estoque_aux.venda,estoque.venda)  = 0 ) or ( ISNULL(estoque_aux.custo, "
    "estoque.custo) = 0 ) THEN 0 "
    " ELSE round( ( ( ISNULL(estoque_aux.venda,estoque.venda) - ISNULL(estoque_aux.custo, estoque.custo) ) "
    "/ISNULL(estoque_aux.venda,estoque.venda) ) * 100 , 3 ) END as lucroVnd "
    " , CASE WHEN ( ISNULL(estoque_aux.custo, estoque.custo) = 0 ) or ( "
    "ISNULL(estoque_aux.venda,estoque.venda) "
    "= 0 ) THEN 0 "
    " ELSE CASE WHEN ( estoque.Tipo = '01' and ISNULL(estoque_aux.fatorc, estoque.fatorc) > 0 ) THEN "
    " round( ( ( ISNULL(estoque_aux.venda,estoque.venda) - ( ISNULL(estoque_aux.custo, estoque.custo) * "
    "ISNULL(estoque_aux.fatorc, estoque.fatorc) ) ) / ( ISNULL(estoque_aux.custo, estoque.custo) * "
    "ISNULL(estoque_aux.fatorc, estoque.fatorc) ) ) * 100  , 3 ) "
    " ELSE "
    " round( ( ( ISNULL(estoque_aux.venda,estoque.venda) - ISNULL(estoque_aux.custo, estoque.custo) ) / "
    "ISNULL(estoque_aux.custo, estoque.custo) ) * 100   , 3 ) END END as lucroAtu ";

// The same two columns from the product table alone.
const char* const LucroSimples =
    " , CASE WHEN ( estoque.venda = 0 ) or ( estoque.custo = 0 ) THEN 0 "
    " ELSE round( ( ( estoque.venda - estoque.custo ) / estoque.venda ) * 100 , 3 ) END as lucroVnd "
    " , CASE WHEN ( estoque.custo = 0 ) or ( estoque.venda = 0 ) THEN 0 "
    " ELSE CASE WHEN ( estoque.Tipo = '01' and estoque.fatorc > 0 ) THEN "
    " round( ( ( estoque.venda - ( estoque.custo * estoque.fatorc ) ) / ( estoque.custo * estoque.fatorc ) ) "
    "* "
    "100  , 3 ) "
    " ELSE "
    " round( ( ( estoque.venda - estoque.custo ) / estoque.custo ) * 100   , 3 ) END END as lucroAtu ";

} // namespace

bool EhModeloDeTabela(const DataSet& modelo)
{
    // One word with optional surrounding spaces; anything else, such as a full SELECT, is not a
    // table model.
    static const QRegularExpression nome(QStringLiteral(R"(^\s*\w+\s*$)"));
    return nome.match(modelo.sql).hasMatch();
}

QString SQL_CODIGO(const DataSet& modelo, bool todos, const ModelosDados& modelos)
{
    if (!EhModeloDeTabela(modelo))
        Erro(QStringLiteral("Falha em \"SQL_CODIGO\".\nTipo do Comando do dataset é inválido."));
    const QString t = modelo.sql;
    const QString tabela = t.trimmed().toUpper();
    QString lista, juncoes;
    // A lookup whose own key is an earlier lookup field joins on that field's value: the table
    // has no such column.
    QHash<QString, QString> valoresDeLookup;
    for (const auto& f : modelo.campos()) {
        // Key fields are always included, so that the joins and look-ups that depend on them still
        // work when only visible fields are asked for.
        if (!(todos || f->visivel || (f->flagsProvedor & Campo::NaChave))) continue;
        if (f->ehLookup()) {
            const QString r = f->lookup.dataset->sql;
            const QString chave = f->lookup.camposOrigem.trimmed().toUpper();
            // The alias combines the related table and the source key. For example, a lookup into
            // CLIENTE from CODCLI joins "LEFT JOIN CLIENTE CLIENTE_CODCLI ON CLIENTE_CODCLI.<key>
            // = <table>.CODCLI", and several fields read from the same join share one alias.
            const QString apelido = r + u'_' + chave;
            const QString origem = valoresDeLookup.value(chave, t + u'.' + f->lookup.camposOrigem);
            lista += apelido + u'.' + f->lookup.campoResultado + QStringLiteral(" AS ") + f->nome +
                     QStringLiteral(" , ");
            QString juncao = (QStringLiteral("LEFT JOIN ") + r + u' ' + apelido + QStringLiteral(" ON ") +
                              apelido + u'.' + f->lookup.camposChave + QStringLiteral(" = ") + origem)
                                 .toUpper();
            const QString relacionada = r.trimmed().toUpper();
            // Product codes starting with F are left out of the join, and stock quantities are
            // restricted to the current establishment.
            if (relacionada == u"ESTCOD")
                juncao +=
                    QStringLiteral(" AND ( NOT ( ") + apelido + QStringLiteral(".EAN LIKE( 'F%' ) ) ) ");
            else if (relacionada == u"ESTQT")
                juncao += QStringLiteral(" AND ") + apelido + QStringLiteral(".CODFIL = ") +
                          QString::number(IdEstabelecimento);
            valoresDeLookup.insert(f->nome.toUpper(), apelido + u'.' + f->lookup.campoResultado);
            // Identical joins from several fields of the same lookup are added once.
            if (!juncoes.contains(juncao)) juncoes += u' ' + juncao.trimmed() + QStringLiteral(" \n");
        } else if (!f->calculado) {
            lista += t + u'.' + f->nome + QStringLiteral(" AS ") + f->nome + QStringLiteral(", ");
        }
    }
    // Every item ends in a comma, so trimming and chopping one character removes the last
    // separator. An empty list stays empty.
    lista = lista.trimmed();
    lista.chop(1);

    if (tabela == u"ESTOQUE") {
        if (tConfig::Booleano(u"CompraCustoPorFilial")) {
            juncoes += JuncaoEstoque(IdEstabelecimento).toUpper();
            // Only the branch's columns that the product table also has: the others (the branch
            // code) have nothing to fall back on.
            const auto& colunasEstoque = EstruturaFinal::Padrao().colunas(QStringLiteral("ESTOQUE"));
            const auto temNoEstoque = [&](const QString& nome) {
                return std::any_of(colunasEstoque.begin(), colunasEstoque.end(), [&](const ColunaExigida& c) {
                    return c.nome.compare(nome, Qt::CaseInsensitive) == 0;
                });
            };
            for (const auto& f : modelos.modelo(QStringLiteral("tEstoque_aux")).campos()) {
                if (f->ehLookup() || !temNoEstoque(f->nome)) continue;
                // The plain product column is removed only where its text matches exactly. Its
                // ISNULL form is put at the front of the list, so these columns come first in the
                // result.
                lista.remove(QStringLiteral("ESTOQUE.") + f->nome + QStringLiteral(" AS ") + f->nome +
                             QStringLiteral(", "));
                lista.prepend(QStringLiteral(" ISNULL(ESTOQUE_AUX.") + f->nome +
                              QStringLiteral(", ESTOQUE.") + f->nome + QStringLiteral(") AS ") + f->nome +
                              QStringLiteral(", "));
            }
            lista += QString::fromLatin1(LucroComFilial);
        } else {
            lista += QString::fromLatin1(LucroSimples);
        }
    }

    QString sql = QStringLiteral("SELECT ") + lista + QStringLiteral(" FROM ") + t + u' ' + juncoes.trimmed();
    if (tabela == u"USUARIO") {
        // Rows whose COD1 contains the marker Cript produces for ";USERINATIVO=S;" are hidden,
        // except user code 1. The condition is added once, even when it is already in the
        // statement.
        const QString condicao = QStringLiteral("((NOT (COD1 LIKE(") +
                                 QuotedStr(u'%' + Cript(u";USERINATIVO=S;", 1, 0) + u'%') +
                                 QStringLiteral("))) ") + QStringLiteral(" OR (usuario.Codigo=1)) ");
        if (!sql.contains(condicao))
            sql += (sql.contains(QStringLiteral("WHERE")) ? QStringLiteral(" AND ")
                                                          : QStringLiteral(" WHERE ")) +
                   condicao;
    }
    return sql;
}

} // namespace pdv
