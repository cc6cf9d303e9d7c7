#pragma once
// The suite's collation, Latin1_General_CI_AS: letter case and trailing blanks ignored, accents
// significant, an accented letter right after its base letter. Comparisons, LIKE and the index
// ranges the translator gives a LIKE all follow this one definition.

#include <QString>

#include <optional>
#include <vector>

namespace pdv::tsql {

// <0, 0 or >0 as `a` sorts before, with or after `b`.
int ComparaColacao(QStringView a, QStringView b);
// The same on UTF-8 texts (what SQLite hands a collation).
int ComparaColacao(const char* a, int na, const char* b, int nb);

// Each character folded and stripped of its accent: texts equal under the collation have equal
// keys, and the keys sort as the texts do before accents are looked at.
QString ChavePrimaria(QStringView texto);

// A T-SQL LIKE pattern, read once: % _ [set] [^set] [a-z] and an optional escape character.
class PadraoLike {
public:
    explicit PadraoLike(QStringView padrao, std::optional<QChar> escape = std::nullopt);
    // Whether `valor` matches; its trailing blanks may be left out, as SQL Server ignores them.
    bool casa(QStringView valor) const;
    std::optional<QChar> escape() const { return escape_; }

private:
    struct Elemento {
        enum Tipo { Letra, Qualquer, Sequencia, Conjunto } tipo = Letra;
        QChar letra;                                 // Letra: folded
        std::vector<std::pair<QChar, QChar>> faixas; // Conjunto: single letters are a == b
        bool negado = false;
    };
    bool casaConjunto(const Elemento& e, QChar c) const;
    bool casaUm(const Elemento& e, QChar c) const;

    std::vector<Elemento> elementos_;
    std::optional<QChar> escape_;
};

// Every text matching a LIKE pattern sorts in [de, ate) under the collation: an index range
// that a LIKE with a fixed start can use. None when the pattern starts with a wildcard.
struct IntervaloLike {
    QString de, ate;
};
std::optional<IntervaloLike> IntervaloDoPadrao(QStringView padrao);

} // namespace pdv::tsql
