#include "config/Globais.h"
#include "startup/janelas/UnitSplash.h"
#include "support/AmbienteTeste.h"
#include "support/ImprimeQString.h"

#include <QDir>
#include <QFile>
#include <QLabel>

#include <sys/stat.h>

namespace pdv {
namespace {

class JanelaInicio : public teste::AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        QDir().mkpath(caminho(u"sistema"_qs));
        QDir().mkpath(caminho(u"online"_qs));
        PathSistema = caminho(u"sistema/"_qs);
        PathOnLine = caminho(u"online/"_qs);
    }
    static QByteArray conteudo(const QString& arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ausente)");
    }
};

TEST_F(JanelaInicio, ImagemRotulosEAnimacao)
{
    TFormSplash splash;
    EXPECT_EQ(splash.size(), QSize(602, 402));
    EXPECT_EQ(TFormSplash::Imagem().size(), QSize(600, 400));
    EXPECT_EQ(splash.lblStatus->text(), u"Inicializando..."_qs);
    EXPECT_EQ(splash.Label2->text(), u"Quarvelin :: Suíte de Aplicativos de Gestão"_qs);
    for (QLabel* l : {splash.lblCli1, splash.lblCli2, splash.lblCli3, splash.lblCli4})
        EXPECT_TRUE(l->text().isEmpty());

    splash.Status(u"  Carregando...  "_qs);
    EXPECT_EQ(splash.lblStatus->text(), u"Carregando..."_qs);
    splash.Anime(4);
    EXPECT_EQ(splash.lblStatus->text(), u"Aguarde ..."_qs);
    EXPECT_EQ(esperas, (std::vector<int>{350, 350, 350, 350}));
}

TEST_F(JanelaInicio, PrimeiraAtivacaoRodaUmaVezELimpaAFilial)
{
    TFormSplash splash;
    int execucoes = 0;
    splash.aoAtivar = [&] { ++execucoes; };
    splash.lblCli1->setText(u"Filial"_qs);
    splash.FormActivate();
    EXPECT_TRUE(splash.lblCli1->text().isEmpty());
    splash.FormActivate();
    EXPECT_EQ(execucoes, 1);
}

// An error that ends the sequence without its own message goes to the application's error box;
// one that already told the user (the silent-abort signal) shows nothing more.
TEST_F(JanelaInicio, ErroDaSequenciaNaCaixaDaAplicacao)
{
    TFormSplash splash;
    splash.aoAtivar = [] { throw ErroPdv(u"Parâmetro X inválido."_qs); };
    splash.FormActivate();
    ASSERT_EQ(desk.registros.size(), 1u);
    EXPECT_EQ(desk.registros[0].titulo, TituloAplicacao);
    EXPECT_EQ(desk.registros[0].texto, u"Parâmetro X inválido."_qs);
    EXPECT_EQ(desk.registros[0].icone, DesktopService::Icone::Erro);

    TFormSplash outro;
    outro.aoAtivar = [] { Abortar(); };
    desk.limpa();
    outro.FormActivate();
    EXPECT_TRUE(desk.registros.empty());
}

TEST_F(JanelaInicio, CopiaDoOnLineSubstituiOArquivoLocal)
{
    escreveArquivo(u"online/config.ini"_qs, "novo");
    escreveArquivo(u"sistema/config.ini"_qs, "antigo");
    TFormSplash splash;
    splash.cp(u"config.ini"_qs);
    EXPECT_EQ(conteudo(PathSistema + u"config.ini"_qs), "novo");
    EXPECT_FALSE(QFile::exists(PathSistema + u"arq.tmp"_qs));
    // The settings file holds secrets: the station's user only.
    const QFile::Permissions outros =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_FALSE(QFile::permissions(PathSistema + u"config.ini"_qs) & outros);

    // Nothing on-line: nothing changes.
    splash.cp(u"prn_conf.ini"_qs);
    EXPECT_FALSE(QFile::exists(PathSistema + u"prn_conf.ini"_qs));

    // An on-line file that is no plain file, or one too big for a settings file: nothing is
    // copied and nothing waits for it.
    const QString fila = caminho(u"fila"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);
    for (const QString& alvo : {fila, u"/dev/zero"_qs}) {
        QFile::remove(caminho(u"online/config.ini"_qs));
        ASSERT_TRUE(QFile::link(alvo, caminho(u"online/config.ini"_qs)));
        try {
            splash.cp(u"config.ini"_qs);
            ADD_FAILURE() << "copiou " << qPrintable(alvo);
        } catch (const ErroPdv& e) {
            EXPECT_TRUE(e.texto().contains(u"não é um arquivo comum"_qs)) << qPrintable(e.texto());
        }
        EXPECT_EQ(conteudo(PathSistema + u"config.ini"_qs), "novo");
    }

    // An installation folder that cannot take the copy: the copy is reported, the old file stays.
    PathSistema = caminho(u"sem-pasta/"_qs);
    EXPECT_THROW(splash.cp(u"config.ini"_qs), ErroPdv);
    EXPECT_FALSE(esperas.empty()); // it waited for the copy, on the injected clock
}

} // namespace
} // namespace pdv
