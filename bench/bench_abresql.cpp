// How much the query helpers cost over SQLite itself: AbreSql of an indexed prefix search on a
// 1,000,000-row stock table with the first packet of 70 rows, against the same SELECT with LIMIT 70
// through the sqlite3 C API, both in one run, the two sides taking turns in blocks so that neither
// warms the cache for the other, over prefixes of several shapes (some ending in "Z" or "9", some
// in lower case or accented, which the collation folds). Goal: a ratio of the medians of at most 1.5.

#include "Medicao.h"
#include "data/BaseDados.h"
#include "data/Consultas.h"
#include "data/embutido/FuncoesTsql.h"
#include "data/embutido/tsql/Colacao.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using bench::mediana;
using bench::nanossegundos;

constexpr int Linhas = 1000000;
constexpr int PorInsert = 1000;
constexpr int Repeticoes = 200; // of each side
constexpr int Bloco = 10;       // queries of one side before the other takes its turn
const char* const Prefixos[] = {"AB",
                                "CD",
                                "KL",
                                "QR",
                                "XY",
                                "AZ",
                                "ZZ",
                                "MZ",
                                "ARROZ",
                                "AB PRODUTO 19",
                                "KL PRODUTO 9",
                                "QZ PRODUTO 29",
                                "ZA",
                                "BZ PRODUTO 1",
                                "ab produto 19",
                                "pão",
                                "PÃO 99",
                                "açúcar",
                                "É",
                                "éclair 1"};

QString arquivo;

QString nomeDoItem(int i)
{
    // Some products with accented names, as a shop has them.
    static const QString acentuados[] = {QStringLiteral("PÃO"), QStringLiteral("AÇÚCAR"),
                                         QStringLiteral("ÉCLAIR")};
    if (i % 100 < 3) return QStringLiteral("%1 %2").arg(acentuados[i % 100]).arg(i);
    // Two letters that vary fast, then the code: prefix searches find a few hundred rows each.
    const char a = char('A' + i % 26), b = char('A' + (i / 26) % 26);
    return QStringLiteral("%1%2 PRODUTO %3").arg(QChar(a)).arg(QChar(b)).arg(i);
}

void criaEstoque(pdv::BaseDados& base)
{
    pdv::Backend& b = base.dbConnect.backend();
    b.executa(QStringLiteral(
                  "CREATE TABLE ESTOQUE ( CODIGO INT NOT NULL, NOME VARCHAR(60) NOT NULL, "
                  "VENDA NUMERIC(12,2), CUSTO NUMERIC(12,2), CONSTRAINT PK_ESTOQUE PRIMARY KEY (CODIGO) )"),
              600);
    b.executa(QStringLiteral("CREATE INDEX IX_ESTOQUE_NOME ON ESTOQUE ( NOME )"), 600);
    b.iniciaTransacao();
    for (int inicio = 1; inicio <= Linhas; inicio += PorInsert) {
        QString sql = QStringLiteral("INSERT INTO ESTOQUE ( CODIGO , NOME , VENDA , CUSTO ) VALUES ");
        for (int i = inicio; i < inicio + PorInsert; ++i) {
            if (i > inicio) sql += u',';
            sql +=
                QStringLiteral("(%1,'%2',%3.50,%4.25)").arg(i).arg(nomeDoItem(i)).arg(i % 500).arg(i % 300);
        }
        b.executa(sql, 600);
    }
    b.confirmaTransacao();
}

// Each iteration runs one block of AbreSql, then one block of the C API over the same prefixes.
void AbreSqlContraSqlite3(benchmark::State& estado)
{
    sqlite3* c = nullptr;
    sqlite3_open_v2(arquivo.toUtf8().constData(), &c, SQLITE_OPEN_READONLY, nullptr);
    pdv::embutido::RegistraFuncoes(c);

    std::vector<double> tempoAbreSql, tempoC;
    std::vector<double> porPrefixo[std::size(Prefixos)]; // AbreSql's times of each shape
    pdv::DataSet consulta;
    consulta.definePacote(70);
    const auto abreSql = [&](const char* prefixo) {
        const QString sql =
            QStringLiteral("SELECT CODIGO , NOME , VENDA FROM ESTOQUE WHERE NOME LIKE '%1%' ORDER BY NOME")
                .arg(QString::fromUtf8(prefixo));
        const auto inicio = std::chrono::steady_clock::now();
        const int n = pdv::AbreSql(sql, &consulta);
        tempoAbreSql.push_back(nanossegundos(inicio));
        consulta.fecha();
        return n;
    };
    // What a SQLite programmer writes for a prefix search that uses the index: the range of the
    // prefix's keys under the collation.
    const auto direto = [&](const char* prefixo) {
        const QString p = QString::fromUtf8(prefixo);
        const auto intervalo = pdv::tsql::IntervaloDoPadrao(p);
        const QByteArray sqlC =
            QStringLiteral("SELECT CODIGO, NOME, VENDA FROM ESTOQUE WHERE NOME >= '%1' AND NOME < '%2' "
                           "AND NOME LIKE '%3%' ORDER BY NOME LIMIT 70")
                .arg(intervalo->de, intervalo->ate, p)
                .toUtf8();
        const auto inicio = std::chrono::steady_clock::now();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(c, sqlC.constData(), -1, &st, nullptr);
        int linhas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            (void)sqlite3_column_int64(st, 0);
            (void)sqlite3_column_text(st, 1);
            (void)sqlite3_column_double(st, 2);
            ++linhas;
        }
        sqlite3_finalize(st);
        tempoC.push_back(nanossegundos(inicio));
        return linhas;
    };

    int esperado[std::size(Prefixos)] = {};
    int bloco = 0;
    for (auto _ : estado) {
        bool diverge = false;
        for (const bool vezDoAbreSql : {true, false}) {
            for (int i = 0; i < Bloco && !diverge; ++i) {
                const size_t indice = size_t(bloco * Bloco + i) % std::size(Prefixos);
                const int n = vezDoAbreSql ? abreSql(Prefixos[indice]) : direto(Prefixos[indice]);
                if (vezDoAbreSql) porPrefixo[indice].push_back(tempoAbreSql.back());
                int& e = esperado[indice];
                if (e == 0) e = n;
                if (n != e) {
                    const std::string erro = std::string(Prefixos[indice]) + ": " + std::to_string(n) +
                                             " linhas, antes " + std::to_string(e);
                    estado.SkipWithError(erro.c_str());
                    diverge = true;
                }
            }
        }
        if (diverge) break;
        ++bloco;
    }
    sqlite3_close(c);
    if (tempoAbreSql.empty() || tempoC.empty()) return;
    const double a = mediana(tempoAbreSql) / 1000.0, b = mediana(tempoC) / 1000.0;
    bench::informaRazao(estado, "abresql_us", a, "sqlite3_us", b);
    double pior = 0;
    for (const auto& tempos : porPrefixo)
        if (!tempos.empty()) pior = std::max(pior, mediana(tempos) / 1e6);
    estado.counters["pior_forma_ms"] = pior;
    estado.SetLabel("meta: razao <= 1.5, pior forma < 50 ms");
}
BENCHMARK(AbreSqlContraSqlite3)->Unit(benchmark::kMicrosecond)->Iterations(Repeticoes / Bloco);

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
    const auto inicio = std::chrono::steady_clock::now();
    criaEstoque(base);
    std::printf("carga de %d linhas: %.1f s\n", Linhas, nanossegundos(inicio) / 1e9);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
