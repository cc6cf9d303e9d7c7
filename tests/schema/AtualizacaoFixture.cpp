/*
 * Supports the database update tests. Each test opens an embedded database copied from a model
 * file, works on it through BaseDados, and reads the result back as text. The models form a chain:
 * Base is made by CriaBaseDados, and each later model is the previous one copied and brought
 * forward by AtualizacaoBanco::Atualiza. Each model is built once per build of the test program
 * and kept in the build folder. abre replaces the open database, wrapping its backend in a
 * BackendGravador reachable through banco. fecha drops both and clears the catalog caches.
 */
#include "schema/AtualizacaoFixture.h"

#include "config/Globais.h"
#include "core/Excecoes.h"
#include "data/CatalogoTabelas.h"
#include "data/Consultas.h"
#include "data/embutido/BackendEmbutido.h"
#include "schema/atualizacao/AtualizacaoBanco.h"
#include "schema/atualizacao/CriadorBase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pdv::teste {

void SaidaGravada::status(const QString& texto)
{
    // A sentinel text closes the status. Only other texts are recorded, so statusMostrados holds
    // just what would have been shown.
    statusAberto = !EhSentinela(texto);
    if (statusAberto) statusMostrados << texto;
}

void AtualizacaoFixture::SetUp()
{
    AmbienteTeste::SetUp();
    // Assigned after the base SetUp, pointing at the fixture's own temporary folder with a
    // trailing separator.
    PathTemp = pasta.path() + u'/';
}

void AtualizacaoFixture::TearDown()
{
    // The database is closed before the base teardown runs.
    fecha();
    AmbienteTeste::TearDown();
}

void AtualizacaoFixture::fecha()
{
    // banco points into the backend that base owns, so it is cleared along with it. Clearing the
    // caches keeps the next database from being served entries from this one.
    banco = nullptr;
    base.reset();
    LimpaCachesCatalogo();
}

namespace {

// Models are shared by the test processes of one build of this program: ctest runs each test in a
// process of its own, and building them takes seconds.
QString pastaModelos()
{
    // The name joins the program's file name, size and modification time, for example
    // modelos-<program>-<size>-<msecs>. A rebuild changes it, so folders with the same prefix but
    // another name belong to an older build and are removed.
    static const QString pasta = [] {
        // Each test program of the folder keeps its own: one never removes another's.
        const QFileInfo programa(QCoreApplication::applicationFilePath());
        const QString prefixo = QStringLiteral("modelos-") + programa.fileName() + u'-';
        const QString nome = prefixo + QString::number(programa.size()) + u'-' +
                             QString::number(programa.lastModified().toMSecsSinceEpoch());
        QDir raiz(QStringLiteral(QT_TESTCASE_BUILDDIR));
        for (const auto& velha : raiz.entryList({prefixo + u'*'}, QDir::Dirs))
            if (velha != nome) QDir(raiz.filePath(velha)).removeRecursively();
        raiz.mkpath(nome);
        return raiz.filePath(nome);
    }();
    return pasta;
}

} // namespace

QString AtualizacaoFixture::arquivoModelo(Modelo modelo)
{
    // Vazia has no model. The empty path tells abre to let the backend create a new file.
    if (modelo == Modelo::Vazia) return {};
    const QString arquivo = pastaModelos() + QStringLiteral("/modelo%1.db").arg(int(modelo));
    if (QFile::exists(arquivo)) return arquivo;
    // Built under a name of its own and renamed when complete, so that a process never sees half a model.
    const QString obra = arquivo + u'.' + QString::number(QCoreApplication::applicationPid());
    QFile::remove(obra);
    // Model n starts as a copy of model n-1, so asking for a later model first builds any earlier
    // ones that are missing. For example, model 3 copies model 2, which is built from model 1 if
    // absent.
    if (modelo != Modelo::Base) QFile::copy(arquivoModelo(Modelo(int(modelo) - 1)), obra);
    {
        // This scope destroys the building database before the rename below.
        BaseDados construtora;
        construtora.dbConnect.usaBackend(std::make_unique<BackendEmbutido>(obra, ArquivoBase::CriaSeFaltar));
        SaidaGravada s;
        if (modelo == Modelo::Base) {
            CriaBaseDados(QStringLiteral("0.00.00"), s);
        } else {
            AtualizacaoBanco(s).Atualiza();
        }
    }
    // Clears what the catalog cached while the model was being built.
    LimpaCachesCatalogo();
    if (!QFile::rename(obra, arquivo)) QFile::remove(obra); // another process finished first
    return arquivo;
}

