#pragma once
// The simulator's small INI reader and writer, on the standard library alone: the driver stands
// in for a maker's library and must not pull the program's own libraries in.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace g32cfi {

// No settings file comes near this size; a bigger one reads as missing and is never rewritten.
inline constexpr std::size_t TamanhoMaximoIni = 1024 * 1024;

// The contents of `caminho`; none when the file is missing, unreadable or too big.
std::optional<std::string> LeArquivo(const std::string& caminho);

// The keys of `secao` (names lower-cased, values trimmed); the first of duplicate keys wins.
std::map<std::string, std::string> LeSecao(std::string_view conteudo, std::string_view secao);

// Sets keys of one section, keeping every other line as it was; the file is replaced through a
// temporary one, so a failed write leaves the old file intact. False on any failure.
bool GravaChaves(const std::string& caminho, std::string_view secao,
                 const std::vector<std::pair<std::string, std::string>>& valores);

std::string Minusculas(std::string_view s);
std::string_view Apara(std::string_view s);
bool IguaisSemCaixa(std::string_view a, std::string_view b);

// A non-negative whole number; none when malformed or too big for an int.
std::optional<int> Inteiro(std::string_view s);
// "1234.5" in ten-thousandths, without floating point; none when malformed or too big.
std::optional<std::int64_t> DecimosMilesimos(std::string_view s);

} // namespace g32cfi
