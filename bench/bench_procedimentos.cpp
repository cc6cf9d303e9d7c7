// What running a procedure from its T-SQL text costs: 10,000 calls of usp_PegaNumero through the
// program's connection against the same two statements (the read and the increment, in one
// IMMEDIATE transaction) through the sqlite3 C API with statements prepared once, the two sides
// taking turns in blocks. Goal: a ratio of the medians of at most 3. Then the interpreter's cost
// per simple statement: a WHILE loop of SET statements, per statement run.

#include "Medicao.h"
#include "data/BaseDados.h"
#include "data/Consultas.h"
#include "data/embutido/FuncoesTsql.h"
#include "schema/catalogo/CatalogoEsquema.h"
#include "schema/catalogo/ModeloObjeto.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using bench::mediana;
using bench::nanossegundos;

constexpr int Chamadas = 10000; // of each side
constexpr int Bloco = 500;      // calls of one side before the other takes its turn
constexpr int Voltas = 20000;   // of the loop: a condition and a SET each

QString arquivo;

// The statements a SQLite programmer writes for the same sequence, prepared once.
class PegaNumeroDireto {
public:
    explicit PegaNumeroDireto(const QString& arquivo)
    {
        sqlite3_open_v2(arquivo.toUtf8().constData(), &c_, SQLITE_OPEN_READWRITE, nullptr);
        // The table's index uses the database's collation.
        pdv::embutido::RegistraFuncoes(c_);
        sqlite3_exec(c_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(c_, "SELECT CODIGO FROM ULTREG WHERE TABELA = 'DIRETO'", -1, &le_, nullptr);
        sqlite3_prepare_v2(c_, "UPDATE ULTREG SET CODIGO = CODIGO + 1 WHERE TABELA = 'DIRETO'", -1, &soma_,
                           nullptr);
        sqlite3_exec(c_, "INSERT INTO ULTREG (TABELA, CODIGO) VALUES ('DIRETO', 1)", nullptr, nullptr,
                     nullptr);
    }
    ~PegaNumeroDireto()
    {
        sqlite3_finalize(le_);
        sqlite3_finalize(soma_);
        sqlite3_close(c_);
    }
    PegaNumeroDireto(const PegaNumeroDireto&) = delete;
    PegaNumeroDireto& operator=(const PegaNumeroDireto&) = delete;

    int operator()()
    {
        sqlite3_exec(c_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const int numero = sqlite3_step(le_) == SQLITE_ROW ? sqlite3_column_int(le_, 0) : 0;
        sqlite3_reset(le_);
        sqlite3_step(soma_);
        sqlite3_reset(soma_);
        sqlite3_exec(c_, "COMMIT", nullptr, nullptr, nullptr);
        return numero;
    }

private:
    sqlite3* c_ = nullptr;
    sqlite3_stmt* le_ = nullptr;
    sqlite3_stmt* soma_ = nullptr;
};

void PegaNumeroContraSqlite3(benchmark::State& estado)
{
    PegaNumeroDireto direto(arquivo);
    std::vector<double> programa, c;
    int esperadoPrograma = 1, esperadoC = 1;
    for (auto _ : estado) {
        for (int feitas = 0; feitas < Chamadas; feitas += Bloco) {
            auto inicio = std::chrono::steady_clock::now();
            for (int i = 0; i < Bloco; ++i)
                if (pdv::PegaNumero(QStringLiteral("PROGRAMA")) != esperadoPrograma++)
                    return estado.SkipWithError("o programa pulou ou repetiu um número");
            programa.push_back(nanossegundos(inicio) / Bloco);
            inicio = std::chrono::steady_clock::now();
            for (int i = 0; i < Bloco; ++i)
                if (direto() != esperadoC++)
                    return estado.SkipWithError("a API C pulou ou repetiu um número");
            c.push_back(nanossegundos(inicio) / Bloco);
        }
    }
    const double a = mediana(programa) / 1000.0, b = mediana(c) / 1000.0;
    bench::informaRazao(estado, "programa_us", a, "sqlite3_us", b);
    estado.SetLabel("meta: razao <= 3");
}
BENCHMARK(PegaNumeroContraSqlite3)->Unit(benchmark::kMillisecond)->Iterations(1);

void InstrucaoSimples(benchmark::State& estado)
{
    pdv::Backend& b = pdv::BaseDados::Instancia().dbConnect.backend();
    const QString lote =
        QStringLiteral("DECLARE @i int = 0 WHILE @i < %1 SET @i = @i + 1 SELECT @i").arg(Voltas);
    double total = 0;
    for (auto _ : estado) {
        const auto inicio = std::chrono::steady_clock::now();
        b.consulta(lote, 600);
        total += nanossegundos(inicio);
    }
    // Each turn runs the condition and the SET.
    estado.counters["instrucao_us"] = total / double(estado.iterations()) / (2.0 * Voltas) / 1000.0;
}
BENCHMARK(InstrucaoSimples)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    if (!bench::inicia(argc, argv)) return 1;
    QTemporaryDir pasta;
    arquivo = pasta.filePath(QStringLiteral("bench.db"));

    pdv::BaseDados base;
    base.dbConnect.defineStringConexao(QStringLiteral("Provider=SQLite;Data Source=") + arquivo);
    base.dbConnect.abre(pdv::ArquivoBase::CriaSeFaltar);
    pdv::Backend& b = base.dbConnect.backend();
    b.executa(QStringLiteral("CREATE TABLE ULTREG ( TABELA VARCHAR(8) NOT NULL, CODIGO INT NOT NULL )"), 600);
    b.executa(QStringLiteral("CREATE CLUSTERED INDEX IX_ULTREG_TABELA ON ULTREG ( TABELA )"), 600);
    b.executa(pdv::TextoObjeto(pdv::CatalogoEsquema::Padrao().objeto(QStringLiteral("usp_PegaNumero")), {}),
              600);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
