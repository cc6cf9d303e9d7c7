#include "schema/atualizacao/CriadorBase.h"

#include "config/Globais.h"
#include "core/AoSair.h"
#include "core/Excecoes.h"
#include "data/Consultas.h"
#include "schema/atualizacao/AtualizacaoBanco.h"
#include "schema/atualizacao/Versoes.h"
#include "schema/catalogo/GeradorTsql.h"

#include <QSet>

namespace pdv {

namespace {

// A database that already records a structure version, or holds any of the suite's base tables,
// is in use: creating the base over it would set its version back and have the next update empty
// the tables it re-creates.
void RecusaBaseEmUso(AtualizacaoBanco& criador, const CatalogoEsquema& catalogo)
{
    criador.ProcessaTable(QStringLiteral("FLAGS_IN"));
    if (criador.camposTabela().contains(QStringLiteral("FLAGS_IN|CODIGO|"))) {
        const QString versao = FlagDb(QStringLiteral("VERSAO"), Sentinela()).trimmed();
        if (!versao.isEmpty())
            throw ErroPdv(
                QStringLiteral("A base de dados já está em uso (versão %1): a base inicial só é criada "
                               "numa base de dados vazia. Para atualizá-la, use a atualização.")
                    .arg(versao));
    }
    DataSet consulta;
    AbreSql(QStringLiteral("SELECT name FROM sysobjects WHERE xtype = 'U'"), &consulta);
    QSet<QString> existentes;
    for (consulta.primeiro(); !consulta.fim(); consulta.proximo())
        existentes << consulta.campo(QStringLiteral("name")).texto().trimmed().toUpper();
    for (const auto& fase : catalogo.base)
        for (const auto& entrada : fase.entradas)
            if (const auto* t = std::get_if<TabelaExigida>(&entrada);
                t && existentes.contains(t->nome.toUpper()))
                throw ErroPdv(
                    QStringLiteral("A base de dados já está em uso (a tabela %1 existe): a base inicial "
                                   "só é criada numa base de dados vazia.")
                        .arg(t->nome));
}

} // namespace

void CriaBaseDados(const QString& versao, SaidaAtualizacao& saida, const CatalogoEsquema& catalogo)
{
    AtualizacaoBanco criador(saida, catalogo);
    const auto trava = TravaAtualizacao();
    RecusaBaseEmUso(criador, catalogo);
    const AoSair fechaStatus([&saida] { saida.status(Sentinela()); });
    for (const auto& fase : catalogo.base) criador.CriaTabelas(fase);
    // The structure version lives in the flag table, read and written through its procedures.
    criador.CriaTabela(catalogo.tabela(QStringLiteral("FLAGS_IN")));
    criador.CriaStored(QStringLiteral("usp_wflagdb"));
    criador.CriaStored(QStringLiteral("usp_rflagdb"));
    // Stations take sequence numbers from the start.
    criador.CriaStored(QStringLiteral("usp_PegaNumero"));
    // A database at this version already had the columns of the lists gated below it, and so the
    // tables that hold them: the update creates a missing table without those columns and, past
    // the gate, never adds them.
    QSet<QString> base;
    for (const auto& fase : catalogo.base)
        for (const auto& entrada : fase.entradas)
            if (const auto* t = std::get_if<TabelaExigida>(&entrada)) base << t->nome;
    for (const auto& lista : catalogo.campos) {
        if (lista.versaoAntes.isEmpty() || VersaoAntes(versao, lista.versaoAntes)) continue;
        for (const auto& c : lista.campos) {
            if (!base.contains(c.tabela)) {
                criador.CriaTabela(catalogo.tabela(c.tabela));
                base << c.tabela;
            }
            // With its follow-ups: the indexes and keys they add were made when the column was.
            criador.CriaCampo(c.tabela, c.coluna, c.tipo, c.tamanho,
                              ComplementoValor(c, IdEstabelecimento, FiscoEnquadrado), c.sufixo);
        }
    }
    saida.status(QStringLiteral("Atualizando versão..."));
    FlagDb(QStringLiteral("VERSAO"), versao);
}

} // namespace pdv
