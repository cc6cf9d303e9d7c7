#include "data/embutido/tsql/Colacao.h"

#include <array>

namespace pdv::tsql {

namespace {

QStringView semBrancosFinais(QStringView s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ') --n;
    return s.first(n);
}

QChar primariaCalculada(QChar c)
{
    const QString d = c.decomposition();
    return (d.isEmpty() ? c : d[0]).toCaseFolded();
}

// The letters the suite's texts are made of are read from a table: no decomposition per
// character in the comparisons of a sort.
QChar primaria(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80) return QChar(u >= u'A' && u <= u'Z' ? u + 32 : u);
    constexpr char16_t Tabelados = 0x250;
    static const auto tabela = [] {
        std::array<char16_t, Tabelados> t{};
        for (char16_t i = 0; i < Tabelados; ++i) t[i] = primariaCalculada(QChar(i)).unicode();
        return t;
    }();
    return u < Tabelados ? QChar(tabela[u]) : primariaCalculada(c);
}

QChar dobrada(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80) return QChar(u >= u'A' && u <= u'Z' ? u + 32 : u);
    return c.toCaseFolded();
}

int sinal(int r)
{
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

} // namespace

int ComparaColacao(QStringView a, QStringView b)
{
    a = semBrancosFinais(a);
    b = semBrancosFinais(b);
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = primaria(a[i]).unicode(), y = primaria(b[i]).unicode();
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return sinal(a.compare(b, Qt::CaseInsensitive));
}

int ComparaColacao(const char* a, int na, const char* b, int nb)
{
    while (na > 0 && a[na - 1] == ' ') --na;
    while (nb > 0 && b[nb - 1] == ' ') --nb;
    // Plain ASCII (most codes and names) is compared on the bytes; the first non-ASCII byte sends
    // the rest through the full rule.
    const int n = std::min(na, nb);
    for (int i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80) return ComparaColacao(QString::fromUtf8(a, na), QString::fromUtf8(b, nb));
        const int dx = (x >= 'A' && x <= 'Z') ? x + 32 : x, dy = (y >= 'A' && y <= 'Z') ? y + 32 : y;
        if (dx != dy) return dx < dy ? -1 : 1;
    }
    if (na == nb) return 0;
    // Equal up to the shorter: the longer sorts after, whatever its tail holds.
    return na < nb ? -1 : 1;
}

QString ChavePrimaria(QStringView texto)
{
    QString r(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i) r[i] = primaria(texto[i]);
    return r;
}

PadraoLike::PadraoLike(QStringView p, std::optional<QChar> escape) : escape_(escape)
{
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        Elemento e;
        if (escape && c == *escape && i + 1 < p.size()) {
            e.letra = dobrada(p[++i]);
        } else if (c == u'%') {
            if (!elementos_.empty() && elementos_.back().tipo == Elemento::Sequencia) continue;
            e.tipo = Elemento::Sequencia;
        } else if (c == u'_') {
            e.tipo = Elemento::Qualquer;
        } else if (c == u'[') {
            qsizetype j = i + 1;
            const bool negado = j < p.size() && p[j] == u'^';
            if (negado) ++j;
            // A "]" right after the opening is one of the set's letters.
            const qsizetype fecha = p.indexOf(u']', j + 1);
            if (j >= p.size() || fecha < 0) {
                e.letra = c; // no closing bracket: a plain "["
            } else {
                e.tipo = Elemento::Conjunto;
                e.negado = negado;
                for (qsizetype k = j; k < fecha; ++k) {
                    if (k + 2 < fecha && p[k + 1] == u'-') {
                        e.faixas.emplace_back(p[k], p[k + 2]);
                        k += 2;
                    } else {
                        e.faixas.emplace_back(dobrada(p[k]), dobrada(p[k]));
                    }
                }
                i = fecha;
            }
        } else {
            e.letra = dobrada(c);
        }
        elementos_.push_back(std::move(e));
    }
}

bool PadraoLike::casaConjunto(const Elemento& e, QChar c) const
{
    const QChar d = dobrada(c);
    for (const auto& [de, ate] : e.faixas) {
        if (de == ate) {
            if (d == de) return true;
        } else if (ComparaColacao(QStringView(&de, 1), QStringView(&c, 1)) <= 0 &&
                   ComparaColacao(QStringView(&c, 1), QStringView(&ate, 1)) <= 0) {
            return true;
        }
    }
    return false;
}

bool PadraoLike::casaUm(const Elemento& e, QChar c) const
{
    switch (e.tipo) {
    case Elemento::Letra:
        return dobrada(c) == e.letra;
    case Elemento::Qualquer:
        return true;
    case Elemento::Conjunto:
        return casaConjunto(e, c) != e.negado;
    case Elemento::Sequencia:
        break;
    }
    return false;
}

bool PadraoLike::casa(QStringView valor) const
{
    const size_t total = elementos_.size();
    const auto soBrancos = [&](qsizetype de) {
        for (qsizetype k = de; k < valor.size(); ++k)
            if (valor[k] != u' ') return false;
        return true;
    };
    size_t p = 0;
    qsizetype v = 0;
    size_t sequencia = total; // the last % seen: where a failed match resumes
    qsizetype retomada = 0;
    while (v < valor.size()) {
        if (p < total && elementos_[p].tipo == Elemento::Sequencia) {
            sequencia = p++;
            retomada = v;
            continue;
        }
        if (p < total && casaUm(elementos_[p], valor[v])) {
            ++p;
            ++v;
            continue;
        }
        if (p == total && soBrancos(v)) return true;
        if (sequencia == total) return false;
        p = sequencia + 1;
        v = ++retomada;
    }
    while (p < total && elementos_[p].tipo == Elemento::Sequencia) ++p;
    return p == total;
}

std::optional<IntervaloLike> IntervaloDoPadrao(QStringView padrao)
{
    qsizetype fim = 0;
    while (fim < padrao.size() && padrao[fim] != u'%' && padrao[fim] != u'_' && padrao[fim] != u'[') ++fim;
    const QStringView fixo = semBrancosFinais(padrao.first(fim));
    if (fixo.isEmpty()) return std::nullopt;
    IntervaloLike r;
    r.de = ChavePrimaria(fixo);
    // Every match's key starts with the fixed start's key, so it sorts before the key whose last
    // letter is the next one up; a blank or a control letter there would be trimmed or ambiguous.
    const char16_t ultima = r.de.back().unicode();
    if (ultima < 0x21 || ultima == 0xFFFF || QChar::isSurrogate(ultima)) return std::nullopt;
    r.ate = r.de;
    r.ate.back() = QChar(char16_t(ultima + 1));
    return r;
}

} // namespace pdv::tsql
