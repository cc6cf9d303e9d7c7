/*
 * Loads a branch from the local table FILIAIS.DBF through tDaoDbf. It clears the record, finds the
 * row whose CODIGO matches, and copies the registration columns through the setters, which trim
 * the text and check the tax regime. Last, it attaches a new, empty tDaoCidade.
 */
#include "data/registros/tDbfFilial.h"

#include "data/registros/tDaoCidade.h"
#include "data/registros/tDaoDbf.h"

namespace pdv {

void tDbfFilial::Carregar(int codigo)
{
    // Limpar also clears any city the branch already has, in place, so an unknown code leaves the
    // branch holding that city, now emptied.
    Limpar();
    tDaoDbf dbf;
    dbf.AbreTabela(QStringLiteral("FILIAIS.DBF"));
    const QString codigoCampo = QStringLiteral("CODIGO");
    if (!dbf.Localiza(codigoCampo, codigo)) {
        // Whoever shows the branch finds an empty city, never none.
        if (!Cidade()) SetCidade(std::make_shared<tDaoCidade>());
        return;
    }

    auto texto = [&dbf](const char* campo) { return dbf.Texto(QString::fromLatin1(campo)); };
    auto inteiro = [&dbf](const char* campo) { return dbf.Inteiro(QString::fromLatin1(campo)); };
    SetCodigo(inteiro("CODIGO"));
    SetNome(texto("NOME"));
    SetCnpj(texto("CNPJ"));
    SetEndereco(texto("ENDERECO"));
    SetNumero(inteiro("NUMERO"));
    SetBairro(texto("BAIRRO"));
    SetComplemento(texto("COMPLEM"));
    SetCep(texto("CEP"));
    SetFone(texto("FONE"));
    SetEmail(texto("EMAIL"));
    SetInscEstadual(texto("INSCEST"));
    SetFantasia(texto("FANTASIA"));
    SetInscMunicipal(texto("INSCM"));
    // This goes through the check in SetEnquadramentoFiscal: a row holding anything outside 1..3
    // makes the user see a message, and 1 is stored.
    SetEnquadramentoFiscal(inteiro("ENQUADFISCO"));
    SetBancoBoleto(inteiro("BANCOBOL"));
    SetTokenNfce(texto("TOKEN_NFCE"));
    SetIdTokenNfce(texto("IDTOKEN_NFCE"));
    // A city that can be loaded later, when the central database is back.
    SetCidade(std::make_shared<tDaoCidade>());
}

} // namespace pdv
