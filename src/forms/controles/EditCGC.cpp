#include "forms/controles/EditCGC.h"

#include "core/DocumentosFiscais.h"

namespace pdv {

namespace {
const QString Informacao = QStringLiteral("Informação");
} // namespace

QString CorpoDoLayout(const QString& texto, std::initializer_list<int> posicoes)
{
    QString corpo;
    for (int p : posicoes) {
        const QChar c = p < texto.size() ? texto.at(p).toUpper() : QChar(u' ');
        corpo.append(c == u' ' ? QChar(u'0') : c);
    }
    return corpo;
}

TEditCGC::TEditCGC(QWidget* parent) : TMaskEdit(parent)
{
    // Letters or digits in the first twelve positions (in upper case), digits in the check digits.
    setEditMask(QStringLiteral(">aa.aaa.aaa/aaaa-99;1; "));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // the original boxes keep their width
    resize(sizeHint());
}

QSize TEditCGC::sizeHint() const
{
    return TamanhoPara(105, CnpjMaisLargo());
}

bool TEditCGC::CnpjConfere(const QString& texto)
{
    return DigitosCnpj(CorpoDoLayout(texto, {0, 1, 3, 4, 5, 7, 8, 9, 11, 12, 13, 14})) == texto.mid(16, 2);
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