void AtualizacaoFixture::abre(Modelo modelo, const QString& nome)
{
    fecha();
    const QString arquivo = caminho(nome);
    // QFile::copy does not overwrite, so any earlier file goes first. The permissions are set so
    // the copy is writable whatever the model file allows.
    QFile::remove(arquivo);
    if (modelo != Modelo::Vazia) {
        ASSERT_TRUE(QFile::copy(arquivoModelo(modelo), arquivo));
        QFile(arquivo).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    base = std::make_unique<BaseDados>();
    // banco keeps a raw pointer to the recorder before ownership moves into dbConnect. It stays
    // valid until fecha resets base.
    auto gravador = std::make_unique<BackendGravador>(
        std::make_unique<BackendEmbutido>(arquivo, ArquivoBase::CriaSeFaltar));
    banco = gravador.get();
    base->dbConnect.usaBackend(std::move(gravador));
}

QString AtualizacaoFixture::colunas(const QString& tabela)
{
    SaidaGravada s;
    AtualizacaoBanco a(s);
    // Reads the table's columns the way the update code sees them, with its status output
    // discarded.
    a.ProcessaTable(tabela);
    return a.camposTabela();
}

QString AtualizacaoFixture::estrutura()
{
    // Builds a text snapshot, so two databases can be compared as strings. It has one line per
    // column and per index of each user table ('U'), then every object by name and type, then each
    // FLAGS_IN flag, all in a fixed order.
    AbreSql(QStringLiteral("SELECT name FROM sysobjects WHERE xtype = 'U' ORDER BY name"), &base->tQry2);
    QStringList tabelas;
    for (base->tQry2.primeiro(); !base->tQry2.fim(); base->tQry2.proximo())
        tabelas << base->tQry2.campo(QStringLiteral("name")).texto();
    QString texto;
    DataSet& sp = base->tStoredProc;
    for (const auto& t : tabelas) {
        ColunasTabela(t);
        // The ativo check means a listing that leaves the dataset closed adds no lines rather than
        // reading fields.
        for (sp.primeiro(); sp.ativo() && !sp.fim(); sp.proximo()) {
            QStringList coluna;
            for (const char* c : {"COLUMN_NAME", "TYPE_NAME", "PRECISION", "SCALE", "NULLABLE", "COLUMN_DEF"})
                coluna << sp.campo(QString::fromLatin1(c)).texto();
            texto += t + u'|' + coluna.join(u'|') + u'\n';
        }
        IndicesTabela(t);
        for (sp.primeiro(); sp.ativo() && !sp.fim(); sp.proximo())
            texto += t + QStringLiteral(" index ") + sp.campo(QStringLiteral("index_name")).texto() + u' ' +
                     sp.campo(QStringLiteral("index_description")).texto() + u' ' +
                     sp.campo(QStringLiteral("index_keys")).texto() + u'\n';
    }
    AbreSql(QStringLiteral("SELECT name, xtype FROM sysobjects ORDER BY name, xtype"), &base->tQry2);
    for (base->tQry2.primeiro(); !base->tQry2.fim(); base->tQry2.proximo())
        texto += QStringLiteral("object ") + base->tQry2.campo(QStringLiteral("name")).texto() + u' ' +
                 base->tQry2.campo(QStringLiteral("xtype")).texto() + u'\n';
    AbreSql(QStringLiteral("SELECT CODIGO, VALOR FROM FLAGS_IN ORDER BY CODIGO"), &base->tQry2);
    for (base->tQry2.primeiro(); !base->tQry2.fim(); base->tQry2.proximo())
        texto += QStringLiteral("flag ") + base->tQry2.campo(QStringLiteral("CODIGO")).texto().trimmed() +
                 u'=' + base->tQry2.campo(QStringLiteral("VALOR")).texto().trimmed() + u'\n';
    return texto;
}

int AtualizacaoFixture::linhas(const QString& tabela)
{
    // The count is aliased N so it can be read by name.
    AbreSql(QStringLiteral("SELECT COUNT(*) AS N FROM ") + tabela, &base->tQry2);
    return base->tQry2.campo(QStringLiteral("N")).inteiro();
}

QString AtualizacaoFixture::linhasDe(const QString& sql)
{
    QStringList r;
    // Rows are joined by "; " and fields by "|". Nulls become "-", date-times become the date
    // alone, and other values are trimmed. For example, a row (1, NULL, ' a ') gives "1|-|a". If
    // no cursor comes back, the result is empty.
    auto c = base->dbConnect.backend().consulta(sql, 600);
    QList<QVariant> l;
    while (c && c->proxima(l)) {
        QStringList v;
        for (const auto& x : l)
            v << (x.isNull()                           ? QStringLiteral("-")
                  : x.typeId() == QMetaType::QDateTime ? x.toDateTime().toString(QStringLiteral("yyyy-MM-dd"))
                                                       : x.toString().trimmed());
        r << v.join(u'|');
    }
    return r.join(QStringLiteral("; "));
}

} // namespace pdv::teste
