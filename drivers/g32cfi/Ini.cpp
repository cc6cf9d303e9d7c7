/*
 * Splits INI text into lines that keep their own line ends, recognises section headers and
 * key=value entries, and uses the same recognisers both to read one section into a map and to
 * rewrite one section in place. GravaChaves reads the file and edits its vector of lines. It
 * appends the keys it did not find after the section's last non-blank line, then replaces the file
 * through a temporary one. The numeric helpers parse whole numbers and fixed four-decimal values
 * with overflow checks and no floating point.
 */
#include "Ini.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace g32cfi {

namespace {

// One line of the file, split apart so that a rewrite can give every line back its own end; a CR
// before the LF goes into fim, never into texto.
struct Linha {
    std::string texto;    // without its line end
    std::string_view fim; // "\n", "\r\n" or empty for a last line without one (literals only)
};

// Splits only on LF and moves a CR just before it into the line end, so "a\r\nb" gives
// {"a","\r\n"} and {"b",""}. Empty content gives no lines, and a final LF adds no empty last line.
std::vector<Linha> Linhas(std::string_view conteudo)
{
    std::vector<Linha> linhas;
    std::size_t inicio = 0;
    while (inicio < conteudo.size()) {
        const std::size_t nl = conteudo.find('\n', inicio);
        if (nl == std::string_view::npos) {
            linhas.push_back({std::string(conteudo.substr(inicio)), {}});
            break;
        }
        std::string_view texto = conteudo.substr(inicio, nl - inicio);
        const bool crlf = !texto.empty() && texto.back() == '\r';
        if (crlf) texto.remove_suffix(1);
        linhas.push_back({std::string(texto), crlf ? std::string_view("\r\n") : std::string_view("\n")});
        inicio = nl + 1;
    }
    return linhas;
}

// The section a header line opens, or none for any other line.
std::optional<std::string_view> Cabecalho(std::string_view linha)
{
    // Trimming first lets an indented header count. Text after "]" is ignored, so "[ Ecf ] x"
    // names "Ecf", and "[]" names an empty section.
    linha = Apara(linha);
    if (linha.size() < 2 || linha.front() != '[') return std::nullopt;
    const std::size_t fecha = linha.find(']');
    if (fecha == std::string_view::npos) return std::nullopt;
    return Apara(linha.substr(1, fecha - 1));
}

// Key and value of an entry line; none for blank lines, comments and lines without "=".
std::optional<std::pair<std::string_view, std::string_view>> Entrada(std::string_view linha)
{
    const std::string_view aparada = Apara(linha);
    if (aparada.empty() || aparada.front() == ';' || aparada.front() == '#') return std::nullopt;
    // The '=' is searched in the untrimmed line and the first one splits, so a value may hold
    // more: "a=b=c" gives key "a" and value "b=c".
    const std::size_t igual = linha.find('=');
    if (igual == std::string_view::npos) return std::nullopt;
    const std::string_view chave = Apara(linha.substr(0, igual));
    if (chave.empty()) return std::nullopt;
    return std::pair{chave, Apara(linha.substr(igual + 1))};
}

std::string_view SemBom(std::string_view conteudo)
{
    // Drops a UTF-8 byte order mark, so the first header still starts with '['.
    if (conteudo.substr(0, 3) == "\xEF\xBB\xBF") conteudo.remove_prefix(3);
    return conteudo;
}

// Line breaks in a value would change the file's structure.
std::string LinhaUnica(std::string_view s)
{
    // Each CR or LF becomes a space, so the value stays on its single entry line.
    std::string r(s);
    for (char& c : r) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return r;
}

bool EscreveTudo(int fd, std::string_view dados)
{
    while (!dados.empty()) {
        // A write may take fewer bytes than asked, so the loop continues from where it stopped;
        // EINTR retries, and any other error fails the whole write.
        const ssize_t n = ::write(fd, dados.data(), dados.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        dados.remove_prefix(std::size_t(n));
    }
    return true;
}

bool SubstituiArquivo(const std::string& caminho, std::string_view conteudo)
{
    // The temporary file sits beside the target so that rename can replace the target within the
    // same folder in one step.
    std::string temporario = caminho + ".XXXXXX";
    const int fd = ::mkstemp(temporario.data());
    if (fd < 0) return false;
    struct stat atual {};
    // mkstemp creates 0600; a file others could read must stay readable to them.
    const mode_t modo = ::stat(caminho.c_str(), &atual) == 0 ? (atual.st_mode & 07777) : 0644;
    bool ok = ::fchmod(fd, modo) == 0 && EscreveTudo(fd, conteudo);
    // Close is checked because a write error can surface only there; ok keeps any earlier failure.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(temporario.c_str(), caminho.c_str()) == 0;
    // Any failure removes the temporary file, so nothing is left beside the target.
    if (!ok) ::unlink(temporario.c_str());
    return ok;
}

} // namespace

// Only ASCII letters change; every other byte, including UTF-8 sequences, is kept as it is.
std::string Minusculas(std::string_view s)
{
    std::string r(s);
    for (char& c : r) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return r;
}

// Returns a view into the caller's storage, so that storage must outlive the result.
std::string_view Apara(std::string_view s)
{
    const auto branco = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && branco(s.front())) s.remove_prefix(1);
    while (!s.empty() && branco(s.back())) s.remove_suffix(1);
    return s;
}

