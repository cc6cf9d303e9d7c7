#pragma once
// Base fixture: every test starts from the process's initial state, with the scripted desktop
// installed, Brazilian formats, waits that only record, and a private temporary folder.

#include "core/Excecoes.h"
#include "core/desktop/ScriptedDesktopService.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace pdv::teste {

class AmbienteTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path inside the test's temporary folder.
    QString caminho(const QString& relativo) const;
    // Writes `conteudo` to a file inside the temporary folder and returns its path.
    QString escreveArquivo(const QString& relativo, const QByteArray& conteudo) const;

    ScriptedDesktopService desk;
    QTemporaryDir pasta;
    std::vector<int> esperas; // every deliberate wait asked for, in milliseconds
};

} // namespace pdv::teste
