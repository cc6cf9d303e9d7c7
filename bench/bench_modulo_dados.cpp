// The data module's cost: creating every model's data set with its fields (goal: under 50 ms),
// the display handlers over many values (goal: over 100 000 values per second), and opening the
// product model tEstoque through SQL_CODIGO, lookups joined, on its first packet of 70 rows.
//
// The product model's open runs on a database the update engine brought to the current structure
// (a new installation's base, then one update run, as the tests build it), with 1,000,000 products
// holding only the columns SQLite requires and those the joins and the profit columns read, and a
// few rows in the related tables. Against it: the same statement through the sqlite3 C API with
// LIMIT 70, stepping the rows and reading every column, on a read-only connection with the
// backend's functions registered. "The same statement" is the SQLite text the embedded backend ran
// for the model's SELECT, taken from its trace (BackendEmbutido::DefineRastreio) on an untimed first
// open, so that both sides run identical SQL. The model's side is timed from SQL_CODIGO to the
// packet in the data set (the builder's share is reported too), with stock costs not per branch
// and branch 1. The two sides take turns in blocks, as in bench_abresql. Goal: a ratio of the
// medians of at most 1.5.

#include "Medicao.h"
#include "config/Globais.h"
#include "data/BaseDados.h"
#include "data/CatalogoTabelas.h"
#include "data/Consultas.h"
#include "data/embutido/BackendEmbutido.h"
#include "data/embutido/FuncoesTsql.h"
#include "datamodule/consulta/SqlCodigo.h"
#include "datamodule/exibicao/ExibicaoCampos.h"
#include "datamodule/modelos/ModelosDados.h"
#include "schema/atualizacao/AtualizacaoBanco.h"
#include "schema/atualizacao/CriadorBase.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using bench::mediana;
using bench::nanossegundos;

void CriaTodosOsModelos(benchmark::State& estado)
{
    for (auto _ : estado) {
        pdv::ModelosDados modelos(nullptr);
        benchmark::DoNotOptimize(modelos.modelos().size());
    }
}
BENCHMARK(CriaTodosOsModelos)->Unit(benchmark::kMillisecond);

void ExibeValores(benchmark::State& estado)
{
    const pdv::CatalogoExibicao& c = pdv::CatalogoExibicao::Padrao();
    const pdv::ExibicaoCampo* valor = c.doCampo(u"tReceber", u"VALOR");
    const pdv::ExibicaoCampo* posicao = c.doCampo(u"tReceber", u"POSICAO");
    const pdv::ExibicaoCampo* movimento = c.doCampo(u"tRazaLoja", u"MOVTO");
    const QVariant numero(2468.25), codigo(QStringLiteral("PG01")), mov(QStringLiteral("VE-"));
    for (auto _ : estado) {
        benchmark::DoNotOptimize(valor->texto(numero));
        benchmark::DoNotOptimize(posicao->texto(codigo));
        benchmark::DoNotOptimize(movimento->texto(mov));
    }
    estado.SetItemsProcessed(estado.iterations() * 3);
}
BENCHMARK(ExibeValores);

constexpr int Produtos = 1000000;
constexpr int PorInsert = 1000;
constexpr int Pacote = 70;
constexpr int Repeticoes = 200; // of each side
constexpr int Bloco = 10;       // opens of one side before the other takes its turn

// A few rows for each kind of lookup, so that the joins find something; PISCOF 1 is the products'
// default. The other lookups' keys stay null, as in a shop that does not use them.
const char* const Relacionadas[] = {
    "INSERT INTO SUBGRUPO ( CODIGO , NOME ) VALUES (1,'MERCEARIA'),(2,'BEBIDAS'),(3,'LIMPEZA'),"
    "(4,'HORTIFRUTI'),(5,'PADARIA')",
    "INSERT INTO ALIQUOTA ( CODIGO , VALOR ) VALUES (1,18),(2,12),(3,7)",
    "INSERT INTO CLIENTE ( CODIGO , NOME ) VALUES (1,'FORNECEDOR UM'),(2,'FORNECEDOR DOIS'),"
    "(3,'FORNECEDOR TRES')",
    "INSERT INTO PISCOF ( CODIGO , DESCRICAO ) VALUES (1,'TRIBUTADO')",
    "INSERT INTO ESTQT ( CODPROD , CODFIL , QTL , QTD ) VALUES (1,1,10,10),(2,1,20,20),(3,1,5,5),"
    "(1,2,1,1)",
};

