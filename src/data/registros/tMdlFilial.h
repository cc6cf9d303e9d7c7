#pragma once
// A branch (filial) of the company: registration data, tax regime, minimum values and NFC-e
// certificate. Setters apply the record's rules; the loaders derive from it.

#include "core/Currency.h"
#include "data/registros/tMdlCidade.h"
#include "data/registros/tRegistro.h"

#include <QString>

#include <memory>

namespace pdv {

class tMdlFilial : public tRegistro {
public:
    static const QString MensagemEnquadramentoInvalido;

    tMdlFilial() = default;

    // Every field to zero, empty or false, and the city cleared; the minimum values are kept.
    void Limpar() override;
    // A bare record has nowhere to load from: raises ErroPdv. The loaders override it.
    void Carregar(int codigo) override;
    // Clears itself, then takes the other branch's registration data through the setters,
    // sharing its city. Bank, minimum values, Sigla and the certificate fields are not copied.
    void Copiar(const tMdlFilial& outra);

    int Codigo() const { return codigo_; }
    void SetCodigo(int valor) { codigo_ = valor; }
    const QString& Nome() const { return nome_; }
    void SetNome(const QString& valor) { nome_ = valor.trimmed(); }
    const QString& Fantasia() const { return fantasia_; }
    void SetFantasia(const QString& valor) { fantasia_ = valor.trimmed(); }
    const QString& Cnpj() const { return cnpj_; }
    void SetCnpj(const QString& valor) { cnpj_ = valor.trimmed(); }
    const QString& Endereco() const { return endereco_; }
    void SetEndereco(const QString& valor) { endereco_ = valor.trimmed(); }
    int Numero() const { return numero_; }
    void SetNumero(int valor) { numero_ = valor; }
    const QString& Bairro() const { return bairro_; }
    void SetBairro(const QString& valor) { bairro_ = valor.trimmed(); }
    const QString& Complemento() const { return complemento_; }
    void SetComplemento(const QString& valor) { complemento_ = valor.trimmed(); }
    // The city is shared with the loader that made it and with copies of this branch.
    const std::shared_ptr<tMdlCidade>& Cidade() const { return cidade_; }
    void SetCidade(std::shared_ptr<tMdlCidade> valor) { cidade_ = std::move(valor); }
    const QString& Cep() const { return cep_; }
    void SetCep(const QString& valor) { cep_ = valor.trimmed(); }
    const QString& Fone() const { return fone_; }
    void SetFone(const QString& valor) { fone_ = valor.trimmed(); }
    const QString& Fax() const { return fax_; }
    void SetFax(const QString& valor) { fax_ = valor.trimmed(); }
    const QString& Email() const { return email_; }
    void SetEmail(const QString& valor) { email_ = valor.trimmed().toLower(); }
    const QString& InscEstadual() const { return inscEstadual_; }
    void SetInscEstadual(const QString& valor) { inscEstadual_ = valor.trimmed(); }
    const QString& InscMunicipal() const { return inscMunicipal_; }
    void SetInscMunicipal(const QString& valor) { inscMunicipal_ = valor.trimmed(); }
    bool Ativo() const { return ativo_; }
    void SetAtivo(bool valor) { ativo_ = valor; }
    int EnquadramentoFiscal() const { return enquadramentoFiscal_; }
    // Outside 1..3: tells the user to fix the branch's registration and stores 1.
    void SetEnquadramentoFiscal(int valor);
    int BancoBoleto() const { return bancoBoleto_; }
    void SetBancoBoleto(int valor) { bancoBoleto_ = valor; }
    Currency ValorMinBoleto() const { return valorMinBoleto_; }
    void SetValorMinBoleto(Currency valor) { valorMinBoleto_ = valor; }
    Currency ValorMinCarteira() const { return valorMinCarteira_; }
    void SetValorMinCarteira(Currency valor) { valorMinCarteira_ = valor; }
    Currency ValorMinCheque() const { return valorMinCheque_; }
    void SetValorMinCheque(Currency valor) { valorMinCheque_ = valor; }
    Currency ValorMinCredito() const { return valorMinCredito_; }
    void SetValorMinCredito(Currency valor) { valorMinCredito_ = valor; }
    Currency ValorMinCartao() const { return valorMinCartao_; }
    void SetValorMinCartao(Currency valor) { valorMinCartao_ = valor; }
    const QString& Sigla() const { return sigla_; }
    void SetSigla(const QString& valor) { sigla_ = valor.trimmed(); }
    QString CertTipo() const { return certTipo_.trimmed(); }
    void SetCertTipo(const QString& valor) { certTipo_ = valor.trimmed(); }
    QString CertNfce() const { return certNfce_.trimmed(); }
    void SetCertNfce(const QString& valor) { certNfce_ = valor.trimmed(); }
    QString CertPin() const { return certPin_.trimmed(); }
    void SetCertPin(const QString& valor) { certPin_ = valor.trimmed(); }
    const QString& TokenNfce() const { return tokenNfce_; }
    void SetTokenNfce(const QString& valor) { tokenNfce_ = valor.trimmed(); }
    const QString& IdTokenNfce() const { return idTokenNfce_; }
    void SetIdTokenNfce(const QString& valor) { idTokenNfce_ = valor.trimmed(); }

    // Regime one: EnquadramentoFiscal equals 1.
    bool RegimeUm() const { return enquadramentoFiscal_ == 1; }

private:
    int codigo_ = 0;
    QString nome_;
    QString fantasia_;
    QString cnpj_;
    QString endereco_;
    int numero_ = 0;
    QString bairro_;
    QString complemento_;
    std::shared_ptr<tMdlCidade> cidade_;
    QString cep_;
    QString fone_;
    QString fax_;
    QString email_;
    QString inscEstadual_;
    QString inscMunicipal_;
    bool ativo_ = false;
    int enquadramentoFiscal_ = 0;
    int bancoBoleto_ = 0;
    Currency valorMinBoleto_;
    Currency valorMinCarteira_;
    Currency valorMinCheque_;
    Currency valorMinCredito_;
    Currency valorMinCartao_;
    QString sigla_;
    QString certTipo_;
    QString certNfce_;
    QString certPin_;
    QString tokenNfce_;
    QString idTokenNfce_;
};

} // namespace pdv
