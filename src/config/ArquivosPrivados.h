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

// The name of the program's temporary folder inside the temporary folder, with a final "/": one
// for each user ("Quarvelin-1000/"), so that a folder another user left (root, after one run as
// root) never stops this one.
QString NomePastaTempSistema();

// The program's temporary folder with a final "/": PathTempSistema, or PathTemp (else the
// default temporary folder) + NomePastaTempSistema() before start-up sets it. Created 0700 when
// missing; an existing one must be a real folder of this user and is closed to others. ErroPdv
// otherwise.
QString PastaTempSistemaPrivada();

// Replaces the contents of `caminho` (created 0600) without following a link or waiting on a
// FIFO, and only when it is a plain file of this user with no other name; false, leaving
// everything as it was, otherwise. For files of the program's private folder (sql.err).
bool GravaArquivoPrivado(const QString& caminho, const QByteArray& conteudo);

// Creates `caminho`, which must not exist yet (not even as a link), with `conteudo` and the mode
// `permissoes` from its first byte. False on any failure.
bool CriaArquivoNovo(const QString& caminho, const QByteArray& conteudo, QFileDevice::Permissions permissoes);

inline constexpr QFileDevice::Permissions PermissoesComuns =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// Replaces `caminho` by `conteudo` through a temporary file made beside it and renamed over it:
// the file is the user's only (0600) from its first byte, also when the old one was readable by
// others, and a link in its place is replaced, never written through. False, leaving everything
// as it was, on any failure. For settings files that hold secrets.
bool SubstituiArquivoPrivado(const QString& caminho, const QByteArray& conteudo);

} // namespace pdv
