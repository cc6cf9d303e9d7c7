/*
 * Tests the general helpers (day and month names, EAN check digit, message boxes, file picker,
 * site opening, repeated deletion, calculator) against the AmbienteTeste fixture. Its desk object
 * records each desktop call in order as a registro with tipo, texto, título, ícone and default
 * answer. Scripted answers and chosen file names are queued on desk before the call that uses
 * them. esperas collects the waits that deleteFile2 asks for.
 */
#include "core/Caixas.h"
#include "core/UtilPadrao.h"
#include "support/AmbienteTeste.h"

#include <QDir>
#include <QFile>

namespace pdv {
namespace {

using Icone = DesktopService::Icone;
using Resposta = DesktopService::Resposta;
using UtilPadrao = teste::AmbienteTeste;

TEST_F(UtilPadrao, NomesDeDiasEMeses)
{
    EXPECT_EQ(RetornarSemana(1), QStringLiteral("Domingo"));
    EXPECT_EQ(RetornarSemana(3), QStringLiteral("Terça"));
    EXPECT_EQ(RetornarSemana(7), QStringLiteral("Sábado"));
    // Valid days 1 to 7 make no desktop call at all.
    EXPECT_TRUE(desk.registros.empty());
    // Day 0 gives an empty text plus one information box; a month out of range, below, gives an
    // empty text and no box.
    EXPECT_EQ(RetornarSemana(0), QString());
    EXPECT_EQ(desk.textosDasCaixas(), QStringList{QStringLiteral("Semana inválida.")});
    EXPECT_EQ(desk.registros.back().icone, Icone::Informacao);

    EXPECT_EQ(RetornarMes(3), QStringLiteral("Março"));
    EXPECT_EQ(RetornarMes(12), QStringLiteral("Dezembro"));
    EXPECT_EQ(RetornarMes(13), QString());
    EXPECT_EQ(desk.registros.size(), 1u); // no message for a bad month
}

TEST_F(UtilPadrao, DigitoVerificadorEanIgnoraOUltimoCaractere)
{
    // The thirteenth character is ignored, so a wrong or non-digit last character still gives 4,
    // an empty text gives 0, and a letter among the first twelve throws ErroConversao.
    EXPECT_EQ(digitoVerificadorEan(QStringLiteral("7890506070809")), 4);
    EXPECT_EQ(digitoVerificadorEan(QStringLiteral("789050607080X")), 4);
    EXPECT_EQ(digitoVerificadorEan(QStringLiteral("0000000000000")), 0);
    EXPECT_EQ(digitoVerificadorEan(QString()), 0);
    EXPECT_THROW(digitoVerificadorEan(QStringLiteral("78905A6070809")), ErroConversao);
}

TEST_F(UtilPadrao, CaixasPadraoTituloIconeEResposta)
{
    Alo(QStringLiteral("oi"));
    // Aviso still records its warning box (caixas[1]) before it throws AbortoSilencioso.
    EXPECT_THROW(Aviso(QStringLiteral("pare")), AbortoSilencioso);
    // Queued answers are used in order, one per question; the third question finds the queue
    // empty.
    desk.respostas = {Resposta::Sim, Resposta::Nao};
    EXPECT_TRUE(pergunta(QStringLiteral("p1"), QStringLiteral("Sim")));
    EXPECT_FALSE(pergunta(QStringLiteral("p2"), QStringLiteral("Nao")));
    EXPECT_FALSE(pergunta(QStringLiteral("p3"), QStringLiteral("Nao"))); // unanswered: the default

    const auto caixas = desk.doTipo(QStringLiteral("caixa"));
    // Five boxes: Alo, Aviso and the three questions, all with the same title.
    ASSERT_EQ(caixas.size(), 5u);
    for (const auto& c : caixas) EXPECT_EQ(c.titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(caixas[0].icone, Icone::Informacao);
    EXPECT_EQ(caixas[1].icone, Icone::Aviso);
    EXPECT_EQ(caixas[2].icone, Icone::Pergunta);
    // The second argument of pergunta becomes the box's default answer.
    EXPECT_EQ(caixas[2].padrao, Resposta::Sim);
    EXPECT_EQ(caixas[3].padrao, Resposta::Nao);
}

TEST_F(UtilPadrao, CaixasLiberamOTecladoTravadoAntes)
{
    // The lock is recorded as a "trava" call, and the box first unlocks the keyboard, recorded as
    // a second call with text "0", so the box comes after the unlock.
    TravaTeclado(true);
    Alo(QStringLiteral("oi"));
    EXPECT_FALSE(TecladoTravado());
    ASSERT_EQ(desk.registros.size(), 3u);
    EXPECT_EQ(desk.registros[0].tipo, QStringLiteral("trava"));
    EXPECT_EQ(desk.registros[1].texto, QStringLiteral("0"));
    EXPECT_EQ(desk.registros[2].tipo, QStringLiteral("caixa"));
}

TEST_F(UtilPadrao, SelectArqMontaOFiltroELembraAPasta)
{
    QString ultimo = QStringLiteral("/inicio/");
    desk.arquivos = {QStringLiteral("/dados/notas/a.xml"), QString()};
    // Each extension becomes "ext (*.ext)", the parts joined by ";;", and is sent with the
    // starting folder as "folder|filter"; the chosen file's folder, trailing slash included, is
    // written back into ultimo.
    EXPECT_EQ(SelectArq(QStringLiteral("Abrir"), {QStringLiteral("txt"), QStringLiteral("xml")}, ultimo),
              QStringLiteral("/dados/notas/a.xml"));
    EXPECT_EQ(ultimo, QStringLiteral("/dados/notas/"));
    EXPECT_EQ(desk.registros[0].texto, QStringLiteral("/inicio/|txt (*.txt);;xml (*.xml)"));

    // The second queued name is empty, which means a cancel, so SelectArq returns an empty text.
    EXPECT_EQ(SelectArq(QStringLiteral("Abrir"), {QStringLiteral("txt")}, ultimo), QString());
    EXPECT_EQ(ultimo, QStringLiteral("/dados/notas/")); // cancelled: unchanged
}

TEST_F(UtilPadrao, AcessarSite)
{
    EXPECT_THROW(AcessarSite(QStringLiteral("   ")), AbortoSilencioso);
    EXPECT_EQ(desk.textosDasCaixas(), QStringList{QStringLiteral("Site não declarado.")});
    desk.limpa();
    AcessarSite(QStringLiteral(" www.exemplo.com.br "));
    ASSERT_EQ(desk.doTipo(QStringLiteral("endereco")).size(), 1u);
    EXPECT_EQ(desk.doTipo(QStringLiteral("endereco"))[0].texto, QStringLiteral("http://www.exemplo.com.br"));
    EXPECT_TRUE(desk.textosDasCaixas().isEmpty());
}

TEST_F(UtilPadrao, DeleteFile2ApagaOuDesisteDepoisDasTentativas)
{
    const QString arquivo = escreveArquivo(QStringLiteral("a.tmp"), "x");
    EXPECT_TRUE(deleteFile2(arquivo));
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_TRUE(deleteFile2(arquivo)); // already gone

    // A folder stands for a file that can never be deleted.
    const QString teimoso = caminho(QStringLiteral("teimoso"));
    QDir().mkpath(teimoso + QStringLiteral("/dentro"));
    esperas.clear();
    // A folder with contents cannot be removed as a file, so deleteFile2 uses every one of
    // TentativasDeleteFile2 tries, records a wait of IntervaloDeleteFile2Ms for each, and returns
    // false.
    EXPECT_FALSE(deleteFile2(teimoso));
    EXPECT_EQ(esperas, std::vector<int>(TentativasDeleteFile2, IntervaloDeleteFile2Ms));
}

TEST_F(UtilPadrao, CalculadoraAusenteAvisa)
{
    Calculadora();
    EXPECT_TRUE(desk.textosDasCaixas().isEmpty());
    // When the calculator is reported missing, Calculadora shows exactly one box instead of
    // launching.
    desk.calculadoraDisponivel = false;
    Calculadora();
    EXPECT_EQ(desk.textosDasCaixas().size(), 1);
}

} // namespace
} // namespace pdv
