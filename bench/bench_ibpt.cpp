// What reloading the IBPT table costs: a file of 13,000 lines read into IBPT_NCM of the embedded
// database by the update's loader (one transaction: the table emptied, each line's row replaced),
// against the same file parsed by hand and its rows inserted in one transaction through the
// sqlite3 C API with one prepared statement. The sides take turns. Goals: the loader under 2 s, and
// at most twice the C API's time.

#include "Medicao.h"
#include "data/BaseDados.h"
#include "data/embutido/FuncoesTsql.h"
#include "schema/atualizacao/AtualizacaoBanco.h"
#include "schema/atualizacao/CriadorBase.h"
#include "schema/atualizacao/TabelasOnLine.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using bench::mediana;
using bench::nanossegundos;

constexpr int Linhas = 13000;
constexpr int Rodadas = 5; // of each side

QString arquivoBase, arquivoIbpt;

// Lines shaped as the published table: code, ex, type, description, four rates, dates, key,
// version, source.
QByteArray TabelaIbpt()
{
    QByteArray texto;
    for (int i = 0; i < Linhas; ++i) {
        const int codigo = 1010000 + i * 7;
        texto += QByteArray::number(codigo).rightJustified(8, '0') + ";;0;Mercadoria de teste número " +
                 QByteArray::number(i) + " com descrição longa;" + QByteArray::number(4 + i % 30) + "." +
                 QByteArray::number(i % 100).rightJustified(2, '0') + ";" + QByteArray::number(6 + i % 25) +
                 ".5;18.00;0.00;01/01/2026;31/12/2026;9C1A7F;26.1.A;IBPT\r\n";
    }
    return texto;
}

// The same rows written by a SQLite programmer: the file split by hand, one prepared INSERT.
class CargaDireta {
public:
    explicit CargaDireta(const QString& arquivo)
    {
        sqlite3_open_v2(arquivo.toUtf8().constData(), &c_, SQLITE_OPEN_READWRITE, nullptr);
        pdv::embutido::RegistraFuncoes(c_); // the table's collation
        sqlite3_exec(c_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
        if (sqlite3_prepare_v2(
                c_, "INSERT INTO IBPT_NCM (NCM, DESCRICAO, ALIQNAC, ALIQIMP) VALUES (?1, ?2, ?3, ?4)", -1,
                &insere_, nullptr) != SQLITE_OK)
            qFatal("%s", sqlite3_errmsg(c_));
    }
    ~CargaDireta()
    {
        sqlite3_finalize(insere_);
        sqlite3_close(c_);
    }
    CargaDireta(const CargaDireta&) = delete;
    CargaDireta& operator=(const CargaDireta&) = delete;

    // The rows inserted.
    int operator()(const std::string& arquivo)
    {
        std::ifstream entrada(arquivo);
        sqlite3_exec(c_, "BEGIN IMMEDIATE; DELETE FROM IBPT_NCM", nullptr, nullptr, nullptr);
        int linhas = 0;
        std::string linha;
        while (std::getline(entrada, linha)) {
            std::vector<std::string> campos;
            size_t inicio = 0;
            for (size_t fim; (fim = linha.find(';', inicio)) != std::string::npos; inicio = fim + 1)
                campos.push_back(linha.substr(inicio, fim - inicio));
            if (campos.size() < 6) continue;
            char ncm[16];
            std::snprintf(ncm, sizeof ncm, "%08d", std::stoi(campos[0]));
            sqlite3_bind_text(insere_, 1, ncm, 8, SQLITE_TRANSIENT);
            sqlite3_bind_text(insere_, 2, campos[3].c_str(), int(std::min<size_t>(campos[3].size(), 50)),
                              SQLITE_TRANSIENT);
            sqlite3_bind_double(insere_, 3, std::stod(campos[4]));
            sqlite3_bind_double(insere_, 4, std::stod(campos[5]));
            linhas += sqlite3_step(insere_) == SQLITE_DONE;
            sqlite3_reset(insere_);
        }
        sqlite3_exec(c_, "COMMIT", nullptr, nullptr, nullptr);
        return linhas;
    }

private:
    sqlite3* c_ = nullptr;
    sqlite3_stmt* insere_ = nullptr;
};

int linhasNaTabela()
{
    auto r = pdv::BaseDados::Instancia().dbConnect.backend().consulta(
        QStringLiteral("SELECT COUNT(*) FROM IBPT_NCM"), 600);
    QList<QVariant> l;
    return r && r->proxima(l) ? l.value(0).toInt() : -1;
}

void IbptContraSqlite3(benchmark::State& estado)
{
    std::vector<double> programa, c;
    for (auto _ : estado) {
        for (int r = 0; r < Rodadas; ++r) {
            auto inicio = std::chrono::steady_clock::now();
            pdv::CarregaIbpt(arquivoIbpt);
            programa.push_back(nanossegundos(inicio));
            if (linhasNaTabela() != Linhas) return estado.SkipWithError("o carregador não gravou as linhas");
            inicio = std::chrono::steady_clock::now();
            const int gravadas = CargaDireta(arquivoBase)(arquivoIbpt.toStdString());
            c.push_back(nanossegundos(inicio));
            if (gravadas != Linhas) return estado.SkipWithError("a API C não gravou as linhas");
        }
    }
    const double a = mediana(programa) / 1e6, d = mediana(c) / 1e6;
    bench::informaRazao(estado, "programa_ms", a, "sqlite3_ms", d);
    estado.SetLabel("metas: programa < 2000 ms, razao <= 2");
}
BENCHMARK(IbptContraSqlite3)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    if (!bench::inicia(argc, argv)) return 1;
    QTemporaryDir pasta;
    arquivoBase = pasta.filePath(QStringLiteral("bench.db"));
    arquivoIbpt = pasta.filePath(QStringLiteral("IBPTax.csv"));
    QFile ibpt(arquivoIbpt);
    if (!ibpt.open(QIODevice::WriteOnly) || ibpt.write(TabelaIbpt()) < 0) return 1;
    ibpt.close();

    pdv::BaseDados base;
    base.dbConnect.defineStringConexao(QStringLiteral("Provider=SQLite;Data Source=") + arquivoBase);
    base.dbConnect.abre(pdv::ArquivoBase::CriaSeFaltar);
    pdv::SaidaSilenciosa saida;
    pdv::CriaBaseDados(QStringLiteral("0.00.00"), saida);
    pdv::AtualizacaoBanco(saida).CriaTabela(
        pdv::CatalogoEsquema::Padrao().tabela(QStringLiteral("IBPT_NCM")));

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