bool IguaisSemCaixa(std::string_view a, std::string_view b)
{
    // Trims both sides first, so " Ecf " equals "ECF".
    return Minusculas(Apara(a)) == Minusculas(Apara(b));
}

std::optional<std::string> LeArquivo(const std::string& caminho)
{
    std::FILE* f = std::fopen(caminho.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string conteudo;
    char bloco[8192];
    bool ok = true;
    for (;;) {
        const std::size_t n = std::fread(bloco, 1, sizeof bloco, f);
        conteudo.append(bloco, n);
        // The check follows the append, so a file of exactly TamanhoMaximoIni bytes is accepted
        // and at most one block beyond the limit is held before giving up.
        if (conteudo.size() > TamanhoMaximoIni) {
            ok = false;
            break;
        }
        // A short read means end of file or an error, and ferror tells the two apart.
        if (n < sizeof bloco) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    if (!ok) return std::nullopt;
    return conteudo;
}

std::map<std::string, std::string> LeSecao(std::string_view conteudo, std::string_view secao)
{
    std::map<std::string, std::string> chaves;
    bool dentro = false;
    for (const Linha& l : Linhas(SemBom(conteudo))) {
        if (const auto nome = Cabecalho(l.texto)) {
            // Each header resets dentro, and every section of that name contributes; emplace keeps
            // the first value of a key, even across repeated sections.
            dentro = IguaisSemCaixa(*nome, secao);
            continue;
        }
        if (!dentro) continue;
        if (const auto e = Entrada(l.texto)) chaves.emplace(Minusculas(e->first), std::string(e->second));
    }
    return chaves;
}

bool GravaChaves(const std::string& caminho, std::string_view secao,
                 const std::vector<std::pair<std::string, std::string>>& valores)
{
    std::string conteudo;
    if (const auto lido = LeArquivo(caminho)) {
        conteudo = std::move(*lido);
    } else if (::access(caminho.c_str(), F_OK) == 0) {
        return false; // there but unreadable or too big: rewriting it would lose what it holds
    }

    std::string_view resto = conteudo;
    std::string bom;
    // The byte order mark is set aside and written back at the front, so Linhas never sees it.
    if (SemBom(resto).size() != resto.size()) {
        bom = "\xEF\xBB\xBF";
        resto = SemBom(resto);
    }
    std::vector<Linha> linhas = Linhas(resto);
    // New lines copy the first line's end style; an empty file or one whose first line ends in LF
    // gets "\n".
    const std::string_view fimNovo = !linhas.empty() && linhas.front().fim == "\r\n" ? "\r\n" : "\n";

    // One flag per value, so each value replaces at most one line. If two values share a key, the
    // second replaces the next matching line or is appended.
    std::vector<bool> gravado(valores.size(), false);
    // Only the first section of that name is written to, as readers take the first one.
    bool dentro = false, achada = false, passada = false;
    // Starts just past the header, so keys added to a section that has only blank lines go right
    // under the header.
    std::size_t aposUltima = 0; // where new keys go: after the section's last non-blank line
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        if (const auto nome = Cabecalho(linhas[i].texto)) {
            if (dentro) passada = true;
            dentro = !passada && IguaisSemCaixa(*nome, secao);
            if (dentro) {
                achada = true;
                aposUltima = i + 1;
            }
            continue;
        }
        if (!dentro) continue;
        if (!Apara(linhas[i].texto).empty()) aposUltima = i + 1;
        const auto e = Entrada(linhas[i].texto);
        if (!e) continue;
        for (std::size_t v = 0; v < valores.size(); ++v) {
            if (!gravado[v] && IguaisSemCaixa(e->first, valores[v].first)) {
                // Keeps the key's spelling as the file has it and drops the spaces around '='.
                linhas[i].texto = std::string(e->first) + "=" + LinhaUnica(valores[v].second);
                gravado[v] = true;
                break;
            }
        }
    }

    std::vector<Linha> novas;
    if (!achada) {
        // A missing section goes at the end of the file, after a blank separator line when the
        // last line has text.
        if (!linhas.empty() && !Apara(linhas.back().texto).empty()) novas.push_back({{}, fimNovo});
        novas.push_back({"[" + std::string(secao) + "]", fimNovo});
        aposUltima = linhas.size();
    }
    for (std::size_t v = 0; v < valores.size(); ++v) {
        if (!gravado[v]) novas.push_back({valores[v].first + "=" + LinhaUnica(valores[v].second), fimNovo});
    }
    // The line before the insertion point may be the file's last line without an end; it gets one,
    // or the first new line would join it. aposUltima is 0 only for an empty file.
    if (aposUltima > 0 && linhas[aposUltima - 1].fim.empty()) linhas[aposUltima - 1].fim = fimNovo;
    linhas.insert(linhas.begin() + std::ptrdiff_t(aposUltima), novas.begin(), novas.end());

    std::string saida = bom;
    for (const Linha& l : linhas) {
        saida += l.texto;
        saida += l.fim;
    }
    // Refuses output that LeArquivo would later reject as too big.
    if (saida.size() > TamanhoMaximoIni) return false;
    return SubstituiArquivo(caminho, saida);
}

std::optional<int> Inteiro(std::string_view s)
{
    s = Apara(s);
    if (s.empty()) return std::nullopt;
    long long valor = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        // No sign is accepted. valor is at most INT_MAX before each step, so valor*10+9 fits in
        // long long; "2147483648" fails.
        valor = valor * 10 + (c - '0');
        if (valor > std::numeric_limits<int>::max()) return std::nullopt;
    }
    return int(valor);
}

