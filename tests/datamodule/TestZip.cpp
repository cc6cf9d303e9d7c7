#include "datamodule/zip/ZipEscritor.h"
#include "datamodule/zip/ZipLeitor.h"
#include "support/AmbienteTeste.h"
#include "support/ImprimeQString.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>

#include <zip.h>

#include <utility>
#include <vector>

#include <sys/stat.h>
#include <vector>

namespace pdv {
namespace {

using Entradas =
    std::vector<std::pair<QByteArray, QByteArray>>; // name, data; a name ending in "/" is a folder

class ZipTeste : public teste::AmbienteTeste {
protected:
    // Everything under `relativo` (files and folders), relative to it and sorted.
    QStringList conteudo(const QString& relativo) const
    {
        const QDir raiz(caminho(relativo));
        QStringList nomes;
        QDirIterator i(raiz.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
        while (i.hasNext()) nomes << raiz.relativeFilePath(i.next());
        nomes.sort();
        return nomes;
    }

    QByteArray le(const QString& relativo) const
    {
        QFile f(caminho(relativo));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(relativo);
        return f.readAll();
    }

    // An archive made with libzip alone, entries in the given order; stored uncompressed when
    // `armazena`, so that the data can be found in the file.
    QString pacote(const QString& relativo, const Entradas& entradas, bool armazena = false) const
    {
        const QString arquivo = caminho(relativo);
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        int erro = 0;
        zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
        EXPECT_NE(z, nullptr);
        if (!z) return arquivo;
        for (const auto& [nome, dados] : entradas) {
            zip_int64_t i = -1;
            if (nome.endsWith('/')) {
                i = zip_dir_add(z, nome.constData(), ZIP_FL_ENC_UTF_8);
            } else {
                zip_source_t* fonte = zip_source_buffer(z, dados.constData(), zip_uint64_t(dados.size()), 0);
                i = zip_file_add(z, nome.constData(), fonte, ZIP_FL_ENC_UTF_8);
                if (i >= 0 && armazena) zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
            }
            EXPECT_GE(i, 0) << nome.constData() << ": " << zip_strerror(z);
        }
        EXPECT_EQ(zip_close(z), 0) << zip_strerror(z);
        return arquivo;
    }
};

// Larger than one read block, with every byte value (zeros included).
QByteArray binario()
{
    QByteArray dados;
    for (int i = 0; i < 300000; ++i) dados.append(char((i * 131 + i / 256) % 256));
    return dados;
}

TEST_F(ZipTeste, CompactaEExtraiIgual)
{
    const QByteArray texto = "primeira linha\r\nsegunda linha\n";
    const QString leia = escreveArquivo(u"origem/leia.txt"_qs, texto);
    const QString dados = escreveArquivo(u"origem/sub/dados.bin"_qs, binario());
    const QString destino = caminho(u"pacote.zip"_qs);

    ZipEscritor escritor;
    escritor.arquivos = {leia};
    escritor.compacta(destino);
    escritor.arquivos = {leia, dados};
    escritor.compacta(destino); // replaces the first archive
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{u"pacote.zip"_qs}); // no temporary left

