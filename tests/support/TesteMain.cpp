// Test entry: one offscreen application for the whole run.

#include "startup/janelas/Aplicacao.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleMock(&argc, argv);
    pdv::Aplicacao aplicacao(argc, argv);
    return RUN_ALL_TESTS();
}
