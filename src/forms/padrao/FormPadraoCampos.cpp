// The base form's rules on the "edt" inputs: the required-field check, filling from a record,
// clearing, and the remembered-values file.

#include "forms/padrao/FormPadrao.h"

#include "core/Conversoes.h"
#include "core/Excecoes.h"
#include "core/Formatos.h"
#include "core/UtilPadrao.h"
#include "data/dataset/DataSet.h"
#include "desktop/UtilJanelas.h"
#include "forms/controles/AlignEdit.h"
#include "forms/controles/EditCGC.h"
#include "forms/controles/EditCPF.h"
#include "forms/controles/EditCPFCGC.h"
#include "forms/controles/EditDate.h"
#include "forms/controles/EditNum.h"
#include "forms/padrao/Controles.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace pdv {

using namespace controles;

namespace {

// A mask edit's text holds something typed: a letter, a digit or a ";".
bool MascaraPreenchida(const QString& texto)
{
    for (QChar c : texto)
        if (c.isLetterOrNumber() || c == u';') return true;
    return false;
}

// True when the control counts as empty; null when its kind is unknown.
std::optional<bool> Vazio(QWidget* c)
{
    if (auto* combo = qobject_cast<QComboBox*>(c))
        return combo->currentText().isEmpty() || combo->currentIndex() < 0;
    if (auto* data = qobject_cast<TEditDate*>(c)) return data->text().contains(u' ');
    if (auto* numero = qobject_cast<TEditNum*>(c)) return numero->Valor() == Currency();
    if (auto* mascara = qobject_cast<TMaskEdit*>(c)) return !MascaraPreenchida(mascara->text());
    if (auto* edit = qobject_cast<QLineEdit*>(c)) return edit->text().trimmed().isEmpty();
    if (EhMemo(c)) return TextoMemo(c).trimmed().isEmpty();
    if (auto* label = qobject_cast<QLabel*>(c)) return label->text().trimmed().isEmpty();
    if (auto* painel = qobject_cast<TPanel*>(c)) return painel->Caption().trimmed().isEmpty();
    if (auto* marca = qobject_cast<QCheckBox*>(c)) return marca->checkState() != Qt::Checked;
    return std::nullopt;
}

// The text of a line edit as the suite reads it (a mask edit keeps its blanks).
QString TextoDe(const QLineEdit* edit)
{
    if (auto* mascara = qobject_cast<const TMaskEdit*>(edit)) return mascara->text();
    return edit->text();
}

void DefineTexto(QLineEdit* edit, const QString& texto)
{
    if (auto* mascara = qobject_cast<TMaskEdit*>(edit))
        mascara->setText(texto);
    else
        edit->setText(texto);
}

bool Nomeado(const QObject* o)
{
    return ComecaCom(o, u"edt");
}

} // namespace

void TFormPadrao::VerificaEdits(const QList<QWidget*>& controles, const QStringList& textos)
{
    for (qsizetype i = 0; i < controles.size(); ++i) {
        QWidget* c = controles[i];
        if (!c || !Visivel(c)) continue;
        const std::optional<bool> vazio = Vazio(c);
        if (!vazio) {
            QString classe = QString::fromLatin1(c->metaObject()->className());
            classe = classe.mid(classe.lastIndexOf(u':') + 1);
            Alo(QStringLiteral("Componente de classe desconhecida ao Verificar Edits: ") + classe);
            continue;
        }
        if (!*vazio) continue;
        if (EhJanelado(c)) {
            if (PodeFocar(c)) c->setFocus(Qt::OtherFocusReason);
            shpNotific_->Envolve(c);
        }
        QString caption = i < textos.size() ? textos[i].trimmed() : QString();
        if (caption.endsWith(u':')) caption.chop(1);
        Aviso(QStringLiteral("Favor informar o campo \"") + caption + QStringLiteral("\"."));
    }
}

void TFormPadrao::PreencheFormulario(const DataSet& registro)
{
    for (QObject* o : ComponentesEmOrdem()) {
        if (!Nomeado(o)) continue;
        const Campo* campo = registro.achaCampo(o->objectName().trimmed().mid(3).trimmed());
        if (!campo) continue;
        if (EhMemo(o)) {
            DefineTextoMemo(o, campo->texto());
        } else if (auto* label = qobject_cast<QLabel*>(o)) {
            label->setText(campo->textoEdicao().trimmed());
        } else if (auto* numero = qobject_cast<TEditNum*>(o)) {
            numero->AtualizaValor(campo->moeda());
        } else if (auto* mascara = qobject_cast<TMaskEdit*>(o)) {
            mascara->setText(campo->texto());
        } else if (auto* alinhado = qobject_cast<TAlignEdit*>(o)) {
            alinhado->setText(campo->texto().trimmed());
        } else if (auto* edit = qobject_cast<QLineEdit*>(o)) {
            edit->setText(campo->tipo == Campo::Tipo::Memo ? campo->texto() : campo->textoEdicao().trimmed());
        } else if (auto* painel = qobject_cast<TPanel*>(o)) {
            painel->setCaption(u' ' + campo->textoEdicao().trimmed() + u' ');
        } else if (auto* combo = qobject_cast<QComboBox*>(o)) {
            const QString valor = campo->texto();
            if (valor.isEmpty()) continue;
            for (int i = 0; i < combo->count(); ++i)
                if (combo->itemText(i).startsWith(valor.at(0))) {
                    combo->setCurrentIndex(i);
                    break;
                }
        } else if (auto* marca = qobject_cast<QCheckBox*>(o)) {
            const QString valor = campo->texto().trimmed();
            if (valor == u"1" || valor == u"S") {
                marca->setCheckState(Qt::Checked);
            } else if (valor == u"0" || valor == u"N") {
                marca->setCheckState(Qt::Unchecked);
            } else {
                marca->setTristate(true);
                marca->setCheckState(Qt::PartiallyChecked);
            }
        }
    }
}

