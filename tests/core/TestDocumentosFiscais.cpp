// Check digits of CPF, CNPJ (numeric and alphanumeric) and GTIN, each computed by one routine.

#include "core/DocumentosFiscais.h"
#include "core/Excecoes.h"
#include "support/ImprimeQString.h"

#include <gtest/gtest.h>

namespace pdv {
namespace {

TEST(DocumentosFiscais, DigitosDoCnpjECpf)
{
    const struct {
        const char* corpo;
        const char* digitos;
    } casos[] = {
        {"12ABC34501DE", "35"}, // the Receita Federal's published example
        {"112223330001", "81"}, // a numeric CNPJ keeps its digits
        {"000000000000", "00"}, {"ZZZZZZZZZZZZ", "62"},
        {"12abc34501de", ""}, // letters are upper case here: CaracteresDoDocumento makes them so
        {"12ABC34501D", ""},  // eleven characters
        {"12ABC3450-DE", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DigitosCnpj(QString::fromLatin1(c.corpo)), QString::fromLatin1(c.digitos)) << c.corpo;
    EXPECT_EQ(DigitosCpf(u"529982247"_qs), u"25"_qs);
    EXPECT_EQ(DigitosCpf(u"52998224A"_qs), QString()); // a CPF has digits only
    EXPECT_EQ(CaracteresDoDocumento(u" 12.abc.345/01de-35 "_qs), u"12ABC34501DE35"_qs);

    const struct {
        const char* texto;
        bool cnpj, cpf;
    } documentos[] = {
        {"12.ABC.345/01DE-35", true, false}, {"12.abc.345/01de-35", true, false},
        {"12ABC34501DE35", true, false},     {"12.ABC.345/01DE-34", false, false},
        {"11.222.333/0001-81", true, false}, {"529.982.247-25", false, true},
        {"529.982.247-2A", false, false},    {"", false, false},
    };
    for (const auto& d : documentos) {
        EXPECT_EQ(CnpjConfere(QString::fromLatin1(d.texto)), d.cnpj) << d.texto;
        EXPECT_EQ(CpfConfere(QString::fromLatin1(d.texto)), d.cpf) << d.texto;
    }
}

TEST(DocumentosFiscais, DigitoGtinPelosPesosDaDireita)
{
    const struct {
        const char* corpo;
        int digito;
    } casos[] = {
        {"789100031550", 7},  // GTIN-13
        {"9638507", 4},       // GTIN-8
        {"03600029145", 2},   // GTIN-12
        {"1789100031550", 4}, // GTIN-14
        {"", 0},
    };
    for (const auto& c : casos) EXPECT_EQ(DigitoGtin(QString::fromLatin1(c.corpo)), c.digito) << c.corpo;
    EXPECT_THROW(DigitoGtin(u"78905A607080"_qs), ErroConversao);
}

} // namespace
} // namespace pdv
