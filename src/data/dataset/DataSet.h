#pragma once
// The one data-set class of the program: an ordered list of fields over rows with a current row.
// Rows come from a cursor in packets (-1: all at once), so memory follows what was fetched,
// not the size of the table. Query results, procedure results and the data module's models
// are all data sets.

#include "data/dataset/Campo.h"
#include "data/sql/Cursor.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace pdv {

class Conexao;

class DataSet : public QObject {
    Q_OBJECT
public:
    enum OpcaoLocalizar { SemCaixa = 1, Parcial = 2 };
    using Marcador = int;

    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    // The connection and statement `abre()` runs (a query data set).
    Conexao* conexao = nullptr;
    QString sql;
    int tempoLimiteS = 600;

    // Rows fetched at a time; -1 fetches every row on open. Takes effect at the next fetch.
    int pacote() const { return pacote_; }
    void definePacote(int linhas) { pacote_ = linhas == 0 ? -1 : linhas; }

    // Runs `sql` on `conexao` and opens on the first row.
    void abre();
    // Opens on rows that are already at hand (a procedure's result, an emulated catalogue).
    void abre(std::unique_ptr<Cursor> cursor);
    void fecha();
    bool ativo() const { return ativo_; }

    // Fields. Fields added before opening (persistent fields) are matched to columns by name;
    // otherwise one field is made per column on open.
    Campo& adicionaCampo(const QString& nome, Campo::Tipo tipo, int tamanho = 0);
    void removeCampo(const QString& nome);
    // Puts the field at `posicao` (clamped to the list); nothing when there is no such field.
    void moveCampo(const QString& nome, int posicao);
    const std::vector<std::unique_ptr<Campo>>& campos() const { return campos_; }
    Campo* achaCampo(const QString& nome) const; // null when missing
    Campo& campo(const QString& nome) const;     // ErroPdv naming the field when missing

    // Navigation. Moving past the last fetched row fetches the next packet.
    void primeiro();
    void proximo();
    void anterior();
    void ultimo(); // fetches every remaining row
    bool fim() const { return fim_; }
    bool inicio() const { return inicio_; }
    bool vazio() const { return linhas_.empty(); }
    int linhaAtual() const { return atual_; }                // 0-based; -1 when empty
    int numeroLinhas() const { return int(linhas_.size()); } // rows fetched so far
    bool todosBuscados() const { return !cursor_; }
    // Fetches the next packet; the number of rows it brought.
    int buscaPacote();

    Marcador marcador() const { return atual_; }
    bool vaiPara(Marcador m);
    // Moves to the first row whose fields (";"-separated) equal the values; false leaves the row.
    bool localiza(const QString& campos, const QVariantList& valores, int opcoes = 0);

    // Raw access for grids and lookups.
    const QList<QVariant>& linha(int indice) const { return linhas_[size_t(indice)]; }
    QVariant valorNaLinha(const Campo& campo, int indice) const;

Q_SIGNALS:
    void aberto();
    void fechado();
    void linhasAcrescentadas(int primeira, int ultima);

private:
    void criaCamposDoCursor();
    void vaiParaLinha(int indice);
    bool linhaConfere(int indice, const std::vector<const Campo*>& alvo, const QVariantList& valores,
                      int opcoes) const;

    std::vector<std::unique_ptr<Campo>> campos_;
    bool camposPersistentes_ = false;
    std::unique_ptr<Cursor> cursor_;
    std::vector<QList<QVariant>> linhas_;
    int pacote_ = -1;
    int atual_ = -1;
    bool ativo_ = false;
    bool fim_ = true;
    bool inicio_ = true;
};

} // namespace pdv
