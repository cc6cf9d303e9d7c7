// The base form's rules on the "edt" inputs: the required-field check, filling from a record,
// clearing, and the remembered-values file.

#include "forms/padrao/FormPadrao.h"

#include "core/Excecoes.h"
#include "core/UtilPadrao.h"
#include "data/dataset/DataSet.h"
#include "forms/padrao/Controles.h"
#include "forms/padrao/TiposControle.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace pdv {

using namespace controles;

namespace {

// Only controls whose name starts with "edt" take part in filling, clearing and remembering.
bool Nomeado(const QObject* o)
{
    return ComecaCom(o, u"edt");
}

} // namespace

void TFormPadrao::VerificaEdits(const QList<QWidget*>& controles, const QStringList& textos)
{
    // Frames the field with the form's own marker, shpNotific_, which is dereferenced here and so
    // must exist.
    VerificaEdits(*shpNotific_, controles, textos);
}

void TFormPadrao::VerificaEdits(TShapeNotific& marcador, const QList<QWidget*>& controles,
                                const QStringList& textos)
{
    for (qsizetype i = 0; i < controles.size(); ++i) {
        QWidget* c = controles[i];
        // Null and hidden controls are skipped, so a hidden required field never blocks the check.
        if (!c || !Visivel(c)) continue;
        // Takes the emptiness test of the first row in TiposControle that recognises the control.
        // A control with no such row is reported with Alo and passed over, so the check goes on to
        // the next control.
        const auto* vazio = OperacaoPara(c, &TipoControle::vazio);
        if (!vazio) {
            QString classe = QString::fromLatin1(c->metaObject()->className());
            // Keeps the part after the last ':', so "pdv::TEditNum" becomes "TEditNum". With no
            // ':', lastIndexOf gives -1 and mid(0) keeps the whole name.
            classe = classe.mid(classe.lastIndexOf(u':') + 1);
            Alo(QStringLiteral("Componente de classe desconhecida ao Verificar Edits: ") + classe);
            continue;
        }
        if (!(*vazio)(c)) continue;
        // Only windowed controls get focus and the frame; any other control goes straight to the
        // message.
        if (EhJanelado(c)) {
            if (PodeFocar(c)) c->setFocus(Qt::OtherFocusReason);
            marcador.Envolve(c);
        }
        // Captions are matched to controls by position, and a missing caption gives an empty name
        // in the message. A label text such as "Nome:" loses its colon and becomes "Nome".
        QString caption = i < textos.size() ? textos[i].trimmed() : QString();
        if (caption.endsWith(u':')) caption.chop(1);
        Aviso(QStringLiteral("Favor informar o campo \"") + caption + QStringLiteral("\"."));
    }
}

void TFormPadrao::PreencheFormulario(const DataSet& registro)
{
    for (QObject* o : ComponentesEmOrdem()) {
        if (!Nomeado(o)) continue;
        // The field name is the object name trimmed, with its first three characters dropped, then
        // trimmed again: "edtNome" looks up "Nome". If the record has no such field, the control
        // is left untouched.
        const Campo* campo = registro.achaCampo(o->objectName().trimmed().mid(3).trimmed());
        if (!campo) continue;
        if (const auto* preenche = OperacaoPara(o, &TipoControle::preenche)) (*preenche)(o, *campo);
    }
}

void TFormPadrao::LimparCampos()
{
    for (QObject* o : ComponentesEmOrdem()) {
        if (!Nomeado(o)) continue;
        if (const auto* limpa = OperacaoPara(o, &TipoControle::limpa)) (*limpa)(o);
    }
}

void TFormPadrao::GuardarDadosInfo()
{
    // A form without a file name keeps nothing.
    if (arquivoInfo_.trimmed().isEmpty()) return;
    // Losing the remembered values is harmless: every failure to write is ignored.
    // Passwords are never kept (their edits write an empty value) and the file is the user's own.
    QSaveFile arquivo(arquivoInfo_);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the previous file in place.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Text)) return;
    QTextStream saida(&arquivo);
    for (QObject* o : ComponentesEmOrdem()) {
        const bool combo = qobject_cast<QComboBox*>(o) != nullptr;
        // Besides the "edt" controls, combo boxes whose names start with "box" are also
        // remembered.
        if (!Nomeado(o) && !(combo && ComecaCom(o, u"box"))) continue;
        const auto* le = OperacaoPara(o, &TipoControle::le);
        // A control with no read operation still gets a line with an empty value.
        const QString valor = le ? (*le)(o) : QString();
        saida << o->objectName() << u'=' << valor << u'\n';
    }
    saida.flush();
    // Before commit, the file is made readable and writable by its owner only.
    arquivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    arquivo.commit();
}

void TFormPadrao::PegarDadosInfo()
{
    // A missing file is not an error, since there is nothing to restore yet. A file that exists
    // but cannot be opened does throw.
    if (arquivoInfo_.trimmed().isEmpty() || !QFile::exists(arquivoInfo_)) return;
    QFile arquivo(arquivoInfo_);
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ErroPdv(QStringLiteral("Não foi possível ler o arquivo %1.").arg(arquivoInfo_));
    QTextStream entrada(&arquivo);
    while (!entrada.atEnd()) {
        const QString linha = entrada.readLine();
        // Splits at the first '=' so that a value may itself contain '='. Lines with no '=' are
        // ignored.
        const qsizetype igual = linha.indexOf(u'=');
        if (igual < 0) continue;
        // Names are looked up ignoring case; a name that matches no control is skipped.
        QObject* o = Componente(linha.left(igual));
        if (!o) continue;
        const QString valor = linha.mid(igual + 1);
        if (const auto* escreve = OperacaoPara(o, &TipoControle::escreve)) (*escreve)(o, valor);
    }
}

} // namespace pdv
