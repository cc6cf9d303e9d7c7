#pragma once
// The suite's on-line server on loopback: its folder "util" holds the rules archive (Regras_w.zip
// with Regra_w1.ini and Regra_w2.ini) and the IBPT table (IBPTax.csv), and the station's FTP
// settings and Internet test lead to it.

#include "support/ConfigTeste.h"
#include "support/ServidorFtp.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace pdv::teste {

struct ArquivosOnLine {
    QByteArray regra1 = "REGRA 1 A\n\n  REGRA 1 B  \n";
    QByteArray regra2 = "REGRA 2 A\r\n";
    QByteArray ibpt = "1234;0;0;Produto de teste;13.45;17.8;0;0\n"
                      "01012100;;0; Cavalos reprodutores ;4.2;6;1\n"
                      "123456789;0;0;Código longo;1;1\n";
};

class ServidorOnLine {
public:
    // Serves `arquivos` from `pasta` (made here).
    ServidorOnLine(const QString& pasta, const ArquivosOnLine& arquivos = {});

    quint16 porta() const { return servidor_->porta(); }
    QString erro() const { return servidor_->erro(); }
    // What the server's folder "util" holds, for a test that changes it.
    QString pastaUtil() const { return pasta_ + QStringLiteral("/s1/util/"); }

    // config.ini with `parametros` and the FTP settings of a server on `porta` (one where nothing
    // listens stands for a server that is down); the Internet test knocks on `internet`, the same
    // port when not given.
    static QByteArray Config(quint16 porta, const Parametros& parametros = {},
                             std::optional<quint16> internet = std::nullopt);

private:
    QString pasta_;
    std::unique_ptr<ServidorFtp> servidor_;
};

} // namespace pdv::teste
