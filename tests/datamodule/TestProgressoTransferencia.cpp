/*
 * Checks the progress text of a file transfer, and when progress reaches the status display. Texto
 * builds the text from the direction, the bytes done, the total as Currency megabytes and the
 * milliseconds elapsed. The object form takes each file's size through preparaArquivo and the
 * start through inicio, then reports through trabalho and closes with fim. It sends text and the
 * end to the callbacks that DefineExibicaoStatus installs.
 */
#include "config/Globais.h"
#include "config/Mensagens.h"
#include "datamodule/progresso/ProgressoTransferencia.h"
#include "support/AmbienteTeste.h"
#include "support/ImprimeQString.h"

namespace pdv {
namespace {

using ProgressoTransferenciaTeste = teste::AmbienteTeste;

// Sizes count megabytes as 1 000 000 bytes, but speed counts KiB as 1024 bytes: 5 000 000 / 1024 /
// 10 s = 488,28, shown as "488,3".
TEST_F(ProgressoTransferenciaTeste, TextoDaMetadeDeUmEnvio)
{
    // Half of 10 000 000 bytes in 10 s: as long again to go, at 488,3 KiB/s.
    EXPECT_EQ(
        ProgressoTransferencia::Texto(ProgressoTransferencia::Upload, 5000000,
                                      ProgressoTransferencia::Megabytes(10000000), 10000),
        u"FTP Upload:  5,00 de 10,00 MB. (50%)   \n\nTempo Decorrido:  00:00:10\nTempo Restante:  00:00:10\n"
        "Velocidade:  488,3 KiB/s."_qs);
    // The first report may come before a millisecond has passed.
    EXPECT_TRUE(ProgressoTransferencia::Texto(ProgressoTransferencia::Download, 1, Currency(1), 0)
                    .endsWith(u"Velocidade:  0,0 KiB/s."_qs));
}

// Only the third report and fim may reach the callbacks. The callbacks capture the local list by
// reference, so they are cleared at the end to leave nothing pointing at a destroyed list.
TEST_F(ProgressoTransferenciaTeste, MostraSoComTamanhoEForaDoModoMenosUm)
{
    QStringList mostrados;
    DefineExibicaoStatus([&](const QString& texto, Currency) { mostrados << texto; },
                         [&] { mostrados << u"fim"_qs; });
    const QDateTime t0(QDate(2026, 1, 1), QTime(10, 0));
    ProgressoTransferencia p;
    p.preparaArquivo(ProgressoTransferencia::Download, 0);
    p.inicio(t0);
    p.trabalho(1000, t0.addSecs(1)); // an empty file: nothing to show
    p.preparaArquivo(ProgressoTransferencia::Download, 2000000);
    ModoSistema = -1;
    // The same byte count as the next report. Only ModoSistema differs, so the mode alone
    // suppresses this one.
    p.trabalho(1000000, t0.addSecs(1));
    ModoSistema = 0;
    // 1 000 000 of 2 000 000 bytes gives "1,00 de 2,00 MB. (50%)".
    p.trabalho(1000000, t0.addSecs(1));
    p.fim();
    ASSERT_EQ(mostrados.size(), 2);
    EXPECT_TRUE(mostrados[0].startsWith(u"FTP Download:  1,00 de 2,00 MB. (50%)"_qs))
        << qPrintable(mostrados[0]);
    EXPECT_EQ(mostrados[1], u"fim"_qs);
    DefineExibicaoStatus(nullptr, nullptr);
}

} // namespace
} // namespace pdv
