#pragma once
// "Utilitário para Atualização": the assistant that runs the database update on the shared
// connection, showing its progress in the status window.

#include "forms/relatorios/ConfRelat2.h"
#include "schema/atualizacao/AtualizacaoBanco.h"
#include "startup/transferencia/FonteOnLineFtp.h"

#include <functional>

class QLabel;

namespace pdv {

class TFormSuporteAtuBancoDados : public TFormConfRelat2, private SaidaAtualizacao {
    Q_OBJECT
public:
    explicit TFormSuporteAtuBancoDados(QWidget* parent = nullptr);

    void lblTabOnLine(const QString& texto, const QColor& cor);
    AtualizacaoBanco& atualizacao() { return atualizacao_; }

    // The Internet reachability test (replaced in tests, which stay on the machine).
    std::function<bool()> verificaInternet;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblTabelasInternasOnLine = nullptr;

protected:
    void ProcessarRelat() override;

private:
    void status(const QString& texto) override;
    void aviso(const QString& texto) override;
    void tabelasOnLine(const QString& texto, std::optional<Cor> cor) override;
    bool internetDisponivel() override;
    FonteOnLine* fonteOnLine() override;
    void encerraAplicacao() override;

    FonteOnLineFtp fonteOnLine_;
    AtualizacaoBanco atualizacao_;
};

} // namespace pdv
