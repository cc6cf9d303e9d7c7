/*
 * Seeds test rows: InsereLinha builds one INSERT from the given values and the table's columns in
 * the final schema. Each NOT NULL, non-identity column left out gets a filler chosen from its
 * declared type, and names the table lacks are refused.
 */
#include "LinhasSemeadas.h"

#include "data/Consultas.h"
#include "data/sql/SqlTexto.h"
#include "schema/catalogo/EstruturaFinal.h"

#include <QDate>

namespace pdv::teste {

namespace {

QString literal(const QVariant& v)
{
    // Strings are quoted by QuotedStr and dates go through DataSql at start of day; any other
    // value, numbers included, is written unquoted by toString.
    if (v.typeId() == QMetaType::QString) return QuotedStr(v.toString());
    if (v.typeId() == QMetaType::QDate) return DataSql(0, v.toDate().startOfDay());
    return v.toString();
}

} // namespace

QVariant ValorDeEnchimento(const QString& tipoDeclarado)
{
    // Matched by substring on the lower-cased type: VARCHAR(20) gives X, DATETIME gives the date,
    // INT gives 1. Binary types get an invalid value, so the caller leaves the column out.
    const QString t = tipoDeclarado.toLower();
    if (t.contains(u"char") || t.contains(u"text")) return QStringLiteral("X");
    if (t.contains(u"date")) return QDate(2026, 1, 2);
    if (t.contains(u"binary") || t.contains(u"image")) return QVariant();
    return 1;
}

void InsereLinha(const QString& tabela, const QVariantHash& valores)
{
    QVariantHash porColuna;
    // Keys are upper-cased so given names match schema columns regardless of case.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) porColuna.insert(it.key().toUpper(), *it);
    QStringList colunas, literais;
    for (const ColunaExigida& c : EstruturaFinal::Padrao().colunas(tabela)) {
        // take removes each matched key, so whatever remains afterwards names no column of the
        // table and is reported.
        QVariant v = porColuna.take(c.nome.toUpper());
        if (!v.isValid() && c.resto.contains(u"NOT NULL") && !c.resto.contains(u"IDENTITY"))
            v = ValorDeEnchimento(c.tipo);
        if (!v.isValid()) continue;
        colunas << c.nome;
        literais << literal(v);
    }
    if (!porColuna.isEmpty())
        throw ErroPdv(QStringLiteral("%1 não tem %2.").arg(tabela, porColuna.keys().join(u", ")));
    ExecSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(tabela, colunas.join(u", "), literais.join(u", ")),
            true);
}

} // namespace pdv::teste
