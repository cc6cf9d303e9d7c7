// Spreadsheet export of 100,000 rows by 10 columns, against libxlsxwriter writing the same
// cells without formats (also streamed in constant memory). Goal: a ratio of at most 2.

#include "core/Formatos.h"
#include "data/dataset/DataSet.h"
#include "data/listagem/ExportaPlanilha.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

namespace {

// Builds 100,000 rows of 10 columns once and keeps the same values twice: as a data set behind an
// in-memory cursor for ExportaPlanilha, and as variant cells for a plain libxlsxwriter writer.
// Each iteration writes the plain workbook and then the export into one temporary folder, timing
// each. Only the export's time becomes the manual iteration time. The ratio of the two totals is
// stored in a global that main prints after the run.
constexpr int Linhas = 100000;

using Valor = std::variant<std::monostate, std::string, double, lxw_datetime>;

struct Dados {
    pdv::DataSet dataset;
    std::vector<std::vector<Valor>> celulas; // the same values, ready for libxlsxwriter
};

// second() is an int, so milliseconds are dropped.
lxw_datetime paraLxw(const QDateTime& m)
{
    return {m.date().year(), m.date().month(),  m.date().day(),
            m.time().hour(), m.time().minute(), double(m.time().second())};
}

// Points to main's local Dados, so it is valid only while main runs the benchmarks.
Dados* dados = nullptr;

// Code, three texts, quantity, two money values, a rate, a date and a moment.
void monta(Dados& r)
{
    using T = pdv::Campo::Tipo;
    const std::pair<const char*, T> campos[] = {
        {"CODIGO", T::Inteiro}, {"NOME", T::Texto},       {"DESCRICAO", T::Texto}, {"GRUPO", T::Texto},
        {"QUANT", T::Inteiro},  {"PRECO", T::Moeda},      {"CUSTO", T::Moeda},     {"ALIQUOTA", T::Numero},
        {"CADASTRO", T::Data},  {"ALTERADO", T::DataHora}};
    QList<pdv::DescricaoColuna> colunas;
    for (const auto& [nome, tipo] : campos) {
        r.dataset.adicionaCampo(QString::fromLatin1(nome), tipo);
        colunas.append({QString::fromLatin1(nome), QMetaType::QString, 0});
    }
    std::vector<QList<QVariant>> linhas;
    linhas.reserve(Linhas);
    r.celulas.reserve(Linhas);
    const QDate base(2020, 1, 1);
    // For example, i = 1234 gives preco 13.33, custo 7.998, aliquota 18 and alterado at 10:34:54;
    // i % 59 keeps the seconds between 0 and 58.
    for (int i = 0; i < Linhas; ++i) {
        const QString nome = QStringLiteral("Cliente número %1").arg(i);
        const QString descricao = QStringLiteral("Produto de teste com descrição média %1").arg(i % 977);
        const QString grupo = QStringLiteral("Grupo %1").arg(i % 40);
        const double preco = (i % 10000) / 100.0 + 0.99;
        const double custo = preco * 0.6;
        const double aliquota = (i % 5) * 4.5;
        const QDate cadastro = base.addDays(i % 1500);
        const QDateTime alterado(cadastro, QTime(i % 24, i % 60, i % 59));
        linhas.push_back(
            {i + 1, nome, descricao, grupo, i % 300, preco, custo, aliquota, cadastro, alterado});
        // Valor has no integer alternative, so integers go in as doubles, and the date goes in as
        // midnight of that day.
        r.celulas.push_back({double(i + 1), nome.toStdString(), descricao.toStdString(), grupo.toStdString(),
                             double(i % 300), preco, custo, aliquota, paraLxw(cadastro.startOfDay()),
                             paraLxw(alterado)});
    }
    r.dataset.abre(std::make_unique<pdv::CursorMemoria>(colunas, std::move(linhas)));
}

// libxlsxwriter alone: the same cells, no formats, no merged block, no widths.
void escrevePuro(const std::vector<std::vector<Valor>>& celulas, const QString& arquivo)
{
    lxw_workbook_options opcoes{};
    // In constant-memory mode libxlsxwriter flushes each row as it goes and needs rows written in
    // ascending order, which the outer loop keeps.
    opcoes.constant_memory = LXW_TRUE;
    lxw_workbook* livro = workbook_new_opt(arquivo.toLocal8Bit().constData(), &opcoes);
    lxw_worksheet* folha = workbook_add_worksheet(livro, "Planilha");
    lxw_row_t linha = 0;
    for (const auto& registro : celulas) {
        lxw_col_t coluna = 0;
        for (const Valor& v : registro) {
            // A monostate cell writes nothing but still advances the column.
            if (const auto* s = std::get_if<std::string>(&v))
                worksheet_write_string(folha, linha, coluna, s->c_str(), nullptr);
            else if (const auto* n = std::get_if<double>(&v))
                worksheet_write_number(folha, linha, coluna, *n, nullptr);
            else if (const auto* d = std::get_if<lxw_datetime>(&v))
                worksheet_write_datetime(folha, linha, coluna, const_cast<lxw_datetime*>(d), nullptr);
            ++coluna;
        }
        ++linha;
    }
    // Writes the file and frees the workbook.
    workbook_close(livro);
}

double segundos(const std::chrono::steady_clock::time_point& inicio)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// Stays 0 when this benchmark is filtered out, so main then prints 0.00.
double razaoFinal = 0;

// Each iteration writes both workbooks; the iteration time is the export's.
void ExportaPlanilha100mil(benchmark::State& estado)
{
    Dados& d = *dados;
    QTemporaryDir pasta;
    double totalExporta = 0, totalPuro = 0;
    for (auto _ : estado) {
        auto inicio = std::chrono::steady_clock::now();
        // Both files are overwritten on every iteration.
        escrevePuro(d.celulas, pasta.filePath(QStringLiteral("puro.xlsx")));
        const double puro = segundos(inicio);

        inicio = std::chrono::steady_clock::now();
        pdv::ExportaPlanilha(d.dataset, pasta.filePath(QStringLiteral("exportada.xlsx")));
        const double exporta = segundos(inicio);

        estado.SetIterationTime(exporta);
        totalExporta += exporta;
        totalPuro += puro;
    }
    // A ratio of the totals over the 3 iterations, not of medians.
    razaoFinal = totalExporta / totalPuro;
    estado.counters["libxlsxwriter_s"] = totalPuro / double(estado.iterations());
    estado.counters["exporta_s"] = totalExporta / double(estado.iterations());
    estado.counters["razao"] = razaoFinal;
}
BENCHMARK(ExportaPlanilha100mil)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    pdv::DefineFormatosPadrao();
    // Built before benchmark::Initialize, so the building time is never inside a timed iteration.
    Dados d; // built before timing
    monta(d);
    dados = &d;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("ExportaPlanilha / libxlsxwriter sem formatos: %.2f (meta: no máximo 2)\n", razaoFinal);
    return 0;
}
