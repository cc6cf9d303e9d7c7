/*
 * Checks, through the whole translator, that BEGIN, COMMIT and ROLLBACK in their T-SQL spellings
 * come back as transaction control with no SQLite text. It also checks that @@TRANCOUNT becomes a
 * function call.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/Tradutor.h"

namespace pdv::teste {
namespace {

TEST(PassoTransacao, Tabela)
{
    using C = tsql::ControleTransacao;
    const auto catalogo = catalogoExemplo();
    const struct {
        const char* tsql;
        C controle;
    } casos[] = {
        {"BEGIN TRAN", C::Inicia},    {"BEGIN TRANSACTION atualiza", C::Inicia},
        {"COMMIT", C::Confirma},      {"COMMIT TRAN", C::Confirma},
        {"COMMIT WORK", C::Confirma}, {"COMMIT TRANSACTION @nome", C::Confirma},
        {"ROLLBACK", C::Desfaz},      {"ROLLBACK TRAN atualiza", C::Desfaz},
        {"SELECT 1", C::Nenhum},
    };
    for (const auto& c : casos) {
        const auto instrucoes = tsql::Tradutor::separa(QString::fromUtf8(c.tsql));
        // Each input must split into exactly one statement before it is translated.
        ASSERT_EQ(instrucoes.size(), 1u) << c.tsql;
        const tsql::Traducao t = tsql::Tradutor(catalogo).traduz(instrucoes[0]);
        EXPECT_EQ(t.transacao, c.controle) << c.tsql;
        // A transaction control must leave the SQLite text empty. SELECT 1, with no control, is
        // not held to that.
        EXPECT_TRUE(c.controle == C::Nenhum || t.sqlite.isEmpty()) << c.tsql;
    }
    EXPECT_EQ(tsql::Tradutor(catalogo).traduzLote(u"SELECT @@TRANCOUNT AS n"_qs),
              QStringList{u"SELECT PDV_TRANCOUNT() AS n"_qs});
}

} // namespace
} // namespace pdv::teste
