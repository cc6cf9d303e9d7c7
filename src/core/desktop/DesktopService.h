#pragma once
// Every interaction with the user's desktop goes through one replaceable service: message
// boxes, questions, the input box, file dialogs, web pages, programs, the clock, input
// blocking, the calculator and pop-up notifications. The real one uses Qt (in the desktop
// library); tests and the demo install a scripted one that records each call and answers from a script.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace pdv {

class DesktopService {
public:
    enum class Icone { Nenhum, Informacao, Aviso, Pergunta, Erro }; // Nenhum: the plain message box
    enum class Botoes { Ok, SimNao };
    enum class Resposta { Ok, Sim, Nao };

    struct Caixa {
        QString titulo;
        Icone icone = Icone::Informacao;
        QString texto;
        Botoes botoes = Botoes::Ok;
        Resposta padrao = Resposta::Ok;
    };

    virtual ~DesktopService() = default;

    virtual Resposta mostraCaixa(const Caixa& caixa) = 0;
    // The one-line input box; nullopt when the user cancels.
    virtual std::optional<QString> pedeTexto(const QString& titulo, const QString& rotulo,
                                             const QString& inicial, bool oculto) = 0;
    // File dialogs; `filtro` is a Qt name filter ("txt (*.txt);;xml (*.xml)"). Empty when cancelled.
    virtual QString escolheArquivo(const QString& titulo, const QString& pasta, const QString& filtro) = 0;
    virtual QString escolheArquivoParaSalvar(const QString& titulo, const QString& caminho,
                                             const QString& filtro) = 0;
    virtual bool abreEndereco(const QUrl& endereco) = 0;
    virtual bool iniciaPrograma(const QString& programa, const QStringList& argumentos) = 0;
    virtual bool ajustaRelogio(const QDateTime& momento) = 0;
    virtual void travaEntrada(bool travar) = 0;
    virtual bool abreCalculadora() = 0;
    // Non-blocking pop-up near the notification area that closes by itself.
    virtual void notifica(const QString& titulo, const QString& texto) = 0;
};

// The service in use: the one installed, else the program's standard one, else one without
// windows (boxes go to the error output with their default answer).
DesktopService& desktop();
// Installs `servico` (owned by the caller; nullptr restores the standard one) and returns the
// previous one.
DesktopService* instalaDesktop(DesktopService* servico);
// The program's standard service (the application object registers the Qt one); owned by the caller.
void defineDesktopPadrao(DesktopService* servico);

} // namespace pdv
