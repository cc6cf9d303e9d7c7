/*
 * Builds the table of control kinds used by the base form's required check, filling, clearing and
 * remembering. Each row is written as typed lambdas on its own class in an Operacoes, and Tipo
 * turns those into the QObject-based TipoControle by casting. The table is built once, on the
 * first call. Row order matters: OperacaoPara takes the first row that recognises the control and
 * has the wanted operation. Subclass rows therefore come before QLineEdit, and a missing operation
 * falls through to a later row.
 */
#include "forms/padrao/TiposControle.h"

#include "core/Conversoes.h"
#include "core/Formatos.h"
#include "data/dataset/Campo.h"
#include "desktop/UtilJanelas.h"
#include "forms/controles/AlignEdit.h"
#include "forms/controles/EditCPFCGC.h"
#include "forms/controles/EditDate.h"
#include "forms/controles/EditNum.h"
#include "forms/padrao/Controles.h"

namespace pdv::controles {

namespace {

// A mask edit's text holds something typed: a letter, a digit or a ";".
bool MascaraPreenchida(const QString& texto)
{
    // Only letters, digits and ';' count as typed, so literals and blank positions do not: "  .  .
    // " is empty, while "12.  .  " is not.
    for (QChar c : texto)
        if (c.isLetterOrNumber() || c == u';') return true;
    return false;
}

template <class C> bool Reconhece(const QObject* o)
{
    // qobject_cast accepts C and any class derived from it, which is why a subclass row must come
    // first.
    return qobject_cast<const C*>(o) != nullptr;
}

// A row written on its own class; Tipo turns it into the table's. The initialisers let a row
// name only the operations it has.
template <class C> struct Operacoes {
    // By default a row recognises its own class. The memo row, written on QObject, replaces this
    // with EhMemo.
    bool (*reconhece)(const QObject*) = &Reconhece<C>;
    std::function<bool(const C*)> vazio{};
    std::function<void(C*, const Campo&)> preenche{};
    std::function<void(C*)> limpa{};
    std::function<QString(const C*)> le{};
    std::function<void(C*, const QString&)> escreve{};
};

template <class C> TipoControle Tipo(Operacoes<C> op)
{
    // The row is only reached for a control it recognised, so the casts hold.
    TipoControle tipo;
    tipo.reconhece = op.reconhece;
    // Only the operations the row names are set. The others stay empty std::functions, so
    // OperacaoPara moves on to the next row for them.
    if (op.vazio)
        tipo.vazio = [f = std::move(op.vazio)](const QObject* o) { return f(static_cast<const C*>(o)); };
    if (op.preenche)
        tipo.preenche = [f = std::move(op.preenche)](QObject* o, const Campo& campo) {
            f(static_cast<C*>(o), campo);
        };
    if (op.limpa) tipo.limpa = [f = std::move(op.limpa)](QObject* o) { f(static_cast<C*>(o)); };
    if (op.le) tipo.le = [f = std::move(op.le)](const QObject* o) { return f(static_cast<const C*>(o)); };
    if (op.escreve)
        tipo.escreve = [f = std::move(op.escreve)](QObject* o, const QString& valor) {
            f(static_cast<C*>(o), valor);
        };
    return tipo;
}

} // namespace

const std::vector<TipoControle>& TiposControle()
{
    // A function-local static, built once and shared by every form. The TEditCPFCGC row only reads
    // its text, leaving its other operations to a later row. TEditNum counts as empty when its
    // value equals a default-constructed Currency. TEditDate counts as empty while its text still
    // holds a space, and reads an untouched mask as an empty string.
    static const std::vector<TipoControle> tipos{
        // The suite's line edits, each before QLineEdit. The rows that read without looking at
        // the echo mode keep their text even in a password box.
        Tipo<TEditCPFCGC>({
            .le = [](auto* c) { return c->text(); },
        }),
        Tipo<TEditNum>({
            .vazio = [](auto* c) { return c->Valor() == Currency(); },
            .preenche = [](auto* c, const Campo& campo) { c->AtualizaValor(campo.moeda()); },
            .limpa = [](auto* c) { c->AtualizaValor(Currency()); },
            .le = [](auto* c) { return CurrToStrCurto(c->Valor(), Formatos.separadorDecimal); },
            .escreve = [](auto* c, const QString& valor) { c->AtualizaValor(StrToCurr2(valor)); },
        }),
        Tipo<TEditDate>({
            .vazio = [](auto* c) { return c->text().contains(u' '); },
            .le = [](auto* c) { return c->text() == TEditDate::MascaraVazia ? QString() : c->text(); },
        }),
        // TMaskEdit hides QLineEdit's text() and setText(), which would drop the blanks of its
        // empty positions: its row must call them on a TMaskEdit.
        Tipo<TMaskEdit>({
            .vazio = [](auto* c) { return !MascaraPreenchida(c->text()); },
            .preenche = [](auto* c, const Campo& campo) { c->setText(campo.texto()); },
            .limpa = [](auto* c) { c->setText(QString()); },
            .le = [](auto* c) { return c->echoMode() == QLineEdit::Normal ? c->text() : QString(); },
            .escreve = [](auto* c, const QString& valor) { c->setText(valor); },
        }),
        Tipo<TAlignEdit>({
            .preenche = [](auto* c, const Campo& campo) { c->setText(campo.texto().trimmed()); },
            .le = [](auto* c) { return c->text(); },
        }),
        Tipo<QLineEdit>({
            .vazio = [](auto* c) { return c->text().trimmed().isEmpty(); },
            .preenche =
                [](auto* c, const Campo& campo) {
                    // Memo fields keep their text exactly as stored; any other field is put in its
                    // edit form and trimmed.
                    c->setText(campo.tipo == Campo::Tipo::Memo ? campo.texto()
                                                               : campo.textoEdicao().trimmed());
                },
            .limpa = [](auto* c) { c->clear(); },
            .le = [](auto* c) { return c->echoMode() == QLineEdit::Normal ? c->text() : QString(); },
            .escreve = [](auto* c, const QString& valor) { c->setText(valor); },
        }),
        // The other kinds share no class with one another: their order is free.
        Tipo<QComboBox>({
            .vazio = [](auto* c) { return c->currentText().isEmpty() || c->currentIndex() < 0; },
            .preenche =
                [](auto* c, const Campo& campo) {
                    // An empty field, or one with no matching item, leaves the current selection
                    // unchanged.
                    const QString valor = campo.texto();
                    if (valor.isEmpty()) return;
                    // Matches on the field's first character only, and the first matching item
                    // wins: "S" selects the first item that starts with 'S'.
                    for (int i = 0; i < c->count(); ++i)
                        if (c->itemText(i).startsWith(valor.at(0))) {
                            c->setCurrentIndex(i);
                            return;
                        }
                },
            .limpa = [](auto* c) { c->setCurrentIndex(c->count() > 0 ? 0 : -1); },
            .le = [](auto* c) { return c->currentText(); },
            .escreve =
                [](auto* c, const QString& valor) {
                    // The index from ComboBoxLocate is sent through activated so that the combo's
                    // handler runs as if the user had chosen that item.
                    const int indice = ComboBoxLocate(c, valor);
                    // The combo box's click handler is its "activated" signal.
                    Q_EMIT c->activated(indice);
                },
        }),
        // Memos are not remembered.
        Tipo<QObject>({
            .reconhece = EhMemo,
            .vazio = [](auto* c) { return TextoMemo(c).trimmed().isEmpty(); },
            .preenche = [](auto* c, const Campo& campo) { DefineTextoMemo(c, campo.texto()); },
            .limpa = [](auto* c) { DefineTextoMemo(c, QString()); },
        }),
        Tipo<QLabel>({
            .vazio = [](auto* c) { return c->text().trimmed().isEmpty(); },
            .preenche = [](auto* c, const Campo& campo) { c->setText(campo.textoEdicao().trimmed()); },
            .limpa = [](auto* c) { c->clear(); },
            .le = [](auto* c) { return c->text(); },
            .escreve = [](auto* c, const QString& valor) { c->setText(valor); },
        }),
        Tipo<TPanel>({
            .vazio = [](auto* c) { return c->Caption().trimmed().isEmpty(); },
            .preenche =
                [](auto* c, const Campo& campo) {
                    // The caption gets one space on each side, so "Ana" shows as " Ana ". Reading
                    // it back for the file keeps those spaces.
                    c->setCaption(u' ' + campo.textoEdicao().trimmed() + u' ');
                },
            .limpa = [](auto* c) { c->setCaption(QString()); },
            .le = [](auto* c) { return c->Caption(); },
            .escreve = [](auto* c, const QString& valor) { c->setCaption(valor); },
        }),
        Tipo<QCheckBox>({
            .vazio = [](auto* c) { return c->checkState() != Qt::Checked; },
            .preenche =
                [](auto* c, const Campo& campo) {
                    // "1" or "S" checks the box, and "0" or "N" unchecks it. Any other value,
                    // including an empty one, turns on the third state and shows the box partially
                    // checked.
                    const QString valor = campo.texto().trimmed();
                    if (valor == u"1" || valor == u"S") {
                        c->setCheckState(Qt::Checked);
                    } else if (valor == u"0" || valor == u"N") {
                        c->setCheckState(Qt::Unchecked);
                    } else {
                        c->setTristate(true);
                        c->setCheckState(Qt::PartiallyChecked);
                    }
                },
            .limpa = [](auto* c) { c->setCheckState(Qt::Unchecked); },
            .le = [](auto* c) { return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); },
            .escreve = [](auto* c, const QString& valor) { c->setChecked(valor == u"1"); },
        }),
    };
    // Returns a reference to the static table, which lasts for the rest of the program.
    return tipos;
}

} // namespace pdv::controles
