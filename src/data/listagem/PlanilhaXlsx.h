#pragma once
// An Office Open XML workbook (.xlsx) with one sheet, written with libxlsxwriter in constant
// memory: each row goes to a temporary file as soon as the next one starts.

#include "data/listagem/Planilha.h"

#include <QString>

#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace pdv {

class PlanilhaXlsx : public Planilha {
public:
    // Nothing is written to `arquivo` before `salva`. ErroPdv when the workbook cannot be set up.
    PlanilhaXlsx(const QString& arquivo, const QString& nomeFolha);
    // Without `salva`, discards the workbook and leaves no file.
    ~PlanilhaXlsx() override;
    PlanilhaXlsx(const PlanilhaXlsx&) = delete;
    PlanilhaXlsx& operator=(const PlanilhaXlsx&) = delete;

    int registraEstilo(const EstiloCelula& estilo) override;
    void larguraColuna(int coluna, double caracteres) override;
    void alturaLinha(int linha, double pontos) override;
    void mescla(int primeiraLinha, int primeiraColuna, int ultimaLinha, int ultimaColuna,
                const QString& texto, int estilo) override;
    void texto(int linha, int coluna, const QString& valor, int estilo) override;
    void numero(int linha, int coluna, double valor, int estilo) override;
    void dataHora(int linha, int coluna, const QDateTime& valor, int estilo) override;
    void booleano(int linha, int coluna, bool valor, int estilo) override;
    void vazia(int linha, int coluna, int estilo) override;
    void salva() override;

private:
    void confere(int erro) const;

    QString arquivo_;
    lxw_workbook* livro_ = nullptr;
    lxw_worksheet* folha_ = nullptr;
    std::vector<lxw_format*> estilos_;
};

} // namespace pdv
