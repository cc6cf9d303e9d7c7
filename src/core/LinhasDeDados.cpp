/*
 * Splits a text on '\n' and hands out its non-blank, non-comment lines one by one, with errors
 * that carry the file and line number.
 */
#include "core/LinhasDeDados.h"

#include <utility>

namespace pdv {

LinhasDeDados::LinhasDeDados(const QString& texto, QString arquivo, Brancos brancos)
    : linhas_(texto.split(u'\n')), arquivo_(std::move(arquivo)), brancos_(brancos)
{
}

bool LinhasDeDados::proxima()
{
    while (++indice_ < linhas_.size()) {
        atual_ = linhas_.at(indice_);
        // Mantem still drops a trailing '\r', so files with CRLF line ends give the same fields.
        if (brancos_ == Brancos::Apara)
            atual_ = atual_.trimmed();
        else if (atual_.endsWith(u'\r'))
            atual_.chop(1);
        // Under Apara "  # x" is trimmed first and counts as a comment; under Mantem the leading
        // blanks make it a data line.
        if (!atual_.isEmpty() && !atual_.startsWith(u'#')) return true;
    }
    atual_.clear();
    return false;
}

ErroPdv LinhasDeDados::ErroNaLinha(const QString& arquivo, int linha, const QString& motivo)
{
    return ErroPdv(QStringLiteral("%1, linha %2: %3").arg(arquivo, QString::number(linha), motivo));
}

} // namespace pdv
