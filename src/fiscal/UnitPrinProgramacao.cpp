// The main window's programming of the initialised printer (payment methods, non-fiscal
// totalizers, management reports) and its readings.

#include "config/Globais.h"
#include "config/Mensagens.h"
#include "core/desktop/DesktopService.h"
#include "fiscal/UnitPrin.h"
#include "fiscal/driver/DriverEcf.h"

namespace pdv {

namespace {

// Sent whole, converted to Windows-1252, as one list with each name ending in a semicolon.
const QString FormasPagamentoEcf = QStringLiteral("Ticket;Credito;Cheque;Cartao;Carteira;");

// One non-fiscal totalizer: its slot on the printer, its name, and whether only maker 5 gets it.
struct Totalizador {
    int indice;
    const char* nome;
    bool soFabricante5;
};
// Entries only for maker 5 must stay last, because the loop stops at the first of them when the
// maker is another.
constexpr Totalizador Totalizadores[] = {
    {3, "Abertura", false},
    {4, "Recebimento", false},
    {5, "Sangria", true},
    {6, "Suprimento", true},
};
// Named for every maker, after the maker-5 registration.
constexpr const char* RelatoriosGerenciais[] = {"Id. PAF-ECF", "Meios Pagto.", "DAV EMITIDOS",
                                                "PARAM DE CONFIG"};

} // namespace

void TFormPrin::btnCadastraFormasPagtoClick()
{
    // With no library loaded the button does nothing; only the loaded library is checked here.
    if (!driver_) return;
    driver_->ConfiguraArredondamento();
    driver_->ProgramaFormasPagamento(FormasPagamentoEcf);
    desktop().mostraCaixa(
        {TituloAplicacao, DesktopService::Icone::Nenhum,
         QStringLiteral("Concluído.\nPara checar, verifique a seção \"Formas de Pagamento\" na "
                        "Leitura X."),
         DesktopService::Botoes::Ok, DesktopService::Resposta::Ok});
}

void TFormPrin::btnTotNaoFiscoClick()
{
    if (!driver_) return;
    driver_->ConfiguraArredondamento();
    // The maker is asked once, after the totalizers every maker has.
    bool perguntado = false, eh5 = false;
    // With maker 3, Abertura and Recebimento are named, IdFabricante is asked at Sangria, and the
    // loop stops there.
    for (const Totalizador& t : Totalizadores) {
        if (t.soFabricante5) {
            if (!perguntado) {
                eh5 = driver_->IdFabricante() == 5;
                perguntado = true;
            }
            if (!eh5) break;
        }
        const QString nome = QString::fromUtf8(t.nome);
        // A failure is reported and the next totalizer is still tried.
        if (!driver_->NomeiaTotalizadorNaoFiscal(t.indice, nome))
            Mensagem(QStringLiteral("Falha ao cadastrar totalizador \"%1\".").arg(nome));
    }
    // eh5 stays false when the maker was never asked, so this runs only for maker 5.
    if (eh5 && !driver_->CadastraRelatorioGerencial())
        Mensagem(QStringLiteral("Falha ao cadastrar os Relatórios Gerenciais."));
    for (const char* r : RelatoriosGerenciais) {
        const QString nome = QString::fromUtf8(r);
        if (!driver_->NomeiaRelatorioGerencial(nome))
            Mensagem(QStringLiteral("Falha ao cadastrar Relatorio Gerencial \"%1\".").arg(nome));
    }
    Mensagem(QStringLiteral("Concluído.\nOs totalizadores podem ser verificados na seção \"Totalizadores Não "
                            "Fiscais\" da Leitura X."));
}

void TFormPrin::btnLXClick()
{
    // Runs only with a loaded library and after confirmation; the same holds for the Redução Z
    // below.
    if (driver_ && Confirma(QStringLiteral("Confirma emissão da Leitura X ?"))) driver_->LeituraX();
}

void TFormPrin::btnReducaoZClick()
{
    if (driver_ && Confirma(QStringLiteral("Confirma emissão da Redução Z ?"))) driver_->ReducaoZ();
}

void TFormPrin::Label19Click()
{
    Mensagem(QStringLiteral(
        "As \"Formas de Pagamento\" do ECF podem ser visualizadas na Leitura X ou Redução Z, na seção "
        "\"MEIOS DE "
        "PAGAMENTO\".\nAs formas de pagamento devem ser cadastradas clicando no botão \"Cadastrar Formas de "
        "Pagamento\", neste módulo. Caso alguma forma de pagamento não seja efetuado temos a opção de anexar "
        "um Meio "
        "de Pagamento existente no ECF com a espécie tratada no sistema.\n\nEx.: Suponha que a espécie "
        "\"Carteira\", "
        "conforme descrito neste módulo não exista na seção MEIOS DE PAGAMENTO do ECF, mas haja uma espécie "
        "denominada \"FIADO\".\nPodemos anexar a espécie FIADO do ECF ao meio \"Carteira\" do sistema, "
        "apenas "
        "indicando no campo \"Carteira\" o meio \"FIADO\" - Obs.: O meio a ser anexado deve ser indicado da "
        "mesma "
        "forma da sua inscrição no ECF, respeitando caixa Maiúscula e Minúscula."));
}

} // namespace pdv
