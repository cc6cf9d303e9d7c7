// What the update leaves of the suite's procedures, function and triggers: each one with the text of
// its template as the station's settings fill it, replaced on every run except under its gate.

#include "schema/objetos/ObjetosFixture.h"

#include "data/embutido/BackendEmbutido.h"
#include "schema/atualizacao/AtualizacaoBanco.h"
#include "schema/catalogo/CatalogoEsquema.h"
#include "schema/catalogo/ModeloObjeto.h"

#include <QMap>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace pdv::teste {
namespace {

struct Guardado {
    QString xtype;
    QString texto;
    bool operator==(const Guardado&) const = default;
};

void PrintTo(const Guardado& g, std::ostream* os)
{
    *os << g.xtype.toStdString() << ": " << g.texto.toStdString();
}

class ObjetosAtualizados : public ObjetosFixture {
protected:
    // The procedures, functions and triggers as the embedded catalogue keeps them, by upper-case
    // name. Read from the file itself: SQL Server hides the text of an encrypted procedure.
    QMap<QString, Guardado> guardados()
    {
        QMap<QString, Guardado> r;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("leitura"));
            db.setDatabaseName(caminho(u"base.db"_qs));
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(
                q.exec(u"SELECT nome, xtype, texto FROM pdvcat_objetos WHERE xtype IN ('P', 'IF', 'TR')"_qs));
            while (q.next())
                r.insert(q.value(0).toString().toUpper(), {q.value(1).toString(), q.value(2).toString()});
        }
        QSqlDatabase::removeDatabase(QStringLiteral("leitura"));
        return r;
    }

    // Every object of the catalogue as `opcoes` fills it: the last entry of each name wins.
    static QMap<QString, Guardado> esperados(const OpcoesObjetos& opcoes)
    {
        QMap<QString, Guardado> r;
        for (const auto& fase : CatalogoEsquema::Padrao().objetos)
            for (const auto& o : fase.objetos)
                if (o.tipo != ObjetoProgramado::Tipo::Obsoleto && o.tipo != ObjetoProgramado::Tipo::Ajustes)
                    r.insert(o.nome.toUpper(), {o.xtype(), TextoObjeto(o, opcoes).trimmed()});
        return r;
    }
};

TEST_F(ObjetosAtualizados, CadaObjetoComOTextoDoSeuModelo)
{
    const auto feitos = guardados();
    const auto modelos = esperados({});
    EXPECT_EQ(feitos.size(), 56 + 1 + 7);
    EXPECT_FALSE(feitos.contains(u"USP_ESTIMAGEM"_qs));
    static const QRegularExpression cifrado(u"\\bWITH\\s+ENCRYPTION\\s+AS\\b"_qs,
                                            QRegularExpression::CaseInsensitiveOption);
    for (auto m = modelos.begin(); m != modelos.end(); ++m) {
        ASSERT_TRUE(feitos.contains(m.key())) << qPrintable(m.key());
        EXPECT_EQ(feitos[m.key()], m.value()) << qPrintable(m.key());
        // Only the procedures hide their text.
        EXPECT_EQ(cifrado.match(m.value().texto).hasMatch(), m.value().xtype == u"P") << qPrintable(m.key());
    }
    EXPECT_TRUE(erro(u"EXEC sp_helptext 'usp_AtuEstoque'"_qs).contains(u"encrypted"_qs));
    EXPECT_EQ(erro(u"EXEC sp_helptext 'trigger_RegistroEventosNfce'"_qs), u"(aceito)"_qs);
}

