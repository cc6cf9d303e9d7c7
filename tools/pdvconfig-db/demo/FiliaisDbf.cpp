/*
 * Writes the branch table as a dBASE file through shapelib. It creates the file under a ".dbf"
 * name, adds the fields in the order of Colunas, and writes one record per branch, picking the
 * integer or string writer by each value's type. It closes the handle, and only then reports any
 * failure or renames the file to the name asked for. Each shapelib result is folded into one flag,
 * so after the first failed call no further field or value is written.
 */
#include "demo/FiliaisDbf.h"

#include "core/Excecoes.h"

#include <QFile>
#include <QFileInfo>

#include <shapefil.h>

#include <type_traits>
#include <variant>

namespace pdv::demo {

namespace {

struct ColunaDbf {
    // The position of an entry in Colunas is its dBASE field index, and the value list below is
    // written by that index.
    const char* nome; // shapelib cuts names to the ten characters dBASE keeps, as the reader expects
    DBFFieldType tipo;
    int largura;
};

constexpr ColunaDbf Colunas[] = {
    {"CODIGO", FTInteger, 6},       {"NOME", FTString, 60},       {"CNPJ", FTString, 18},
    {"ENDERECO", FTString, 60},     {"NUMERO", FTString, 10},     {"BAIRRO", FTString, 40},
    {"COMPLEM", FTString, 40},      {"CIDADE", FTInteger, 6},     {"CEP", FTString, 9},
    {"FONE", FTString, 20},         {"FAX", FTString, 20},        {"EMAIL", FTString, 60},
    {"INSCEST", FTString, 20},      {"FANTASIA", FTString, 60},   {"INSCM", FTString, 20},
    {"INATIVO", FTString, 1},       {"ENQUADFISCO", FTString, 2}, {"BANCOBOL", FTInteger, 4},
    {"SIGLA", FTString, 5},         {"CERT_PIN", FTString, 20},   {"TOKEN_NFCE", FTString, 40},
    {"IDTOKEN_NFCE", FTString, 10},
};

using Valor = std::variant<int, QString>;

// The message names the path the caller asked for, not the ".dbf" file shapelib created.
[[noreturn]] void falha(const QString& arquivo)
{
    throw ErroPdv(QStringLiteral("Não foi possível gravar a tabela local %1.").arg(arquivo));
}

} // namespace

void GravaFiliaisDbf(const QString& arquivo, const DadosDemo& dados, int enquadramentoFiscal)
{
    // shapelib names the file it creates with ".dbf"; it is renamed to the name asked for.
    const QString criado =
        QFileInfo(arquivo).path() + u'/' + QFileInfo(arquivo).completeBaseName() + QStringLiteral(".dbf");
    // Removes a leftover file so that DBFCreate starts from an empty table.
    QFile::remove(criado);
    DBFHandle dbf = DBFCreate(QFile::encodeName(criado).constData());
    if (!dbf) falha(arquivo);
    bool ok = true;
    for (const ColunaDbf& c : Colunas) ok = ok && DBFAddField(dbf, c.nome, c.tipo, c.largura, 0) >= 0;
    int registro = 0;
    for (const FilialDemo& f : dados.filiais) {
        // No certificate PIN or CSC token: the demo has none to keep.
        const Valor valores[] = {f.codigo,
                                 f.nome,
                                 f.cnpj,
                                 f.endereco,
                                 QString::number(f.numero),
                                 f.bairro,
                                 f.complemento,
                                 f.cidade,
                                 f.cep,
                                 f.fone,
                                 QString(),
                                 f.email,
                                 f.inscEstadual,
                                 f.fantasia,
                                 f.inscMunicipal,
                                 QStringLiteral("0"),
                                 QString::number(enquadramentoFiscal),
                                 0,
                                 f.sigla.left(5),
                                 QString(),
                                 QString(),
                                 QString()};
        // Keeps the value list the same length as Colunas, so value i always lands in field i.
        static_assert(std::extent_v<decltype(valores)> == std::size(Colunas));
        for (int i = 0; i < int(std::size(Colunas)); ++i) {
            // An int goes to an FTInteger field. A QString goes out as Latin-1 bytes, and Qt turns
            // characters outside Latin-1 into '?'.
            if (const int* n = std::get_if<int>(&valores[i]))
                ok = ok && DBFWriteIntegerAttribute(dbf, registro, i, *n);
            else
                ok = ok && DBFWriteStringAttribute(dbf, registro, i,
                                                   std::get<QString>(valores[i]).toLatin1().constData());
        }
        ++registro;
    }
    // The handle is closed before the flag is checked, so a failure still releases it and the data
    // is written out before any rename.
    DBFClose(dbf);
    if (!ok) falha(arquivo);
    // For example, "off/FILIAIS.DBF" gives a created file "off/FILIAIS.dbf". The names differ, so
    // it is renamed. An `arquivo` that already ends in ".dbf" keeps the created file as it is.
    if (criado != arquivo) {
        // QFile::rename does not overwrite an existing file, so the old table is removed first.
        QFile::remove(arquivo);
        if (!QFile::rename(criado, arquivo)) falha(arquivo);
    }
}

} // namespace pdv::demo
