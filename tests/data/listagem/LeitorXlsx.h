#pragma once
// Reads back the parts of an .xlsx workbook that the export writes: the first sheet's cells,
// merged ranges, column widths and row heights, and the font, fill and number format of a cell.

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

namespace pdv::teste {

class LeitorXlsx {
public:
    struct Celula {
        QString tipo;  // "n" number, "s"/"inlineStr" text, "b" boolean; empty for a blank cell
        QString valor; // the text, or the number as written
        int estilo = 0;
    };
    struct Estilo {
        QString fonte;
        QString tamanhoFonte;
        QString fundo;  // ARGB, as "FFE5E5E5"; empty when there is no fill
        QString bordas; // the left border's style, as "thin"; empty when none
        QString corBordas;
        QString formato; // number format code; empty for General
        QString alinhamentoH;
        QString alinhamentoV;
    };

    // Fails the current test when the file is not a readable workbook.
    explicit LeitorXlsx(const QString& arquivo);

    bool valido() const { return valido_; }
    QString nomeFolha() const { return nomeFolha_; }
    // Cells by reference ("B4"); every cell written, blank ones included.
    const QMap<QString, Celula>& celulas() const { return celulas_; }
    bool tem(const QString& ref) const { return celulas_.contains(ref); }
    QString valor(const QString& ref) const { return celulas_.value(ref).valor; }
    Estilo estilo(const QString& ref) const;
    QStringList mesclas() const { return mesclas_; }
    double largura(int coluna) const { return larguras_.value(coluna); } // 1-based column
    double altura(int linha) const { return alturas_.value(linha); }     // 1-based row; 0 when default
    int ultimaLinha() const;

private:
    QByteArray parte(const QString& nome) const;
    void leFolha(const QByteArray& xml, const QStringList& compartilhados);
    void leEstilos(const QByteArray& xml);

    QString arquivo_;
    bool valido_ = false;
    QString nomeFolha_;
    QMap<QString, Celula> celulas_;
    QStringList mesclas_;
    QHash<int, double> larguras_;
    QHash<int, double> alturas_;
    std::vector<Estilo> estilos_;
};

} // namespace pdv::teste
