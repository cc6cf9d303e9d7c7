// The follow-ups of the columns the catalogue marks: run on seeded rows in the transaction that adds
// their column, as a run that finds the column missing does.

#include "config/Globais.h"
#include "data/CatalogoTabelas.h"
#include "schema/AtualizacaoFixture.h"
#include "schema/atualizacao/AtualizacaoBanco.h"
#include "schema/catalogo/CatalogoEsquema.h"
#include "schema/catalogo/GeradorTsql.h"

#include "data/embutido/BackendEmbutido.h"

namespace pdv {
namespace {

using teste::AtualizacaoFixture;

// Finds a column's catalogue entry by exact table and column name across both lists. The first
// match wins, and a missing column throws ErroPdv naming table.column.
const CampoAdicionado& campoDoCatalogo(const QString& tabela, const QString& coluna)
{
    for (const auto& lista : CatalogoEsquema::Padrao().campos)
        for (const auto& c : lista.campos)
            if (c.tabela == tabela && c.coluna == coluna) return c;
    throw ErroPdv(tabela + u'.' + coluna);
}

// Each test rebuilds a database from the updated model and takes one marked column away. It then
// seeds rows in the old shape and re-adds the column through CriaCampo, so that the column's
// follow-up runs.
class Complementos : public AtualizacaoFixture {
protected:
    // The column dropped, as in a database from before it; FC_NF.NUMERO's own index goes first.
    void semAColuna(AtualizacaoBanco& a, const QString& tabela, const QString& coluna)
    {
        // SQL Server refuses to drop a column that an index uses, so this index has to go before
        // ApagaCampo.
        if (tabela == u"FC_NF" && coluna == u"NUMERO")
            base->dbConnect.backend().executa(u"DROP INDEX FC_NF.FC_NF_idx_NUMERO"_qs, 600);
        a.ApagaCampo(tabela, {coluna});
        // A database from before these columns still has ESTOQUE.CST, which their follow-ups read
        // and the late fix-ups drop.
        base->dbConnect.backend().executa(u"ALTER TABLE estoque ADD cst char(3) NULL"_qs, 600);
    }
};

TEST_F(Complementos, CadaColunaMarcadaAcertaAsLinhasQueJaExistem)
{
    const struct {
        const char* tabela;
        const char* coluna;
        const char* linhas; // seeded after the column is dropped
        const char* consulta;
        const char* depois;
    } casos[] = {
        {"FC_NF", "DTSAIDA", "INSERT INTO fc_nf (codigo, emissao) VALUES (1, '2019-01-02')",
         "SELECT dtsaida FROM fc_nf", "2019-01-02"},
        {"VENDAI", "CST",
         "INSERT INTO estoque (codigo, nome, cst) VALUES (1, 'A', '041') "
         "INSERT INTO vendai (nvenda, seq, codprod, aliquota) VALUES (1, 1, 1, 'T1700') "
         "INSERT INTO vendai (nvenda, seq, codprod, aliquota) VALUES (1, 2, 1, 'I') "
         "INSERT INTO vendai (nvenda, seq, codprod, aliquota) VALUES (1, 3, 1, 'F') "
         "INSERT INTO vendai (nvenda, seq, codprod, aliquota) VALUES (1, 4, 1, 'N')",
         "SELECT cst FROM vendai ORDER BY seq", "000; 040; 060; 041"},
        {"VENDAI", "ALIQICM",
         "INSERT INTO aliquota (codigo, valor) VALUES (2, 12) "
         "INSERT INTO estoque (codigo, nome, aliquota) VALUES (1, 'A', 2) "
         "INSERT INTO vendai (nvenda, seq, codprod, aliquota) VALUES (1, 1, 1, 'T1700') "
         "INSERT INTO vendai (nvenda, seq, codprod, aliquota) VALUES (1, 2, 1, 'F')",
         "SELECT aliqicm FROM vendai ORDER BY seq", "17; 12"},
        {"COMPRA", "DTENTRADA", "INSERT INTO compra (codigo, emissao) VALUES (1, '2019-02-03')",
         "SELECT dtentrada FROM compra", "2019-02-03"},
        {"CREDITO", "VALORAB",
         "INSERT INTO credito (codigo, valor, posicao) VALUES (1, 50, 'AB') "
         "INSERT INTO credito (codigo, valor, posicao) VALUES (2, 30, 'PG')",
         "SELECT valorab FROM credito ORDER BY codigo", "50; -"},
        {"ESTOQUE", "ICMS_SAI",
         "INSERT INTO estoque (codigo, nome, cst) VALUES (1, 'A', '000') "
         "INSERT INTO estoque (codigo, nome, cst) VALUES (2, 'B', '051') "
         "INSERT INTO estoque (codigo, nome, cst) VALUES (3, 'C', '041') "
         "INSERT INTO estoque (codigo, nome, cst) VALUES (4, 'D', '070') "
         "INSERT INTO estoque (codigo, nome, cst) VALUES (5, 'E', '900')",
         "SELECT icms_sai FROM estoque ORDER BY codigo", "T; I; N; F; -"},
        {"ESTOUT", "CST",
         "INSERT INTO estoque (codigo, nome, cst) VALUES (1, 'A', '020') INSERT INTO estout (codigo) VALUES "
         "(1)",
         "SELECT cst FROM estout", "020"},
        {"FC_NF", "NUMERO", "INSERT INTO fc_nf (codigo) VALUES (5) INSERT INTO fc_nf (codigo) VALUES (7)",
         "SELECT numero FROM fc_nf ORDER BY codigo", "5; 7"},
        {"FC_NFI", "BSTANT",
         "INSERT INTO fc_nfi (codigo, seq, codprod, cst, bst) VALUES (1, 1, 1, '500', 10) "
         "INSERT INTO fc_nfi (codigo, seq, codprod, cst, bst) VALUES (1, 2, 1, '000', 3)",
         "SELECT bstant, bst FROM fc_nfi ORDER BY seq", "10|0; 0|3"},
        {"FC_NFI", "VSTANT",
         "INSERT INTO fc_nfi (codigo, seq, codprod, cst, vst) VALUES (1, 1, 1, '500', 4) "
         "INSERT INTO fc_nfi (codigo, seq, codprod, cst, vst) VALUES (1, 2, 1, '010', 2)",
         "SELECT vstant, vst FROM fc_nfi ORDER BY seq", "4|0; 0|2"},
        {"FIELDSCON", "CODUSER", "INSERT INTO fieldscon (tabela, campo, indice) VALUES ('X', 'Y', 1)",
         "SELECT COUNT(*) FROM fieldscon", "0"},
        {"ESTOQUE", "FATORC", "INSERT INTO estoque (codigo, nome) VALUES (1, 'A')",
         "SELECT fatorc FROM estoque", "1"},
        {"FC_NF", "MODELO",
         "INSERT INTO fc_nf (codigo) VALUES (1) INSERT INTO fc_nf (codigo) VALUES (2) "
         "INSERT INTO fc_regs (codigo, especie, codvinculado) VALUES (1, '01', 1) "
         "INSERT INTO fc_regs (codigo, especie, codvinculado) VALUES (2, '55', 1)",
         "SELECT modelo FROM fc_nf ORDER BY codigo", "55; -"},
        {"MOVINTC", "EMISSAO", "INSERT INTO movintc (codigo, dtstatus) VALUES (1, '2019-03-04 15:30')",
         "SELECT CONVERT(varchar(16), emissao, 120) FROM movintc", "2019-03-04 00:00"},
        {"ICARTAO", "CONDICAO",
         "INSERT INTO venda (codigo, condicao) VALUES (1, '2') INSERT INTO icartao (nvenda) VALUES (1) "
         "INSERT INTO icartao (nvenda) VALUES (9)",
         "SELECT condicao FROM icartao ORDER BY nvenda", "2; 1"},
        {"ESTOQUE_AUX", "ICMS_SAI",
         "INSERT INTO estoque (codigo, nome, icms_sai, aliquota) VALUES (1, 'A', 'F', 7) "
         "INSERT INTO estoque_aux (codigo, codfil, aliquota) VALUES (1, 1, 3)",
         "SELECT icms_sai, aliquota FROM estoque_aux", "F|7"},
    };
    // The station's branch is 3. ComplementoValor receives it together with FiscoEnquadrado to
    // fill '=' complementos.
    IdEstabelecimento = 3;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tabela) + "." + c.coluna);
        // Each case reopens a fresh database, so one case's dropped column and seeded rows do not
        // leak into the next.
        abre(Modelo::Atualizada);
        const QString tabela = QString::fromLatin1(c.tabela), coluna = QString::fromLatin1(c.coluna);
        AtualizacaoBanco a(saida);
        semAColuna(a, tabela, coluna);
        base->dbConnect.backend().executa(QString::fromUtf8(c.linhas), 600);
        const auto& campo = campoDoCatalogo(tabela, coluna);
        // CriaCampo gets the catalogue's own type, size, value and suffix, so this runs the same
        // follow-up the update would run.
        ASSERT_TRUE(a.CriaCampo(tabela, coluna, campo.tipo, campo.tamanho,
                                ComplementoValor(campo, IdEstabelecimento, FiscoEnquadrado), campo.sufixo));
        EXPECT_EQ(linhasDe(QString::fromUtf8(c.consulta)), QString::fromUtf8(c.depois));
    }
}

