#pragma once
// The file-transfer progress shown in the status window: what moved of how much, the time taken
// and left, and the speed. Fed by whatever transfer client moves the files.

#include "core/Currency.h"

#include <QDateTime>
#include <QString>

namespace pdv {

class ProgressoTransferencia {
public:
    enum Direcao { Download = 0, Upload = 1 };

    // Before each file: its direction and size.
    void preparaArquivo(Direcao direcao, qint64 bytes);
    void inicio(const QDateTime& agora);
    // Closes the status window.
    void fim();
    // `bytes` moved so far; nothing is shown in run mode -1 or while nothing moved or for an empty file.
    void trabalho(qint64 bytes, const QDateTime& agora);

    // The status text for `bytes` moved of `tamanho` megabytes in `decorridoMs`.
    static QString Texto(Direcao direcao, qint64 bytes, Currency tamanho, qint64 decorridoMs);
    // Megabytes of 1 000 000 bytes, four decimals.
    static Currency Megabytes(qint64 bytes);

private:
    Direcao direcao_ = Download;
    Currency tamanho_;
    QDateTime inicio_;
};

} // namespace pdv
