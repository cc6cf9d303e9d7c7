// The main window's side of the PAF-ECF control file ecf_uso.ini, through which the station's
// point-of-sale program learns its fiscal device.

#include "config/Config.h"
#include "config/Cript.h"
#include "config/Globais.h"
#include "config/Mensagens.h"
#include "core/AoSair.h"
#include "core/Conversoes.h"
#include "core/Formatos.h"
#include "data/BaseDados.h"
#include "data/Consultas.h"
#include "data/sql/SqlTexto.h"
#include "fiscal/DadosPaf.h"
#include "fiscal/UnitPrin.h"
#include "forms/controles/AlignEdit.h"
#include "forms/controles/EditCGC.h"
#include "forms/padrao/FormPadrao.h"
#include "forms/padrao/Label.h"
#include "forms/padrao/Panel.h"
#include "nfce/tNFCe.h"

#include <QComboBox>

namespace pdv {

// Keys are trimmed and uppercased. For a coded key, both the key and the value then pass through
// Cript with mode 1 and the window's rotation. Plain keys such as CNPJESTAB keep their value as
// typed.
QString TFormPrin::ConfigLocal(const QString& chave, const QString& valor, bool codificado) const
{
    // " nserie " and "NSERIE" name the same key.
    QString k = chave.trimmed().toUpper();
    QString v = valor;
    if (codificado) {
        // The scrambled key is uppercased again, and reads take the same steps as writes. A coded
        // key written here is therefore found by a later read with the same rotation.
        k = Cript(k, 1, rotacao_).toUpper();
        v = Cript(v, 1, rotacao_);
    }
    // Values read are trimmed: the blank a cleared payment key holds reads as nothing.
    const QString lido =
        LeIni(PathSistema + QStringLiteral("ecf_uso.ini"), QStringLiteral("ECF"), k, v).trimmed();
    // Only a coded read is unscrambled, with mode 0. After a write, the LeIni result goes back as
    // it is, and the callers here ignore it.
    return codificado && valor.isEmpty() ? Cript(lido, 0, rotacao_) : lido;
}

QList<TEditBase*> TFormPrin::formasPagamento() const
{
    // This is not the members' declaration order: CR and CH come before CT. The payment keys are
    // written and reloaded in this order.
    return {edtFormaPagtoDN, edtFormaPagtoTK, edtFormaPagtoCR,
            edtFormaPagtoCH, edtFormaPagtoCT, edtFormaPagtoCC};
}

QString TFormPrin::sufixo(const QWidget* formaPagamento)
{
    // The key suffix is the last two characters of the object name, so edtFormaPagtoCC gives "CC"
    // and the key PAGTOCC. Renaming a box moves its value to another key.
    return formaPagamento->objectName().right(2);
}

void TFormPrin::btnArqControlePafClick()
{
    // With the NFC-e panel shown, only the NFC-e settings are written, under FABRICANTE NFCE, and
    // none of the printer checks below apply.
    if (!pnlNFCe->isHidden()) {
        // Each box is named by the caption in the same position; marcador_ frames one left empty.
        TFormPadrao::VerificaEdits(*marcador_, {edtSerieNFCe, edtCOONFCe, edtToken_Nfce, edtIdToken_Nfce},
                                   {QStringLiteral("Série NFC-e"), QStringLiteral("COO NFC-e"),
                                    QStringLiteral("Token CSC da NFC-e"),
                                    QStringLiteral("Id do Token CSC da NFC-e")});
        // A series or COO of "0" fills its box and passes the check above, but it is refused here.
        if (StrToInt2(edtSerieNFCe->text()) == 0) Erro(QStringLiteral("Série NFC-e não informado."));
        if (StrToInt2(edtCOONFCe->text()) == 0) Erro(QStringLiteral("COO NFC-e não informado."));
        // Every check comes before the first write, so the file and the NFC-e settings are touched
        // only once all four boxes pass.
        ConfigLocal(QStringLiteral("FABRICANTE"), QStringLiteral("NFCE"), true);
        tNFCe::GravaConfigNFCe(QStringLiteral("Serie"), edtSerieNFCe->text());
        tNFCe::GravaConfigNFCe(QStringLiteral("COO"), edtCOONFCe->text());
        tNFCe::GravaConfigNFCe(QStringLiteral("Ambiente"), BoxAmbienteNfce->currentText().trimmed());
        Mensagem(QStringLiteral("Concluído."));
        return;
    }

    // The printer path needs, in this order: an initialised printer, its identification from F1,
    // the four R01 boxes and a fc_ecf row for the serial.
    exigeEcfIniciado();
    if (edtSerial->text().trimmed().isEmpty()) Erro(QStringLiteral("Dados da ECF não obtidos."));
    TFormPadrao::VerificaEdits(*marcador_, {edtCnpjEstab, edtCnpjDev, edtNomeCom, edtMD5},
                               {QStringLiteral("CNPJ Estabelecimento"), QStringLiteral("CNPJ Desenvolvedora"),
                                QStringLiteral("Nome Comercial"), QStringLiteral("MD-5")});
    {
        DataSet& q = BaseDados::Instancia().tQry1;
        const AoSair fecha([&q] { q.fecha(); });
        AbreSql(QStringLiteral("SELECT codigo FROM fc_ecf WHERE serial = ") +
                QuotedStr(edtSerial->text().trimmed()));
        // "Cadastrar no QV" (btnCadastarEcfClick) must have stored this serial before the control
        // file can be written.
        if (q.vazio())
            Erro(QStringLiteral(
                "ECF não cadastrado.\nFavor executar a função \"Cadastrar no QV\", deste módulo, para "
                "continuidade."));
    }
    // The grand total goes from the label's text back to Currency and is written through
    // CurrToStrCurto with the separator in Formatos.
    const Currency grandeTotal = StrToCurr2(edtGrandeTotal->text());

    const QList<QPair<QString, QString>> codificadas = {
        {QStringLiteral("FABRICANTE"), edtFabricante->currentText()},
        {QStringLiteral("SERIAL"), edtPorta->text()},
        {QStringLiteral("NSERIE"), edtSerial->text().trimmed()},
        {QStringLiteral("CodModeloFiscal"), edtCodFisco->text().trimmed()},
        {QStringLiteral("GT"), CurrToStrCurto(grandeTotal, Formatos.separadorDecimal)},
        // The registered digest, whatever the box shows.
        {QStringLiteral("MD5"), Md5Aplicativo},
    };
    // Each of these is written scrambled under the current rotation, so only a reader with the
    // same rotation gets them back.
    for (const auto& [chave, valor] : codificadas) ConfigLocal(chave, valor, true);
    // A lone blank clears the key of an empty box (an empty value would read instead of write).
    for (TEditBase* e : formasPagamento())
        ConfigLocal(QStringLiteral("PAGTO") + sufixo(e), e->text() + u' ', true);
    // The R01 values go unscrambled.
    ConfigLocal(QStringLiteral("CNPJESTAB"), edtCnpjEstab->text(), false);
    ConfigLocal(QStringLiteral("CNPJDEV"), edtCnpjDev->text(), false);
    ConfigLocal(QStringLiteral("NOMECOM"), edtNomeCom->text(), false);
    Mensagem(QStringLiteral("Concluído."));
}

} // namespace pdv
