/*
 * Free box of up to 18 characters for a CPF or a CNPJ. KeyPress lets through only digits, letters
 * (made upper case), Backspace and Enter. DoExit reduces the text with CaracteresDoDocumento and
 * lays it out by length: eleven characters take the CPF layout and fourteen the CNPJ layout, each
 * checked by the CPF or CNPJ box's static rules. Any other length takes the focus back with a
 * message and raises no exit event, and an empty box raises none either.
 */
#include "forms/controles/EditCPFCGC.h"

#include "core/DocumentosFiscais.h"
#include "forms/controles/EditCGC.h"
#include "forms/controles/EditCPF.h"

namespace pdv {

namespace {
const QString Informacao = QStringLiteral("Informação");
}

TEditCPFCGC::TEditCPFCGC(QWidget* parent) : TEditBase(parent)
{
    // 18 is the length of the CNPJ layout with its separators.
    setMaxLength(18);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // the original boxes keep their width
    resize(sizeHint());
}

QSize TEditCPFCGC::sizeHint() const
{
    return TamanhoPara(110, CnpjMaisLargo());
}

bool TEditCPFCGC::ValidaCNPJ()
{
    const QString t = text();
    if (t == TEditCGC::MascaraVazia || TEditCGC::CnpjConfere(t)) return true;
    RetomaFoco();
    Caixa(QStringLiteral("CNPJ inválido."), Informacao, DesktopService::Icone::Nenhum);
    return false;
}

bool TEditCPFCGC::ValidaCPF()
{
    const QString t = text();
    if (t == TEditCPF::MascaraVazia || TEditCPF::CpfConfere(t)) return true;
    RetomaFoco();
    Caixa(QStringLiteral("CPF inválido."), Informacao, DesktopService::Icone::Nenhum);
    return false;
}

void TEditCPFCGC::KeyPress(QChar& key)
{
    // Letters may be part of a CNPJ: they go in upper case. Anything else is refused before the
    // key event sees it.
    const QChar maiuscula = key.toUpper();
    if (key == QChar(8) || key == QChar(13) || (key >= u'0' && key <= u'9') ||
        (maiuscula >= u'A' && maiuscula <= u'Z')) {
        key = maiuscula;
        TEditBase::KeyPress(key);
    } else {
        key = QChar();
    }
}

void TEditCPFCGC::DoExit()
{
    const QString s = CaracteresDoDocumento(text());
    if (s.isEmpty()) return;
    if (s.size() == 11) {
        // For example "12345678901" becomes "123.456.789-01".
        setText(s.mid(0, 3) + u'.' + s.mid(3, 3) + u'.' + s.mid(6, 3) + u'-' + s.mid(9, 2));
        ValidaCPF();
    } else if (s.size() == 14) {
        setText(s.mid(0, 2) + u'.' + s.mid(2, 3) + u'.' + s.mid(5, 3) + u'/' + s.mid(8, 4) + u'-' +
                s.mid(12, 2));
        ValidaCNPJ();
    } else {
        RetomaFoco();
        Caixa(QStringLiteral("Tamanho inválido para CPF/CGC."), Informacao, DesktopService::Icone::Nenhum);
        return;
    }
    TEditBase::DoExit();
}

} // namespace pdv
