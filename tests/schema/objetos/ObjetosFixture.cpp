/*
 * Fixture helpers for testing the stored procedures, function and triggers. SetUp pins the
 * embedded backend's clock before opening the updated model, and TearDown undoes this in reverse
 * order: database, clock, settings, then the base fixture. Each query helper runs one batch
 * through banco with the same 600 argument and reads rows from the cursor. valor and
 * colunasComoTexto build on this, using comoTexto to turn values into comparable texts. recria
 * reloads settings and then reruns both stored-object update steps.
 */
#include "schema/objetos/ObjetosFixture.h"

#include "config/IniFile.h"
#include "config/tConfig.h"
#include "core/Excecoes.h"
#include "data/embutido/BackendEmbutido.h"
#include "schema/atualizacao/AtualizacaoBanco.h"

#include <QDateTime>

namespace pdv::teste {

void ObjetosFixture::SetUp()
{
    AtualizacaoFixture::SetUp();
    BackendEmbutido::DefineRelogio([] { return QDateTime(QDate(2019, 3, 5), QTime(10, 20, 30)); });
    abre(Modelo::Atualizada);
}

void ObjetosFixture::TearDown()
{
    fecha();
    // An empty function clears the pinned clock so other fixtures are unaffected.
    BackendEmbutido::DefineRelogio({});
    tConfig::Limpa();
    AtualizacaoFixture::TearDown();
}

int ObjetosFixture::exec(const QString& sql)
{
    return banco->executa(sql, 600);
}

std::vector<QList<QVariant>> ObjetosFixture::linhas(const QString& sql)
{
    std::vector<QList<QVariant>> r;
    auto c = banco->consulta(sql, 600);
    // A batch with no cursor yields no rows.
    if (!c) return r;
    QList<QVariant> l;
    while (c->proxima(l)) r.push_back(l);
    return r;
}

QStringList ObjetosFixture::colunasDe(const QString& sql)
{
    QStringList nomes;
    auto c = banco->consulta(sql, 600);
    if (c)
        for (const auto& coluna : c->colunas()) nomes << coluna.nome;
    return nomes;
}

QVariant ObjetosFixture::valor(const QString& sql)
{
    const auto r = linhas(sql);
    // No row, or a row with no columns, gives an invalid QVariant.
    return r.empty() || r[0].isEmpty() ? QVariant() : r[0][0];
}

// Only ErroBanco is turned into text; other exceptions propagate.
QString ObjetosFixture::erro(const QString& sql)
{
    try {
        exec(sql);
    } catch (const ErroBanco& e) {
        return e.texto();
    }
    return QStringLiteral("(aceito)");
}

std::vector<QStringList> ObjetosFixture::colunasComoTexto(const QString& sql, const QStringList& nomes)
{
    // One run of the batch: a procedure that writes must not write twice.
    std::vector<QStringList> r;
    auto c = banco->consulta(sql, 600);
    if (!c) return r;
    QStringList todas;
    for (const auto& coluna : c->colunas()) todas << coluna.nome;
    QList<QVariant> l;
    while (c->proxima(l)) {
        QStringList t;
        for (const auto& n : nomes) {
            const qsizetype i = todas.indexOf(n);
            EXPECT_GE(i, 0) << n.toStdString();
            // A missing column fails the test but still adds a placeholder, so every row keeps one
            // entry per requested name.
            t << (i < 0 ? QStringLiteral("(sem coluna)") : comoTexto(l[i]));
        }
        r.push_back(t);
    }
    return r;
}

QString ObjetosFixture::comoTexto(const QVariant& v)
{
    if (v.isNull()) return QStringLiteral("(nulo)");
    // Twelve significant digits hide binary noise, e.g. 0.30000000000000004 prints as "0.3" and
    // 16.0 as "16".
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 12);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    return v.toString().trimmed();
}

void ObjetosFixture::recria(const Parametros& parametros)
{
    // Settings load before the update steps run, so the regenerated objects follow them.
    tConfig::Carrega(IniFile::deConteudo(ConfigIni(parametros)), pasta.path() + u'/');
    AtualizacaoBanco a(saida);
    a.AtualizaStored();
    a.AtualizaStored2();
}

} // namespace pdv::teste
