#pragma once
// The structure the suite's database must have, as data: the tables the update creates, the base
// tables it assumes, the columns it adds, the type changes and the columns it drops. The update
// engine and the base-database creator only walk these lists.

#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

namespace pdv {

struct ColunaExigida {
    QString nome;
    QString tipo;  // as declared: "numeric(14,3)", "varchar(40)", "int"
    QString resto; // the rest of the declaration: "NOT NULL", "NULL", "" (nullable)...
};

struct RestricaoExigida {
    enum class Tipo { ChavePrimaria, Unica, Estrangeira, Padrao, Indice };
    Tipo tipo = Tipo::Indice;
    QString nome;        // may be empty for a primary key
    QString agrupamento; // "CLUSTERED", "NONCLUSTERED" or empty
    QStringList colunas;
    QString tabelaReferida; // foreign key
    QStringList colunasReferidas;
    QString aoAtualizar, aoExcluir; // foreign key actions, empty when not given
    QString valor;                  // default
};

struct TabelaExigida {
    QString nome;
    QString versaoRecriacao; // re-created (emptied) while the stored version is at or below this
    QList<ColunaExigida> colunas;
    QList<RestricaoExigida> restricoes;

    bool temColunaTexto() const;
    bool temColuna(const QString& nome) const;
};

// A table dropped whenever it still exists.
struct TabelaObsoleta {
    QString nome;
    QString status;
};

using EntradaTabelas = std::variant<TabelaExigida, TabelaObsoleta>;

// The entries of one phase, in creation order.
struct FaseTabelas {
    QString nome;
    QList<EntradaTabelas> entradas;
};

// One `CriaCampo` call.
struct CampoAdicionado {
    QString tabela, coluna, tipo, tamanho, sufixo;
    QString complemento; // "", "=value" or "f" (follow-up statements, in `seguimento`)
    QString mensagem;    // told to the user when the column is really added
    QString seguimento;  // for "f": the T-SQL of complementos.txt
};

struct ListaCampos {
    QString versaoAntes; // the list runs only while the stored version is below it; empty: always
    QList<CampoAdicionado> campos;
};

struct InstrucaoEstrutura {
    // NaColuna works on TABLE.COLUMN; SeFaltaColuna runs when the table's column cache lacks
    // "TABLE|COLUMN|TYPE|". Both wait for the column lists while the column is missing.
    enum class Tipo { Sql, NaColuna, SeFaltaColuna, ApagaCampos };
    Tipo tipo = Tipo::Sql;
    bool levantaErro = true;
    QString sql;
    QString tabela, coluna, tipoColuna; // the column the statement needs (and the type SeFaltaColuna
                                        // looks for)
    QStringList colunas;                // ApagaCampos
};

struct FaseEstrutura {
    QString nome;
    QString versao; // `st` gate; empty: every run
    QList<InstrucaoEstrutura> instrucoes;
};

// A procedure, function or trigger the update drops and creates again from the text the catalogue
// keeps for it ("objetos/<phase>/<name>.sql"); an obsolete procedure is only dropped. `Ajustes`
// stands in the list for the group of data fix-ups named `nome`, run at that point.
struct ObjetoProgramado {
    enum class Tipo { Procedimento, Funcao, Gatilho, Obsoleto, Ajustes };
    Tipo tipo = Tipo::Procedimento;
    QString nome;
    QString versao;  // replaced only while the stored version is at or below it; empty: every run
    QString arquivo; // the text's file under the catalogue

    // The status text shown while it is replaced.
    QString status() const;
    // The catalogue's object type ("P", "IF", "TR") and the word DROP takes for it.
    QString xtype() const;
    QString palavraDrop() const;
};

struct FaseObjetos {
    QString nome;
    QList<ObjetoProgramado> objetos;
};

// One data fix-up: a status text, a statement, or a column dropped, each under its gate and
// condition.
struct AjusteDados {
    enum class Tipo { Status, Sql, ApagaCampo };
    enum class Portao { Sempre, Ateh, Antes };             // every run; stored version <= or < `versao`
    enum class Condicao { Nenhuma, SemObjeto, SemLinhas }; // `alvo`: the object's name, the query
    enum class Falha { Para, Avisa, Ignora };
    Tipo tipo = Tipo::Sql;
    Portao portao = Portao::Sempre;
    QString versao;
    Condicao condicao = Condicao::Nenhuma;
    QString alvo;
    Falha falha = Falha::Para;
    QString marca; // the FLAGS_IN code that records it done; empty when it may run again
    QString sql;   // the statement; the text of a status
    QString tabela, coluna;
};

struct FaseAjustes {
    QString nome;
    QList<AjusteDados> ajustes;
};

struct CatalogoEsquema {
    QList<FaseTabelas> tabelas; // novasTabelas, execDiversos, novasTabelas2
    QList<FaseTabelas> base;    // the suite's base tables
    QList<ListaCampos> campos;
    QList<FaseEstrutura> estrutura;
    QList<FaseObjetos> objetos; // AtualizaStored, AtualizaStored2
    QList<FaseAjustes> ajustes;

    const FaseTabelas& faseTabelas(const QString& nome) const;
    const FaseEstrutura& faseEstrutura(const QString& nome) const;
    // A table the update creates, by name; ErroPdv when the catalogue has none.
    const TabelaExigida& tabela(const QString& nome) const;
    const FaseObjetos& faseObjetos(const QString& nome) const;
    // The last entry of a procedure, function or trigger (any case); ErroPdv when there is none.
    const ObjetoProgramado& objeto(const QString& nome) const;
    const FaseAjustes& faseAjustes(const QString& nome) const;
    // Every FLAGS_IN code the fix-ups mark themselves done with.
    QStringList marcasAjustes() const;

    // The compiled-in catalogue, read once.
    static const CatalogoEsquema& Padrao();
};

// Parsers of the catalogue files; ErroPdv naming the file and line of a malformed record.
QList<FaseTabelas> LeTabelas(const QString& texto, const QString& arquivo);
QList<ListaCampos> LeCampos(const QString& texto, const QString& arquivo);
// Gives each column marked "f" its follow-up from `texto`; ErroPdv for a column without one, or a
// follow-up of a column that is not marked.
void AnexaComplementos(QList<ListaCampos>& listas, const QString& texto, const QString& arquivo);
QList<FaseEstrutura> LeEstrutura(const QString& texto, const QString& arquivo);
QList<FaseObjetos> LeObjetos(const QString& texto, const QString& arquivo);
QList<FaseAjustes> LeAjustes(const QString& texto, const QString& arquivo);

} // namespace pdv
