/*
 * Finds the branch whose code the update writes into existing rows, and that branch's tax regime.
 * Any failure throws ErroPdv before anything is changed. IdentificaFilialAtualizacao only reads
 * FILIAIS. DefineFilialAtualizacao copies its result into the globals.
 */
#include "schema/atualizacao/FilialAtualizacao.h"

#include "config/Config.h"
#include "config/Globais.h"
#include "config/Parametros.h"
#include "core/Excecoes.h"
#include "data/Consultas.h"

namespace pdv {

namespace {

bool RegimeValido(int regime)
{
    // Regimes run from 1 to 3, so 0 or any other value counts as unknown.
    return regime >= 1 && regime <= 3;
}

} // namespace

FilialAtualizacao IdentificaFilialAtualizacao(int codigo, int regimeEstacao, const ComoInformarFilial& como)
{
    if (codigo <= 0)
        throw ErroPdv(QStringLiteral("ID. do Estabelecimento não informado: a atualização grava o código da "
                                     "filial nos registros existentes.\n") +
                      como.filial);
    DataSet filial;
    AbreSql(QStringLiteral("SELECT * FROM FILIAIS WHERE CODIGO = ") + QString::number(codigo), &filial);
    if (filial.vazio())
        throw ErroPdv(QStringLiteral("A filial %1 não está cadastrada em FILIAIS.\n").arg(codigo) +
                      como.filial);
    // A regime of 0 means none has been found yet.
    FilialAtualizacao f{codigo, 0};
    // Older databases do not have the column yet: the update adds it with the station's regime.
    if (const Campo* enquadramento = filial.achaCampo(QStringLiteral("ENQUADFISCO"))) {
        bool ok = false;
        // For example, " 2 " trims to 2 and is kept, while "4" or an empty value leaves 0, so the
        // station's regime is used instead.
        const int regime = enquadramento->texto().trimmed().toInt(&ok);
        if (ok && RegimeValido(regime)) f.regime = regime;
    }
    if (f.regime == 0 && RegimeValido(regimeEstacao)) f.regime = regimeEstacao;
    if (f.regime == 0)
        throw ErroPdv(QStringLiteral("O enquadramento fiscal da filial %1 não é conhecido (ENQUADFISCO em "
                                     "FILIAIS ou o parâmetro fiscoEnquadrado da estação, 1, 2 ou 3).\n")
                          .arg(codigo) +
                      como.regime);
    return f;
}

int RegimeFiscalDaEstacao()
{
    return ParametroInteiro(QStringLiteral("fiscoEnquadrado"), LeConfig(QStringLiteral("fiscoEnquadrado")));
}

void DefineFilialAtualizacao(int codigo, int regimeEstacao, const ComoInformarFilial& como)
{
    const FilialAtualizacao f = IdentificaFilialAtualizacao(codigo, regimeEstacao, como);
    // Both globals change only after identification succeeds, so an error leaves their old values
    // in place.
    IdEstabelecimento = f.codigo;
    FiscoEnquadrado = f.regime;
}

} // namespace pdv