TEST_F(ObjetosAtualizados, CadaExecucaoRecriaOsObjetosForaDaPorta)
{
    // Changed by hand: one outside the gated group, one inside; an obsolete one left over.
    exec(u"DROP PROCEDURE usp_OBS"_qs);
    exec(u"CREATE PROCEDURE usp_OBS @codigo int AS SELECT 'mudado'"_qs);
    exec(u"DROP PROCEDURE usp_AtuNf_Chave"_qs);
    exec(u"CREATE PROCEDURE usp_AtuNf_Chave @codigo numeric(6), @key char(60) AS SELECT 'mudado'"_qs);
    exec(u"DROP TRIGGER trigger_CriaGuidCartao"_qs);
    exec(u"CREATE PROCEDURE usp_EstImagem AS SELECT 1"_qs);
    auto antes = guardados();

    AtualizacaoBanco(saida).Atualiza();

    auto depois = guardados();
    const auto modelos = esperados({});
    EXPECT_EQ(depois[u"USP_OBS"_qs], modelos[u"USP_OBS"_qs]);
    EXPECT_EQ(depois[u"TRIGGER_CRIAGUIDCARTAO"_qs], modelos[u"TRIGGER_CRIAGUIDCARTAO"_qs]);
    EXPECT_FALSE(depois.contains(u"USP_ESTIMAGEM"_qs));
    // Past 3.02 the gated group is left as it is.
    EXPECT_EQ(depois[u"USP_ATUNF_CHAVE"_qs], antes[u"USP_ATUNF_CHAVE"_qs]);
    EXPECT_FALSE(saida.statusMostrados.contains(u"StoredProcedure: usp_AtuNf_Chave"_qs));
    for (const char* status : {"StoredProcedure: usp_IncEvento_Nfce", "StoredProcedure: usp_EstImagem",
                               "FUNCTION: function_estoque_auxiliar", "TRIGGER:  trigger_RegistroEventosNfce",
                               "StoredProcedure: usp_AtuMDFe_Recibo"})
        EXPECT_TRUE(saida.statusMostrados.contains(QString::fromUtf8(status))) << status;
    // A second run leaves every object as the first one made it.
    antes = depois;
    AtualizacaoBanco(saida).Atualiza();
    EXPECT_EQ(guardados(), antes);
}

TEST_F(ObjetosAtualizados, TextosSeguemAConfiguracaoDaEstacao)
{
    const struct {
        Parametros parametros;
        OpcoesObjetos opcoes;
    } casos[] = {
        {{{u"CompraCustoPorFilial"_qs, u"TRUE"_qs},
          {u"Est_GradeCor"_qs, u"TRUE"_qs},
          {u"EstEmbalagemPorItem"_qs, u"TRUE"_qs}},
         {true, true, false, true}},
        {{{u"EST_LOTE"_qs, u"TRUE"_qs}}, {false, false, true, false}},
        {{}, {}},
    };
    for (const auto& c : casos) {
        recria(c.parametros); // every text is checked by the database as it is created
        const auto feitos = guardados();
        const auto modelos = esperados(c.opcoes);
        for (auto m = modelos.begin(); m != modelos.end(); ++m)
            EXPECT_EQ(feitos[m.key()].texto, m.value().texto) << qPrintable(m.key());
        // Where the products are read from.
        for (const char* p : {"USP_ESCRIT_NFEITENS", "USP_ESCRIT_COMPRAITENS", "USP_CARREGAITENSDAVPRE",
                              "USP_PEGAPRECOTABPROD", "USP_ATUESTOQUE", "USP_PEGAPRODUTO"}) {
            const QString& texto = feitos[QString::fromLatin1(p)].texto;
            EXPECT_EQ(texto.contains(u"function_estoque_auxiliar( @codfil )"_qs),
                      c.opcoes.compraCustoPorFilial)
                << p;
        }
        EXPECT_EQ(
            feitos[u"USP_ATUESTOQUE"_qs].texto.contains(u" , @grade numeric( 4 ) , @cor numeric( 3 ) "_qs),
            c.opcoes.estGradeCor);
        EXPECT_EQ(feitos[u"USP_PEGAPRODUTO"_qs].texto.contains(u" AND ip.codfil =  @codfil "_qs),
                  c.opcoes.compraCustoPorFilial);
    }
}

} // namespace
} // namespace pdv::teste
