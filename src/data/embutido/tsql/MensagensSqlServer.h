#pragma once
// SQL Server's messages that the embedded database raises (its translator, its backend and its
// functions), in one table: the program and its users read the same text on both databases, and
// each text is written once.

#include "data/sql/Backend.h"

#include <QString>
#include <QStringView>

#include <array>
#include <span>

namespace pdv::tsql {

// What went wrong; the table holds SQL Server's text for it, with %1, %2... for the values.
enum class MensagemSqlServer {
    SintaxeIncorreta,
    SintaxeIncorretaNoFim,
    AspasAbertas,
    ComentarioAberto,
    TipoInexistente,
    ArgumentosInsuficientes,
    ObjetoInexistente,
    NomeDeObjetoInvalido,
    ObjetoJaExiste,
    RestricaoJaExiste,
    RemocaoDeInexistente,
    ColunaRepetida,
    ColunaInexistente,
    ColunaAlteradaInexistente,
    ColunaRemovidaInexistente,
    ColunaComDependente,
    ChavePrimariaRepetida,
    ChavePrimariaEmColunaNula,
    IndiceJaExiste,
    IndiceDeRestricao,
    ReferenciaATabelaInexistente,
    ReferenciaSemChave,
    ReferenciaAColunaInexistente,
    PadraoRepetido,
    NaoERestricao,
    ConflitoDeChaveEstrangeira,
    DadoTruncado,
    EstouroAritmetico,
    NuloNaoPermitido,
    ConfirmacaoSemInicio,
    DesfazimentoSemInicio,
    ProcedimentoInexistente,
    ParametroFaltando,
    ObjetoInvalidoNaBase,
    ObjetoSemIndices,
    TamanhoInvalido,
    DataInvalida,
    TextoNaoConverte,
    ErroDeConversao,
    ParteDeDataDesconhecida,
    EstouroNaConversao,
    TextoEstouraInteiro,
    DivisaoPorZero,
    ArgumentosDoConcat,
    EmpatesSemOrdem,
    IdentidadeDesligada,
    TabelaSemIdentidade,
    IdentidadeJaLigada,
    EscapeInvalido,
    ChaveRepetida,
    LinhaRepetida,
    ParametroNaoInformado,
    ArgumentosDemais,
    ParametroInexistente,
    VariavelNaoDeclarada,
    VariavelRepetida,
    ForaDeLaco,
    ContinueForaDeLaco,
    ParametroNaoESaida,
    NumeroDoThrow,
    ColunaInvalida,
    IdentificadorNaoLigado,
    ColunaAmbigua,
    TextoCriptografado,
    ObjetoSemTexto,
    TransacaoTerminadaNoGatilho,
    NivelExcedido,
};

// SQL Server's error number of `m` (ERROR_NUMBER()).
int NumeroSqlServer(MensagemSqlServer m);
// The number of the message `texto` is one of; 0 when it is none of them.
int NumeroDoTextoSqlServer(const QString& texto);

// The text of `m` with each %n replaced by valores[n - 1], all in one pass: a value holding "%2"
// stays as written. A placeholder without a value is kept.
QString PreencheSqlServer(MensagemSqlServer m, std::span<const QStringView> valores);

// The text of `m` filled with `valores` (strings: QString, u"..."...).
template <typename... Valores> QString TextoSqlServer(MensagemSqlServer m, const Valores&... valores)
{
    const std::array<QStringView, sizeof...(Valores)> v{QStringView(valores)...};
    return PreencheSqlServer(m, v);
}

// ErroBanco with the text of `m` filled with `valores`.
template <typename... Valores>
[[noreturn]] void FalhaSqlServer(MensagemSqlServer m, const Valores&... valores)
{
    throw ErroBanco(TextoSqlServer(m, valores...));
}

} // namespace pdv::tsql
