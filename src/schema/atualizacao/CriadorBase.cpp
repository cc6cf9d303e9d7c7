#include "schema/atualizacao/CriadorBase.h"

#include "core/Excecoes.h"
#include "data/Consultas.h"
#include "schema/atualizacao/AtualizacaoBanco.h"
#include "schema/atualizacao/Versoes.h"

namespace pdv {

namespace {

const TabelaDefinida& tabelaDoCatalogo(const CatalogoEsquema& catalogo, const QString& nome)
{
    for (const auto& fase : catalogo.tabelas)
        for (const auto& entrada : fase.entradas)
            if (const auto* t = std::get_if<TabelaDefinida>(&entrada); t && t->nome == nome) return *t;
    throw ErroPdv(QStringLiteral("Tabela %1 ausente do catálogo.").arg(nome));
}

} // namespace

void CriaBaseDados(const QString& versao, SaidaAtualizacao& saida, const CatalogoEsquema& catalogo)
{
    AtualizacaoBanco criador(saida, catalogo);
    try {
        for (const auto& fase : catalogo.base) criador.CriaTabelas(fase);
        // The structure version lives in the flag table.
        criador.CriaTabela(tabelaDoCatalogo(catalogo, QStringLiteral("FLAGS_IN")));
        // A database at this version already had the columns of the lists gated below it.
        for (const auto& lista : catalogo.campos) {
            if (lista.versaoAntes.isEmpty() || VersaoAntes(versao, lista.versaoAntes)) continue;
            for (const auto& c : lista.campos)
                criador.CriaCampo(c.tabela, c.coluna, c.tipo, c.tamanho, QString(), c.sufixo);
        }
        saida.status(QStringLiteral("Atualizando versão..."));
        FlagDb(QStringLiteral("VERSAO"), versao);
    } catch (...) {
        saida.status(Sentinela());
        throw;
    }
    saida.status(Sentinela());
}

} // namespace pdv
