/*
 * Routes user messages to the box, status and notification services, and holds the two hooks other
 * modules install: the status display and the data module's dataset closing. Each hook lives in a
 * function-local static that is empty until installed, and every caller checks for empty, so a
 * call made before installation does nothing. The GTIN and IBGE checks work on the strings alone.
 */
#include "config/Mensagens.h"

#include "core/Caixas.h"
#include "core/Conversoes.h"
#include "core/DocumentosFiscais.h"
#include "core/desktop/DesktopService.h"

#include <QVariant>

namespace pdv {

namespace {
// Created on first call, so a module that installs its hook from its own static initialiser finds
// it ready.
std::function<void()>& fechamentoDatasets()
{
    static std::function<void()> f;
    return f;
}

struct ExibicaoStatus {
    std::function<void(const QString&, Currency)> atualiza;
    std::function<void()> fecha;
};

ExibicaoStatus& exibicaoStatus()
{
    static ExibicaoStatus e;
    return e;
}
} // namespace

void Mensagem(const QString& texto)
{
    CaixaAviso(texto);
}

void Erro(const QString& texto)
{
    Mensagem(texto);
    Abortar();
}

bool Confirma(const QString& texto)
{
    return CaixaPergunta(texto, true);
}

void MostraStatus(const QString& texto, Currency progresso)
{
    const ExibicaoStatus& exibicao = exibicaoStatus();
    // An unset handler leaves the call without effect, as in a program without windows.
    if (EhSentinela(texto)) {
        if (exibicao.fecha) exibicao.fecha();
    } else if (exibicao.atualiza) {
        exibicao.atualiza(texto, progresso);
    }
}

void DefineExibicaoStatus(std::function<void(const QString&, Currency)> atualiza, std::function<void()> fecha)
{
    exibicaoStatus() = {std::move(atualiza), std::move(fecha)};
}

void Notifica(const QString& texto)
{
    desktop().notifica(TituloAtencao, texto);
}

void DefineFechamentoDatasets(std::function<void()> fechaDatasets)
{
    fechamentoDatasets() = std::move(fechaDatasets);
}

void FechaDatasetsDoModulo()
{
    if (fechamentoDatasets()) fechamentoDatasets()();
}

bool EanValido(const QString& codigo)
{
    const qsizetype n = codigo.size();
    if (n != 8 && n != 12 && n != 13 && n != 14) return false;
    // soNumero drops non-digits, so an equal size means every character is a digit.
    if (soNumero(codigo).size() != n) return false;
    if (n == 13 || n == 14) {
        // A 14-digit code has an indicator digit first, so its prefix is read from the second
        // character.
        const QStringView prefixo = QStringView(codigo).sliced(n == 13 ? 0 : 1, 3);
        if (prefixo != u"789" && prefixo != u"790") return false;
    }
    // The last character, taken as a number ('7' minus '0' gives 7), must equal the check digit
    // computed over the characters before it.
    return DigitoGtin(codigo.left(n - 1)) == codigo.at(n - 1).unicode() - u'0';
}

int CodigoIbgeUf(const QString& uf)
{
    static const QString tabela = QStringLiteral(
        "AC12;AL27;AM13;AP16;BA29;CE23;DF53;ES32;GO52;MA21;MT51;MS50;MG31;PA15;PB25;PR41;PE26;PI22;RN24;RS43;"
        "RJ33;RO11;RR14;SC42;SE28;SP35;TO17;");
    // Each entry takes five characters, as in "SP35;", so a steps by 5. " SP " matches after
    // trimming; "sp" does not match, so it gets the message and 0.
    const QString sigla = uf.trimmed();
    // Only whole entries match, so that a fragment such as "C1" is not taken for a state.
    if (sigla.size() == 2) {
        for (qsizetype a = 0; a + 4 <= tabela.size(); a += 5)
            if (QStringView(tabela).sliced(a, 2) == sigla) return StrToInt2(tabela.mid(a + 2, 2));
    }
    Mensagem(QStringLiteral("Estado desconhecido na tabela interna do IBGE: '%1'.").arg(sigla));
    return 0;
}

} // namespace pdv
