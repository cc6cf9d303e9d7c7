#pragma once
// `pdvconfig-db demo`: a complete demo station in one folder: the settings of the installation and
// of its on-line folder, the printer settings, the off-line files and an embedded database that the
// program's first start brings up to date.

#include "demo/BaseDemo.h"
#include "schema/atualizacao/SaidaAtualizacao.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pdv::demo {

struct OpcoesEstacaoDemo {
    int produtos = 3000;
    int clientes = 2000;
    bool substituir = false; // a folder that already holds a station is refused without it
};

// What was created, for the technician.
struct EstacaoCriada {
    QString pasta, pastaOnLine, banco; // folders with a final "/"; the database file
    QStringList arquivos;              // every file written, in order
    QList<UsuarioDemo> usuarios;       // with their passwords
    QString pinCertificado;            // of the head office's PKCS#12 certificate
    int filiais = 0, produtos = 0, codigosBarras = 0, clientes = 0;
};

// Creates the station in `pasta` (created when missing). Opens its own shared connection and closes
// it, so no other may be open. ErroPdv, leaving no half-built station behind, when the folder
// already holds one (config.ini) and `substituir` is not set, or when a step fails.
EstacaoCriada CriaEstacaoDemo(const QString& pasta, const OpcoesEstacaoDemo& opcoes, SaidaAtualizacao& saida);

// The DATABASE value that opens the embedded database `arquivo`.
QString StringConexaoEmbutida(const QString& arquivo);

} // namespace pdv::demo
