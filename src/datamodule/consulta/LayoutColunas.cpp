/*
 * Applies the per-user column order stored in fieldsCon to a model once per table, keyed by the
 * model's upper-case statement, which is its table name.
 */
#include "datamodule/consulta/LayoutColunas.h"

#include "config/Globais.h"
#include "data/CatalogoTabelas.h"
#include "data/Consultas.h"
#include "data/sql/SqlTexto.h"

namespace pdv {

void LayoutColunas::aplica(DataSet& modelo)
{
    const QString tabela = modelo.sql.trimmed().toUpper();
    if (aplicados_.contains(tabela)) return;
    DataSet consulta;
    AbreSql(QStringLiteral(" SELECT campo , indice , largura FROM fieldsCon  WHERE tabela = ") +
                QuotedStr(tabela) + QStringLiteral(" AND codUser = ") + QString::number(CodUsuario) +
                QStringLiteral(" ORDER BY indice "),
            &consulta);
    const QString chave = ChavePrimaria(tabela);
    if (!consulta.vazio()) {
        int ultimo = 0;
        for (consulta.primeiro(); !consulta.fim(); consulta.proximo()) {
            ultimo = consulta.campo(QStringLiteral("indice")).inteiro();
            if (Campo* f = modelo.achaCampo(consulta.campo(QStringLiteral("campo")).texto().trimmed()))
                modelo.moveCampo(f->nome, ultimo);
        }
        const auto& campos = modelo.campos();
        // Visibility goes by position after the moves. If the rows had indices 0, 1 and 3, the
        // fields at positions 0 through 3 are shown, plus the primary key wherever it sits, and
        // the rest are hidden.
        for (int i = 0; i < int(campos.size()); ++i)
            campos[size_t(i)]->visivel = campos[size_t(i)]->nome.toUpper() == chave || i <= ultimo;
    }
    aplicados_.insert(tabela);
}

} // namespace pdv
