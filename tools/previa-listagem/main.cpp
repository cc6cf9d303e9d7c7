// pdvconfig-previa-listagem FOLDER: lays out a sample listing of sixty products grouped by shop
// on a scratch embedded database, opens its preview and saves the first and the last page as
// FOLDER/listagem-previa-inicio.png and FOLDER/listagem-previa-fim.png. Needs a display (or
// xvfb-run).

#include "config/Config.h"
#include "config/Cript.h"
#include "config/Globais.h"
#include "config/IniFile.h"
#include "config/tConfig.h"
#include "core/Formatos.h"
#include "data/BaseDados.h"
#include "data/dataset/DataSet.h"
#include "forms/relatorios/ImprimeDataSet.h"
#include "forms/relatorios/PreviewRelatorio.h"
#include "startup/janelas/Aplicacao.h"

#include <QDir>
#include <QEventLoop>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// Runs one setup statement on the connection's backend; the result is not read, so a statement
// that fails shows up only later, when the listing is built.
void Executa(pdv::BaseDados& base, const QString& sql)
{
    base.dbConnect.backend().executa(sql, 600);
}

void PreparaBase(pdv::BaseDados& base)
{
    Executa(base, QStringLiteral("CREATE TABLE filiais (codigo INT, fantasia VARCHAR(60))"));
    Executa(base, QStringLiteral("INSERT INTO filiais VALUES (1, 'Loja Centro')"));
    Executa(base, QStringLiteral("CREATE TABLE produtos (codigo INT, nome VARCHAR(30), grupo VARCHAR(15), "
                                 "qtd INT, preco MONEY, cadastro DATETIME, uf CHAR(2))"));
    // QString::arg fills every %1 with the same value, so code and name share i + 1; for i = 5 the
    // row is code 6, 'Mercearia 1', qty 185 (5*37 % 500), price 54.49 (1.99 + 52.5) and date
    // 2024-01-16 (fifteen days on).
    for (int i = 0; i < 60; ++i)
        Executa(base, QStringLiteral("INSERT INTO produtos VALUES (%1, 'Produto de teste número %1', "
                                     "'Mercearia %2', %3, %4, '%5', 'SP')")
                          .arg(i + 1)
                          .arg(i % 4)
                          .arg((i * 37) % 500)
                          .arg(1.99 + i * 10.5, 0, 'f', 2)
                          .arg(QDate(2024, 1, 1).addDays(i * 3).toString(Qt::ISODate)));
}

void DefineCampos(pdv::DataSet& d)
{
    using pdv::Campo;
    // Each adicionaCampo returns the new field, so its alignment or label is set in the same
    // statement; fields follow the SELECT's column order.
    d.adicionaCampo(QStringLiteral("CODIGO"), Campo::Tipo::Inteiro).alinhamento = Qt::AlignRight;
    d.adicionaCampo(QStringLiteral("NOME"), Campo::Tipo::Texto, 30).rotulo = QStringLiteral("Descrição");
    d.adicionaCampo(QStringLiteral("GRUPO"), Campo::Tipo::Texto, 15).rotulo = QStringLiteral("Grupo");
    d.adicionaCampo(QStringLiteral("QTD"), Campo::Tipo::Inteiro).alinhamento = Qt::AlignRight;
    d.adicionaCampo(QStringLiteral("PRECO"), Campo::Tipo::Moeda).alinhamento = Qt::AlignRight;
    d.adicionaCampo(QStringLiteral("CADASTRO"), Campo::Tipo::Data).rotulo = QStringLiteral("Cadastro");
    d.adicionaCampo(QStringLiteral("UF"), Campo::Tipo::Texto, 2);
}

void Espera(int ms)
{
    // Running a local loop lets the window's queued show, resize and paint events be handled while
    // the timer counts down.
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

// Shows the preview instead of the real output and photographs its first and last pages.
bool FotografaPrevia(pdv::TQuickRep& relatorio, const QString& pasta)
{
    pdv::TFormPreviewRelat previa(relatorio);
    // The whole screen also without a window manager to maximise it.
    previa.setGeometry(previa.screen()->availableGeometry());
    previa.showMaximized();
    Espera(500); // the window is mapped and the page drawn after the first resize
    // If the window never became visible, neither page is saved.
    if (!previa.isVisible()) return false;
    bool ok = previa.grab().save(pasta + QStringLiteral("/listagem-previa-inicio.png"));
    // Jumps to the last page; with a single page both pictures show the same page.
    previa.mostraPagina(previa.totalPaginas() - 1);
    // The save comes before && ok, so the last page is saved even when the first save failed.
    ok = previa.grab().save(pasta + QStringLiteral("/listagem-previa-fim.png")) && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    pdv::Aplicacao aplicacao(argc, argv);
    pdv::DefineFormatosPadrao();
    // The application object is built before the arguments are checked; a wrong count exits with
    // 2, a folder or preview failure with 1.
    if (argc != 2) {
        std::fputs("uso: pdvconfig-previa-listagem PASTA\n", stderr);
        return 2;
    }
    // A relative FOLDER is resolved against the current directory, so the printed paths are
    // absolute.
    const QString pasta = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    // The scratch directory, and with it the database file, is deleted when main returns.
    QTemporaryDir rascunho;
    if (!QDir().mkpath(pasta) || !rascunho.isValid()) {
        std::fputs("não foi possível criar as pastas\n", stderr);
        return 1;
    }

    pdv::BaseDados base;
    base.dbConnect.defineStringConexao(QStringLiteral("Provider=SQLite;Data Source=") +
                                       rascunho.filePath(QStringLiteral("listagem.db")));
    base.dbConnect.abre(pdv::ArquivoBase::CriaSeFaltar);
    PreparaBase(base);
    pdv::IdEstabelecimento = 1;
    pdv::CodUsuario = 1;
    pdv::NomeUsuario = QStringLiteral("ADMIN");
    pdv::MultiLojas = true;
    // A pale zebra, in the suite's $00BBGGRR colour form.
    const QString zebra =
        QStringLiteral("[CONFIG]\n%1=%2\n")
            .arg(pdv::ChaveConfigArmazenada(QStringLiteral("CORZEBRARELAT")), pdv::Cript(u"$00F5EBE1", 0, 0));
    pdv::tConfig::Carrega(pdv::IniFile::deConteudo(zebra.toUtf8()), QStringLiteral("/rede/online/"));

    pdv::DataSet produtos;
    produtos.conexao = &base.dbConnect;
    produtos.sql =
        QStringLiteral("SELECT codigo, nome, grupo, qtd, preco, cadastro, uf FROM produtos ORDER BY codigo");
    DefineCampos(produtos);
    produtos.abre();

    bool fotografou = false;
    // Until the hook is cleared, the report built by ImprimeDataSet goes to this lambda instead of
    // its usual output; the bool argument is ignored.
    pdv::DefineSaidaRelatorio(
        [&](pdv::TQuickRep& relatorio, bool) { fotografou = FotografaPrevia(relatorio, pasta); });
    pdv::ImprimeDataSet(QStringLiteral("Listagem de produtos\rPor grupo"), produtos,
                        QStringLiteral(";QTD;;PRECO;"));
    // Clearing the hook returns later reports to the usual output.
    pdv::DefineSaidaRelatorio({});
    // Also taken when the hook was never called, since fotografou starts false.
    if (!fotografou) {
        std::fputs("a prévia não pôde ser fotografada\n", stderr);
        return 1;
    }
    std::printf("%s/listagem-previa-inicio.png\n%s/listagem-previa-fim.png\n", qPrintable(pasta),
                qPrintable(pasta));
    return 0;
}
