#pragma once
// The loopback FTP server of the tests that receive files (servidor_ftp.py on the system's Python with
// pyftpdlib): started on a free port of 127.0.0.1 serving a folder, stopped with the object.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace pdv::teste {

class ServidorFtp {
public:
    struct Opcoes {
        qint64 cortaApos = 0; // each download stops after this many bytes with a 426
        QString certificado;  // with `chave`: explicit FTPS
        QString chave;
        bool exigeTls = false; // a session that stays plain is refused
    };
    static inline const QString Usuario = QStringLiteral("estacao");
    static inline const QString Senha = QStringLiteral("s3nha-de-teste");

    ServidorFtp(const QString& raiz, const QString& diario, const Opcoes& opcoes);
    ServidorFtp(const QString& raiz, const QString& diario) : ServidorFtp(raiz, diario, Opcoes{}) {}
    ~ServidorFtp();

    // 0 when the server did not start (the reason is in `erro`).
    quint16 porta() const { return porta_; }
    QString erro() const { return erro_; }
    // The commands received so far, one per line ("RETR //s1/util/x"); the password masked.
    QStringList comandos() const;

private:
    QProcess processo_;
    QString diario_;
    quint16 porta_ = 0;
    QString erro_;
};

} // namespace pdv::teste
