#pragma once
// `pdvconfig-db demo`: a complete demo station in one folder: the settings of the installation and
// of its on-line folder, the printer settings, the off-line files, an embedded database that the
// program's first start brings up to date, and the folder a loopback FTP server serves as the
// suite's on-line server (the rules archive and the IBPT table the update reloads).

#include "demo/BaseDemo.h"
#include "schema/atualizacao/SaidaAtualizacao.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pdv::demo {

// The loopback FTP server the station's settings lead to (scripts/demo.sh starts it on the
// station's folder "ftp"), and its user; the password is made for each station.
inline constexpr quint16 PortaFtpDemo = 21210;
inline const QString UsuarioFtpDemo = QStringLiteral("demo");

struct OpcoesEstacaoDemo {
    int produtos = 3000;
    int clientes = 2000;
    bool substituir = false; // a folder that already holds a station is refused without it
};

// What was created, for the technician.
struct EstacaoCriada {
    QString pasta, pastaOnLine, banco; // folders with a final "/"; the database file
    QString pastaFtp;                  // the FTP server's root, with a final "/"
    QStringList arquivos;              // every file written, in order
    QList<UsuarioDemo> usuarios;       // with their passwords
    QString pinCertificado;            // of the head office's PKCS#12 certificate
    QString senhaFtp;                  // of UsuarioFtpDemo on the loopback FTP server
    int filiais = 0, produtos = 0, codigosBarras = 0, clientes = 0;
};

// Creates the station in `pasta` (created when missing). Opens its own shared connection and closes
// it, so no other may be open. ErroPdv, leaving no half-built station behind, when the folder
// already holds one (config.ini) and `substituir` is not set, or when a step fails.
EstacaoCriada CriaEstacaoDemo(const QString& pasta, const OpcoesEstacaoDemo& opcoes, SaidaAtualizacao& saida);

// The DATABASE value that opens the embedded database `arquivo`.
QString StringConexaoEmbutida(const QString& arquivo);

} // namespace pdv::demo