QString nomeDoProduto(int i)
{
    const char a = char('A' + i % 26), b = char('A' + (i / 26) % 26);
    return QStringLiteral("%1%2 PRODUTO %3").arg(QChar(a)).arg(QChar(b)).arg(i);
}

// CODIGO and NOME are the product table's columns that take no null and have no default; CODIGO
// is NUMERIC(6), so the million codes run from 0.
void povoaEstoque(pdv::Backend& b)
{
    b.iniciaTransacao();
    for (const char* sql : Relacionadas) b.executa(QString::fromLatin1(sql), 600);
    for (int inicio = 0; inicio < Produtos; inicio += PorInsert) {
        QString sql = QStringLiteral(
            "INSERT INTO ESTOQUE ( CODIGO , NOME , VENDA , CUSTO , SUBGRUPO , ALIQUOTA , FORNEC ) VALUES ");
        for (int i = inicio; i < inicio + PorInsert; ++i) {
            if (i > inicio) sql += u',';
            sql += QStringLiteral("(%1,'%2',%3.50,%4.25,%5,%6,%7)")
                       .arg(i)
                       .arg(nomeDoProduto(i))
                       .arg(i % 500)
                       .arg(i % 300)
                       .arg(i % 5 + 1)
                       .arg(i % 3 + 1)
                       .arg(i % 4); // 0: no supplier
        }
        b.executa(sql, 600);
    }
    b.confirmaTransacao();
}

// The database at the current structure, the way the tests build it: a new installation's base,
// then one update run, each on a connection of its own.
void criaBaseAtual(const QString& arquivo)
{
    pdv::SaidaSilenciosa saida;
    {
        pdv::BaseDados criacao;
        criacao.dbConnect.usaBackend(
            std::make_unique<pdv::BackendEmbutido>(arquivo, pdv::ArquivoBase::CriaSeFaltar));
        pdv::CriaBaseDados(QStringLiteral("0.00.00"), saida);
    }
    pdv::LimpaCachesCatalogo();
    {
        pdv::BaseDados atualizacao;
        atualizacao.dbConnect.usaBackend(std::make_unique<pdv::BackendEmbutido>(arquivo));
        pdv::AtualizacaoBanco(saida).Atualiza();
    }
    pdv::LimpaCachesCatalogo();
}

