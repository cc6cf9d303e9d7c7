#pragma once
// What the spreadsheet export needs of a spreadsheet writer, so that the layout does not depend
// on the file format. Cells are written row by row, top to bottom: a writer may stream them.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace pdv {

// The look of a cell. Colours are 0xRRGGBB.
struct EstiloCelula {
    QString fonte = QStringLiteral("Arial");
    double tamanhoFonte = 8;
    std::optional<std::uint32_t> fundo;     // solid background
    std::optional<std::uint32_t> corBordas; // thin borders on the four sides
    QString formatoNumero;                  // Office Open XML code: "," groups thousands, "." decimals
    bool centralizaHorizontal = false;
    bool centralizaVertical = true;
    bool quebraLinhas = false;
};

class Planilha {
public:
    static constexpr int MaximoLinhas = 1048576;

    virtual ~Planilha() = default;

    // A handle for `estilo`, to pass to the writes.
    virtual int registraEstilo(const EstiloCelula& estilo) = 0;
    virtual void larguraColuna(int coluna, double caracteres) = 0;
    // Rows and columns count from 0. A row's height is set before its cells are written or
    // while it is the last row written.
    virtual void alturaLinha(int linha, double pontos) = 0;
    // One cell over the range, holding `texto`.
    virtual void mescla(int primeiraLinha, int primeiraColuna, int ultimaLinha, int ultimaColuna,
                        const QString& texto, int estilo) = 0;
    virtual void texto(int linha, int coluna, const QString& valor, int estilo) = 0;
    virtual void numero(int linha, int coluna, double valor, int estilo) = 0;
    virtual void dataHora(int linha, int coluna, const QDateTime& valor, int estilo) = 0;
    virtual void booleano(int linha, int coluna, bool valor, int estilo) = 0;
    virtual void vazia(int linha, int coluna, int estilo) = 0;
    // Writes the file; ErroPdv when it cannot.
    virtual void salva() = 0;
};

} // namespace pdv
