#include "schema/atualizacao/Versoes.h"

#include "core/Conversoes.h"
#include "core/Excecoes.h"

namespace pdv {

namespace {

// The number a version part starts with: "1." of "8.1.1" is 1, so that three-part versions can be
// updated too. A part that does not start with a digit is a conversion error.
int inteiroInicial(const QString& texto)
{
    qsizetype n = 0;
    while (n < texto.size() && texto.at(n).isDigit() && texto.at(n).unicode() < 128) ++n;
    if (n == 0) throw ErroConversao(QStringLiteral("'%1' não é um valor inteiro válido.").arg(texto));
    return StrToInt2(texto.left(n));
}

} // namespace

int ComparaVersoes(const QString& a, const QString& b)
{
    // The first part as a number, so that "10.0" comes after "9.6"; the rest as text, which is how
    // every version the suite has used was always compared ("9.10" stays before "9.6").
    const qsizetype pontoA = a.indexOf(u'.'), pontoB = b.indexOf(u'.');
    bool okA = false, okB = false;
    const qulonglong principalA = a.left(pontoA).toULongLong(&okA);
    const qulonglong principalB = b.left(pontoB).toULongLong(&okB);
    if (okA && okB) {
        if (principalA != principalB) return principalA < principalB ? -1 : 1;
        return QString::compare(pontoA < 0 ? QString() : a.mid(pontoA),
                                pontoB < 0 ? QString() : b.mid(pontoB), Qt::CaseSensitive);
    }
    return QString::compare(a, b, Qt::CaseSensitive);
}

bool VersaoAntes(const QString& versao, const QString& limite)
{
    return ComparaVersoes(versao, limite) < 0;
}

bool VersaoAteh(const QString& versao, const QString& limite)
{
    return ComparaVersoes(versao, limite) <= 0;
}

bool PrecisaCorrigirDireitos(const QString& versaoBase)
{
    // Positions count from 1, as the version texts were always read.
    const qsizetype ponto = versaoBase.indexOf(u'.') + 1;
    const int principal = inteiroInicial(versaoBase.left(qMax<qsizetype>(ponto - 1, 0)));
    const int secundaria = inteiroInicial(versaoBase.mid(2, ponto));
    return principal <= 7 && secundaria < 8;
}

} // namespace pdv
