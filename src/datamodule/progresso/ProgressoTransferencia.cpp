#include "datamodule/progresso/ProgressoTransferencia.h"

#include "config/Globais.h"
#include "config/Mensagens.h"
#include "core/Conversoes.h"
#include "core/Excecoes.h"

namespace pdv {

namespace {

QString hhnnss(qint64 ms)
{
    // As a time of day: past 24 hours it starts again.
    return QTime(0, 0).addMSecs(int(std::max<qint64>(ms, 0) % 86400000)).toString(QStringLiteral("HH:mm:ss"));
}

// Whole percent of `tamanho` that `movido` is; 0 for an empty size.
qint64 percentual(Currency movido, Currency tamanho)
{
    return tamanho.bruto() > 0 ? movido.bruto() * 100 / tamanho.bruto() : 0;
}

} // namespace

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
    if (movido == Currency() || tamanho_ == Currency()) return;
    MostraStatus(Texto(direcao_, bytes, tamanho_, inicio_.msecsTo(agora)),
                 Currency(int(percentual(movido, tamanho_))));
}

QString ProgressoTransferencia::Texto(Direcao direcao, qint64 bytes, Currency tamanho, qint64 decorridoMs)
{
    const Currency movido = Megabytes(bytes);
    // What is left at the pace so far: size / moved × elapsed − elapsed.
    const qint64 restanteMs =
        movido.bruto() > 0
            ? qint64(double(tamanho.bruto()) / double(movido.bruto()) * double(decorridoMs)) - decorridoMs
            : 0;
    // The first call may come in the same millisecond as the start: no speed yet.
    const double segundos = double(decorridoMs) / 1000.0;
    const Currency velocidade =
        segundos > 0 ? Currency::deDouble(double(bytes) / 1024.0 / segundos) : Currency();
    return QStringLiteral("FTP ") +
           (direcao == Upload ? QStringLiteral("Upload") : QStringLiteral("Download")) +
           QStringLiteral(":  ") + CurrToStr2(2, false, movido) + QStringLiteral(" de ") +
           CurrToStr2(2, false, tamanho) + QStringLiteral(" MB. (") +
           QString::number(percentual(movido, tamanho)) + QStringLiteral("%)   ") + QStringLiteral("\n\n") +
           QStringLiteral("Tempo Decorrido:  ") + hhnnss(decorridoMs) + u'\n' +
           QStringLiteral("Tempo Restante:  ") + hhnnss(restanteMs) + u'\n' +
           QStringLiteral("Velocidade:  ") + CurrToStr2(1, false, velocidade) + QStringLiteral(" KiB/s.");
}

} // namespace pdv
