#pragma once
// The desktop service of a real session: Qt dialogs, the default browser, detached programs.

#include "core/desktop/DesktopService.h"

#include <memory>

class QInputDialog;
class QMessageBox;

namespace pdv {

class QtDesktopService : public DesktopService {
public:
    // The message box a box stands for: icon, title, text and buttons, the default one set.
    static std::unique_ptr<QMessageBox> criaCaixa(const Caixa& caixa);
    // The one-line input box: title, prompt, initial text, and the text hidden when `oculto`.
    static std::unique_ptr<QInputDialog> criaEntrada(const QString& titulo, const QString& rotulo,
                                                     const QString& inicial, bool oculto);

    Resposta mostraCaixa(const Caixa& caixa) override;
    std::optional<QString> pedeTexto(const QString& titulo, const QString& rotulo, const QString& inicial,
                                     bool oculto) override;
    QString escolheArquivo(const QString& titulo, const QString& pasta, const QString& filtro) override;
    QString escolheArquivoParaSalvar(const QString& titulo, const QString& caminho,
                                     const QString& filtro) override;
    bool abreEndereco(const QUrl& endereco) override;
    bool iniciaPrograma(const QString& programa, const QStringList& argumentos) override;
    bool ajustaRelogio(const QDateTime& momento) override;
    void travaEntrada(bool travar) override;
    bool abreCalculadora() override;
    void notifica(const QString& titulo, const QString& texto) override;
};

} // namespace pdv
