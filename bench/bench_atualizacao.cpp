// The whole database update on the embedded backend, in one run each, against an outside
// yardstick: SQLite rewriting once, through its C API, every table whose definition the update
// changed (CREATE TABLE ... AS SELECT on an identical copy of the starting database), plus the
// update of an empty new base (its fixed cost: the statements, the catalogue, the schema parses):
// - a new installation's base database (goal: under 3 s);
// - the same base with 100,000 rows in each of the eight biggest tables of a shop (goal: ratio to
//   the yardstick at most 2, and under 10 s);
// - a second run on that database, already at the current version (goal: under 0.5 s, no table
//   rewritten).
// The replay of the SQLite statements the engine ran (replay_s) is printed as well: it tells the
// translator's share, not whether those statements were needed. The row count is the optional
// first argument, before the Google Benchmark flags.

#include "config/Globais.h"
#include "core/Excecoes.h"
#include "core/Formatos.h"
#include "data/BaseDados.h"
#include "data/CatalogoTabelas.h"
#include "data/embutido/BackendEmbutido.h"
#include "data/embutido/FuncoesTsql.h"
#include "schema/atualizacao/AtualizacaoBanco.h"
#include "schema/atualizacao/CriadorBase.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Instrucao {
    QString sql;
    QVariantList valores;
};

qint64 nanossegundos(const std::chrono::steady_clock::time_point& inicio)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - inicio)
        .count();
}

void conecta(pdv::BaseDados& base, const QString& arquivo,
             pdv::ArquivoBase abertura = pdv::ArquivoBase::Existente)
{
    base.dbConnect.usaBackend(std::make_unique<pdv::BackendEmbutido>(arquivo, abertura));
}

void vincula(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (v.isNull()) {
        sqlite3_bind_null(st, i);
    } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
        sqlite3_bind_int64(st, i, v.toLongLong());
    } else if (v.typeId() == QMetaType::Double) {
        sqlite3_bind_double(st, i, v.toDouble());
    } else {
        const QByteArray texto = v.toString().toUtf8();
        sqlite3_bind_text(st, i, texto.constData(), int(texto.size()), SQLITE_TRANSIENT);
    }
}

bool ehControleDeTransacao(const QByteArray& sql)
{
    for (const char* inicio : {"BEGIN", "COMMIT", "ROLLBACK", "SAVEPOINT", "RELEASE"})
        if (sql.startsWith(inicio)) return true;
    return false;
}

// Runs the statements that change something, ignoring failures as the update does for some.
int reexecuta(const QString& arquivo, const std::vector<Instrucao>& instrucoes, qint64& tempo)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(arquivo).constData(), &db);
    pdv::embutido::RegistraFuncoes(db);
    const auto inicio = std::chrono::steady_clock::now();
    int executadas = 0;
    for (const Instrucao& i : instrucoes) {
        const QByteArray sql = i.sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK || !st)
            continue;
        if (!sqlite3_stmt_readonly(st) || ehControleDeTransacao(sql)) {
            for (int p = 0; p < i.valores.size(); ++p) vincula(st, p + 1, i.valores.at(p));
            while (sqlite3_step(st) == SQLITE_ROW) {
            }
            ++executadas;
        }
        sqlite3_finalize(st);
    }
    tempo = nanossegundos(inicio);
    sqlite3_close(db);
    return executadas;
}

// Every table's CREATE text.
QHash<QString, QString> textosDasTabelas(const QString& arquivo)
{
    QHash<QString, QString> textos;
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(arquivo).constData(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT upper(name), sql FROM sqlite_master WHERE type = 'table'", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        textos.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                      QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return textos;
}

// The yardstick: one copy of each of `tabelas` in `arquivo`, all its rows, in one transaction.
qint64 reescreveUmaVez(const QString& arquivo, const QStringList& tabelas)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(arquivo).constData(), &db);
    pdv::embutido::RegistraFuncoes(db);
    const auto inicio = std::chrono::steady_clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const QString& t : tabelas) {
        const QByteArray sql =
            QStringLiteral("CREATE TABLE pdv_medida AS SELECT * FROM \"%1\"; DROP TABLE pdv_medida")
                .arg(t)
                .toUtf8();
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const qint64 tempo = nanossegundos(inicio);
    sqlite3_close(db);
    return tempo;
}

