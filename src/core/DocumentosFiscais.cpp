/*
 * Works out CPF, CNPJ and GTIN check digits. CaracteresDoDocumento strips the typed text, the
 * Digitos functions work out the expected pair from the body, and the Confere functions compare
 * that pair with the last two characters. Each character's value is its code minus that of '0'.
 */
#include "core/DocumentosFiscais.h"

#include "core/Excecoes.h"

namespace pdv {

namespace {

bool digito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool letraOuDigito(QChar c)
{
    return digito(c) || (c >= u'A' && c <= u'Z');
}

// Weights 2, 3, ... from the right, back to 2 after `pesoMaximo`; a remainder below 2 gives 0.
QChar digitoModulo11(const QString& corpo, int pesoMaximo)
{
    int soma = 0, peso = 2;
    for (qsizetype i = corpo.size() - 1; i >= 0; --i) {
        // For a letter this is its code minus 48, so 'A' counts as 17.
        soma += (corpo.at(i).unicode() - u'0') * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // Remainders 0 and 1 give 0, and any other remainder r gives 11 - r, so the result is always
    // one digit.
    return QChar(u'0' + (resto < 2 ? 0 : 11 - resto));
}

QString doisDigitos(QString corpo, int pesoMaximo)
{
    const QChar primeiro = digitoModulo11(corpo, pesoMaximo);
    corpo.append(primeiro);
    // The second digit is worked out over the body with the first digit appended.
    return QString(primeiro) + digitoModulo11(corpo, pesoMaximo);
}

bool todos(const QString& texto, bool (*aceito)(QChar))
{
    for (QChar c : texto)
        if (!aceito(c)) return false;
    return true;
}

} // namespace

QString CaracteresDoDocumento(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        const QChar maiuscula = c.toUpper();
        if (letraOuDigito(maiuscula)) r.append(maiuscula);
    }
    return r;
}

QString DigitosCpf(const QString& corpo)
{
    if (corpo.size() != 9 || !todos(corpo, digito)) return {};
    return doisDigitos(corpo, 11);
}

QString DigitosCnpj(const QString& corpo)
{
    if (corpo.size() != 12 || !todos(corpo, letraOuDigito)) return {};
    return doisDigitos(corpo, 9);
}

bool CpfConfere(const QString& texto)
{
    const QString d = CaracteresDoDocumento(texto);
    return d.size() == 11 && DigitosCpf(d.left(9)) == d.right(2);
}

bool CnpjConfere(const QString& texto)
{
    const QString d = CaracteresDoDocumento(texto);
    // The computed digits are always numeric, so a letter in either check position never matches.
    return d.size() == 14 && DigitosCnpj(d.left(12)) == d.right(2);
}

int DigitoGtin(const QString& corpo)
{
    int soma = 0;
    // Weights alternate 3 and 1 from the rightmost character; 4 - peso swaps them.
    for (qsizetype i = corpo.size() - 1, peso = 3; i >= 0; --i, peso = 4 - peso) {
        if (!digito(corpo.at(i)))
            throw ErroConversao(QStringLiteral("'%1' não é um código EAN válido.").arg(corpo));
        soma += (corpo.at(i).unicode() - u'0') * int(peso);
    }
    // The outer % 10 turns a sum that is a multiple of ten into 0 rather than 10; an empty body
    // gives 0.
    return (10 - soma % 10) % 10;
}

} // namespace pdv
