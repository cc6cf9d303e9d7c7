#pragma once
// The demo station's data set: cities, branches, tax rates, product groups, products with their bar
// codes and customers, made up from fixed lists and a seeded generator, so that the same seed
// always gives the same rows. Knows nothing of the database.

#include <QList>
#include <QString>

namespace pdv::demo {

struct CidadeDemo {
    int codigo = 0;
    QString nome, uf;
    int ibge = 0;
    QString prefixoCep; // the city's first five CEP digits
    QString ddd;
};

struct FilialDemo {
    int codigo = 0;
    QString nome, fantasia, cnpj, inscEstadual, inscMunicipal;
    QString endereco, bairro, complemento, cep, fone, email, sigla;
    int numero = 0;
    int cidade = 0;
    // The NFC-e certificate bound to the branch (an A1 file), as the certificate list names it;
    // empty: none.
    QString certificado;
};

struct AliquotaDemo {
    int codigo = 0;
    QString nome;
    int valorCentesimos = 0; // the rate in hundredths of a percent
    QString cst;             // the tax code its products carry
};

struct GrupoDemo {
    int codigo = 0;
    QString nome;
};

struct SubgrupoDemo {
    int codigo = 0;
    QString nome;
    int grupo = 0;
};

struct ProdutoDemo {
    int codigo = 0;
    QString nome, un, ncm, cst;
    int subgrupo = 0, aliquota = 0;
    qint64 vendaCentavos = 0, custoCentavos = 0;
    int lucroCentesimos = 0; // mark-up in hundredths of a percent
    bool balanca = false;
    QStringList codigosBarras; // EAN-13 first, then a DUN-14 for some
};

struct ClienteDemo {
    int codigo = 0;
    QString nome, fantasia, documento; // CPF or CNPJ, punctuated
    QString endereco, complemento, bairro, cep, fone1, fone2, email;
    int numero = 0;
    int cidade = 0;
    qint64 limiteCentavos = 0;
    int diasDesdeCadastro = 0;
};

struct DadosDemo {
    QList<CidadeDemo> cidades;
    QList<FilialDemo> filiais;
    QList<AliquotaDemo> aliquotas;
    QList<GrupoDemo> grupos;
    QList<SubgrupoDemo> subgrupos;
    QList<ProdutoDemo> produtos;
    QList<ClienteDemo> clientes;

    // ErroPdv for a code that is not in `cidades`.
    const CidadeDemo& cidade(int codigo) const;
};

inline constexpr quint32 SementeDemo = 20260701;

// The head office's certificate, a PKCS#12 file: the list names it by its file until its PIN is typed.
inline const QString ArquivoCertificadoMatriz = QStringLiteral("matriz.pfx");
// The subject of a branch's demo certificate, by which the list names a PEM file.
QString SujeitoCertificado(const FilialDemo& filial);

DadosDemo GeraDadosDemo(int produtos, int clientes, quint32 semente = SementeDemo);

} // namespace pdv::demo
