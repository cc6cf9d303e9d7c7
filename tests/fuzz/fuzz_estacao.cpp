// A station folder laid out from the input, as a hostile or damaged installation could be: each
// file the start-up reads may be a plain file of any bytes and size, a FIFO, a folder, or a link
// to a device, a FIFO, a folder or another file. The start-up's readers must answer (a value, an
// empty reading or an error naming the file) and never hang, crash or read without end.

#include "config/Globais.h"
#include "config/IniFile.h"
#include "core/ArquivoExterno.h"
#include "core/Excecoes.h"
#include "data/registros/tDaoDbf.h"
#include "datamodule/zip/ZipLeitor.h"
#include "nfce/KitNFCe.h"

#include "PastaFuzz.h"

#include <QDir>
#include <QFile>

#include <cstdint>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The files the start-up and the main window read, in the station and the on-line folder.
const char* const Nomes[] = {
    "config.ini",   "online/config.ini",        "off/offlib.ini",  "off/FILIAIS.DBF", "nfce.ini",
    "prn_conf.ini", "NFC-e/Certificados/a.pem", "ecf_Retorno.ini", "ecf_uso.ini",     "recebido.zip",
};
constexpr int QuantosNomes = int(sizeof Nomes / sizeof *Nomes);

enum class Forma { Arquivo, Fila, Pasta, AtalhoZero, AtalhoFila, AtalhoPasta, AtalhoArquivo };
constexpr int QuantasFormas = 7;

// Reads a record: one byte of shape and name, two bytes of size, then that many bytes of content.
struct Leitor {
    const uint8_t* dados;
    size_t resta;
    bool le(uint8_t& forma, QByteArray& conteudo)
    {
        if (resta < 3) return false;
        forma = dados[0];
        const size_t tamanho = std::min<size_t>(size_t(dados[1]) | size_t(dados[2]) << 8, resta - 3);
        conteudo = QByteArray(reinterpret_cast<const char*>(dados + 3), qsizetype(tamanho));
        dados += 3 + tamanho;
        resta -= 3 + tamanho;
        return true;
    }
};

void cria(const QString& raiz, const QString& nome, Forma forma, const QByteArray& conteudo)
{
    const QString caminho = raiz + nome;
    QDir().mkpath(QFileInfo(caminho).path());
    // A name given twice takes its last shape (never writing into a FIFO an earlier one made).
    const QFileInfo antes(caminho);
    if (antes.isDir() && !antes.isSymLink())
        QDir(caminho).removeRecursively();
    else
        ::unlink(QFile::encodeName(caminho).constData());
    const QString fila = raiz + QStringLiteral(".fila");
    const QString outra = raiz + QStringLiteral(".outra");
    switch (forma) {
    case Forma::Arquivo: {
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly)) f.write(conteudo);
        break;
    }
    case Forma::Fila:
        ::mkfifo(QFile::encodeName(caminho).constData(), 0600);
        break;
    case Forma::Pasta:
        QDir().mkpath(caminho);
        break;
    case Forma::AtalhoZero:
        QFile::link(QStringLiteral("/dev/zero"), caminho);
        break;
    case Forma::AtalhoFila:
        ::mkfifo(QFile::encodeName(fila).constData(), 0600);
        QFile::link(fila, caminho);
        break;
    case Forma::AtalhoPasta:
        QDir().mkpath(outra);
        QFile::link(outra, caminho);
        break;
    case Forma::AtalhoArquivo: {
        QFile f(outra + QStringLiteral(".txt"));
        if (f.open(QIODevice::WriteOnly)) f.write(conteudo);
        QFile::link(outra + QStringLiteral(".txt"), caminho);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QString raiz = pdv::fuzz::Pasta() + QStringLiteral("/estacao/");
    QDir(raiz).removeRecursively();
    QDir().mkpath(raiz);
    Leitor leitor{dados, tamanho};
    uint8_t byte = 0;
    QByteArray conteudo;
    while (leitor.le(byte, conteudo))
        cria(raiz, QString::fromLatin1(Nomes[(byte >> 3) % QuantosNomes]),
             static_cast<Forma>((byte & 7) % QuantasFormas), conteudo);

    pdv::PathSistema = raiz;
    pdv::PathOnLine = raiz + QStringLiteral("online/");
    pdv::PathTemp = pdv::fuzz::Pasta() + u'/';
    pdv::PathTempSistema = pdv::fuzz::Pasta() + QStringLiteral("/privada/");
    for (int i = 0; i < QuantosNomes; ++i) {
        const QString arquivo = raiz + QString::fromLatin1(Nomes[i]);
        try {
            const pdv::IniFile ini(arquivo);
            (void)ini.le(u"CONFIG", u"DATABASE");
        } catch (const pdv::ErroPdv&) {
        }
        (void)pdv::LeArquivoExterno(arquivo, 1024 * 1024);
    }
    try {
        pdv::tDaoDbf dbf;
        dbf.AbreTabela(QStringLiteral("FILIAIS.DBF"));
        (void)dbf.Localiza(QStringLiteral("CODIGO"), 1);
    } catch (const pdv::ErroPdv&) {
    }
    pdv::TspdNFCe kit;
    kit.DiretorioCertificados = raiz + QStringLiteral("NFC-e/Certificados");
    kit.DiretorioLog = pdv::fuzz::Pasta() + QStringLiteral("/Log");
    QStringList certificados;
    kit.ListarCertificados(certificados);
    pdv::ZipLeitor zip;
    (void)zip.extrai(raiz + QStringLiteral("recebido.zip"), pdv::fuzz::Pasta() + QStringLiteral("/extraido"));
    return 0;
}
