#include "LinhasSemeadas.h"
#include "config/Globais.h"
#include "data/CatalogoTabelas.h"
#include "data/Consultas.h"
#include "datamodule/consulta/ConsultaModelos.h"
#include "datamodule/consulta/CoresGrade.h"
#include "datamodule/consulta/MemoriaBrowser.h"
#include "datamodule/modelos/ModelosDados.h"
#include "schema/AtualizacaoFixture.h"
#include "support/ImprimeQString.h"

namespace pdv::teste {
namespace {

class ConsultaModelosTeste : public AtualizacaoFixture {
protected:
    void SetUp() override
    {
        AtualizacaoFixture::SetUp();
        abre(Modelo::Atualizada);
        modelos = std::make_unique<ModelosDados>(&base->dbConnect);
        consultas = std::make_unique<ConsultaModelos>(*modelos, tSeek);
    }
    void TearDown() override
    {
        consultas.reset();
        modelos.reset();
        AtualizacaoFixture::TearDown();
    }
    DataSet& modelo(const char* nome) { return modelos->modelo(QString::fromLatin1(nome)); }
    QStringList nomesDosCampos(const DataSet& d, bool soVisiveis)
    {
        QStringList r;
        for (const auto& c : d.campos())
            if (!soVisiveis || c->visivel) r << c->nome;
        return r;
    }

