// The main window's identification of the printer through the driver and its registration in the
// central database (fc_ecf and its "2D" signature row in regr).

#include "config/Cript.h"
#include "config/Mensagens.h"
#include "core/AoSair.h"
#include "core/Conversoes.h"
#include "core/Excecoes.h"
#include "core/desktop/DesktopService.h"
#include "data/BaseDados.h"
#include "data/Consultas.h"
#include "data/sql/SqlTexto.h"
#include "fiscal/UnitPrin.h"
#include "fiscal/driver/DriverEcf.h"
#include "forms/controles/EditBase.h"
#include "forms/padrao/Label.h"

#include <QFile>

namespace pdv {

namespace {

// Passes Sentinela() to MostraStatus. btnF1Click and btnCadastarEcfClick hand it to AoSair, so it
// runs however they end.
void fechaStatus()
{
    MostraStatus(Sentinela());
}

} // namespace

void TFormPrin::exigeEcfIniciado() const
{
    // Both conditions are needed: a loaded library whose printer did not answer its initialisation
    // is refused too.
    if (!driver_ || !ecfIniciado_)
        Erro(QStringLiteral("Nenhum ECF foi iniciado.\nEscolha o fabricante do ECF e confira a porta antes "
                            "de obter os seus dados."));
}

void TFormPrin::perguntaAoEcf(void (DriverEcf::*pergunta)())
{
    // A file that is not there yet is fine, because the result of remove is not checked.
    QFile::remove(arquivoRetorno_);
    (driver_.get()->*pergunta)();
}

// Asks the printer in turn for model, brand and type, then serial, cash-register number and fiscal
// model code, each read from the results file right after its question. The grand total comes back
// from its call. The identity is realigned after each group so the labels fit their new text.
void TFormPrin::btnF1Click()
{
    exigeEcfIniciado();
    const AoSair fecha(fechaStatus);
    MostraStatus(QStringLiteral("Aguarde, verificando Modelo, Marca e Tipo..."));
    perguntaAoEcf(&DriverEcf::Modelo);
    edtModelo->setText(ecf_Retorno(QStringLiteral("MODELO")));
    edtMarca->setText(ecf_Retorno(QStringLiteral("MARCA")));
    edtTipo->setText(ecf_Retorno(QStringLiteral("TIPO")));
    alinhaIdentificacao();

    MostraStatus(QStringLiteral("Aguarde, verificando Número Serial..."));
    perguntaAoEcf(&DriverEcf::NumeroSerial);
    // Trimmed, because the serial is compared with NSERIE below and looked up in fc_ecf.
    edtSerial->setText(ecf_Retorno(QStringLiteral("NumeroSerie")).trimmed());
    MostraStatus(QStringLiteral("Aguarde, verificando Número de Caixa..."));
    perguntaAoEcf(&DriverEcf::NumeroCaixa);
    edtNCaixa->setText(ecf_Retorno(QStringLiteral("NumeroCaixa")));
    alinhaIdentificacao();

    MostraStatus(QStringLiteral("Aguarde, verificando Cód. Modelo Fiscal..."));
    perguntaAoEcf(&DriverEcf::CodigoModeloFiscal);
    QString codigo = ecf_Retorno(QStringLiteral("CodModeloFiscal")).trimmed();
    if (codigo.isEmpty()) {
        // A printer that does not tell its code takes the one registered for its brand and model.
        DataSet& q = BaseDados::Instancia().tQry1;
        const AoSair fechaConsulta([&q] { q.fecha(); });
        // max() picks one code when several registered printers share the brand and model.
        AbreSql(QStringLiteral("SELECT max(codfisco) as codfisco FROM fc_ecf  WHERE marca = ") +
                QuotedStr(edtMarca->text().trimmed()) + QStringLiteral(" AND modelo = ") +
                QuotedStr(edtModelo->text().trimmed()));
        if (!q.vazio()) codigo = q.campo(QStringLiteral("codfisco")).texto().trimmed();
    }
    edtCodFisco->setText(codigo);
    MostraStatus(QStringLiteral("Aguarde, verificando Grande Total..."));
    // No results file is used here: GtAtu returns the value, which is shown with two decimals.
    edtGrandeTotal->setText(CurrToStr2(2, false, driver_->GtAtu()));
    alinhaIdentificacao();

    MostraStatus(QStringLiteral("Obtendo dados da configuração local..."));
    // The payment names are loaded only when the control file belongs to this serial. A file
    // written for serial A leaves the boxes untouched when printer B answers.
    if (ConfigLocal(QStringLiteral("NSERIE"), {}, true).trimmed() != edtSerial->text().trimmed()) return;
    for (TEditBase* e : formasPagamento())
        e->setText(ConfigLocal(QStringLiteral("PAGTO") + sufixo(e), {}, true));
}

void TFormPrin::edtCodFiscoDblClick()
{
    // The code is asked for only once the printer's identification has been read.
    if (edtSerial->text().trimmed().isEmpty()) Erro(QStringLiteral("Dados da ECF não obtido."));
    const auto resposta =
        desktop().pedeTexto(QStringLiteral("Atenção"),
                            QStringLiteral("Informe o Código Nacional de Identificação da ECF:"), {}, false);
    // Cancelling, or answering with blanks, keeps the code as it was.
    if (!resposta || resposta->trimmed().isEmpty()) return;
    const QString codigo = resposta->trimmed();
    // The limit applies after trimming: "  ABC1234567  " is ten characters and passes.
    if (codigo.size() > 10)
        Erro(QStringLiteral("Código Nacional de Identificação da ECF não pode ser maior que 10 caracteres."));
    edtCodFisco->setText(codigo);
    alinhaIdentificacao();
}

QString TFormPrin::AssinaturaEcf() const
{
    // The number goes through StrToInt2 first, so cash register "001" with serial "XY9" gives
    // Cript("1XY9", 1, 0). The rotation is fixed at 0, unlike the control file's, and the same
    // signature goes into fc_ecf and regr.
    return Cript(QString::number(StrToInt2(edtNCaixa->text())) + edtSerial->text(), 1, 0);
}

void TFormPrin::btnCadastarEcfClick()
{
    if (edtSerial->text().trimmed().isEmpty()) Erro(QStringLiteral("Dados da ECF não obtidos."));
    const AoSair fecha(fechaStatus);
    MostraStatus(QStringLiteral("Aguarde..."));
    DataSet& q = BaseDados::Instancia().tQry1;
    // Zero means the serial is not registered yet.
    int codigo = 0;
    {
        const AoSair fechaConsulta([&q] { q.fecha(); });
        AbreSql(QStringLiteral(" SELECT codigo FROM fc_ecf WHERE serial = ") + QuotedStr(edtSerial->text()));
        if (!q.vazio()) codigo = q.campo(QStringLiteral("codigo")).texto().toInt();
    }
    MostraStatus(QStringLiteral("Aguarde, efetivando o cadastro..."));
    {
        // The deletes and inserts commit together at confirma(); a statement that fails before it
        // leaves none of them committed.
        Transacao transacao(Transacao::Aviso::Avisa);
        if (codigo <= 0) {
            // A new printer takes the next number of the FC_ECF counter.
            codigo = PegaNumero(QStringLiteral("FC_ECF"));
        } else {
            // A printer already registered keeps its code: both of its rows are deleted and
            // written again with the current data.
            ExecSql(QStringLiteral(" DELETE FROM fc_ecf WHERE codigo = ") + QString::number(codigo), true);
            ExecSql(QStringLiteral(" DELETE FROM regr WHERE codigo = ") + QString::number(codigo) +
                        QStringLiteral(" AND tipo = ") + QuotedStr(QStringLiteral("2D")),
                    true);
        }
        const QString assinatura = AssinaturaEcf();
        const QString c = QString::number(codigo);
        // The cash-register number goes bare: an empty one makes the statement fail and rolls back.
        ExecSql(QStringLiteral(
                    " INSERT INTO fc_ecf ( codigo,ncaixa,serial,tipo,marca,modelo,codfisco,assinatura ) "
                    "VALUES ( ") +
                    c + u',' + NumeroSqlDoCaixa() + u',' + QuotedStr(edtSerial->text()) + u',' +
                    QuotedStr(edtTipo->text()) + u',' + QuotedStr(edtMarca->text()) + u',' +
                    QuotedStr(edtModelo->text()) + u',' + QuotedStr(edtCodFisco->text()) +
                    QStringLiteral(" , ") + QuotedStr(assinatura) + QStringLiteral(" ) "),
                true);
        // The 2D row carries the code twice, as codigo and ecfcod, and stores the same signature
        // as flagStr.
        ExecSql(QStringLiteral(" INSERT INTO regr ( tipo , codigo , ecfcod , flagStr ) VALUES ( ") +
                    QuotedStr(QStringLiteral("2D")) + QStringLiteral(" , ") + c + QStringLiteral(" , ") + c +
                    QStringLiteral(" , ") + QuotedStr(assinatura) + QStringLiteral(" ) "),
                true);
        transacao.confirma();
    }
    // Registration goes through without a fiscal model code, but the user is told to enter it in
    // the database.
    if (edtCodFisco->text().isEmpty())
        Mensagem(QStringLiteral(
            "Deve ser informado o Código do Modelo Fiscal do ECF na base de dados manualmente.\nA "
            "inobservancia deste procedimento fará com que determinados processos não sejam "
            "realizados corretamente."));
    // The status is cleared before the final message so it does not stay on while the box waits.
    fechaStatus();
    Mensagem(QStringLiteral("Concluído."));
}

QString TFormPrin::NumeroSqlDoCaixa() const
{
    // Only digits go into the statement bare: anything else is refused, as an empty number is.
    const QString caixa = edtNCaixa->text().trimmed();
    if (caixa.isEmpty()) return {};
    bool numero = false;
    // The ok flag of toLongLong decides: "0012" goes in as it stands, while "12A" raises
    // ErroConversao while the insert is being built.
    caixa.toLongLong(&numero);
    if (!numero)
        throw ErroConversao(
            QStringLiteral("O número de caixa \"%1\" informado pelo ECF não é um número.").arg(caixa));
    return caixa;
}

} // namespace pdv