TEST_F(Complementos, NumeroDaNotaAbreASequenciaDaFilial)
{
    // After NUMERO is re-added, the ULTREG row 'NF_3' must hold the next number for branch 3.
    // After codigo 5 that is 6; an empty FC_NF starts at 1.
    IdEstabelecimento = 3;
    const auto& campo = campoDoCatalogo(u"FC_NF"_qs, u"NUMERO"_qs);
    for (const auto& [linhas, proximo] : {std::pair{"INSERT INTO fc_nf (codigo) VALUES (5)", "6"},
                                          std::pair{"", "1"}}) { // an empty FC_NF starts at 1
        abre(Modelo::Atualizada);
        AtualizacaoBanco a(saida);
        semAColuna(a, u"FC_NF"_qs, u"NUMERO"_qs);
        // The branch's ULTREG row is deleted first, so the follow-up has to create it instead of
        // keeping an existing one.
        base->dbConnect.backend().executa(
            u"DELETE FROM ultreg WHERE tabela = 'NF_3' "_qs + QString::fromUtf8(linhas), 600);
        a.CriaCampo(u"FC_NF"_qs, u"NUMERO"_qs, campo.tipo, campo.tamanho,
                    ComplementoValor(campo, IdEstabelecimento, FiscoEnquadrado), campo.sufixo);
        EXPECT_EQ(linhasDe(u"SELECT codigo FROM ultreg WHERE tabela = 'NF_3'"_qs), QString::fromUtf8(proximo))
            << linhas;
    }
}

