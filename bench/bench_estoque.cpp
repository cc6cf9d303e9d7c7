// What posting a stock movement costs: 10,000 calls of usp_AtuEstoque, run from the text the update
// installs, on an updated database, against the same work written by hand with the sqlite3 C API
// (read the product, move the balance, sign it, read it back, post the ledger row, in one IMMEDIATE
// transaction, statements prepared once). The two sides take turns in blocks, each on products of
// its own. Goal: a ratio of the medians of at most 5; the time per call is the figure to watch.

#include "Medicao.h"
#include "data/BaseDados.h"
#include "data/embutido/FuncoesTsql.h"
#include "schema/atualizacao/AtualizacaoBanco.h"
#include "schema/atualizacao/CriadorBase.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <vector>

namespace {

using bench::mediana;
using bench::nanossegundos;

constexpr int Chamadas = 10000; // of each side
constexpr int Bloco = 500;      // calls of one side before the other takes its turn
constexpr int Produtos = 100;   // of each side, moved in turn

QString arquivo;

// The statements a SQLite programmer writes for one shop movement of an existing balance.
class MovimentoDireto {
public:
    explicit MovimentoDireto(const QString& arquivo)
    {
        sqlite3_open_v2(arquivo.toUtf8().constData(), &c_, SQLITE_OPEN_READWRITE, nullptr);
        pdv::embutido::RegistraFuncoes(c_); // the tables' collation
        sqlite3_exec(c_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
        prepara(&produto_, "SELECT CUSTO, TIPO FROM ESTOQUE WHERE CODIGO = ?1");
        prepara(&move_, "UPDATE ESTQT SET QTL = QTL + ?2, DT = ?3 WHERE CODPROD = ?1 AND CODFIL = 1");
        prepara(&assina_, "UPDATE ESTQT SET ASSINATURA = CODPROD || '|' || QTL || '|' || QTD "
                          "WHERE CODPROD = ?1 AND CODFIL = 1");
        prepara(&saldo_, "SELECT QTL FROM ESTQT WHERE CODPROD = ?1 AND CODFIL = 1");
        prepara(&lanca_,
                "INSERT INTO RAZALOJA (CODPROD, DATA, MOVTO, PROCESSO, QUANT, UNITARIO, SALDO, CUSTO, "
                "VALORTOT, CODUSER, CODFIL, TIPO) VALUES (?1, ?2, 'VND', 'DOC', ?3, 10, ?4, ?5, ?6, 1, 1, "
                "'L')");
        prepara(&chave_, "SELECT CHAVEPRI FROM RAZALOJA WHERE rowid = last_insert_rowid()");
    }
    ~MovimentoDireto()
    {
        for (auto* st : {produto_, move_, assina_, saldo_, lanca_, chave_}) sqlite3_finalize(st);
        sqlite3_close(c_);
    }
    MovimentoDireto(const MovimentoDireto&) = delete;
    MovimentoDireto& operator=(const MovimentoDireto&) = delete;

    // The ledger key of the movement.
    qint64 operator()(int codigo, double quant)
    {
        static const QByteArray data = QByteArrayLiteral("2019-03-05T10:20:30");
        sqlite3_exec(c_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int(produto_, 1, codigo);
        sqlite3_step(produto_);
        const double custo = sqlite3_column_double(produto_, 0);
        sqlite3_reset(produto_);
        sqlite3_bind_int(move_, 1, codigo);
        sqlite3_bind_double(move_, 2, quant);
        sqlite3_bind_text(move_, 3, data.constData(), int(data.size()), SQLITE_STATIC);
        passo(move_);
        sqlite3_bind_int(assina_, 1, codigo);
        passo(assina_);
        sqlite3_bind_int(saldo_, 1, codigo);
        sqlite3_step(saldo_);
        const double saldo = sqlite3_column_double(saldo_, 0);
        sqlite3_reset(saldo_);
        sqlite3_bind_int(lanca_, 1, codigo);
        sqlite3_bind_text(lanca_, 2, data.constData(), int(data.size()), SQLITE_STATIC);
        sqlite3_bind_double(lanca_, 3, quant);
        sqlite3_bind_double(lanca_, 4, saldo);
        sqlite3_bind_double(lanca_, 5, custo);
        sqlite3_bind_double(lanca_, 6, quant * 10);
        passo(lanca_);
        sqlite3_step(chave_);
        const qint64 chave = sqlite3_column_int64(chave_, 0);
        sqlite3_reset(chave_);
        sqlite3_exec(c_, "COMMIT", nullptr, nullptr, nullptr);
        return chave;
    }

private:
    void prepara(sqlite3_stmt** st, const char* sql)
    {
        if (sqlite3_prepare_v2(c_, sql, -1, st, nullptr) != SQLITE_OK)
            qFatal("%s: %s", sql, sqlite3_errmsg(c_));
    }
    static void passo(sqlite3_stmt* st)
    {
        sqlite3_step(st);
        sqlite3_reset(st);
    }

    sqlite3* c_ = nullptr;
    sqlite3_stmt *produto_ = nullptr, *move_ = nullptr, *assina_ = nullptr, *saldo_ = nullptr,
                 *lanca_ = nullptr, *chave_ = nullptr;
};

void AtuEstoqueContraSqlite3(benchmark::State& estado)
{
    pdv::Backend& b = pdv::BaseDados::Instancia().dbConnect.backend();
    MovimentoDireto direto(arquivo);
    std::vector<double> programa, c;
    int chamada = 0;
    for (auto _ : estado) {
        for (int feitas = 0; feitas < Chamadas; feitas += Bloco) {
            auto inicio = std::chrono::steady_clock::now();
            for (int i = 0; i < Bloco; ++i, ++chamada) {
                const auto r = b.consulta(
                    QStringLiteral("DECLARE @k bigint EXEC usp_AtuEstoque %1, '2019-03-05 10:20:30', 'VND', "
                                   "'DOC', -1, 10, 0, 'L', 1, 1, '', 0, @k OUTPUT, 0 SELECT @k")
                        .arg(1 + chamada % Produtos),
                    600);
                QList<QVariant> l;
                if (!r || !r->proxima(l) || l.value(0).toLongLong() <= 0)
                    return estado.SkipWithError("o procedimento não lançou o movimento");
            }
            programa.push_back(nanossegundos(inicio) / Bloco);
            inicio = std::chrono::steady_clock::now();
            for (int i = 0; i < Bloco; ++i)
                if (direto(Produtos + 1 + (chamada + i) % Produtos, -1) <= 0)
                    return estado.SkipWithError("a API C não lançou o movimento");
            c.push_back(nanossegundos(inicio) / Bloco);
        }
    }
    const double a = mediana(programa) / 1000.0, d = mediana(c) / 1000.0;
    bench::informaRazao(estado, "programa_us", a, "sqlite3_us", d);
    estado.SetLabel("meta: razao <= 5");
}
BENCHMARK(AtuEstoqueContraSqlite3)->Unit(benchmark::kMillisecond)->Iterations(1);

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
    pdv::SaidaSilenciosa saida;
    pdv::CriaBaseDados(QStringLiteral("0.00.00"), saida);
    pdv::AtualizacaoBanco(saida).Atualiza();
    // Products with a shop balance in branch 1: the first half for the program, the rest for the C API.
    pdv::Backend& b = base.dbConnect.backend();
    for (int p = 1; p <= 2 * Produtos; ++p)
        b.executa(QStringLiteral(
                      "INSERT INTO ESTOQUE (CODIGO, NOME, CUSTO, TIPO) VALUES (%1, 'PRODUTO %1', 5, '00') "
                      "INSERT INTO ESTQT (CODPROD, CODFIL, QTL, QTD) VALUES (%1, 1, 1000000, 0)")
                      .arg(p),
                  600);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
