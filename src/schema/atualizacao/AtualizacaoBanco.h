#pragma once
// The database update: brings the suite's database to the current structure by walking the schema
// catalogue with a few primitives (table existence, column addition and removal, procedure
// replacement), each guarded so that a run stopped midway can simply be started again.

#include "data/sql/Backend.h"
#include "schema/atualizacao/SaidaAtualizacao.h"
#include "schema/catalogo/CatalogoEsquema.h"
#include "schema/catalogo/ModeloObjeto.h"

#include <QStringList>

#include <memory>

namespace pdv {

// The lock that keeps two stations from changing the structure at once; ErroPdv telling the user
// when another station holds it.
std::unique_ptr<TravaBanco> TravaAtualizacao();

class AtualizacaoBanco {
public:
    explicit AtualizacaoBanco(SaidaAtualizacao& saida,
                              const CatalogoEsquema& catalogo = CatalogoEsquema::Padrao());

    // The whole run, holding the update lock. On success the closing message has been shown and the
    // application asked to end; on failure the status display is closed, VERSAO keeps its value and
    // the error propagates. A database newer than this program is refused untouched.
    void Atualiza();

    // Fills camposTabela with the table's columns ("TABLE|COLUMN|TYPE|PRECISION|SCALE" lines).
    void ProcessaTable(const QString& tabela);
    // Adds the column when the table lacks it, with its follow-up statements (";"-separated), in
    // one transaction. True only when it was added.
    bool CriaCampo(const QString& tabela, const QString& coluna, const QString& tipo, const QString& tamanho,
                   const QString& complemento, const QString& sufixo);
    void ApagaCampo(const QString& tabela, const QStringList& colunas);
    bool checaStored(const QString& nome);
    void ApagaStored(const QString& nome);
    // Replaces a procedure, function or trigger with the text the catalogue keeps for it, filled
    // in with this station's settings.
    void CriaStored(const QString& nome);
    void CriaObjeto(const ObjetoProgramado& objeto);
    // Walks one phase of objects, each gate asked once for the objects under it in a row.
    void CriaObjetos(const FaseObjetos& fase);
    // Walks one group of data fix-ups, in the same way.
    void ExecutaAjustes(const FaseAjustes& fase);
    // versaoBase <= versao, announcing the adjustments it gates.
    bool st(const QString& versao);
    bool existeObjeto(const QString& nome);
    // Writes a module version flag when it differs; true when written.
    bool atualizaVersaoModulo(const QString& flag, const QString& valor);

    // The phases, in run order.
    void execDiversos();
    void novasTabelas();
    void novasTabelas2();
    void AlteraEstruturaTabelas();
    void AtualizaStored();
    void AtualizaStored2();
    void execDiversosFinal();
    void AtuTabelasOnLine();

    // Creates a catalogue table when missing (or re-creates it, emptied, under its gate).
    void CriaTabela(const TabelaExigida& tabela);
    // Walks one phase of table entries.
    void CriaTabelas(const FaseTabelas& fase);
    // Runs one list of type changes, conditionals and drops. With `adiaSemColuna`, a change whose
    // column is missing is kept for ExecutaAdiadas.
    void ExecutaEstrutura(const FaseEstrutura& fase, bool adiaSemColuna = false);
    // The changes put off until the column lists had run, in their order.
    void ExecutaAdiadas();
    // Runs the catalogue's column additions of one list.
    void CriaCampos(const ListaCampos& lista);

    const QString& versaoBase() const { return versaoBase_; }
    const QString& camposTabela() const { return camposTabela_; }

private:
    bool tabelaExiste(const QString& tabela) const;
    // The cache holds TABLE|COLUMN| (both as the cache writes them: trimmed, upper case).
    bool colunaExiste(const QString& tabela, const QString& coluna) const;
    void executaLote(const QStringList& linhas);
    void executaInstrucao(const InstrucaoEstrutura& instrucao);
    bool portaoAberto(const AjusteDados& ajuste);
    bool condicaoAtendida(const AjusteDados& ajuste);
    // False when the statement failed and its failure mode goes on.
    bool executaAjuste(const AjusteDados& ajuste);
    // The fix-ups' done-marks go once the new version is written.
    void apagaMarcasAjustes();
    // Connects, receives one on-line file and disconnects; ends the run silently, after telling
    // the user, when the file did not arrive.
    void recebeOnLine(FonteOnLine& fonte, const QString& nome);

    SaidaAtualizacao& saida_;
    const CatalogoEsquema& catalogo_;
    OpcoesObjetos opcoes_; // the settings the objects' texts are filled in with, read at the start
    QString versaoBase_;
    QString camposTabela_;
    QList<InstrucaoEstrutura> adiadas_;
};

} // namespace pdv