    ZipLeitor leitor;
    ASSERT_EQ(leitor.extrai(destino, caminho(u"saida"_qs)), ZipLeitor::Sucesso)
        << qPrintable(leitor.ultimoErro());
    EXPECT_EQ(leitor.ultimoErro(), QString());
    EXPECT_EQ(conteudo(u"saida"_qs), (QStringList{u"dados.bin"_qs, u"leia.txt"_qs})); // base names only
    EXPECT_EQ(le(u"saida/leia.txt"_qs), texto);
    EXPECT_EQ(le(u"saida/dados.bin"_qs), binario());
}

TEST_F(ZipTeste, ExtraiPastasENomesComPontos)
{
    // Names other tools write: folder entries, "\" separators, ".." inside a name rather than as one.
    const QString arquivo = pacote(u"pacote.zip"_qs, {{"vazia/", {}},
                                                      {"sub/interna/x.txt", "x"},
                                                      {"win\\y.txt", "y"},
                                                      {"versao..2.txt", "v"},
                                                      {"..oculto", "o"}});
    ZipLeitor leitor;
    ASSERT_EQ(leitor.extrai(arquivo, caminho(u"saida"_qs)), ZipLeitor::Sucesso)
        << qPrintable(leitor.ultimoErro());
    EXPECT_EQ(conteudo(u"saida"_qs),
              (QStringList{u"..oculto"_qs, u"sub"_qs, u"sub/interna"_qs, u"sub/interna/x.txt"_qs, u"vazia"_qs,
                           u"versao..2.txt"_qs, u"win"_qs, u"win/y.txt"_qs}));
    EXPECT_EQ(le(u"saida/sub/interna/x.txt"_qs), "x");
    EXPECT_EQ(le(u"saida/win/y.txt"_qs), "y");
}

TEST_F(ZipTeste, EntradaInseguraRecusaOPacoteInteiro)
{
    const std::vector<QByteArray> nomes = {"../fora.txt", "..\\fora.txt", "a/../../b",  "a\\..\\..\\b",
                                           "/abs.txt",    "\\abs.txt",    "C:fora.txt", ""};
    int n = 0;
    for (const QByteArray& nome : nomes) {
        SCOPED_TRACE(nome.constData());
        const QString caso = u"caso%1"_qs.arg(++n);
        // The good entry comes first: it must not be written either.
        const QString arquivo = pacote(caso + u"/pacote.zip"_qs, {{"bom.txt", "bom"}, {nome, "mau"}});
        ZipLeitor leitor;
        EXPECT_EQ(leitor.extrai(arquivo, caminho(caso + u"/saida/dentro"_qs)), ZipLeitor::EntradaInsegura);
        EXPECT_TRUE(leitor.ultimoErro().contains(QString::fromUtf8(nome))) << qPrintable(leitor.ultimoErro());
        EXPECT_EQ(conteudo(caso), QStringList{u"pacote.zip"_qs});
    }
}

TEST_F(ZipTeste, PacoteAusenteOuDanificado)
{
    QByteArray aleatorio(4096, Qt::Uninitialized);
    QRandomGenerator gerador(17);
    for (char& c : aleatorio) c = char(gerador.bounded(256));
    escreveArquivo(u"aleatorio.zip"_qs, aleatorio);

    // A stored entry with one byte changed near its end: the damage shows after blocks were read.
    const QByteArray dados = binario();
    const QString corrompido = pacote(u"corrompido.zip"_qs, {{"dados.bin", dados}}, true);
    QByteArray bytes = le(u"corrompido.zip"_qs);
    const qsizetype inicio = bytes.indexOf(dados.left(64));
    ASSERT_GE(inicio, 0);
    bytes[inicio + dados.size() - 10] = char(bytes[inicio + dados.size() - 10] ^ 0x55);
    escreveArquivo(u"corrompido.zip"_qs, bytes);

    for (const QString& nome : {u"ausente.zip"_qs, u"aleatorio.zip"_qs, u"corrompido.zip"_qs}) {
        SCOPED_TRACE(qPrintable(nome));
        const QString saida = u"saida-"_qs + nome;
        ZipLeitor leitor;
        EXPECT_EQ(leitor.extrai(caminho(nome), caminho(saida)), ZipLeitor::PacoteIlegivel);
        EXPECT_FALSE(leitor.ultimoErro().isEmpty());
        // Nothing under the entry's name, not even part of it.
        EXPECT_EQ(conteudo(saida), QStringList());
    }
}

// Links someone left in the destination beforehand: a file link is replaced by the file, never
// written through; a folder link stops the handing over before any file moves.
TEST_F(ZipTeste, AtalhosNoDestinoNaoLevamParaFora)
{
    const QString fora = escreveArquivo(u"fora/vitima.ini"_qs, "intacto");
    const QString saida = caminho(u"saida/"_qs);
    QDir().mkpath(saida);
    ASSERT_TRUE(QFile::link(fora, saida + u"Regra_w1.ini"_qs));
    const QString arquivo = pacote(u"regras.zip"_qs, {{"Regra_w1.ini", "novo"}});
    ZipLeitor leitor;
    ASSERT_EQ(leitor.extrai(arquivo, saida), ZipLeitor::Sucesso) << qPrintable(leitor.ultimoErro());
    EXPECT_FALSE(QFileInfo(saida + u"Regra_w1.ini"_qs).isSymLink());
    EXPECT_EQ(le(u"saida/Regra_w1.ini"_qs), "novo");
    EXPECT_EQ(le(u"fora/vitima.ini"_qs), "intacto");

    ASSERT_TRUE(QFile::link(caminho(u"fora"_qs), saida + u"sub"_qs));
    const QString comPasta = pacote(u"sub.zip"_qs, {{"a.txt", "a"}, {"sub/novo.txt", "novo"}});
    EXPECT_EQ(leitor.extrai(comPasta, saida), ZipLeitor::FalhaGravacao);
    EXPECT_EQ(conteudo(u"fora"_qs), QStringList{u"vitima.ini"_qs});
    EXPECT_FALSE(QFileInfo::exists(saida + u"a.txt"_qs)); // nothing handed over
    EXPECT_EQ(conteudo(u"saida"_qs), (QStringList{u"Regra_w1.ini"_qs, u"sub"_qs}));
}

// An archive that expands far beyond what it is (a zip bomb), or beyond the total the program
// accepts, is refused before anything is written; a failure halfway leaves nothing of the entries
// before it.
TEST_F(ZipTeste, BombaEFalhaNoMeioNaoDeixamNada)
{
    const QByteArray zeros(4 * 1024 * 1024, '\0'); // compresses about a thousand times
    const QString bomba = pacote(u"bomba.zip"_qs, {{"bom.txt", "bom"}, {"zeros.bin", zeros}});
    ZipLeitor leitor;
    EXPECT_EQ(leitor.extrai(bomba, caminho(u"saida-bomba"_qs)), ZipLeitor::PacoteGrande);
    EXPECT_EQ(conteudo(u"saida-bomba"_qs), QStringList());

    const QByteArray dados = binario();
    const QString meio = pacote(u"meio.zip"_qs, {{"primeiro.txt", "primeiro"}, {"dados.bin", dados}}, true);
    QByteArray bytes = le(u"meio.zip"_qs);
    const qsizetype inicio = bytes.indexOf(dados.left(64));
    ASSERT_GE(inicio, 0);
    bytes[inicio + dados.size() - 10] = char(bytes[inicio + dados.size() - 10] ^ 0x55);
    escreveArquivo(u"meio.zip"_qs, bytes);
    EXPECT_EQ(leitor.extrai(meio, caminho(u"saida-meio"_qs)), ZipLeitor::PacoteIlegivel);
    EXPECT_EQ(conteudo(u"saida-meio"_qs), QStringList());

    // A FIFO in the archive's place is no archive, and nothing waits for it.
    const QString fila = caminho(u"fila.zip"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);
    EXPECT_EQ(leitor.extrai(fila, caminho(u"saida-fila"_qs)), ZipLeitor::PacoteIlegivel);
}

TEST_F(ZipTeste, FalhaAoCompactarPreservaOPacoteAnterior)
{
    const QString bom = escreveArquivo(u"origem/bom.txt"_qs, "bom");
    const QString ausente = caminho(u"origem/ausente.txt"_qs);
    const QString repetido = escreveArquivo(u"origem/sub/bom.txt"_qs, "outro");
    const QString destino = caminho(u"alvo/pacote.zip"_qs);
    QDir().mkpath(caminho(u"alvo"_qs));
    struct Caso {
        const char* descricao;
        QStringList arquivos;
        QString nomeado; // the file the message names
    };
    const std::vector<Caso> casos = {
        {"arquivo ausente", {bom, ausente}, ausente},
        {"nome repetido", {bom, repetido}, repetido},
        {"lista vazia", {}, destino},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        ZipEscritor escritor;
        escritor.arquivos = c.arquivos;
        for (const QByteArray& anterior : {QByteArray(), QByteArray("pacote anterior")}) {
            QFile::remove(destino);
            if (!anterior.isNull()) escreveArquivo(u"alvo/pacote.zip"_qs, anterior);
            try {
                escritor.compacta(destino);
                ADD_FAILURE() << "compactou";
            } catch (const ErroPdv& e) {
                EXPECT_TRUE(e.texto().contains(u"\"%1\""_qs.arg(c.nomeado))) << e.what();
            }
            EXPECT_EQ(conteudo(u"alvo"_qs),
                      anterior.isNull() ? QStringList() : QStringList{u"pacote.zip"_qs});
            if (!anterior.isNull()) {
                EXPECT_EQ(le(u"alvo/pacote.zip"_qs), anterior);
            }
        }
    }

    ZipEscritor escritor;
    escritor.arquivos = {bom};
    EXPECT_THROW(escritor.compacta(caminho(u"sem/pasta/pacote.zip"_qs)), ErroPdv);
}

} // namespace
} // namespace pdv