// Rows of a shop that has sold for years, in the tables the update changes most.
void povoa(const QString& arquivo, int linhas)
{
    static const char* const tabelas[] = {"ESTOQUE", "CLIENTE", "VENDA", "VENDAI",
                                          "RECEBER", "COMPRA",  "PAGAR", "ICOMPRA"};
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(arquivo).constData(), &db);
    pdv::embutido::RegistraFuncoes(db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const char* tabela : tabelas) {
        QStringList colunas, valores;
        sqlite3_stmt* st = nullptr;
        const QByteArray info =
            QStringLiteral("PRAGMA table_info(%1)").arg(QString::fromLatin1(tabela)).toUtf8();
        sqlite3_prepare_v2(db, info.constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString nome = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            const QString tipo =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))).toUpper();
            const auto medida = [&](int parte) {
                const qsizetype a = tipo.indexOf(u'('), b = tipo.indexOf(u')');
                return a < 0 ? 0 : tipo.mid(a + 1, b - a - 1).section(u',', parte, parte).toInt();
            };
            colunas << nome;
            if (tipo.contains(u"DATE"_qs)) {
                valores << QStringLiteral("'2024-01-01 00:00:00.000'");
            } else if (tipo.contains(u"CHAR"_qs) || tipo.contains(u"TEXT"_qs)) {
                valores << QStringLiteral("substr(printf('%08d', i), 1, %1)").arg(qMax(1, medida(0)));
            } else {
                const int inteiros = tipo.startsWith(u"NUMERIC"_qs) ? qMin(medida(0) - medida(1), 9) : 9;
                valores << QStringLiteral("i % %1").arg(qlonglong(std::pow(10, qMax(1, inteiros))));
            }
        }
        sqlite3_finalize(st);
        const QString sql =
            QStringLiteral(
                "INSERT INTO %1 (%2) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                "WHERE i < %3) SELECT %4 FROM n")
                .arg(QString::fromLatin1(tabela), colunas.join(u','))
                .arg(linhas)
                .arg(valores.join(u','));
        char* erro = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &erro) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", tabela, erro);
            sqlite3_free(erro);
        }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

struct Medida {
    qint64 motor = 0, replay = 0, reescrita = 0;
    int alteradas = 0;
    size_t instrucoes = 0;
    int modificadoras = 0;
    QStringList reescritas;
};

