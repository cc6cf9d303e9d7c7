#pragma once
// Class-level utilities shared by the configuration reader, the query object (which derives from
// it) and the base form's message operations.

#include "core/Currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace pdv {

class tUtil {
public:
    // Bounded by tests; the program waits the full 10 seconds.
    static inline int TempoLimiteConexaoMs = 10000;
    // Hosts InternetDisponivel tries when config.ini names none (OUTROS/HostsInternet, ";"-separated).
    static const QStringList HostsInternetPadrao;

    // True when a TCP connection to `porta` of the host opens in time; an empty host raises "Host inválido".
    static bool HostAlcancavel(const QString& host, quint16 porta = 80);
    // True at the first host of the configured list that answers.
    static bool InternetDisponivel();
    static QStringList HostsInternet();

    static QString SoDigitos(const QString& texto);
    static bool ApagaArquivo(const QString& caminho);
    static QString FormataNumero(int decimais, bool truncar, Currency valor);
    static Currency Arredonda(int decimais, Currency valor);
    static int ParaInteiro(const QString& texto);
    static Currency ParaNumero(const QString& texto);
    static int Escolhe(bool condicao, int a, int b) { return condicao ? a : b; }
    static qint64 Escolhe(bool condicao, qint64 a, qint64 b) { return condicao ? a : b; }
    static QString Escolhe(bool condicao, const QString& a, const QString& b) { return condicao ? a : b; }

    static QString PastaOnLine();
    static QString PastaSistema();
    static QString PastaTemp();
    static QString Cript(const QString& texto, int direcao, int rotacao);
    static void TravaTeclado(bool travar);

    static void Informacao(const QString& texto);
    [[noreturn]] static void AvisoAborta(const QString& texto);
    // No is the default button when `respostaPadrao` is "Nao".
    static bool Pergunta(const QString& texto, const QString& respostaPadrao);

    // Sets the computer's clock to `momento`, to the second; false when the system refuses.
    static bool AjustaRelogio(const QDateTime& momento);

    static bool CpfValido(const QString& texto);
    static bool CnpjValido(const QString& texto);
    static bool CpfCnpjValido(const QString& texto);
};

} // namespace pdv
