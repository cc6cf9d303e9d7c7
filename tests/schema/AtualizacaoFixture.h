#pragma once
// Embedded databases behind a recording backend, and an update output that keeps what it was told.
// Building a base database and updating it take seconds, so each kind is built once per process
// and every test works on a copy.

#include "data/BaseDados.h"
#include "schema/atualizacao/SaidaAtualizacao.h"
#include "support/AmbienteTeste.h"
#include "support/BackendGravador.h"
#include "support/ImprimeQString.h"

#include <QStringList>

#include <memory>

namespace pdv::teste {

class SaidaGravada : public SaidaAtualizacao {
public:
    QStringList statusMostrados;
    QStringList avisos;
    QString textoOnLine = QStringLiteral("(não definido)");
    std::optional<Cor> corOnLine;
    bool internet = true;
    FonteOnLine* fonte = nullptr;
    int encerramentos = 0;
    bool statusAberto = false;

    void status(const QString& texto) override;
    void aviso(const QString& texto) override { avisos << texto; }
    void tabelasOnLine(const QString& texto, std::optional<Cor> cor) override
    {
        textoOnLine = texto;
        corOnLine = cor;
    }
    bool internetDisponivel() override { return internet; }
    FonteOnLine* fonteOnLine() override { return fonte; }
    void encerraAplicacao() override { ++encerramentos; }
};

class AtualizacaoFixture : public AmbienteTeste {
protected:
    // Base: a new installation's database at "0.00.00". Atualizada: the base after one update run.
    enum class Modelo { Vazia, Base, Atualizada };

    void SetUp() override;
    void TearDown() override;

    // Opens a copy of the model database as the shared connection, recording its statements.
    void abre(Modelo modelo, const QString& nome = QStringLiteral("base.db"));
    void fecha();

    // Every user table with its columns (type, nullability, default) and indexes, as the catalogue
    // procedures report them, every object of sysobjects and the flags.
    QString estrutura();
    // Columns of one table as the engine caches them.
    QString colunas(const QString& tabela);
    int linhas(const QString& tabela);
    // Every row of a query, its values joined by "|" (null: "-", dates as yyyy-MM-dd), rows by "; ".
    QString linhasDe(const QString& sql);

    std::unique_ptr<BaseDados> base;
    BackendGravador* banco = nullptr;
    SaidaGravada saida;

private:
    static QString arquivoModelo(Modelo modelo);
};

} // namespace pdv::teste
