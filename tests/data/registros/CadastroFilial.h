#pragma once
// A branch's registration fields as one value, so that a test states the branch it expects in one
// place and a failure names every field that differs. The minimum values and the city are checked
// apart: they follow rules of their own (kept on clearing, shared between copies).

#include "data/registros/tMdlFilial.h"

#include <QString>

#include <ostream>

namespace pdv::teste {

struct CadastroFilial {
    int codigo = 0;
    // Every member has an initializer, so that a test names only the fields it expects filled.
    QString nome{}, fantasia{}, cnpj{}, endereco{};
    int numero = 0;
    QString bairro{}, complemento{}, cep{}, fone{}, fax{}, email{}, inscEstadual{}, inscMunicipal{};
    bool ativo = false;
    int enquadramentoFiscal = 0;
    int bancoBoleto = 0;
    QString sigla{}, certTipo{}, certNfce{}, certPin{}, tokenNfce{}, idTokenNfce{};

    bool operator==(const CadastroFilial&) const = default;
};

inline CadastroFilial CadastroDe(const tMdlFilial& f)
{
    return {f.Codigo(),       f.Nome(),          f.Fantasia(),   f.Cnpj(),
            f.Endereco(),     f.Numero(),        f.Bairro(),     f.Complemento(),
            f.Cep(),          f.Fone(),          f.Fax(),        f.Email(),
            f.InscEstadual(), f.InscMunicipal(), f.Ativo(),      f.EnquadramentoFiscal(),
            f.BancoBoleto(),  f.Sigla(),         f.CertTipo(),   f.CertNfce(),
            f.CertPin(),      f.TokenNfce(),     f.IdTokenNfce()};
}

inline void PrintTo(const CadastroFilial& c, std::ostream* os)
{
    const auto t = [](const QString& s) { return '"' + s.toStdString() + '"'; };
    *os << "{codigo " << c.codigo << ", nome " << t(c.nome) << ", fantasia " << t(c.fantasia) << ", cnpj "
        << t(c.cnpj) << ", endereco " << t(c.endereco) << ", numero " << c.numero << ", bairro "
        << t(c.bairro) << ", complemento " << t(c.complemento) << ", cep " << t(c.cep) << ", fone "
        << t(c.fone) << ", fax " << t(c.fax) << ", email " << t(c.email) << ", inscEstadual "
        << t(c.inscEstadual) << ", inscMunicipal " << t(c.inscMunicipal) << ", ativo " << c.ativo
        << ", enquadramentoFiscal " << c.enquadramentoFiscal << ", bancoBoleto " << c.bancoBoleto
        << ", sigla " << t(c.sigla) << ", certTipo " << t(c.certTipo) << ", certNfce " << t(c.certNfce)
        << ", certPin " << t(c.certPin) << ", tokenNfce " << t(c.tokenNfce) << ", idTokenNfce "
        << t(c.idTokenNfce) << '}';
}

} // namespace pdv::teste
