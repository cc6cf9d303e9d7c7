#pragma once
// Small helpers the rewrite steps share for walking token lists.

#include "data/embutido/tsql/Token.h"

#include <QString>
#include <QStringList>

#include <utility>

namespace pdv::tsql {

constexpr size_t Nenhum = size_t(-1);

// Index of the ")" matching the "(" at `abre`; Nenhum when unbalanced.
size_t fechaParenteses(const Tokens& t, size_t abre);
// Index of the "(" matching the ")" at `fecha`; Nenhum when unbalanced.
size_t abreParenteses(const Tokens& t, size_t fecha);
// Ranges [de, ate) of the items separated by "," at depth 0 between `de` and `ate`.
std::vector<std::pair<size_t, size_t>> separaVirgulas(const Tokens& t, size_t de, size_t ate);
// Reads an object name ([dbo].[x], dbo.x, x) at `i`; advances past it. Empty when there is none.
QString leNome(const Tokens& t, size_t& i);
// Index of the first word `palavra` at depth 0 in [de, ate); Nenhum when missing.
size_t achaPalavra(const Tokens& t, QStringView palavra, size_t de, size_t ate);
Tokens fatia(const Tokens& t, size_t de, size_t ate);
// Wraps [de, ate) in `funcao`(<range>[, argumentos]) or, with `tipo`, PDV_CONVERT('tipo', <range>);
// the count of tokens added.
size_t envolveEmFuncao(Tokens& t, size_t de, size_t ate, const QString& funcao,
                       const Tokens& argumentos = {});
size_t converte(Tokens& t, size_t de, size_t ate, const QString& tipo);
// True when the token at `i` exists and is the keyword `p`.
bool palavra(const Tokens& t, size_t i, QStringView p);
// ErroBanco "Incorrect syntax near 'x'." for the token at `i` (or the end).
[[noreturn]] void erroSintaxe(const Tokens& t, size_t i);
// One past the type a function RETURNS, which starts at `inicio`: the AS, WITH or BEGIN after it.
size_t fimDoTipoRetornado(const Tokens& t, size_t inicio);
// The original text of tokens [de, ate) in `fonte`.
QString textoOriginal(const QString& fonte, const Tokens& t, size_t de, size_t ate);

} // namespace pdv::tsql