// Each iteration opens the model one block of times, then runs the C API one block of times.
void AbreEstoqueContraSqlite3(benchmark::State& estado)
{
    QTemporaryDir pasta;
    pdv::PathTemp = pasta.path() + u'/';
    const QString arquivo = pasta.filePath(QStringLiteral("estoque.db"));
    // Built after the update's own connections: the last one made is the program's instance.
    std::unique_ptr<pdv::BaseDados> base;
    try {
        const auto inicio = std::chrono::steady_clock::now();
        criaBaseAtual(arquivo);
        const double atualizacao = nanossegundos(inicio) / 1e9;
        base = std::make_unique<pdv::BaseDados>();
        base->dbConnect.usaBackend(std::make_unique<pdv::BackendEmbutido>(arquivo));
        povoaEstoque(base->dbConnect.backend());
        std::printf("base atual: %.1f s, carga de %d produtos: %.1f s\n", atualizacao, Produtos,
                    nanossegundos(inicio) / 1e9 - atualizacao);
    } catch (const std::exception& e) {
        estado.SkipWithError((std::string("base: ") + e.what()).c_str());
        return;
    }

    pdv::IdEstabelecimento = 1;
    pdv::ModelosDados modelos(&base->dbConnect);
    pdv::DataSet& estoque = modelos.modelo(QStringLiteral("tEstoque"));
    estoque.definePacote(Pacote);
    // Opening puts the SELECT in the model's statement; the builder wants the table name back.
    const QString tabela = estoque.sql;

    // The SQLite text the backend runs for the model's SELECT, from its trace of a first open.
    QString traduzida;
    try {
        pdv::BackendEmbutido::DefineRastreio(
            [&](const QString& sql, const QVariantList&) { traduzida = sql; });
        pdv::AbreSql(pdv::SQL_CODIGO(estoque, true, modelos), &estoque);
        pdv::BackendEmbutido::DefineRastreio(nullptr);
        estoque.fecha();
        estoque.sql = tabela;
    } catch (const std::exception& e) {
        pdv::BackendEmbutido::DefineRastreio(nullptr);
        estado.SkipWithError((std::string("tEstoque: ") + e.what()).c_str());
        return;
    }
    if (!traduzida.startsWith(u"SELECT", Qt::CaseInsensitive)) {
        estado.SkipWithError("tEstoque: a consulta traduzida não apareceu no rastreio");
        return;
    }
    const QByteArray sqlC = (traduzida + QStringLiteral(" LIMIT %1").arg(Pacote)).toUtf8();

    sqlite3* c = nullptr;
    sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &c, SQLITE_OPEN_READONLY, nullptr);
    pdv::embutido::RegistraFuncoes(c);

    std::vector<double> tempoModelo, tempoSelect, tempoC;
    const auto abreModelo = [&] {
        const auto inicio = std::chrono::steady_clock::now();
        const QString sql = pdv::SQL_CODIGO(estoque, true, modelos);
        tempoSelect.push_back(nanossegundos(inicio));
        const int n = pdv::AbreSql(sql, &estoque);
        tempoModelo.push_back(nanossegundos(inicio));
        estoque.fecha();
        estoque.sql = tabela;
        return n;
    };
    // What a SQLite programmer writes for the first screenful: LIMIT, every value read once.
    const auto direto = [&] {
        const auto inicio = std::chrono::steady_clock::now();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(c, sqlC.constData(), int(sqlC.size()), &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return -1;
        }
        const int colunas = sqlite3_column_count(st);
        int linhas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < colunas; ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER:
                    benchmark::DoNotOptimize(sqlite3_column_int64(st, i));
                    break;
                case SQLITE_FLOAT:
                    benchmark::DoNotOptimize(sqlite3_column_double(st, i));
                    break;
                case SQLITE_NULL:
                    break;
                default:
                    benchmark::DoNotOptimize(sqlite3_column_text(st, i));
                    break;
                }
            }
            ++linhas;
        }
        sqlite3_finalize(st);
        tempoC.push_back(nanossegundos(inicio));
        return linhas;
    };

    for (auto _ : estado) {
        bool diverge = false;
        for (const bool vezDoModelo : {true, false}) {
            for (int i = 0; i < Bloco && !diverge; ++i) {
                int n = 0;
                try {
                    n = vezDoModelo ? abreModelo() : direto();
                } catch (const std::exception& e) {
                    estado.SkipWithError(e.what());
                    diverge = true;
                    break;
                }
                if (n != Pacote) {
                    const std::string erro = std::string(vezDoModelo ? "tEstoque: " : "sqlite3: ") +
                                             std::to_string(n) + " linhas, esperadas " +
                                             std::to_string(Pacote) +
                                             (n < 0 ? std::string(" ") + sqlite3_errmsg(c) : "");
                    estado.SkipWithError(erro.c_str());
                    diverge = true;
                }
            }
        }
        if (diverge) break;
    }
    sqlite3_close(c);
    if (tempoModelo.empty() || tempoC.empty()) return;
    const double a = mediana(tempoModelo) / 1000.0, b = mediana(tempoC) / 1000.0;
    bench::informaRazao(estado, "modelo_us", a, "sqlite3_us", b);
    estado.counters["sql_codigo_us"] = mediana(tempoSelect) / 1000.0;
    estado.SetLabel("meta: razao <= 1.5");
}
BENCHMARK(AbreEstoqueContraSqlite3)->Unit(benchmark::kMicrosecond)->Iterations(Repeticoes / Bloco);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    if (!bench::inicia(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
