#pragma once
// Places the suite's updater beside the program and starts it: the local copy, else the one in
// the on-line folder, else the one on the FTP server. Only a copy whose detached signature
// verifies against the installation's public key is placed, and what is started is a copy, in the
// program's private folder, of the very bytes that verified.

#include <QString>

namespace pdv {

class TransferenciaFtp;

class AtualizadorSistema {
public:
    // `pastaPrograma`: the folder the updater is placed in, with a final "/".
    AtualizadorSistema(TransferenciaFtp& ftp, QString pastaPrograma);

    // Does not wait for the updater; the caller ends the program.
    void AtualizaSistema();

    static inline const QString Atualizador = QStringLiteral("Atualiza");
    static inline const QString Assinatura = QStringLiteral("Atualiza.sig");

    // The installation's public key for updates: OUTROS/ChaveAtualizacao of config.ini.
    static QString ChavePublicaInstalacao();
    // Where the verified copy that is started lives (in the program's private temporary folder).
    static QString PastaIniciado();

private:
    // Empty when the updater in `pasta` may be started; otherwise why not.
    QString motivoRecusa(const QString& pasta) const;
    // Copies, or with `mover` moves, the updater and its signature from `origem` to `destino`;
    // false when one failed.
    static bool coloca(const QString& origem, const QString& destino, bool mover);
    void inicia();
    void recusa(const QString& motivo) const;

    TransferenciaFtp& ftp_;
    QString pastaPrograma_;
};

} // namespace pdv
