#include "forms/controles/EditCGC.h"

namespace pdv {

namespace {
const QString Informacao = QStringLiteral("Informação");

int digitoDe(const QString& texto, int posicao)
{
    const QChar c = posicao < texto.size() ? texto.at(posicao) : QChar(u' ');
    return c.isDigit() ? c.digitValue() : 0;
}

int digitoVerificador(int soma)
{
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}
} // namespace

bool DigitosConferem(const QString& texto, const int* posicoes, int n, const int* pesos1, const int* pesos2)
{
    int soma1 = 0;
    int soma2 = 0;
    for (int i = 0; i < n; ++i) {
        const int d = digitoDe(texto, posicoes[i]);
        soma1 += d * pesos1[i];
        soma2 += d * pesos2[i];
    }
    const int dv1 = digitoVerificador(soma1);
    const int dv2 = digitoVerificador(soma2 + dv1 * 2);
    const auto confere = [&](int posicao, int dv) {
        return posicao < texto.size() && texto.at(posicao) == QChar(u'0' + dv);
    };
    return confere(posicoes[n], dv1) && confere(posicoes[n + 1], dv2);
}

TEditCGC::TEditCGC(QWidget* parent) : TMaskEdit(parent)
{
    setEditMask(QStringLiteral("99.999.999/9999-99;1; "));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // the original boxes keep their width
    resize(sizeHint());
}

QSize TEditCGC::sizeHint() const
{
    return TamanhoPara(105, QStringLiteral("00.000.000/0000-00"));
}

bool TEditCGC::CnpjConfere(const QString& texto)
{
    static constexpr int posicoes[] = {0, 1, 3, 4, 5, 7, 8, 9, 11, 12, 13, 14, 16, 17};
    static constexpr int pesos1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int pesos2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};
    return DigitosConferem(texto, posicoes, 12, pesos1, pesos2);
}

bool TEditCGC::ValidaCNPJ()
{
    const QString t = text();
    if (t == MascaraVazia || CnpjConfere(t)) return true;
    RetomaFoco();
    Caixa(QStringLiteral("CNPJ inválido."), Informacao, DesktopService::Icone::Nenhum);
    return false;
}

void TEditCGC::DoExit()
{
    ValidaCNPJ();
    TMaskEdit::DoExit();
}

} // namespace pdv