    std::unique_ptr<ModelosDados> modelos;
    DataSet tSeek;
    std::unique_ptr<ConsultaModelos> consultas;
};

TEST_F(ConsultaModelosTeste, PesquisaPeloValorDigitado)
{
    for (const auto& [codigo, nome] : {std::pair{1, "MARIA DA SILVA"}, {2, "JOSÉ D'ÁVILA"}, {3, "%"}})
        InsereLinha(u"CLIENTE"_qs, {{u"CODIGO"_qs, codigo}, {u"NOME"_qs, QString::fromUtf8(nome)}});
    DataSet& pessoa = modelo("tPessoa");

    const struct {
        const char* campo;
        const char* valor;
        int linhas; // -1: refused, with the message
    } casos[] = {
        {"NOME", "%SILVA", 1},       // LIKE on a text field
        {"NOME", "  %silva  ", 0},   // as typed: the blanks stay in the pattern
        {"NOME", "%", 1},            // "%" alone: equality, the row named "%" only
        {"NOME", "JOSÉ D'ÁVILA", 1}, // a quote inside the value
        {"CODIGO", "2", 1},
        {"CODIGO", " 3 ", 1},
        {"CODIGO", "9", 0},
        {"CODIGO", "2a", -1}, // not a number: never reaches the statement
        {"CODIGO", "1 OR 1=1", -1},
        {"CODIGO", "%", -1},
        {"CADASTRO", "31/02/2026", -1}, // not a date
    };
    for (const auto& c : casos) {
        desk.limpa();
        const bool achou =
            consultas->Pesquisa(pessoa, QString::fromLatin1(c.campo), QString::fromUtf8(c.valor));
        EXPECT_EQ(achou, c.linhas > 0) << c.campo << " " << c.valor;
        if (c.linhas < 0) {
            EXPECT_EQ(desk.textosDasCaixas(), QStringList{u"Não foi possível efetuar a pesquisa."_qs})
                << c.valor;
            continue;
        }
        EXPECT_TRUE(desk.textosDasCaixas().isEmpty()) << c.valor;
        EXPECT_EQ(tSeek.numeroLinhas(), c.linhas) << c.campo << " " << c.valor;
    }

    // The row found shows as the model shows it.
    ASSERT_TRUE(consultas->Pesquisa(pessoa, u"CODIGO"_qs, u"1"_qs));
    EXPECT_EQ(tSeek.campo(u"NOME"_qs).texto(), u"MARIA DA SILVA"_qs);
    EXPECT_EQ(tSeek.campo(u"CODIGO"_qs).rotuloExibido(), u"Código"_qs);
    for (const auto& c : pessoa.campos())
        if (const Campo* achado = tSeek.achaCampo(c->nome)) {
            EXPECT_EQ(achado->visivel, c->visivel) << qPrintable(c->nome);
        }

    // A blank value finds nothing and runs nothing.
    desk.limpa();
    const int antes = banco->instrucoes.size();
    EXPECT_FALSE(consultas->Pesquisa(pessoa, u"NOME"_qs, u"   "_qs));
    EXPECT_EQ(banco->instrucoes.size(), antes);
    EXPECT_TRUE(desk.textosDasCaixas().isEmpty());
}

TEST_F(ConsultaModelosTeste, PesquisaEmTabelaComCondicaoUsaAnd)
{
    InsereLinha(u"USUARIO"_qs, {{u"CODIGO"_qs, 1}, {u"NOME"_qs, u"ADMIN"_qs}});
    ASSERT_TRUE(consultas->Pesquisa(modelo("tUsers"), u"NOME"_qs, u"ADMIN"_qs));
    EXPECT_TRUE(tSeek.sql.contains(u" OR (usuario.Codigo=1))  AND USUARIO.NOME = 'ADMIN'"_qs))
        << qPrintable(tSeek.sql);
}

// The lookup window stores each user's column order; the model takes it once per table.
TEST_F(ConsultaModelosTeste, LayoutDoUsuarioAplicadoUmaVezPorTabela)
{
    CodUsuario = 7;
    for (const auto& [campo, indice] : {std::pair{"NOME", 0}, {"FANTASIA", 1}, {"NADA", 2}, {"CIDADE", 3}})
        InsereLinha(u"FIELDSCON"_qs, {{u"TABELA"_qs, u"CLIENTE"_qs},
                                      {u"CAMPO"_qs, QString::fromLatin1(campo)},
                                      {u"INDICE"_qs, indice},
                                      {u"CODUSER"_qs, 7}});
    InsereLinha(u"FIELDSCON"_qs, {{u"TABELA"_qs, u"CLIENTE"_qs},
                                  {u"CAMPO"_qs, u"EMAIL"_qs},
                                  {u"INDICE"_qs, 0},
                                  {u"CODUSER"_qs, 8}}); // another user's
    DataSet& pessoa = modelo("tPessoa");
    const QString sql = consultas->SQL_CODIGO(pessoa, false);
    // The listed fields in their places, the key, and nothing past the last stored position.
    // The key, first in the design, was pushed to the place no stored field took.
    EXPECT_EQ(nomesDosCampos(pessoa, true),
              (QStringList{u"NOME"_qs, u"FANTASIA"_qs, u"CODIGO"_qs, u"CIDADE"_qs}));
    EXPECT_TRUE(sql.startsWith(u"SELECT CLIENTE.NOME AS NOME, CLIENTE.FANTASIA AS FANTASIA, "_qs))
        << qPrintable(sql);

    // Read once: a later change of the stored layout or of the model is not undone.
    ExecSql(u"DELETE FROM FIELDSCON"_qs, true);
    pessoa.campo(u"EMAIL"_qs).visivel = true;
    const int lidas = banco->instrucoes.size();
    consultas->SQL_CODIGO(pessoa, false);
    EXPECT_TRUE(pessoa.campo(u"EMAIL"_qs).visivel);
    EXPECT_EQ(banco->instrucoes.size(), lidas);

    // A table without a stored layout keeps its design, and is not asked again either.
    DataSet& grupo = modelo("tGrupo");
    const QStringList desenho = nomesDosCampos(grupo, true);
    consultas->SQL_CODIGO(grupo, false);
    EXPECT_EQ(nomesDosCampos(grupo, true), desenho);
    const int depois = banco->instrucoes.size();
    consultas->SQL_CODIGO(grupo, true);
    EXPECT_EQ(banco->instrucoes.size(), depois);
    CodUsuario = 0;
}

// The lookup window opens empty for the user to search, and the next lookup of the same model
// finds the user's last search and row again.
TEST_F(ConsultaModelosTeste, InstrucaoDaJanelaDePesquisaLembraABuscaAnterior)
{
    InsereLinha(u"CLIENTE"_qs, {{u"CODIGO"_qs, 1}, {u"NOME"_qs, u"MARIA"_qs}});
    InsereLinha(u"USUARIO"_qs, {{u"CODIGO"_qs, 1}, {u"NOME"_qs, u"ADMIN"_qs}});
    MemoriaBrowser memoria;
    DataSet& pessoa = modelo("tPessoa");
    const QString vazia = memoria.instrucao(*consultas, pessoa, u"CODIGO"_qs);
    EXPECT_TRUE(vazia.endsWith(u" WHERE  ( CLIENTE.CODIGO IS NULL ) "_qs)) << qPrintable(vazia);
    EXPECT_EQ(AbreSql(vazia), 0);
    EXPECT_EQ(AbreSql(memoria.instrucao(*consultas, modelo("tUsers"), u"CODIGO"_qs)), 1); // opens whole

    // A hidden search field: the visible fields and the keys only.
    const Campo* oculto = nullptr;
    for (const auto& c : pessoa.campos())
        if (!c->visivel && !c->ehLookup()) oculto = c.get();
    ASSERT_TRUE(oculto);
    EXPECT_FALSE(memoria.instrucao(*consultas, pessoa, oculto->nome)
                     .contains(u"CLIENTE."_qs + oculto->nome + u" AS"_qs))
        << qPrintable(oculto->nome);
    EXPECT_TRUE(
        memoria.instrucao(*consultas, pessoa, QString()).contains(u"CLIENTE."_qs + oculto->nome + u" AS"_qs));

    // The user searched and chose the third row: the same lookup reopens on them.
    const QString busca = consultas->SQL_CODIGO(pessoa, true) + u" WHERE CLIENTE.NOME LIKE('M%')"_qs;
    memoria.lembra(busca, 2);
    EXPECT_EQ(memoria.instrucao(*consultas, pessoa, u"CODIGO"_qs), QString(busca).replace(u"  "_qs, u" "_qs));
    EXPECT_EQ(memoria.marcador(), 2);
    // Another model starts over.
    const QString grupo = memoria.instrucao(*consultas, modelo("tGrupo"), u"CODIGO"_qs);
    EXPECT_TRUE(grupo.endsWith(u" WHERE  ( GRUPO.CODIGO IS NULL ) "_qs)) << qPrintable(grupo);
    EXPECT_EQ(memoria.marcador(), std::nullopt);

    // A table keyed on several columns still opens (empty).
    for (const auto& m : modelos->modelos())
        if (ChavePrimaria(m->sql).contains(u',')) {
            const QString texto = memoria.instrucao(*consultas, *m, QString());
            EXPECT_NO_THROW(AbreSql(texto)) << qPrintable(texto);
        }
}

TEST_F(ConsultaModelosTeste, CoresPorComparacaoDeTexto)
{
    const struct {
        const char* campo;
        const char* operador;
        const char* condicao;
        const char* cor;
    } regras[] = {
        {"NOME", "=", "SEM_CAMPO", "clYellow"}, // no usable condition: "=" always matches...
        {"NOME", "<", "SEM_CAMPO", "clLime"},   // ...any other operator never does
        {"CODIGO", ">", "\"100\"", "clRed"},        {"CODIGO", "=", "\"5\"", "clBlue"}, // later rules win
        {"NOME", "=", "FANTASIA", "clGreen"}, // another field of the row
        {"CODIGO", "=", "\"5\"", "nenhuma"},  // not a colour: colours nothing
        {"INEXISTENTE", "=", "\"1\"", "clFuchsia"},
    };
    for (const auto& r : regras)
        InsereLinha(u"CONFCOR"_qs, {{u"TABELA"_qs, u"ESTLOC"_qs},
                                    {u"CAMPO"_qs, QString::fromLatin1(r.campo)},
                                    {u"OPERADOR"_qs, QString::fromLatin1(r.operador)},
                                    {u"CONDICAO"_qs, QString::fromLatin1(r.condicao)},
                                    {u"COR"_qs, QString::fromLatin1(r.cor)}});
    CoresGrade cores;
    EXPECT_EQ(cores.CarregaCores(u"sem_regras"_qs, false), -1);
    const int indice = cores.CarregaCores(u" estloc "_qs, false);
    ASSERT_EQ(indice, 0);
    EXPECT_EQ(cores.CorDaLinha(-1, base->tQry1), std::nullopt);

    // Rows as the grid shows them: the text of each field, compared as text.
    const auto cor = [&](const char* codigo, const char* nome, const char* fantasia) {
        AbreSql(
            QStringLiteral("SELECT '%1' AS CODIGO, '%2' AS NOME, '%3' AS FANTASIA")
                .arg(QString::fromLatin1(codigo), QString::fromLatin1(nome), QString::fromLatin1(fantasia)));
        return cores.CorDaLinha(indice, base->tQry1);
    };
    const Cor vermelho{255, 0, 0}, azul{0, 0, 255}, verde{0, 128, 0}, amarelo{255, 255, 0};
    EXPECT_EQ(cor("99", "A", "B"), vermelho); // "99" > "100" as text
    EXPECT_EQ(cor("1000", "A", "B"), vermelho);
    EXPECT_EQ(cor("100", "A", "B"), amarelo); // not greater; only the always-matching rule
    EXPECT_EQ(cor("5", "A", "B"), azul);
    EXPECT_EQ(cor("5", "X", "X"), verde);

    // Cached: rules written later show only when reloaded.
    ExecSql(u"UPDATE CONFCOR SET COR = 'clBlack' WHERE COR = 'clRed'"_qs, true);
    EXPECT_EQ(cores.CarregaCores(u"ESTLOC"_qs, false), indice);
    EXPECT_EQ(cor("99", "A", "B"), vermelho);
    EXPECT_EQ(cores.CarregaCores(u"ESTLOC"_qs, true), indice);
    EXPECT_EQ(cor("99", "A", "B"), (Cor{0, 0, 0}));
}

} // namespace
} // namespace pdv::teste
