#pragma once
// The base window of the suite: one keyboard convention, first focus, required-field check,
// upper-case input, filling from and clearing to a record and a file of remembered values,
// all by convention on the object names of its controls ("edt", "box", "lbl", "btn").

#include "forms/padrao/MarcadorObrigatorio.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>

class QKeyEvent;

namespace pdv {

class DataSet;

// The tag number that keeps a control out of the automatic rules.
inline constexpr int TagIgnorado = 99;
// The tag number of a control (the dynamic property "tag"; 0 when not set).
int TagDe(const QObject* objeto);

// The name of a form's remembered-values file: the form's name trimmed, lower-cased, without
// a leading "form", + ".inf" (`FormLogin` gives "login.inf"). It lives in the temporary folder,
// under a folder named after the CNPJ digits.
QString NomeArquivoInfo(const QString& nomeForm);

class TFormPadrao : public QDialog {
    Q_OBJECT
public:
    // `nome` is the component name of the form: the remembered-values file is named after it.
    explicit TFormPadrao(const QString& nome = QStringLiteral("FormPadrao"), QWidget* parent = nullptr);

    void FocusPrin();
    bool VerificaFoco(const QList<QWidget*>& controles) const;
    // The first empty control is focused, framed and reported with Aviso (which does not return).
    void VerificaEdits(const QList<QWidget*>& controles, const QStringList& textos);
    // The same check for a window that is not a base form, framing with its own marker.
    static void VerificaEdits(TShapeNotific& marcador, const QList<QWidget*>& controles,
                              const QStringList& textos);
    void PreencheFormulario(const DataSet& registro);
    void LimparCampos();
    void PegarDadosInfo();
    void GuardarDadosInfo();

    static void ajustarLabels(const QList<QWidget*>& controles);
    void descAcresLeft(const QList<QWidget*>& controles);
    static void AcessarLeft(const QList<QWidget*>& controles, int left);
    static void AcessarEnabled(const QList<QWidget*>& controles, bool habilitado);
    static void AcessarVisible(const QList<QWidget*>& controles, bool visivel);
    void SetAutoAjuste(bool valor) { autoAjuste_ = valor; }
    void ProCode();
    void AtuCaptionMultiAnalise();

    // File-open dialog that starts in, and remembers, the form's last folder.
    QString SelectArq(const QString& titulo, const QStringList& extensoes);

    TShapeNotific* shpNotific() const { return shpNotific_; }
    QString captionOriginal() const { return captionOriginal_; }
    bool autoAjuste() const { return autoAjuste_; }
    QString arquivoInfo() const { return arquivoInfo_; }
    bool multiAnalise() const { return multiAnalise_; }
    QString ultimoDiretorio() const { return ultimoDiretorio_; }
    QWidget* ultimoRealcado() const { return ultimoRealcado_; }

    // The component of that name among the form's descendants (case ignored), or null.
    QObject* Componente(const QString& nome) const;

protected:
    void setMultiAnalise(bool valor) { multiAnalise_ = valor; }

    // Handlers that descendants extend, calling these first.
    virtual void FormShow();
    // Key down: `key` set to 0 consumes the key.
    virtual void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    // Character: set to null to consume it.
    virtual void FormKeyPress(QChar& key);

    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormCreate();
    void AplicaAparencia();
    void AjustaAoPrincipal();
    void AlinhaLabels();
    bool TrataTecla(QObject* objeto, QKeyEvent* evento);
    void PressionaAtalho(const QString& nome);
    QList<QObject*> ComponentesEmOrdem() const;

    TShapeNotific* shpNotific_;
    QString captionOriginal_;
    bool autoAjuste_ = false;
    QString arquivoInfo_;
    bool multiAnalise_ = false;
    QString ultimoDiretorio_;
    QPointer<QWidget> ultimoRealcado_;
    bool reenviando_ = false;
};

} // namespace pdv
