#pragma once
// The reference tables the update reloads from the suite's on-line server: the fiscal rules
// (FC_REGRAW1 and FC_REGRAW2, one row per line of their files) and the IBPT tax burden per NCM
// code (IBPT_NCM). Each table is replaced in one transaction: readers see the old rows or the new
// ones, and a failure leaves the old ones.

#include "core/Currency.h"

#include <QString>

#include <optional>

namespace pdv {

// Where the on-line files come from: the suite's FTP server, in the program.
class FonteOnLine {
public:
    virtual ~FonteOnLine() = default;
    // Opens the session; false when the server cannot be reached.
    virtual bool conecta() = 0;
    virtual void desconecta() = 0;
    // Receives `nome` from the server's folder "util" into pasta(); false when nothing arrived. A
    // transfer that fails midway raises ErroPdv, after telling the user which file it was.
    virtual bool recebe(const QString& nome) = 0;
    // Unpacks the received archive `nome` into pasta(); ErroPdv with the reason when it cannot.
    virtual void descompacta(const QString& nome) = 0;
    // The folder received and unpacked files are in, ending in "/".
    virtual QString pasta() const = 0;
};

// The most an on-line file may hold; the IBPT table has about 13,000 lines of 100 characters.
inline constexpr qsizetype TamanhoMaximoArquivoOnLine = 64 * 1024 * 1024;

// One row of IBPT_NCM.
struct LinhaIbpt {
    QString ncm; // eight digits
    QString descricao;
    Currency aliquotaNacional, aliquotaImportados;
};

// The row of one line of the IBPT file ("code;ex;type;description;national;imported;..."), the
// rates written with "." whatever the locale; nullopt for a code of nine or more digits.
// ErroConversao when the code is not an integer or a rate not a number.
std::optional<LinhaIbpt> LeLinhaIbpt(const QString& linha);

// Replaces the rows of `tabela` with the non-blank lines of `arquivo`, trimmed. False when the
// database refuses them: the old rows stay. ErroPdv when the file cannot be read.
bool CarregaRegras(const QString& arquivo, const QString& tabela);
// Replaces the rows of IBPT_NCM with the lines of `arquivo` (a code given twice keeps its last
// line). ErroPdv when the file cannot be read, or naming the line that is not valid; the old rows
// then stay.
void CarregaIbpt(const QString& arquivo);

} // namespace pdv
