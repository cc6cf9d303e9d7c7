#include "datamodule/zip/ZipLeitor.h"

#include "core/PonteiroC.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <zip.h>

#include <memory>

namespace pdv {

namespace {

// Large entries pass through in blocks of this size rather than whole.
constexpr qsizetype TamanhoBloco = 64 * 1024;

using Pacote = PonteiroC<zip_t, zip_discard>; // read only: nothing to write
using Entrada = PonteiroC<zip_file_t, zip_fclose>;

// A name that could land outside the destination folder; `nome` uses "/" only.
bool inseguro(const QString& nome)
{
    if (nome.isEmpty() || nome.startsWith(u'/')) return true;
    if (nome.size() >= 2 && nome.at(1) == u':') return true; // a drive, as "C:x"
    return nome.split(u'/').contains(QStringLiteral(".."));
}

} // namespace

int ZipLeitor::falha(Codigo codigo, const QString& mensagem)
{
    ultimoErro_ = mensagem;
    return codigo;
}

int ZipLeitor::extrai(const QString& arquivo, const QString& pasta)
{
    ultimoErro_.clear();
    if (!QFileInfo(arquivo).isFile())
        return falha(PacoteIlegivel, QStringLiteral("O pacote \"%1\" não foi encontrado.").arg(arquivo));
    int erro = 0;
    Pacote pacote(zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro));
    const auto danificado = [&] {
        return falha(PacoteIlegivel,
                     QStringLiteral("O pacote \"%1\" está danificado ou não é um arquivo zip.").arg(arquivo));
    };
    if (!pacote) return danificado();

    // Every name is checked before anything is written, so a refused archive leaves no trace.
    QStringList nomes;
    const zip_int64_t total = zip_get_num_entries(pacote.get(), 0);
    for (zip_int64_t i = 0; i < total; ++i) {
        const char* bruto = zip_get_name(pacote.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!bruto) return danificado();
        // Archives made on Windows may separate folders with "\".
        const QString nome = QString::fromUtf8(bruto).replace(u'\\', u'/');
        if (inseguro(nome))
            return falha(EntradaInsegura,
                         QStringLiteral("O pacote \"%1\" foi recusado: o nome da entrada \"%2\" não é seguro "
                                        "(caminho absoluto, \"..\" ou vazio). Nenhum arquivo foi extraído.")
                             .arg(arquivo, QString::fromUtf8(bruto)));
        nomes << nome;
    }

    const QDir destino(pasta);
    for (zip_int64_t i = 0; i < total; ++i) {
        const QString& nome = nomes.at(i);
        const QString caminho = destino.filePath(nome);
        const QString pastaArquivo = nome.endsWith(u'/') ? caminho : QFileInfo(caminho).absolutePath();
        if (!QDir().mkpath(pastaArquivo))
            return falha(FalhaGravacao,
                         QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(pastaArquivo));
        if (nome.endsWith(u'/')) continue;
        if (const int codigo = extraiEntrada(pacote.get(), i, nome, caminho)) return codigo;
    }
    return Sucesso;
}

int ZipLeitor::extraiEntrada(zip* pacote, qint64 indice, const QString& nome, const QString& caminho)
{
    Entrada entrada(zip_fopen_index(pacote, zip_uint64_t(indice), 0));
    if (!entrada)
        return falha(PacoteIlegivel, QStringLiteral("A entrada \"%1\" do pacote não pôde ser lida (%2).")
                                         .arg(nome, QString::fromUtf8(zip_strerror(pacote))));
    // Written under a temporary name and renamed when complete: no half file under the real name.
    QSaveFile saida(caminho);
    if (!saida.open(QIODevice::WriteOnly))
        return falha(FalhaGravacao,
                     QStringLiteral("Não foi possível gravar \"%1\": %2").arg(caminho, saida.errorString()));
    QByteArray bloco(TamanhoBloco, Qt::Uninitialized);
    for (;;) {
        const zip_int64_t lidos = zip_fread(entrada.get(), bloco.data(), zip_uint64_t(bloco.size()));
        if (lidos < 0)
            return falha(PacoteIlegivel, QStringLiteral("A entrada \"%1\" do pacote está danificada (%2).")
                                             .arg(nome, QString::fromUtf8(zip_file_strerror(entrada.get()))));
        if (lidos == 0) break;
        if (saida.write(bloco.constData(), lidos) != lidos) break; // commit reports the error
    }
    if (!saida.commit())
        return falha(FalhaGravacao,
                     QStringLiteral("Não foi possível gravar \"%1\": %2").arg(caminho, saida.errorString()));
    return Sucesso;
}

} // namespace pdv
