#pragma once
// The data module's FTP client: one control connection, passive mode, logged in on connect, no
// proxy. Transfers block the caller and report their progress to the transfer display.

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace pdv {

class ProgressoTransferencia;

class ClienteFtp {
public:
    enum class ModoTls {
        Nenhum,    // plain FTP
        Explicito, // AUTH TLS when the server offers it
        Exigido,   // AUTH TLS or no session at all
    };
    struct Configuracao {
        QString host;
        int porta = 21;
        QString usuario;
        QString senha;
        ModoTls tls = ModoTls::Nenhum;
        QString autoridades; // a PEM file of trusted authorities for TLS; empty: the system's
        int tempoLimiteConexaoMs = 10000;
    };
    // What the server tells of a remote file.
    struct ArquivoRemoto {
        qint64 tamanho = 0;
        QDateTime modificacao; // invalid when the server does not say
    };

    explicit ClienteFtp(ProgressoTransferencia* progresso = nullptr);
    ~ClienteFtp();
    ClienteFtp(const ClienteFtp&) = delete;
    ClienteFtp& operator=(const ClienteFtp&) = delete;

    // Takes effect at the next connection.
    void configura(const Configuracao& configuracao);
    // Opens the session and logs in; an ErroPdv when the server cannot be reached or refuses.
    void conecta();
    // Ends the session (QUIT); nothing when there is none.
    void desconecta();
    bool conectado() const { return conectado_; }

    // The size and date of `caminho` (sent as written); nullopt when the server has no such
    // file. Other failures raise ErroPdv.
    std::optional<ArquivoRemoto> consulta(const QString& caminho);
    // Appends `caminho`, from byte `inicio` on, to the local file `destino`; raises ErroPdv when
    // the transfer fails (what arrived stays in `destino`). `destino` is created for this user
    // only when `inicio` is 0 and must not exist yet; otherwise it must be this user's plain file
    // of exactly `inicio` bytes.
    void recebe(const QString& caminho, const QString& destino, qint64 inicio);

private:
    struct Sessao;
    QByteArray endereco(const QString& caminho) const;
    void prepara(const QString& caminho);
    void executa(const QString& contexto);
    // Raises the failure of the last request, `codigo` being curl's.
    [[noreturn]] void falha(int codigo, const QString& contexto) const;

    ProgressoTransferencia* progresso_;
    Configuracao configuracao_;
    std::unique_ptr<Sessao> sessao_;
    bool conectado_ = false;
};

} // namespace pdv
