/*
 * Packs the paths in arquivos into one zip archive at a destination path. It first checks the
 * whole list: the list must not be empty, each path must be an existing file, and no two may share
 * a base name. It then writes the archive through libzip into a temporary file beside the
 * destination and renames it over the destination. Each failure throws ErroPdv through falha;
 * libzip error codes become messages through motivo.
 */
#include "datamodule/zip/ZipEscritor.h"

#include "core/Excecoes.h"
#include "core/PonteiroC.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <zip.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace pdv {

namespace {

// Marked noreturn so each caller can treat a failed check as leaving compacta.
[[noreturn]] void falha(const QString& arquivo, const QString& motivo)
{
    throw ErroPdv(QStringLiteral("Não foi possível compactar \"%1\": %2").arg(arquivo, motivo));
}

// The user's words for the failures one can act on; libzip's own text for the rest.
QString motivo(int erroZip)
{
    static const struct {
        int erro;
        const char* texto;
    } conhecidos[] = {
        {ZIP_ER_OPEN, "um dos arquivos não pôde ser aberto."},
        {ZIP_ER_READ, "erro ao ler um dos arquivos."},
        {ZIP_ER_WRITE, "erro de gravação; verifique o espaço livre no disco."},
        {ZIP_ER_TMPOPEN, "a pasta de destino não existe ou não permite gravação."},
        {ZIP_ER_RENAME, "o pacote gravado não pôde receber o nome final."},
        {ZIP_ER_MEMORY, "memória insuficiente."},
    };
    for (const auto& c : conhecidos)
        if (c.erro == erroZip) return QString::fromUtf8(c.texto);
    // libzip formats a message only from a zip_error_t, so one is built around the bare code and
    // released after copying its text.
    zip_error_t erro;
    zip_error_init_with_code(&erro, erroZip);
    const QString texto = QString::fromUtf8(zip_error_strerror(&erro));
    zip_error_fini(&erro);
    return texto;
}

// The archive's most recent libzip error code, used after a call on it has failed.
int erroDe(zip_t* pacote)
{
    return zip_error_code_zip(zip_get_error(pacote));
}

// Replaces `destino` in one step, so it is never missing nor partly written.
bool renomeia(const QString& origem, const QString& destino)
{
    // With an error_code this overload reports failure instead of throwing; on POSIX it replaces
    // an existing destination.
    std::error_code erro;
    std::filesystem::rename(std::filesystem::path(origem.toStdU16String()),
                            std::filesystem::path(destino.toStdU16String()), erro);
    return !erro;
}

} // namespace

void ZipEscritor::compacta(const QString& destino) const
{
    if (arquivos.isEmpty()) falha(destino, QStringLiteral("não há arquivos para compactar."));
    QSet<QString> nomes;
    for (const QString& arquivo : arquivos) {
        const QFileInfo info(arquivo);
        if (!info.isFile()) falha(arquivo, QStringLiteral("o arquivo não foi encontrado."));
        // Entries are stored by base name only, so "a/x.txt" and "b/x.txt" would collide inside
        // the archive.
        if (nomes.contains(info.fileName()))
            falha(arquivo, QStringLiteral("outro arquivo da lista tem o mesmo nome."));
        nomes.insert(info.fileName());
    }

    // A fresh name in the same folder: libzip creates it only when the archive is complete, and
    // the rename then replaces the target at once.
    const QString temporario = QStringLiteral("%1.%2.tmp")
                                   .arg(destino)
                                   .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    // zip_open sets this to a libzip code only when it fails, which is why motivo reads it rather
    // than the archive's own error.
    int erro = 0;
    PonteiroC<zip_t, zip_discard> pacote(
        zip_open(QFile::encodeName(temporario).constData(), ZIP_CREATE | ZIP_EXCL, &erro));
    if (!pacote) falha(destino, motivo(erro));
    for (const QString& arquivo : arquivos) {
        // Offsets 0, 0 take the whole file; libzip reads it only during zip_close, so read errors
        // surface there.
        zip_source_t* fonte = zip_source_file(pacote.get(), QFile::encodeName(arquivo).constData(), 0, 0);
        if (!fonte) falha(arquivo, motivo(erroDe(pacote.get())));
        const QByteArray nome = QFileInfo(arquivo).fileName().toUtf8();
        const zip_int64_t indice = zip_file_add(pacote.get(), nome.constData(), fonte, ZIP_FL_ENC_UTF_8);
        // A source that zip_file_add refused still belongs to the caller and is freed here; one it
        // accepted belongs to the archive.
        if (indice < 0) {
            zip_source_free(fonte);
            falha(arquivo, motivo(erroDe(pacote.get())));
        }
        if (zip_set_file_compression(pacote.get(), zip_uint64_t(indice), ZIP_CM_DEFLATE, 0) < 0)
            falha(arquivo, motivo(erroDe(pacote.get())));
    }
    // A failed zip_close leaves the archive open, still owned by the pointer; on success libzip
    // has freed it, so release stops a second release.
    if (zip_close(pacote.get()) < 0) falha(destino, motivo(erroDe(pacote.get())));
    pacote.release();
    if (!renomeia(temporario, destino)) {
        // The finished temporary archive is removed so no stray file stays beside the destination.
        QFile::remove(temporario);
        falha(destino, QStringLiteral("o pacote gravado não pôde substituir o arquivo existente."));
    }
}

} // namespace pdv
