/*
 * Clears and copies branch records and checks the tax regime. Limpar resets the registration
 * fields but keeps the minimum values, and it clears the city in place. Copiar lets its own city
 * go before clearing, so that clearing cannot empty a city that a loader or another branch still
 * holds. It then takes the other branch's values through the setters, so their trimming and checks
 * apply again.
 */
#include "data/registros/tMdlFilial.h"

#include "config/Globais.h"
#include "core/Excecoes.h"
#include "core/desktop/DesktopService.h"

namespace pdv {

const QString tMdlFilial::MensagemEnquadramentoInvalido =
    QStringLiteral("O Enquadramento Fiscal de filial está inválido.\nAcesse o registro da filial, salve e "
                   "tente o processo novamente.");

void tMdlFilial::Limpar()
{
    codigo_ = 0;
    numero_ = 0;
    enquadramentoFiscal_ = 0;
    bancoBoleto_ = 0;
    // The list must hold every text field that Limpar resets; a text field left out of it keeps
    // its old value after a clear.
    for (QString* texto : {&nome_, &fantasia_, &cnpj_, &endereco_, &bairro_, &complemento_, &cep_, &fone_,
                           &fax_, &email_, &inscEstadual_, &inscMunicipal_, &sigla_, &certTipo_, &certNfce_,
                           &certPin_, &tokenNfce_, &idTokenNfce_})
        texto->clear();
    ativo_ = false;
    if (cidade_) cidade_->Limpar();
}

void tMdlFilial::Carregar(int)
{
    throw ErroPdv(QStringLiteral("Registro de filial sem origem de dados: não pode ser carregado."));
}

void tMdlFilial::Copiar(const tMdlFilial& outra)
{
    // Copying onto itself returns at once, because the reset and Limpar below would empty the very
    // fields about to be read.
    if (&outra == this) return;
    // The old city is let go rather than cleared: it may be shared with the loader that made it,
    // and this branch takes the other's city anyway.
    cidade_.reset();
    Limpar();
    SetCodigo(outra.Codigo());
    SetNome(outra.Nome());
    SetFantasia(outra.Fantasia());
    SetCnpj(outra.Cnpj());
    SetEndereco(outra.Endereco());
    SetNumero(outra.Numero());
    SetBairro(outra.Bairro());
    SetComplemento(outra.Complemento());
    SetCidade(outra.Cidade());
    SetCep(outra.Cep());
    SetFone(outra.Fone());
    SetFax(outra.Fax());
    SetEmail(outra.Email());
    SetInscEstadual(outra.InscEstadual());
    SetInscMunicipal(outra.InscMunicipal());
    SetAtivo(outra.Ativo());
    SetEnquadramentoFiscal(outra.EnquadramentoFiscal());
    SetIdTokenNfce(outra.IdTokenNfce());
    SetTokenNfce(outra.TokenNfce());
}

void tMdlFilial::SetEnquadramentoFiscal(int valor)
{
    // Any value other than 1, 2 or 3 shows the message box and is stored as 1. For example, a
    // cleared branch holds 0, and passing it through Copiar shows the message and gives 1.
    if (valor < 1 || valor > 3) {
        desktop().mostraCaixa({TituloAplicacao, DesktopService::Icone::Nenhum, MensagemEnquadramentoInvalido,
                               DesktopService::Botoes::Ok, DesktopService::Resposta::Ok});
        valor = 1;
    }
    enquadramentoFiscal_ = valor;
}

} // namespace pdv
