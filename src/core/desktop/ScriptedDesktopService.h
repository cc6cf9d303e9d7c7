#pragma once
// A desktop service that shows nothing: it records every call in order and answers from a
// script. Tests use it for every box; the demo uses it for the clock.

#include "core/desktop/DesktopService.h"

#include <deque>
#include <vector>

namespace pdv {

class ScriptedDesktopService : public DesktopService {
public:
    struct Registro {
        QString tipo; // "caixa", "texto", "arquivo", "salvar", "endereco", "programa", "relogio",
                      // "trava", "calculadora", "notificacao"
        QString titulo;
        QString texto;
        Icone icone = Icone::Informacao;
        Botoes botoes = Botoes::Ok;
        Resposta padrao = Resposta::Ok;
    };

    std::vector<Registro> registros;

    // Answers, consumed in order. A question with no scripted answer takes its default button;
    // an input box or file dialog with none is cancelled.
    std::deque<Resposta> respostas;
    std::deque<QString> textos; // a null QString cancels the input box
    std::deque<QString> arquivos;
    bool relogioAjustavel = true;
    bool calculadoraDisponivel = true;
    bool enderecoAbre = true;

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

    // The records of one kind, in order.
    std::vector<Registro> doTipo(const QString& tipo) const;
    // The texts of the message boxes shown, in order.
    QStringList textosDasCaixas() const;
    void limpa();

private:
    void registra(QString tipo, QString titulo, QString texto);
};

} // namespace pdv