std::optional<std::int64_t> DecimosMilesimos(std::string_view s)
{
    s = Apara(s);
    const std::size_t ponto = s.find('.');
    const std::string_view inteira = s.substr(0, ponto);
    const std::string_view fracao =
        ponto == std::string_view::npos ? std::string_view{} : s.substr(ponto + 1);
    // Rejects an empty whole part (".5"), more than four decimals, and a point with nothing after
    // it ("1.").
    if (inteira.empty() || fracao.size() > 4) return std::nullopt;
    if (ponto != std::string_view::npos && fracao.empty()) return std::nullopt;
    std::int64_t decimos = 0, peso = 1000;
    for (const char c : fracao) {
        if (c < '0' || c > '9') return std::nullopt;
        // Decimal digits carry weights 1000, 100, 10 and 1, so "1234.5" gives 5000 here and
        // 1234*10000+5000 = 12345000 at the end.
        decimos += (c - '0') * peso;
        peso /= 10;
    }
    // Bounds valor so that valor*10000+decimos cannot exceed the int64 maximum.
    const std::int64_t limite = (std::numeric_limits<std::int64_t>::max() - decimos) / 10000;
    std::int64_t valor = 0;
    for (const char c : inteira) {
        if (c < '0' || c > '9') return std::nullopt;
        // Tests before multiplying: valor*10+d fits under limite exactly when valor <=
        // (limite-d)/10.
        if (valor > (limite - (c - '0')) / 10) return std::nullopt;
        valor = valor * 10 + (c - '0');
    }
    valor = valor * 10000 + decimos;
    return valor;
}

} // namespace g32cfi
