// A 10,000-row listing of 8 columns laid out and written to PDF, the way the listing's preview
// saves it: the report form, its columns and totals, pagination and painting.

#include "config/Globais.h"
#include "core/Formatos.h"
#include "data/BaseDados.h"
#include "data/dataset/DataSet.h"
#include "forms/relatorios/ImprimeDataSet.h"
#include "forms/relatorios/PintorRelatorio.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Builds a 10,000-row, 8-column data set once in main, then each iteration prints it through
// ImprimeDataSet with an output hook that paginates the report and writes the PDF. The hook times
// the pagination alone. The whole call is the manual iteration time, and whatever falls outside
// the pagination is counted as pdf_s. Before building the data set, main creates an embedded
// database holding one branch row and sets IdEstabelecimento to 1, so that the report header can
// find it.
constexpr int Linhas = 10000;

// Points to main's local data set, so it is valid only while main runs the benchmarks.
pdv::DataSet* dados = nullptr;
QString pastaSaida;

void monta(pdv::DataSet& d)
{
    using T = pdv::Campo::Tipo;
    // Text fields are added with size 18, the others with 0.
    const std::pair<const char*, T> campos[] = {
        {"CODIGO", T::Inteiro}, {"NOME", T::Texto},  {"GRUPO", T::Texto},   {"QUANT", T::Inteiro},
        {"PRECO", T::Moeda},    {"CUSTO", T::Moeda}, {"CADASTRO", T::Data}, {"UF", T::Texto}};
    QList<pdv::DescricaoColuna> colunas;
    for (const auto& [nome, tipo] : campos) {
        d.adicionaCampo(QString::fromLatin1(nome), tipo, tipo == T::Texto ? 18 : 0);
        colunas.append({QString::fromLatin1(nome), QMetaType::QString, 0});
    }
    std::vector<QList<QVariant>> linhas;
    linhas.reserve(Linhas);
    // For example, i = 250 gives CODIGO 251, GRUPO "Grupo 10", QUANT 250, PRECO 3.49, CUSTO 1.5625
    // and CADASTRO 250 days after 2020-01-01.
    for (int i = 0; i < Linhas; ++i)
        linhas.push_back({i + 1, QStringLiteral("Cliente número %1").arg(i),
                          QStringLiteral("Grupo %1").arg(i % 40), i % 300, (i % 10000) / 100.0 + 0.99,
                          (i % 10000) / 160.0, QDate(2020, 1, 1).addDays(i % 1500), QStringLiteral("SP")});
    // The rows are moved into the cursor, so the local vector is empty afterwards.
    d.abre(std::make_unique<pdv::CursorMemoria>(colunas, std::move(linhas)));
}

double segundos(const std::chrono::steady_clock::time_point& inicio)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

void ListagemPdf10mil(benchmark::State& estado)
{
    double totalLayout = 0, totalPdf = 0;
    int paginas = 0;
    for (auto _ : estado) {
        const auto inicio = std::chrono::steady_clock::now();
        double layout = 0;
        // Runs inside ImprimeDataSet and writes layout and paginas through references; the bool
        // argument is ignored.
        pdv::DefineSaidaRelatorio([&](pdv::TQuickRep& r, bool) {
            const auto t = std::chrono::steady_clock::now();
            const pdv::LayoutRelatorio l = r.Pagina();
            layout = segundos(t);
            paginas = int(l.paginas.size());
            // Every iteration overwrites the same file.
            pdv::GravaPdf(l, pastaSaida + QStringLiteral("/listagem.pdf"), r.titulo);
        });
        pdv::ImprimeDataSet(QStringLiteral("Listagem de clientes"), *dados,
                            QStringLiteral(";QUANT;;PRECO;;CUSTO;"));
        const double total = segundos(inicio);
        estado.SetIterationTime(total);
        totalLayout += layout;
        // Includes building the report form as well as GravaPdf.
        totalPdf += total - layout;
    }
    // Removes the hook so that no later output reaches a closure holding this function's locals.
    pdv::DefineSaidaRelatorio(nullptr);
    // The page count of the last iteration.
    estado.counters["paginas"] = paginas;
    estado.counters["layout_s"] = totalLayout / double(estado.iterations());
    estado.counters["pdf_s"] = totalPdf / double(estado.iterations());
}
BENCHMARK(ListagemPdf10mil)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets QApplication start without a display, unless the caller already
    // chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    pdv::DefineFormatosPadrao();
    QTemporaryDir pasta;
    pastaSaida = pasta.path();
    // The report header reads the branch's name from the embedded database.
    pdv::BaseDados base;
    base.dbConnect.defineStringConexao(QStringLiteral("Provider=SQLite;Data Source=") +
                                       pasta.filePath(QStringLiteral("pdv.db")));
    base.dbConnect.abre(pdv::ArquivoBase::CriaSeFaltar);
    base.dbConnect.backend().executa(
        QStringLiteral("CREATE TABLE filiais (codigo INT, fantasia VARCHAR(60))"), 600);
    base.dbConnect.backend().executa(QStringLiteral("INSERT INTO filiais VALUES (1, 'Loja Centro')"), 600);
    // Matches codigo 1 in the row inserted above.
    pdv::IdEstabelecimento = 1;
    pdv::DataSet d;
    monta(d);
    dados = &d;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
