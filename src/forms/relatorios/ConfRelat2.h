#pragma once
// The report assistant ("Assistente"): the base of the small dialogs where the user fills in
// data and presses "Processar"; descendants fill the work area and supply `ProcessarRelat`.

#include "forms/padrao/FormPadrao.h"

#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace pdv {

class DataSet;
class TPanel;

class TFormConfRelat2 : public TFormPadrao {
    Q_OBJECT
public:
    explicit TFormConfRelat2(const QString& nome = QStringLiteral("FormConfRelat2"),
                             QWidget* parent = nullptr);

    void setPergunta(const QString& texto) { pergunta_ = texto; }
    const QString& pergunta() const { return pergunta_; }

    // Enables or disables the bottom panel's buttons, except those tagged to be left alone.
    void AtivBtns(bool ativar);
    static int ComboBoxLocate(QComboBox* combo, const QString& texto);

    // "Processar": connects when needed, asks the question and runs the processing with the
    // buttons locked. Errors leave with the buttons unlocked and the status window closed.
    void btnOkClick();
    void btnCancelarClick();

    TPanel* Chart4 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lblTitle1 = nullptr;
    QLabel* lblTitle2 = nullptr;
    QFrame* Chart3 = nullptr;
    // Descendants put their controls here.
    QWidget* areaTrabalho = nullptr;
    QFrame* Chart2 = nullptr;
    TPanel* Chart1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancelar = nullptr;
    TShapeNotific* Shape1 = nullptr;
    DataSet* tQry = nullptr;

protected:
    virtual void ProcessarRelat() = 0;

private:
    void FormCreate();

    QString pergunta_;
};

} // namespace pdv
