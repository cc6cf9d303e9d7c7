/*
 * Turns a model and a typed value into a SELECT run on the seek data set. SQL_CODIGO applies the
 * user's column layout before building the model's statement. Pesquisa then appends one condition
 * on the chosen column, with the value rendered as a literal that fits the field's type.
 */
#include "datamodule/consulta/ConsultaModelos.h"

#include "config/Mensagens.h"
#include "core/Excecoes.h"
#include "core/Formatos.h"
#include "data/sql/SqlTexto.h"
#include "datamodule/consulta/SqlCodigo.h"
#include "datamodule/modelos/ModelosDados.h"

#include <QDateTime>

namespace pdv {

namespace {

// The typed value as the statement's literal for the field's type. Only a number or a date goes
// in bare or as a date literal: anything else typed into such a field is refused.
QString literalDoValor(const Campo* campo, const QString& valor)
{
    // A field the model does not have is treated as text, so the value is quoted.
    const Campo::Tipo tipo = campo ? campo->tipo : Campo::Tipo::Texto;
    switch (tipo) {
    case Campo::Tipo::Texto:
    case Campo::Tipo::Memo:
        return QuotedStr(valor);
    case Campo::Tipo::Inteiro:
    case Campo::Tipo::Numero:
    case Campo::Tipo::Moeda:
    case Campo::Tipo::Booleano: {
        QString numero = valor.trimmed();
        // The local decimal separator becomes a point only when there is no point already. For
        // example, "12,5" becomes "12.5", but "1.234,5" is passed to NumeroSql unchanged.
        if (!numero.contains(u'.')) numero.replace(Formatos.separadorDecimal, u'.');
        return NumeroSql(numero);
    }
    case Campo::Tipo::Data:
    case Campo::Tipo::DataHora: {
        const QDate data = QDate::fromString(valor.trimmed(), Formatos.dataCurta);
        if (!data.isValid()) throw ErroPdv(QStringLiteral("'%1' não é uma data válida.").arg(valor));
        return DataSql(0, data.startOfDay());
    }
    case Campo::Tipo::Binario:
        break;
    }
    throw ErroPdv(QStringLiteral("O campo %1 não pode ser pesquisado.").arg(campo->nome));
}

} // namespace

QString ConsultaModelos::SQL_CODIGO(DataSet& modelo, bool todos)
{
    if (modelo.conexao && EhModeloDeTabela(modelo)) layouts_.aplica(modelo);
    return pdv::SQL_CODIGO(modelo, todos, modelos_);
}

bool ConsultaModelos::Pesquisa(DataSet& modelo, const QString& campo, const QString& valor)
{
    if (valor.trimmed().isEmpty()) return false;
    try {
        QString sql = SQL_CODIGO(modelo, true);
        const qsizetype de = sql.indexOf(QStringLiteral(" FROM "));
        // The table is the first word after " FROM ", and the column is qualified with it so that
        // it cannot clash with a joined table's column.
        const QString tabela = sql.mid(de + 6).trimmed().section(u' ', 0, 0);
        const QString coluna = tabela + u'.' + campo;
        const Campo* f = modelo.achaCampo(campo);
        const QString literal = literalDoValor(f, valor);
        const bool texto = !f || f->tipo == Campo::Tipo::Texto || f->tipo == Campo::Tipo::Memo;
        const QString aparado = valor.trimmed();
        // For example, "%SILVA" on a text field gives LIKE('%SILVA'). A lone "%", or a value
        // starting with '%' on a non-text field, is compared by equality.
        const bool parecido = texto && aparado.startsWith(u'%') && aparado != u"%";
        sql += sql.contains(QStringLiteral(" WHERE ")) ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ");
        sql += parecido ? coluna + QStringLiteral(" LIKE(") + literal + u')'
                        : coluna + QStringLiteral(" = ") + literal;
        tSeek_.fecha();
        tSeek_.conexao = modelo.conexao;
        tSeek_.sql = sql;
        tSeek_.abre();
        ModelosDados::CopiaApresentacao(modelo, tSeek_);
        return !tSeek_.vazio();
    } catch (const ErroPdv&) {
        Mensagem(QStringLiteral("Não foi possível efetuar a pesquisa."));
        return false;
    }
}

} // namespace pdv
