// How much the query helpers cost over SQLite itself: AbreSql of an indexed prefix search on a
// 1,000,000-row stock table with the first packet of 70 rows, against the same SELECT with LIMIT 70
// through the sqlite3 C API, both in one run; then PegaNumero calls per second.
// Prints the ratio (goal: at most 1.5).

#include "core/Formatos.h"
#include "data/BaseDados.h"
#include "data/Consultas.h"
#include "data/embutido/FuncoesTsql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Linhas = 1000000;
constexpr int PorInsert = 1000;
constexpr int Repeticoes = 200;
const char* const Prefixos[] = {"AB", "CD", "KL", "QR", "XY"};

QString nomeDoItem(int i)
{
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
    b.executa(QStringLiteral("CREATE TABLE ULTREG ( TABELA VARCHAR(8) NOT NULL, CODIGO INT NOT NULL )"), 600);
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

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    pdv::DefineFormatosPadrao();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("bench.db"));

    pdv::BaseDados base;
    base.dbConnect.defineStringConexao(QStringLiteral("Provider=SQLite;Data Source=") + arquivo);
    base.dbConnect.abre();
    QElapsedTimer carga;
    carga.start();
    criaEstoque(base);
    std::printf("carga de %d linhas: %.1f s\n", Linhas, carga.elapsed() / 1000.0);

    sqlite3* c = nullptr;
    sqlite3_open_v2(arquivo.toUtf8().constData(), &c, SQLITE_OPEN_READONLY, nullptr);
    pdv::embutido::RegistraFuncoes(c);

    std::vector<double> tempoAbreSql, tempoC;
    pdv::DataSet consulta;
    consulta.definePacote(70);
    for (int r = 0; r < Repeticoes; ++r) {
        const char* prefixo = Prefixos[r % std::size(Prefixos)];
        const QString sql =
            QStringLiteral("SELECT CODIGO , NOME , VENDA FROM ESTOQUE WHERE NOME LIKE '%1%' ORDER BY NOME")
                .arg(QLatin1String(prefixo));

        QElapsedTimer t;
        t.start();
        const int n = pdv::AbreSql(sql, &consulta);
        tempoAbreSql.push_back(double(t.nsecsElapsed()));
        if (n != 70) std::printf("AbreSql trouxe %d linhas\n", n);
        consulta.fecha();

        // What a SQLite programmer writes for a prefix search that uses the index.
        QByteArray ate(prefixo);
        ate.back() = char(ate.back() + 1);
        const QByteArray sqlC =
            QStringLiteral("SELECT CODIGO, NOME, VENDA FROM ESTOQUE WHERE NOME >= '%1' AND NOME < '%2' "
                           "AND NOME LIKE '%1%' ORDER BY NOME LIMIT 70")
                .arg(QLatin1String(prefixo), QLatin1String(ate))
                .toUtf8();
        t.restart();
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
        tempoC.push_back(double(t.nsecsElapsed()));
        if (linhas != 70) std::printf("C trouxe %d linhas\n", linhas);
    }
    sqlite3_close(c);
    const double a = mediana(tempoAbreSql) / 1000.0, b = mediana(tempoC) / 1000.0;
    std::printf("AbreSql (pacote de 70): %.1f us   sqlite3 LIMIT 70: %.1f us   razão: %.2f (meta <= 1,5)\n",
                a, b, a / b);

    QElapsedTimer t;
    t.start();
    int chamadas = 0;
    try {
        while (t.elapsed() < 2000) {
            pdv::PegaNumero(QStringLiteral("BENCH"));
            ++chamadas;
        }
        std::printf("PegaNumero: %.0f chamadas/s\n", chamadas * 1000.0 / double(t.elapsed()));
    } catch (const std::exception& e) {
        std::printf("PegaNumero: indisponível (%s)\n", e.what());
    }
    return 0;
}
