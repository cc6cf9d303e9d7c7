#pragma once
// Files that hold a password, PIN, token or connection string, and the program's own temporary
// folder: readable by the station's user only, and never written through a link someone else
// left in a shared folder.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace pdv {

inline constexpr QFileDevice::Permissions PermissoesPrivadas =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// True for the settings files that hold secrets (config.ini, offlib.ini, nfce.ini).
bool ArquivoGuardaSegredos(const QString& caminho);

// The program's temporary folder with a final "/": PathTempSistema, or PathTemp (else the
// default temporary folder) + "Quarvelin/" before start-up sets it. Created 0700 when missing; an
// existing one must be a real folder of this user and is closed to others. ErroPdv otherwise.
QString PastaTempSistemaPrivada();

// Replaces the contents of `caminho` (created 0600) without following a link, and only when it is
// a plain file of this user with no other name; false, leaving everything as it was, otherwise.
bool GravaArquivoPrivado(const QString& caminho, const QByteArray& conteudo);

} // namespace pdv
