/*
 * Turns a batch's result into terminal text. TextoDoValor renders one value, and umaLinha flattens
 * it onto a single line. EscreveResultado reads every row from `resultado.linhas` through
 * `proxima` into memory first, then writes either tab-separated lines or an aligned table. The
 * table has a header, a dash rule, the padded rows and a row count. A batch without a row set only
 * reports its affected-row count.
 */
#include "ResultadoTexto.h"

#include <QDateTime>

#include <algorithm>
#include <vector>

namespace pdv {

namespace {

// Numeric columns are right-aligned in the table so their digits line up; every other type is
// left-aligned.
bool numerico(QMetaType::Type tipo)
{
    switch (tipo) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// A tab or a line break inside a value would break the line apart.
QString umaLinha(QString texto)
{
    return texto.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
}

QString linhas(qsizetype n)
{
    // Singular only for exactly one: 1 gives "(1 linha)", 0 gives "(0 linhas)", 3 gives "(3
    // linhas)".
    return n == 1 ? QStringLiteral("(1 linha)") : QStringLiteral("(%1 linhas)").arg(n);
}

} // namespace

QString TextoDoValor(const QVariant& valor)
{
    if (valor.isNull()) return QStringLiteral("NULL");
    switch (valor.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime d = valor.toDateTime();
        // Milliseconds appear only when nonzero, so 10:05:00.000 prints as "10:05:00".
        return d.toString(d.time().msec() ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")
                                          : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Double:
        // Fifteen significant digits in 'g' form drop trailing zeros, so 2.50 prints as "2.5".
        return QString::number(valor.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QByteArray:
        // The bytes 0x0a 0xff print as "0x0AFF".
        return QStringLiteral("0x") + QString::fromLatin1(valor.toByteArray().toHex().toUpper());
    default:
        return valor.toString();
    }
}

void EscreveResultado(ResultadoLote& resultado, FormatoResultado formato, QTextStream& saida)
{
    // A negative `afetadas` means there is no count to report, so nothing is written.
    if (!resultado.linhas) {
        if (resultado.afetadas >= 0)
            saida << (resultado.afetadas == 1 ? QStringLiteral("1 linha afetada")
                                              : QStringLiteral("%1 linhas afetadas").arg(resultado.afetadas))
                  << Qt::endl;
        return;
    }
    const QList<DescricaoColuna>& colunas = resultado.linhas->colunas();
    std::vector<QStringList> tabela;
    QStringList cabecalho;
    for (const auto& c : colunas) cabecalho << umaLinha(c.nome);
    QList<QVariant> linha;
    // Every row is buffered because the column widths depend on all rows before the first line can
    // be written.
    while (resultado.linhas->proxima(linha)) {
        QStringList textos;
        for (const QVariant& v : linha) textos << umaLinha(TextoDoValor(v));
        tabela.push_back(std::move(textos));
    }
    if (formato == FormatoResultado::Tsv) {
        saida << cabecalho.join(u'\t') << Qt::endl;
        for (const auto& t : tabela) saida << t.join(u'\t') << Qt::endl;
        return;
    }
    std::vector<qsizetype> larguras;
    for (const auto& c : cabecalho) larguras.push_back(c.size());
    // Each column's width is the longest of its header and its cells; the bound skips cells beyond
    // the header's columns.
    for (const auto& t : tabela)
        for (qsizetype i = 0; i < t.size() && i < qsizetype(larguras.size()); ++i)
            larguras[size_t(i)] = std::max(larguras[size_t(i)], t[i].size());
    const auto escreve = [&](const QStringList& textos) {
        QStringList celulas;
        for (qsizetype i = 0; i < textos.size(); ++i) {
            const int largura = int(larguras[size_t(i)]);
            celulas << (numerico(colunas[i].tipo) ? textos[i].rightJustified(largura)
                                                  : textos[i].leftJustified(largura));
        }
        QString texto = celulas.join(QStringLiteral("  "));
        while (texto.endsWith(u' ')) texto.chop(1);
        saida << texto << Qt::endl;
    };
    escreve(cabecalho);
    QStringList tracos;
    // The rule gives each column as many dashes as its width, with the same two-space gap.
    for (qsizetype l : larguras) tracos << QString(l, u'-');
    saida << tracos.join(QStringLiteral("  ")) << Qt::endl;
    for (const auto& t : tabela) escreve(t);
    saida << Qt::endl << linhas(qsizetype(tabela.size())) << Qt::endl;
}

} // namespace pdv
