#pragma once
// The main window: the start, the login, the version checks, and the choice of the station's
// fiscal device (one of six printer makers, or NFC-e), with the operations on that device.
// Identification and registration, programming and readings, and the control file live in
// their own source files; the controls keep the suite's component names. Not a base form: its
// boxes keep the case typed (payment names must match the printer's), and only F1 is its own key.

#include "users/LoginSimples.h"

#include <QWidget>

#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace pdv {

class DriverEcf;
class TAlignEdit;
class TEditBase;
class TEditCGC;
class TLabel;
class TPanel;
class TShapeNotific;
class tGrade;
class tNFCe;

class TFormPrin : public QWidget {
    Q_OBJECT
public:
    explicit TFormPrin(QWidget* parent = nullptr);
    ~TFormPrin() override;

    // Shows and closes the start-up window, which runs the start-up sequence.
    std::function<void()> inicio;
    // The login window: shown modally, it leaves CodUsuario behind.
    std::function<void()> janelaLogin = LoginPorCaixas;
    // Places and starts the updater.
    std::function<void()> atualizaSistema;

    void Clear();
    void edtFabricanteClick();
    // A key of section ECF of the driver's results file; empty when absent.
    QString ecf_Retorno(const QString& chave) const;
    // Reads (empty `valor`) or writes one key of the control file ecf_uso.ini.
    QString ConfigLocal(const QString& chave, const QString& valor, bool codificado) const;
    bool modoNFCe() const;
    int rotacaoControle() const { return rotacao_; }
    DriverEcf* driver() const { return driver_.get(); }

    // Identification and registration.
    void btnF1Click();
    void edtCodFiscoDblClick();
    void btnCadastarEcfClick();
    // Programming and readings.
    void btnCadastraFormasPagtoClick();
    void btnTotNaoFiscoClick();
    void btnLXClick();
    void btnReducaoZClick();
    void Label19Click();
    // The control file.
    void btnArqControlePafClick();
    // The certificate grid from the branches.
    void CarregaCertificados();
    // The printer signature: the cash-register number and the serial, scrambled.
    QString AssinaturaEcf() const;
    // The payment-kind boxes in the control file's order (DN, TK, CR, CH, CT, CC).
    QList<TEditBase*> formasPagamento() const;
    // "DN" for edtFormaPagtoDN.
    static QString sufixo(const QWidget* formaPagamento);

    // Controls, by area.
    QComboBox* edtFabricante;
    TLabel* lblPorta;
    TEditBase* edtPorta;

    TPanel* pnlEcf;
    TLabel *lblSerial, *lblNCaixa, *lblTipo, *lblMarca, *lblModelo, *lblCodFisco, *lblGrandeTotal;
    TLabel *edtSerial, *edtNCaixa, *edtTipo, *edtMarca, *edtModelo, *edtCodFisco, *edtGrandeTotal;
    QPushButton* btnF1;

    TPanel* pnlNFCe;
    TAlignEdit *edtSerieNFCe, *edtCOONFCe;
    QComboBox* BoxAmbienteNfce;
    QPushButton* Button1;

    QStackedWidget* areaInferior; // the operations, payment and R01 areas, or the certificate panel
    TPanel* pnlOperacoesEcf;
    QPushButton *btnCadastraFormasPagto, *btnTotNaoFisco;
    QGroupBox* grpFormasPagto;
    TEditBase *edtFormaPagtoDN, *edtFormaPagtoTK, *edtFormaPagtoCT, *edtFormaPagtoCR, *edtFormaPagtoCH,
        *edtFormaPagtoCC;
    TLabel* Label19;
    QGroupBox* grpR01;
    TEditCGC *edtCnpjEstab, *edtCnpjDev;
    TEditBase *edtNomeCom, *edtMD5;

    TPanel* pnlCertificadosNFCe;
    TAlignEdit* edtFilial;
    TPanel* edtFilialNome;
    QComboBox* edtCert_Nfce;
    QComboBox* edtCert_Tipo;
    TEditBase *edtCert_Pin, *edtIdToken_Nfce, *edtToken_Nfce, *edtSeriesDesassociadas_Nfce;
    QPushButton *bntGoSefazRj, *BtnIncCertFilial;
    tGrade* tGradeCert;
    TLabel* lblTipobrowser;

    QPushButton *btnArqControlePaf, *btnCadastarEcf, *btnReducaoZ, *btnLX;
    TLabel* lblVersao;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    // Sees the keys before the controls do.
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormCreate();
    void FormShow();
    // F1 with no Shift, Ctrl or Alt: "F1.Obter", in either mode. True when the key was used.
    bool FormKeyDown(int key, Qt::KeyboardModifiers shift);
    // The window is built a panel at a time; each panel's controls come from a table.
    void criaControles();
    QLayout* criaLinhaDoDispositivo();
    QWidget* criaPainelEcf(QWidget* pai);
    QWidget* criaPainelNfce(QWidget* pai);
    QWidget* criaPaginaEcf(QWidget* pai);
    QWidget* criaPainelCertificados(QWidget* pai);
    QLayout* criaColunaDireita();
    // Lays the identity's captions and values out in their rows, each as wide as its text.
    void alinhaIdentificacao();
    void login();
    // Asks the program to end and closes the window.
    void encerra();
    bool verificaVersoes();
    // The driver's port, once, when the window closes or goes away.
    void fechaPorta();
    // The cash-register number as it goes bare into SQL: digits, or empty; anything else raises.
    QString NumeroSqlDoCaixa() const;
    // Refuses, with a message, the operations that need a printer while none is initialised.
    void exigeEcfIniciado() const;
    // One question to the printer whose answer comes in the results file: the file is removed
    // first, so that what an earlier run left there never shows as this printer's answer.
    void perguntaAoEcf(void (DriverEcf::*pergunta)());

    TShapeNotific* marcador_; // frames a required field left empty
    std::unique_ptr<tNFCe> nfce_;
    std::unique_ptr<DriverEcf> driver_;
    int rotacao_ = 0;
    QString arquivoRetorno_;
    bool mostrada_ = false;
    bool portaFechada_ = false;
    bool ecfIniciado_ = false; // the chosen maker's printer answered its initialisation
};

} // namespace pdv
