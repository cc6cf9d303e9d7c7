/*
 * Tests IniFile: how it parses text (lookups ignoring case, first match winning, each line in its
 * own encoding), that malformed content survives and files other than plain ones are refused, how
 * escreve edits lines in place and rejects text that would break the structure, and how salva sets
 * modes and replaces links. It also checks the size limit, long files of tiny lines, and that a
 * reread notices changes. Each test works in the AmbienteTeste folder.
 */
#include "config/IniFile.h"
#include "support/AmbienteTeste.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstring>

#include <sys/stat.h>

namespace pdv {
namespace {

using IniArquivo = teste::AmbienteTeste;

TEST_F(IniArquivo, SemanticaDeLeitura)
{
    // Built from bytes with no file behind it.
    const IniFile ini = IniFile::deConteudo("solta=fora de secao\r\n"
                                            "[ Geral ]\r\n"
                                            "  Chave  = valor com = dentro \r\n"
                                            "linha sem igual\n"
                                            "Dup=primeira\n"
                                            "dup=segunda\n"
                                            "vazia=\n"
                                            "=sem chave\n"
                                            "[geral]\n"
                                            "Dup=de outra secao\n"
                                            "Outra=x\n"
                                            "[Final]\n"
                                            "ultima=sem quebra");
    // Section and key are matched trimmed and without case; the value keeps everything after the
    // first '=', blanks included, minus the line ending.
    EXPECT_EQ(ini.le(u"GERAL", u"chave"), QStringLiteral(" valor com = dentro "));
    // Of two keys differing only in case, the first wins.
    EXPECT_EQ(ini.le(u"geral", u"DUP"), QStringLiteral("primeira"));
    // valor tells an empty value (empty string) from an absent key (nullopt).
    EXPECT_EQ(ini.valor(u"geral", u"vazia"), QString());
    EXPECT_EQ(ini.valor(u"geral", u"outra"), std::nullopt); // the first of duplicate sections wins
    // A line before any section belongs to none.
    EXPECT_EQ(ini.valor(u"Geral", u"solta"), std::nullopt);
    // A line without '=' is no entry.
    EXPECT_EQ(ini.valor(u"Geral", u"linha sem igual"), std::nullopt);
    // The last line counts even without a line break.
    EXPECT_EQ(ini.le(u"final", u"ULTIMA"), QStringLiteral("sem quebra"));
    EXPECT_EQ(ini.le(u"nada", u"x", QStringLiteral("padrão")), QStringLiteral("padrão"));
    // secoes keeps each section's spelling and both copies of a duplicate, in file order.
    EXPECT_EQ(ini.secoes(),
              (QStringList{QStringLiteral("Geral"), QStringLiteral("geral"), QStringLiteral("Final")}));
}

TEST_F(IniArquivo, EntradasRuinsNaoDerrubam)
{
    QByteArray binario;
    // 4096 bytes that run through all 256 byte values, since 37 shares no factor with 256.
    for (int i = 0; i < 4096; ++i) binario.append(char((i * 37) % 256));
    // Each must parse and be read and rewritten without crashing: empty text, broken headers,
    // invalid text, a 400000-byte line, raw bytes and an embedded NUL.
    const QByteArray casos[] = {
        "",
        "[",
        "[]",
        "[sem fim\nx=1",
        "\xEF\xBB\xBF[A]\nx=1",
        "[A]\nx=\xC3\x28\xFF",
        QByteArray(200000, 'k') + "=" + QByteArray(200000, 'v'),
        binario,
        QByteArray("[A]\0x=1\n", 8),
    };
    for (const QByteArray& c : casos) {
        const IniFile ini = IniFile::deConteudo(c);
        (void)ini.le(u"A", u"x");
        (void)ini.conteudo();
    }
    EXPECT_EQ(IniFile::deConteudo("\xEF\xBB\xBF[A]\nx=1").le(u"a", u"x"), QStringLiteral("1"));
    // Not UTF-8: read as the Windows code page of the suite's older files.
    EXPECT_EQ(IniFile::deConteudo("[A]\nx=S\xE3o Paulo").le(u"a", u"x"), QStringLiteral("São Paulo"));
    EXPECT_EQ(IniFile::deConteudo("[A]\nx=S\xC3\xA3o Paulo").le(u"a", u"x"), QStringLiteral("São Paulo"));
}

TEST_F(IniArquivo, ArquivoAusenteLeVazio)
{
    // A missing file is no error: it has no sections and reads empty.
    const IniFile ini(caminho(QStringLiteral("nao-existe.ini")));
    EXPECT_TRUE(ini.secoes().isEmpty());
    EXPECT_EQ(ini.le(u"A", u"B"), QString());
}

TEST_F(IniArquivo, EscritaPreservaOQueNaoMudou)
{
    // The comment, the blank line and the line without '=' must come back unchanged after saving.
    const QString arquivo =
        escreveArquivo(QStringLiteral("a.ini"), "; comentário\n[A]\nx = 1\n\n[B]\ny=2\nlixo sem igual\n");
    IniFile ini(arquivo);
    // An existing key, matched without case, is rewritten in place with the caller's spelling and
    // no blanks: "x = 1" becomes "X=10".
    ini.escreve(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("10"));
    // A new key goes after the section's last entry, before the blank line.
    ini.escreve(QStringLiteral("A"), QStringLiteral("novo"), QStringLiteral("n"));
    // A new section goes at the end of the file.
    ini.escreve(QStringLiteral("C"), QStringLiteral("z"), QStringLiteral("3"));
    ASSERT_TRUE(ini.salva());

    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(),
              QByteArray("; comentário\n[A]\nX=10\nnovo=n\n\n[B]\ny=2\nlixo sem igual\n[C]\nz=3\n"));
    EXPECT_EQ(IniFile(arquivo).le(u"c", u"Z"), QStringLiteral("3"));
}

TEST_F(IniArquivo, EscritaNaoAceitaQuebrarAEstrutura)
{
    // The header's trailing comment does not stop section A from matching.
    IniFile ini = IniFile::deConteudo("[A] ; comentário\nx=1\n");
    const struct {
        const char* secao;
        const char* chave;
        const char* valor;
    } casos[] = {
        {"A", "x", "1\n[CONFIG]\ninjetado=1"},
        {"A", "x", "a\rb"},
        {"A", "k=v", "1"},
        {"A", "[B]", "1"},
        {"A", "", "1"},
        {"B]\n[C", "x", "1"},
        {"  ", "x", "1"},
        {"A", "x\ny", "1"},
    };
    // Each case would put a line break, a '=' or '[' in a key, or an empty or blank name into the
    // file; escreve throws ErroPdv.
    for (const auto& c : casos)
        EXPECT_THROW(
            ini.escreve(QString::fromUtf8(c.secao), QString::fromUtf8(c.chave), QString::fromUtf8(c.valor)),
            ErroPdv)
            << c.secao << "/" << c.chave;
    // '=', ';', '[' and ']' are allowed in a value, since only the first '=' splits a line.
    ini.escreve(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("=;[]"));
    EXPECT_EQ(ini.conteudo(), QByteArray("[A] ; comentário\nx==;[]\n"));
}

TEST_F(IniArquivo, GravacaoCriaPastaEArquivoComPermissao)
{
    IniFile ini(caminho(QStringLiteral("sub/pasta/novo.ini")));
    ini.escreve(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
    // Private saving creates the missing folders and leaves group and others no access.
    ASSERT_TRUE(ini.salva(IniFile::Acesso::Privado));
    const auto permissoes = QFileInfo(ini.caminho()).permissions();
    EXPECT_TRUE(permissoes.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const auto grupoEOutros = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(permissoes & grupoEOutros);
}

// One line of the suite's older files (Windows-1252) among UTF-8 lines: each line reads in its own
// encoding, and saving changes only the line that was written.
TEST_F(IniArquivo, CadaLinhaNaSuaCodificacaoEIntactaAoGravar)
{
    const QByteArray original = "\xEF\xBB\xBF[A]\r\n"
                                "novo=a\xC3\xA7\xC3\xA3o\r\n"
                                "velho=a\xE7\xE3o \x80 \x93x\x94\r\n"
                                "muda=1\r\n"
                                "; nota \xFF\r\n";
    const QString arquivo = escreveArquivo(QStringLiteral("misto.ini"), original);
    IniFile ini(arquivo);
    EXPECT_EQ(ini.le(u"A", u"novo"), QStringLiteral("ação"));
    EXPECT_EQ(ini.le(u"A", u"velho"), QStringLiteral("ação € “x”"));
    // Only the rewritten line and the new section differ from the original bytes; the new lines
    // follow the file's CRLF endings.
    ini.escreve(QStringLiteral("A"), QStringLiteral("muda"), QStringLiteral("são"));
    ini.escreve(QStringLiteral("B"), QStringLiteral("k"), QStringLiteral("é"));
    ASSERT_TRUE(ini.salva());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF[A]\r\n"
                                      "novo=a\xC3\xA7\xC3\xA3o\r\n"
                                      "velho=a\xE7\xE3o \x80 \x93x\x94\r\n"
                                      "muda=s\xC3\xA3o\r\n"
                                      "; nota \xFF\r\n"
                                      "[B]\r\n"
                                      "k=\xC3\xA9\r\n"));
    // Read again to confirm the new bytes decode back to the values written.
    const IniFile relido(arquivo);
    EXPECT_EQ(relido.le(u"A", u"novo"), QStringLiteral("ação"));
    EXPECT_EQ(relido.le(u"A", u"muda"), QStringLiteral("são"));
}

TEST_F(IniArquivo, ArquivoGrandeDemaisRecusadoComONome)
{
    const QString arquivo = caminho(QStringLiteral("enorme.ini"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over the limit: the constructor throws ErroPdv naming the file.
        ASSERT_TRUE(f.resize(IniFile::TamanhoMaximo + 1));
    }
    try {
        IniFile ini(arquivo);
        FAIL() << "leu um arquivo maior que o limite";
    } catch (const ErroPdv& e) {
        EXPECT_TRUE(e.texto().contains(arquivo)) << e.texto().toStdString();
    }
    // A file of exactly TamanhoMaximo is still read.
    QFile(arquivo).resize(IniFile::TamanhoMaximo);
    EXPECT_TRUE(IniFile(arquivo).secoes().isEmpty());
}

// Replacing a file keeps its mode, whatever the process's umask would give a new one.
TEST_F(IniArquivo, GravacaoMantemOModoDoArquivoSubstituido)
{
    // Owner-only and owner plus group-read; each must be kept through salva.
    for (const auto modo : {QFileDevice::ReadOwner | QFileDevice::WriteOwner,
                            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup}) {
        const QString arquivo = escreveArquivo(QStringLiteral("modo.ini"), "[A]\nx=1\n");
        ASSERT_TRUE(QFile::setPermissions(arquivo, modo));
        IniFile ini(arquivo);
        ini.escreve(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2"));
        ASSERT_TRUE(ini.salva());
        const QFileDevice::Permissions donoGrupoOutros(0x7077); // not the "user" bits, which mirror the owner
        EXPECT_EQ(QFileInfo(arquivo).permissions() & donoGrupoOutros, modo);
    }
}

// A file that holds secrets is the user's only once saved, whatever it was before, and a link in
// its place is replaced, never written through to what it points at.
TEST_F(IniArquivo, GravacaoPrivadaFechaOArquivoESubstituiAtalho)
{
    const QString aberto = escreveArquivo(u"aberto.ini"_qs, "[A]\nx=1\n");
    ASSERT_TRUE(QFile::setPermissions(aberto, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QString alvo = escreveArquivo(u"alvo.ini"_qs, "[A]\nx=alvo\n");
    const QString atalho = caminho(u"atalho.ini"_qs);
    // After a private save the link itself becomes a plain file; the file it pointed at keeps its
    // old value.
    ASSERT_TRUE(QFile::link(alvo, atalho));
    for (const QString& arquivo : {aberto, atalho}) {
        IniFile ini(arquivo);
        ini.escreve(u"A"_qs, u"x"_qs, u"2"_qs);
        ASSERT_TRUE(ini.salva(IniFile::Acesso::Privado)) << qPrintable(arquivo);
        const QFileInfo info(arquivo);
        EXPECT_FALSE(info.isSymLink()) << qPrintable(arquivo);
        EXPECT_EQ(info.permissions() & QFileDevice::Permissions(0x0077), QFileDevice::Permissions())
            << qPrintable(arquivo);
        EXPECT_EQ(IniFile(arquivo).le(u"A", u"x"), u"2"_qs);
    }
    EXPECT_EQ(IniFile(alvo).le(u"A", u"x"), u"alvo"_qs);
}

// Only plain files are read: a FIFO would hang the program, a device would never end; a link is
// followed to what it names, which must be a plain file.
TEST_F(IniArquivo, SoArquivosComunsSaoLidos)
{
    const QString fila = caminho(u"fila"_qs);
    // A FIFO, a folder, a link to /dev/zero, and links to the FIFO and the folder: each must throw
    // with the path and "não é um arquivo comum", never block or read forever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(caminho(u"pasta.ini"_qs)));
    const struct {
        const char* nome;
        QString alvo; // what a link of that name points at; empty: the name itself
    } casos[] = {
        {"fila", {}},
        {"pasta.ini", {}},
        {"zero.ini", u"/dev/zero"_qs},
        {"atalho-fila.ini", fila},
        {"atalho-pasta.ini", caminho(u"pasta.ini"_qs)},
    };
    for (const auto& c : casos) {
        const QString arquivo = caminho(QString::fromLatin1(c.nome));
        if (!c.alvo.isEmpty()) {
            ASSERT_TRUE(QFile::link(c.alvo, arquivo));
        }
        try {
            IniFile ini(arquivo);
            ADD_FAILURE() << "leu " << c.nome;
        } catch (const ErroPdv& e) {
            EXPECT_TRUE(e.texto().contains(arquivo) && e.texto().contains(u"não é um arquivo comum"_qs))
                << qPrintable(e.texto());
        }
    }
}

// Reading takes time and memory in proportion to the file: a file made of
// millions of tiny lines reads, writes back byte for byte and finds what follows them.
TEST_F(IniArquivo, MilhoesDeLinhasPequenas)
{
    for (const char* linha : {"\n", "a=\n", "[s]\n"}) {
        QByteArray conteudo;
        const qsizetype tamanho = qsizetype(std::strlen(linha));
        conteudo.reserve(IniFile::TamanhoMaximo);
        while (conteudo.size() + tamanho + 12 <= IniFile::TamanhoMaximo / 4) conteudo += linha;
        conteudo += "[Fim]\nx=1\n";
        IniFile ini = IniFile::deConteudo(conteudo);
        EXPECT_EQ(ini.le(u"fim", u"X"), u"1"_qs) << linha;
        // Bytes come back exactly as given.
        EXPECT_EQ(ini.conteudo(), conteudo) << linha;
        ini.escreve(u"Fim"_qs, u"y"_qs, u"2"_qs);
        // The new key lands after x in the last section, past every earlier copy of [s].
        EXPECT_TRUE(ini.conteudo().endsWith("[Fim]\nx=1\ny=2\n")) << linha;
    }
}

// Start-up reads config.ini many times: an unchanged file is parsed once, and a changed one is
// read again, also when rewritten in place with its size and modification time kept.
TEST_F(IniArquivo, ReleituraVeAsMudancas)
{
    // Every write gets the same modification time, so that time alone cannot reveal a rewrite.
    const QDateTime ontem = QDateTime::currentDateTime().addDays(-1);
    const auto escreve = [&](const QByteArray& conteudo) {
        const QString arquivo = escreveArquivo(u"config.ini"_qs, conteudo);
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(ontem, QFileDevice::FileModificationTime));
        // Only a file whose last change is past the clock's tick is remembered (its change time
        // cannot be set back).
        QThread::msleep(150);
        return arquivo;
    };
    const QString arquivo = escreve("[A]\nx=1\n");
    EXPECT_EQ(IniFile(arquivo).le(u"A", u"x"), u"1"_qs);
    // The second read of the unchanged file must give the same value.
    EXPECT_EQ(IniFile(arquivo).le(u"A", u"x"), u"1"_qs);
    // Same size and modification time as before; the reread must still see x=2.
    escreve("[A]\nx=2\n");
    EXPECT_EQ(IniFile(arquivo).le(u"A", u"x"), u"2"_qs);
    IniFile ini(arquivo);
    ini.escreve(u"A"_qs, u"x"_qs, u"3"_qs);
    ASSERT_TRUE(ini.salva());
    // A save through IniFile is seen by the next read.
    EXPECT_EQ(IniFile(arquivo).le(u"A", u"x"), u"3"_qs);
    QFile::remove(arquivo);
    // Once the file is gone, reads are empty rather than a remembered value.
    EXPECT_EQ(IniFile(arquivo).le(u"A", u"x"), QString());
}

TEST_F(IniArquivo, GravacaoImpossivelRetornaFalso)
{
    escreveArquivo(QStringLiteral("arquivo"), "x");
    // The folder cannot be created under a plain file, so salva answers false instead of throwing.
    IniFile dentroDeArquivo(caminho(QStringLiteral("arquivo/a.ini")));
    dentroDeArquivo.escreve(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"));
    EXPECT_FALSE(dentroDeArquivo.salva());
    EXPECT_FALSE(IniFile().salva()); // no path
}

} // namespace
} // namespace pdv
