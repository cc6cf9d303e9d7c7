// The whole database update of a new installation's base database to the current structure on the
// embedded backend, against replaying the SQLite statements it ran through the sqlite3 C API on an
// identical copy of the base database, in one run. Prints both times and their ratio
// (goals: the update under 10 s, the ratio at most 2).

#include "core/Excecoes.h"
#include "core/Formatos.h"
#include "data/BaseDados.h"
#include "data/CatalogoTabelas.h"
#include "data/embutido/BackendEmbutido.h"
#include "data/embutido/FuncoesTsql.h"
#include "schema/atualizacao/AtualizacaoBanco.h"
#include "schema/atualizacao/CriadorBase.h"
#include "startup/Globais.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace {

class SaidaMuda : public pdv::SaidaAtualizacao {
public:
    void status(const QString&) override {}
    void aviso(const QString&) override {}
    void tabelasOnLine(const QString&, const QColor&) override {}
    bool internetDisponivel() override { return false; }
    void encerraAplicacao() override {}
};

struct Instrucao {
    QString sql;
    QVariantList valores;
};

void conecta(pdv::BaseDados& base, const QString& arquivo)
{
    base.dbConnect.usaBackend(std::make_unique<pdv::BackendEmbutido>(arquivo));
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
int reexecuta(const QString& arquivo, const std::vector<Instrucao>& instrucoes, qint64& nanossegundos)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(arquivo).constData(), &db);
    pdv::embutido::RegistraFuncoes(db);
    QElapsedTimer relogio;
    relogio.start();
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
    nanossegundos = relogio.nsecsElapsed();
    sqlite3_close(db);
    return executadas;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    pdv::DefineFormatosDoSistema();
    QTemporaryDir pasta;
    pdv::PathTemp = pasta.path() + u'/';
    const QString base = pasta.filePath(QStringLiteral("base.db"));
    const QString copia = pasta.filePath(QStringLiteral("copia.db"));
    SaidaMuda saida;
    try {
        {
            pdv::BaseDados criacao;
            conecta(criacao, base);
            pdv::CriaBaseDados(QStringLiteral("0.00.00"), saida);
        }
        QFile::copy(base, copia);
        pdv::LimpaCachesCatalogo();

        std::vector<Instrucao> gravadas;
        pdv::BackendEmbutido::DefineRastreio([&](const QString& sql, const QVariantList& valores) {
            gravadas.push_back({sql, valores});
        });
        QElapsedTimer relogio;
        relogio.start();
        {
            pdv::BaseDados atualizacao;
            conecta(atualizacao, base);
            pdv::AtualizacaoBanco(saida).ProcessarRelat();
        }
        const qint64 motor = relogio.nsecsElapsed();
        pdv::BackendEmbutido::DefineRastreio(nullptr);

        qint64 replay = 0;
        const int modificadoras = reexecuta(copia, gravadas, replay);
        std::printf("update to 9.6: %.3f s (%zu SQLite statements)\n", double(motor) / 1e9, gravadas.size());
        std::printf("replay of the %d changing statements through sqlite3: %.3f s\n", modificadoras,
                    double(replay) / 1e9);
        std::printf("ratio: %.2f (goals: update under 10 s, ratio at most 2)\n",
                    double(motor) / double(replay));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_atualizacao: %s\n", e.what());
        return 1;
    }
    return 0;
}