void TFormPadrao::LimparCampos()
{
    for (QObject* o : ComponentesEmOrdem()) {
        if (!Nomeado(o)) continue;
        if (auto* numero = qobject_cast<TEditNum*>(o))
            numero->AtualizaValor(Currency());
        else if (auto* mascara = qobject_cast<TMaskEdit*>(o))
            mascara->setText(QString());
        else if (auto* label = qobject_cast<QLabel*>(o))
            label->clear();
        else if (auto* marca = qobject_cast<QCheckBox*>(o))
            marca->setCheckState(Qt::Unchecked);
        else if (auto* combo = qobject_cast<QComboBox*>(o))
            combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
        else if (auto* edit = qobject_cast<QLineEdit*>(o))
            edit->clear();
        else if (EhMemo(o))
            DefineTextoMemo(o, QString());
        else if (auto* painel = qobject_cast<TPanel*>(o))
            painel->setCaption(QString());
    }
}

void TFormPadrao::GuardarDadosInfo()
{
    if (arquivoInfo_.trimmed().isEmpty()) return;
    // Losing the remembered values is harmless: every failure to write is ignored.
    // Passwords are never kept (their edits write an empty value) and the file is the user's own.
    QSaveFile arquivo(arquivoInfo_);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Text)) return;
    QTextStream saida(&arquivo);
    for (QObject* o : ComponentesEmOrdem()) {
        const bool combo = qobject_cast<QComboBox*>(o) != nullptr;
        if (!Nomeado(o) && !(combo && ComecaCom(o, u"box"))) continue;
        QString valor;
        if (auto* cpfCnpj = qobject_cast<TEditCPFCGC*>(o))
            valor = cpfCnpj->text();
        else if (auto* numero = qobject_cast<TEditNum*>(o))
            valor = CurrToStrCurto(numero->Valor(), Formatos.separadorDecimal);
        else if (auto* data = qobject_cast<TEditDate*>(o))
            valor = data->text() == TEditDate::MascaraVazia ? QString() : data->text();
        else if (auto* alinhado = qobject_cast<TAlignEdit*>(o))
            valor = alinhado->text();
        else if (auto* painel = qobject_cast<TPanel*>(o))
            valor = painel->Caption();
        else if (auto* label = qobject_cast<QLabel*>(o))
            valor = label->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(o))
            valor = edit->echoMode() == QLineEdit::Normal ? TextoDe(edit) : QString();
        else if (auto* caixa = qobject_cast<QComboBox*>(o))
            valor = caixa->currentText();
        else if (auto* marca = qobject_cast<QCheckBox*>(o))
            valor = marca->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        saida << o->objectName() << u'=' << valor << u'\n';
    }
    saida.flush();
    arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    arquivo.commit();
}

void TFormPadrao::PegarDadosInfo()
{
    if (arquivoInfo_.trimmed().isEmpty() || !QFile::exists(arquivoInfo_)) return;
    QFile arquivo(arquivoInfo_);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ErroPdv(QStringLiteral("Não foi possível ler o arquivo %1.").arg(arquivoInfo_));
    QTextStream entrada(&arquivo);
    while (!entrada.atEnd()) {
        const QString linha = entrada.readLine();
        const qsizetype igual = linha.indexOf(u'=');
        if (igual < 0) continue;
        QObject* o = Componente(linha.left(igual));
        if (!o) continue;
        const QString valor = linha.mid(igual + 1);
        if (auto* cpfCnpj = qobject_cast<TEditCPFCGC*>(o))
            cpfCnpj->setText(valor);
        else if (auto* numero = qobject_cast<TEditNum*>(o))
            numero->AtualizaValor(StrToCurr2(valor));
        else if (auto* data = qobject_cast<TEditDate*>(o))
            data->setText(valor);
        else if (auto* alinhado = qobject_cast<TAlignEdit*>(o))
            alinhado->setText(valor);
        else if (auto* edit = qobject_cast<QLineEdit*>(o))
            DefineTexto(edit, valor);
        else if (auto* painel = qobject_cast<TPanel*>(o))
            painel->setCaption(valor);
        else if (auto* label = qobject_cast<QLabel*>(o))
            label->setText(valor);
        else if (auto* combo = qobject_cast<QComboBox*>(o)) {
            const int indice = ComboBoxLocate(combo, valor);
            // The combo box's click handler is its "activated" signal.
            Q_EMIT combo->activated(indice);
        } else if (auto* marca = qobject_cast<QCheckBox*>(o))
            marca->setChecked(valor == u"1");
    }
}

} // namespace pdv
