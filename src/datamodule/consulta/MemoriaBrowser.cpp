/*
 * Chooses the statement the lookup window opens with. It reuses the remembered one while that
 * still contains the model's current statement. Otherwise it clears the remembered row and returns
 * a fresh statement that finds nothing, unless the table is in the short list of tables opened
 * whole.
 */
#include "datamodule/consulta/MemoriaBrowser.h"

#include "data/CatalogoTabelas.h"
#include "datamodule/consulta/ConsultaModelos.h"

namespace pdv {

namespace {

// Small tables the lookup opens with every row.
const QString AbertasInteiras = QStringLiteral(";USUARIO;ALIQUOTA;ESTCOD;AT_FUNARIO;AT_PLANOVE;");

// Runs of spaces are collapsed so that the containment test in instrucao is not defeated by
// spacing differences.
QString semBrancosDuplos(QString texto)
{
    while (texto.contains(QStringLiteral("  "))) texto.replace(QStringLiteral("  "), QStringLiteral(" "));
    return texto;
}

} // namespace

QString MemoriaBrowser::instrucao(ConsultaModelos& consultas, DataSet& modelo, const QString& primeiroCampo)
{
    const Campo* campo = primeiroCampo.isEmpty() ? nullptr : modelo.achaCampo(primeiroCampo);
    const bool todos = primeiroCampo.isEmpty() || (campo && campo->visivel);
    QString sql = semBrancosDuplos(consultas.SQL_CODIGO(modelo, todos));
    instrucao_ = semBrancosDuplos(instrucao_);
    // The remembered statement is the base one plus the user's search conditions, so it contains
    // the base text exactly while the model's fields and layout are unchanged.
    if (instrucao_.contains(sql)) return instrucao_;

    marcador_.reset();
    const QString tabela = modelo.sql.trimmed();
    // The table name is looked for inside the ";"-delimited list, ignoring case.
    if (!AbertasInteiras.contains(tabela, Qt::CaseInsensitive)) {
        // A composite key lists its columns ("A, B"): one of them is enough, none is ever null.
        const QString chave = ChavePrimaria(tabela).section(u',', 0, 0).trimmed();
        if (!chave.isEmpty())
            sql += (sql.contains(QStringLiteral("WHERE")) ? QStringLiteral(" AND ")
                                                          : QStringLiteral(" WHERE ")) +
                   QStringLiteral(" ( ") + tabela + u'.' + chave + QStringLiteral(" IS NULL ) ");
    }
    return sql;
}

void MemoriaBrowser::lembra(const QString& instrucao, DataSet::Marcador marcador)
{
    instrucao_ = instrucao;
    marcador_ = marcador;
}

} // namespace pdv