// The tables whose rows were moved: a rebuild renames its copy over the table, and SQLite's own
// DROP COLUMN rewrites the table too.
QStringList tabelasReescritas(const std::vector<Instrucao>& instrucoes)
{
    static const QRegularExpression reescrita(
        QStringLiteral(R"re(^ALTER TABLE "([^"]+)" (?:RENAME TO "([^"]+)"|DROP COLUMN))re"));
    QStringList tabelas;
    for (const Instrucao& i : instrucoes) {
        const auto m = reescrita.match(i.sql);
        if (m.hasMatch()) tabelas << (m.captured(2).isEmpty() ? m.captured(1) : m.captured(2));
    }
    return tabelas;
}

// Updates `arquivo` and replays what it ran on a copy of it as it was.
Medida mede(const QString& arquivo, pdv::SaidaAtualizacao& saida)
{
    const QString copia = arquivo + QStringLiteral(".copia");
    QFile::remove(copia);
    QFile::copy(arquivo, copia);
    const QHash<QString, QString> antes = textosDasTabelas(arquivo);
    pdv::LimpaCachesCatalogo();
    std::vector<Instrucao> gravadas;
    pdv::BackendEmbutido::DefineRastreio([&](const QString& sql, const QVariantList& valores) {
        gravadas.push_back({sql, valores});
    });
    Medida m;
    const auto inicio = std::chrono::steady_clock::now();
    {
        pdv::BaseDados atualizacao;
        conecta(atualizacao, arquivo);
        pdv::AtualizacaoBanco(saida).Atualiza();
    }
    m.motor = nanossegundos(inicio);
    pdv::BackendEmbutido::DefineRastreio(nullptr);
    m.instrucoes = gravadas.size();
    m.reescritas = tabelasReescritas(gravadas);
    const QHash<QString, QString> depois = textosDasTabelas(arquivo);
    QStringList alteradas;
    for (auto it = antes.cbegin(); it != antes.cend(); ++it)
        if (depois.value(it.key()) != it.value() && depois.contains(it.key())) alteradas << it.key();
    m.alteradas = int(alteradas.size());
    const QString outra = copia + QStringLiteral(".2");
    QFile::remove(outra);
    QFile::copy(copia, outra);
    m.reescrita = reescreveUmaVez(outra, alteradas);
    QFile::remove(outra);
    m.modificadoras = reexecuta(copia, gravadas, m.replay);
    QFile::remove(copia);
    return m;
}

struct Contexto {
    pdv::SaidaSilenciosa saida;
    qint64 baseNova = 0; // the update of the empty base: the yardstick's fixed part
    QString base, grande;
    int linhas = 100000;
    bool grandeAtualizada = false;
    std::vector<std::pair<std::string, QStringList>> reescritas; // by benchmark, to print at the end
};
Contexto* contexto = nullptr;

void registra(benchmark::State& estado, const char* rotulo, const Medida& m)
{
    estado.SetIterationTime(double(m.motor) / 1e9);
    estado.counters["replay_s"] = double(m.replay) / 1e9;
    estado.counters["reescrita_s"] = double(m.reescrita) / 1e9;
    estado.counters["alteradas"] = m.alteradas;
    if (contexto->baseNova > 0 && m.alteradas > 0)
        estado.counters["razao"] = double(m.motor) / double(m.reescrita + contexto->baseNova);
    estado.counters["instrucoes"] = double(m.instrucoes);
    estado.counters["reexecutadas"] = m.modificadoras;
    estado.counters["reescritas"] = double(m.reescritas.size());
    if (!m.reescritas.isEmpty()) contexto->reescritas.emplace_back(rotulo, m.reescritas);
}

// Runs the update of `arquivo` once, reporting it on `estado`; the engine's time.
qint64 atualiza(benchmark::State& estado, const char* rotulo, const QString& arquivo)
{
    qint64 motor = 0;
    for (auto _ : estado) {
        try {
            const Medida m = mede(arquivo, contexto->saida);
            registra(estado, rotulo, m);
            motor = m.motor;
        } catch (const std::exception& e) {
            estado.SkipWithError(e.what());
            break;
        }
    }
    return motor;
}

void BaseNova(benchmark::State& estado)
{
    contexto->baseNova = atualiza(estado, "base database", contexto->base);
}

// The fixed part of the yardstick, when BaseNova did not run (a filter).
void medeBaseNova()
{
    if (contexto->baseNova > 0) return;
    const QString copia = contexto->base + QStringLiteral(".fixa");
    QFile::remove(copia);
    QFile::copy(contexto->base, copia);
    contexto->baseNova = mede(copia, contexto->saida).motor;
    QFile::remove(copia);
}

void BaseComLinhas(benchmark::State& estado)
{
    try {
        medeBaseNova();
    } catch (const std::exception& e) {
        estado.SkipWithError(e.what());
        return;
    }
    atualiza(estado, "base database with rows", contexto->grande);
    contexto->grandeAtualizada = true;
}

void SegundaExecucao(benchmark::State& estado)
{
    // Run alone (a filter), it first brings the database up to date, untimed.
    if (!contexto->grandeAtualizada) {
        try {
            mede(contexto->grande, contexto->saida);
        } catch (const std::exception& e) {
            estado.SkipWithError(e.what());
            return;
        }
        contexto->grandeAtualizada = true;
    }
    atualiza(estado, "second run", contexto->grande);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    pdv::DefineFormatosPadrao();
    Contexto e;
    contexto = &e;
    if (argc > 1 && argv[1][0] != '-') {
        e.linhas = std::atoi(argv[1]);
        std::copy(argv + 2, argv + argc, argv + 1);
        --argc;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    QTemporaryDir pasta;
    pdv::PathTemp = pasta.path() + u'/';
    e.base = pasta.filePath(QStringLiteral("base.db"));
    e.grande = pasta.filePath(QStringLiteral("grande.db"));
    try {
        pdv::BaseDados criacao;
        conecta(criacao, e.base, pdv::ArquivoBase::CriaSeFaltar);
        pdv::CriaBaseDados(QStringLiteral("0.00.00"), e.saida);
    } catch (const std::exception& erro) {
        std::fprintf(stderr, "bench_atualizacao: %s\n", erro.what());
        return 1;
    }
    QFile::copy(e.base, e.grande);
    povoa(e.grande, e.linhas);

    const auto umaVez = [](benchmark::internal::Benchmark* b) {
        b->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
    };
    umaVez(benchmark::RegisterBenchmark("BaseNova (meta: menos de 3 s)", BaseNova));
    umaVez(benchmark::RegisterBenchmark(
        QStringLiteral("BaseCom%1LinhasEm8Tabelas (meta: razao <= 2)").arg(e.linhas).toStdString().c_str(),
        BaseComLinhas));
    umaVez(benchmark::RegisterBenchmark("SegundaExecucao (meta: nenhuma reescrita)", SegundaExecucao));
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [nome, tabelas] : e.reescritas)
        std::printf("%s, rewritten: %s\n", nome.c_str(), qPrintable(tabelas.join(u", "_qs)));
    benchmark::Shutdown();
    return 0;
}
