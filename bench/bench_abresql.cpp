// How much the query helpers cost over SQLite itself: AbreSql of an indexed prefix search on a
// 1,000,000-row stock table with the first packet of 70 rows, against the same SELECT with LIMIT 70
// through the sqlite3 C API, both in one run, the two sides taking turns in blocks so that neither
// warms the cache for the other, over prefixes of several shapes (some ending in "Z" or "9");
// then PegaNumero calls per second. Prints the ratio (goal: at most 1.5).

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
constexpr int Repeticoes = 200; // of each side
constexpr int Bloco = 10;       // queries of one side before the other takes its turn
const char* const Prefixos[] = {"AB",           "CD",
                                "KL",           "QR",
                                "XY",           "AZ",
                                "ZZ",           "MZ",
                                "ARROZ",        "AB PRODUTO 19",
                                "KL PRODUTO 9", "QZ PRODUTO 29",
                                "ZA",           "BZ PRODUTO 1"};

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
    const auto abreSql = [&](const char* prefixo) {
        const QString sql =
            QStringLiteral("SELECT CODIGO , NOME , VENDA FROM ESTOQUE WHERE NOME LIKE '%1%' ORDER BY NOME")
                .arg(QLatin1String(prefixo));
        QElapsedTimer t;
        t.start();
        const int n = pdv::AbreSql(sql, &consulta);
        tempoAbreSql.push_back(double(t.nsecsElapsed()));
        consulta.fecha();
        return n;
    };
    // What a SQLite programmer writes for a prefix search that uses the index.
    const auto direto = [&](const char* prefixo) {
        QByteArray ate(prefixo);
        ate.back() = char(QChar::fromLatin1(ate.back()).toLower().unicode() + 1);
        const QByteArray sqlC =
            QStringLiteral("SELECT CODIGO, NOME, VENDA FROM ESTOQUE WHERE NOME >= '%1' AND NOME < '%2' "
                           "AND NOME LIKE '%1%' ORDER BY NOME LIMIT 70")
                .arg(QLatin1String(prefixo), QLatin1String(ate))
                .toUtf8();
        QElapsedTimer t;
        t.start();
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
        return linhas;
    };
    for (int r = 0; r < 2 * Repeticoes; ++r) {
        const int indice = (r / (2 * Bloco)) * Bloco + r % Bloco;
        const char* prefixo = Prefixos[indice % std::size(Prefixos)];
        const bool vezDoAbreSql = (r / Bloco) % 2 == 0;
        const int n = vezDoAbreSql ? abreSql(prefixo) : direto(prefixo);
        static int esperado[std::size(Prefixos)] = {};
        int& e = esperado[indice % std::size(Prefixos)];
        if (e == 0) e = n;
        if (n != e) std::printf("%s: %d linhas, antes %d\n", prefixo, n, e);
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
