/*
 * Turns the byte counts of a file transfer into the status window's text. preparaArquivo stores
 * the direction and the size in megabytes and inicio stores the start time; each later trabalho
 * call uses both to build the text and a whole percentage for MostraStatus. fim hands MostraStatus
 * the Sentinela value instead. trabalho shows nothing until preparaArquivo has given a non-zero
 * size, so it is called first for each file, then inicio.
 */
#include "datamodule/transferencia/ProgressoTransferencia.h"

#include "core/Conversoes.h"
#include "core/Excecoes.h"
#include "startup/Globais.h"
#include "startup/Mensagens.h"

namespace pdv {

namespace {

// Negative times count as zero and hours wrap at 24; for example 3 725 000 ms is 3725 s, giving
// "01:02:05".
QString hhnnss(qint64 ms)
{
    const qint64 s = std::max<qint64>(ms, 0) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg((s / 3600) % 24, 2, 10, QChar(u'0'))
        .arg((s / 60) % 60, 2, 10, QChar(u'0'))
        .arg(s % 60, 2, 10, QChar(u'0'));
}

} // namespace

// Fewer than 100 bytes give zero, which trabalho treats as nothing moved yet.
Currency ProgressoTransferencia::Megabytes(qint64 bytes)
{
    // bytes / 1 000 000 with four decimals: the raw value of a Currency is ten-thousandths.
    return Currency::deBruto(bytes / 100);
}

void ProgressoTransferencia::preparaArquivo(Direcao direcao, qint64 bytes)
{
    direcao_ = direcao;
    tamanho_ = Megabytes(bytes);
}

void ProgressoTransferencia::inicio(const QDateTime& agora)
{
    inicio_ = agora;
}

void ProgressoTransferencia::fim()
{
    MostraStatus(Sentinela());
}

void ProgressoTransferencia::trabalho(qint64 bytes, const QDateTime& agora)
{
    if (ModoSistema == -1) return;
    const Currency movido = Megabytes(bytes);
    // This check keeps tamanho_ non-zero for the division below; for example 3 MB of 12 MB gives
    // 30000 × 100 / 120000 = 25.
    if (movido == Currency() || tamanho_ == Currency()) return;
    const qint64 percentual = movido.bruto() * 100 / tamanho_.bruto();
    MostraStatus(Texto(direcao_, bytes, tamanho_, inicio_.msecsTo(agora)), Currency(int(percentual)));
}

QString ProgressoTransferencia::Texto(Direcao direcao, qint64 bytes, Currency tamanho, qint64 decorridoMs)
{
    const Currency movido = Megabytes(bytes);
    // Texto is public and static, so it guards the empty size itself instead of relying on
    // trabalho's check.
    const qint64 percentual = tamanho.bruto() > 0 ? movido.bruto() * 100 / tamanho.bruto() : 0;
    // What is left at the pace so far: size / moved × elapsed − elapsed.
    const qint64 restanteMs =
        movido.bruto() > 0
            ? qint64(double(tamanho.bruto()) / double(movido.bruto()) * double(decorridoMs)) - decorridoMs
            : 0;
    // The first call may come in the same millisecond as the start: no speed yet.
    const double segundos = double(decorridoMs) / 1000.0;
    // For example 3 000 000 bytes in 10 000 ms give about 292.97 KiB/s, and 3 of 12 MB in that
    // time leave 12 / 3 × 10 000 − 10 000 = 30 000 ms.
    const Currency velocidade =
        segundos > 0 ? Currency::deDouble(double(bytes) / 1024.0 / segundos) : Currency();
    return QStringLiteral("FTP ") +
           (direcao == Upload ? QStringLiteral("Upload") : QStringLiteral("Download")) +
           QStringLiteral(":  ") + CurrToStr2(2, false, movido) + QStringLiteral(" de ") +
           CurrToStr2(2, false, tamanho) + QStringLiteral(" MB. (") + QString::number(percentual) +
           QStringLiteral("%)   ") + QStringLiteral("\n\n") + QStringLiteral("Tempo Decorrido:  ") +
           hhnnss(decorridoMs) + u'\n' + QStringLiteral("Tempo Restante:  ") + hhnnss(restanteMs) + u'\n' +
           QStringLiteral("Velocidade:  ") + CurrToStr2(1, false, velocidade) + QStringLiteral(" KiB/s.");
}

} // namespace pdv