TEST_F(Complementos, MovimentoInternoTrocaPosabPorStatus)
{
    abre(Modelo::Atualizada);
    AtualizacaoBanco a(saida);
    a.ApagaCampo(u"MOVINT"_qs, {u"STATUS"_qs});
    auto& b = base->dbConnect.backend();
    b.executa(u"ALTER TABLE movint ADD posab char(1) "_qs, 600);
    b.executa(u"INSERT INTO movint (codigo, nome, posab) VALUES (1, 'A', '1') "
              "INSERT INTO movint (codigo, nome, posab) VALUES (2, 'B', '0')"_qs,
              600);
    const auto& campo = campoDoCatalogo(u"MOVINT"_qs, u"STATUS"_qs);
    a.CriaCampo(u"MOVINT"_qs, u"STATUS"_qs, campo.tipo, campo.tamanho,
                ComplementoValor(campo, IdEstabelecimento, FiscoEnquadrado), campo.sufixo);
    EXPECT_EQ(linhasDe(u"SELECT status FROM movint ORDER BY codigo"_qs), u"A; F"_qs);
    EXPECT_FALSE(colunas(u"MOVINT"_qs).contains(u"MOVINT|POSAB|"_qs));
}

// On the updated model, the keys of the marked columns reject codes that have no parent row, and
// CLIENTE carries IX_CLIENTE_FANTASIA.
TEST_F(Complementos, IndicesEChavesDasColunasMarcadas)
{
    abre(Modelo::Atualizada);
    auto& b = base->dbConnect.backend();
    // The keys refuse what they would have refused on the server.
    for (const char* sql : {"INSERT INTO estoque (codigo, nome, artigo) VALUES (1, 'A', 99)",
                            "INSERT INTO estoque (codigo, nome, linha) VALUES (1, 'A', 99)",
                            "INSERT INTO estoque (codigo, nome, colecao) VALUES (1, 'A', 99)",
                            "INSERT INTO davpre (codigo, reptante) VALUES (1, 99)"})
        EXPECT_THROW(b.executa(QString::fromLatin1(sql), 600), ErroBanco) << sql;
    // Fills tStoredProc with CLIENTE's indexes, which the loop below reads.
    IndicesTabela(u"CLIENTE"_qs);
    QStringList indices;
    for (base->tStoredProc.primeiro(); !base->tStoredProc.fim(); base->tStoredProc.proximo())
        indices << base->tStoredProc.campo(u"index_name"_qs).texto();
    EXPECT_TRUE(indices.contains(u"IX_CLIENTE_FANTASIA"_qs)) << qPrintable(indices.join(u' '));
}

} // namespace
} // namespace pdv
