#pragma once
// The lines of one of the program's own data files (catalogues, models, display rules,
// adjustments): blank lines and lines starting with "#" skipped, and errors that name the file and
// the line. Each reader keeps only its own grammar.

#include "core/Excecoes.h"

#include <QString>
#include <QStringList>

namespace pdv {

class LinhasDeDados {
public:
    // `Apara` hands each line trimmed; `Mantem` only without its line end, for formats whose
    // fields may keep their blanks.
    enum class Brancos { Apara, Mantem };

    LinhasDeDados(const QString& texto, QString arquivo, Brancos brancos = Brancos::Apara);

    // Moves to the next line that is neither blank nor a comment; false at the end.
    bool proxima();
    const QString& linha() const { return atual_; }
    // 1-based, as an editor shows it.
    int numero() const { return indice_ + 1; }
    // "<file>, linha <n>: <motivo>".
    ErroPdv erro(const QString& motivo) const { return ErroNaLinha(arquivo_, numero(), motivo); }
    static ErroPdv ErroNaLinha(const QString& arquivo, int linha, const QString& motivo);

private:
    QStringList linhas_;
    QString arquivo_;
    Brancos brancos_;
    int indice_ = -1;
    QString atual_;
};

} // namespace pdv
