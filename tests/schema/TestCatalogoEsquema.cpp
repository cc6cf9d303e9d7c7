// The compiled-in schema catalogue: what it counts, a sample of its entries, and the reader's rules.

#include "core/Excecoes.h"
#include "schema/catalogo/CatalogoEsquema.h"
#include "schema/catalogo/LeitorCatalogo.h"
#include "schema/catalogo/ModeloObjeto.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

namespace pdv {
namespace {

// Every test reads the same catalogue through CatalogoEsquema::Padrao, so this helper only
// shortens the calls.
const CatalogoEsquema& catalogo()
{
    return CatalogoEsquema::Padrao();
}

// Keeps only the TabelaExigida alternatives of each phase's entries and skips the others, which
// the counts test tallies as obsolete. The pointers refer into the list passed in, so that list
// must outlive the result.
QList<const TabelaExigida*> tabelasDe(const QList<FaseTabelas>& fases)
{
    QList<const TabelaExigida*> r;
    for (const auto& f : fases)
        for (const auto& e : f.entradas)
            if (const auto* t = std::get_if<TabelaExigida>(&e)) r << t;
    return r;
}

// Linear, case-sensitive search by exact name. A name absent from the catalogue throws ErroPdv
// carrying that name, which fails the calling test instead of handing back a reference to nothing.
const TabelaExigida& tabela(const QString& nome)
{
    for (const auto* t : tabelasDe(catalogo().tabelas))
        if (t->nome == nome) return *t;
    throw ErroPdv(nome);
}

TEST(CatalogoEsquema, ContagensDasTabelas)
{
    // Each row gives a phase name, its expected table entries, how many of those carry a
    // recreation version, and how many entries are not tables.
    const struct {
        const char* fase;
        int tabelas;
        int recriadas;
        int obsoletas;
    } casos[] = {{"novasTabelas", 19, 2, 0}, {"execDiversos", 72, 0, 2}, {"novasTabelas2", 25, 2, 0}};
    int total = 0;
    for (const auto& c : casos) {
        int tabelas = 0, recriadas = 0, obsoletas = 0;
        for (const auto& e : catalogo().faseTabelas(QString::fromLatin1(c.fase)).entradas) {
            if (const auto* t = std::get_if<TabelaExigida>(&e)) {
                ++tabelas;
                // A table counts as recreated when versaoRecriacao is non-empty; the bool adds 0
                // or 1.
                recriadas += !t->versaoRecriacao.isEmpty();
            } else {
                // Any variant alternative other than TabelaExigida lands here, so a new kind of
                // entry would be counted as obsolete.
                ++obsoletas;
            }
        }
        EXPECT_EQ(tabelas, c.tabelas) << c.fase;
        EXPECT_EQ(recriadas, c.recriadas) << c.fase;
        EXPECT_EQ(obsoletas, c.obsoletas) << c.fase;
        total += tabelas;
    }
    // 116 is 19 + 72 + 25, the table counts of the three rows added together.
    EXPECT_EQ(total, 116);
    // Over every phase, a table name may appear only once, and each table needs at least one
    // column.
    QSet<QString> nomes;
    for (const auto* t : tabelasDe(catalogo().tabelas)) {
        EXPECT_FALSE(nomes.contains(t->nome)) << qPrintable(t->nome);
        EXPECT_FALSE(t->colunas.isEmpty()) << qPrintable(t->nome);
        nomes << t->nome;
    }
}

TEST(CatalogoEsquema, AmostraDasTabelas)
{
    // Spot checks that the reader splits a column into name, type and the rest, and a constraint
    // into clustering, name, columns, referred table and delete action.
    const TabelaExigida& dev = tabela(u"AT_RNEIO_DEV"_qs);
    ASSERT_EQ(dev.colunas.size(), 3);
    EXPECT_EQ(dev.colunas[2].nome, u"QTDE"_qs);
    EXPECT_EQ(dev.colunas[2].tipo, u"numeric(14,3)"_qs);
    EXPECT_EQ(dev.colunas[2].resto, u"NOT NULL"_qs);
    ASSERT_EQ(dev.restricoes.size(), 2);
    EXPECT_EQ(dev.restricoes[0].agrupamento, u"CLUSTERED"_qs);
    EXPECT_EQ(dev.restricoes[1].nome, u"IX_AT_RNEIO_DEV_ID_RAZALOJA"_qs);

    const TabelaExigida& sgrupo = tabela(u"AT_FUNARIO_SGRUPOAFV"_qs);
    ASSERT_EQ(sgrupo.restricoes.size(), 3);
    // A constraint may be unnamed; here the first constraint of the table has an empty name but
    // still lists its two columns.
    EXPECT_TRUE(sgrupo.restricoes[0].nome.isEmpty());
    EXPECT_EQ(sgrupo.restricoes[0].colunas, QStringList({u"CODVENDOR"_qs, u"SUBGRUPO"_qs}));
    EXPECT_EQ(sgrupo.restricoes[2].tabelaReferida, u"SUBGRUPO"_qs);
    EXPECT_EQ(sgrupo.restricoes[2].aoExcluir, u"CASCADE"_qs);

    EXPECT_EQ(tabela(u"CURVAABC"_qs).versaoRecriacao, u"8.1.1"_qs);
    EXPECT_EQ(tabela(u"SYS_LOGSERVICE"_qs).versaoRecriacao, u"9.5.1"_qs);
    EXPECT_TRUE(tabela(u"COMPRADV"_qs).temColunaTexto());
    EXPECT_FALSE(tabela(u"FLAGS_IN"_qs).temColunaTexto());
    EXPECT_EQ(tabela(u"VENDA_ENT"_qs).colunas[3].resto, QString()); // RESP_ENT: neither NULL nor NOT NULL
    EXPECT_EQ(tabela(u"INDEXADOR"_qs).restricoes[1].valor, u"0"_qs);
}

TEST(CatalogoEsquema, ListasDeCampos)
{
    // Two lists: the first is gated by versaoAntes, and the second has no version at all.
    ASSERT_EQ(catalogo().campos.size(), 2);
    const ListaCampos& antigos = catalogo().campos[0];
    const ListaCampos& sempre = catalogo().campos[1];
    EXPECT_EQ(antigos.versaoAntes, u"2.03.10"_qs);
    EXPECT_EQ(antigos.campos.size(), 194);
    EXPECT_TRUE(sempre.versaoAntes.isEmpty());
    EXPECT_EQ(sempre.campos.size(), 568);

    const CampoAdicionado& primeiro = antigos.campos.first();
    // tipo and tamanho are stored apart and without parentheses, so the test rebuilds the declared
    // form to compare the first entry in a single string.
    EXPECT_EQ(primeiro.tabela + u'.' + primeiro.coluna + u' ' + primeiro.tipo + u'(' + primeiro.tamanho +
                  u')',
              u"ESTOQUE.PESOL NUMERIC(9,3)"_qs);
    const CampoAdicionado& ultimo = sempre.campos.last();
    EXPECT_EQ(ultimo.tabela + u'.' + ultimo.coluna, u"AT_FUNARIO_VENDORADICAFV.CODCLIAFV"_qs);

    // The key is table.column across both lists, so a column listed in the first list and again in
    // the second fails too.
    QSet<QString> chamadas;
    int comValor = 0, comComplemento = 0;
    for (const auto& lista : catalogo().campos)
        for (const auto& c : lista.campos) {
            const QString chave = c.tabela + u'.' + c.coluna;
            EXPECT_FALSE(chamadas.contains(chave)) << qPrintable(chave); // repeats are left out
            chamadas << chave;
            // tipo must be a bare type name and tamanho only the size. A space in tipo or a
            // parenthesis in tamanho means the two were not split.
            EXPECT_FALSE(c.tipo.contains(u' ') || c.tamanho.contains(u'(')) << qPrintable(chave);
            // complemento takes two forms: a value reference starting with '=' or the marker "f".
            // Each form must occur at least once somewhere in the catalogue.
            comValor += c.complemento.startsWith(u'=');
            comComplemento += c.complemento == u"f";
        }
    EXPECT_GT(comValor, 0);
    EXPECT_GT(comComplemento, 0);
    // Spot checks that a '=' complemento and a sufixo survive reading verbatim.
    for (const auto& c : sempre.campos) {
        if (c.coluna == u"ENQUADFISCO") {
            EXPECT_EQ(c.complemento, u"=FiscoEnquadrado"_qs);
        }
        if (c.coluna == u"CRIADO_EM") {
            EXPECT_EQ(c.sufixo, u"DEFAULT (getdate())"_qs);
        }
    }
}

TEST(CatalogoEsquema, AlteracoesDeEstrutura)
{
    using T = InstrucaoEstrutura::Tipo;
    // This phase has no version and must hold exactly 98 instructions.
    const FaseEstrutura& tipos = catalogo().faseEstrutura(u"AlteraEstruturaTabelas"_qs);
    ASSERT_EQ(tipos.instrucoes.size(), 98);
    EXPECT_TRUE(tipos.versao.isEmpty());
    EXPECT_EQ(tipos.instrucoes[0].sql, u" ALTER TABLE admc ALTER COLUMN nome VARCHAR( 43 ) "_qs);
    EXPECT_FALSE(tipos.instrucoes[24].levantaErro); // the default on ibalanco.lote
    EXPECT_EQ(tipos.instrucoes[90].sql,
              u" update GR_ARQ set cntfixo = RTRIM(cntfixo) + '.00' where LEN(cntfixo) = 10 "_qs);
    // Entry 94 is a conditional column addition. Its tabela, coluna and tipoColuna fields carry
    // the data, so nothing has to be parsed from SQL text.
    const InstrucaoEstrutura& historico = tipos.instrucoes[94];
    EXPECT_EQ(historico.tipo, T::SeFaltaColuna);
    EXPECT_EQ(historico.tabela + u'|' + historico.coluna + u'|' + historico.tipoColuna,
              u"GR_ARQI|HISTORICO|varchar(80)"_qs);
    EXPECT_FALSE(historico.levantaErro);
    // A type change names the column it waits for; a mislabelled one would run before the lists.
    const QRegularExpression alteraColuna(
        uR"(ALTER TABLE\s+(?:\[dbo\]\.)?\[?(\w+)\]?\s+ALTER COLUMN\s+\[?(\w+)\]?)"_qs,
        QRegularExpression::CaseInsensitiveOption);
    for (const auto& i : tipos.instrucoes) {
        const auto m = alteraColuna.match(i.sql);
        if (!m.hasMatch()) continue;
        // Every ALTER COLUMN must be typed NaColuna or SeFaltaColuna and must name the captured
        // table and column in uppercase. For example, " ALTER TABLE admc ALTER COLUMN nome ..."
        // must be labelled ADMC.NOME.
        EXPECT_TRUE(i.tipo == T::NaColuna || i.tipo == T::SeFaltaColuna) << qPrintable(i.sql);
        EXPECT_EQ(i.tabela + u'.' + i.coluna, m.captured(1).toUpper() + u'.' + m.captured(2).toUpper());
    }

    // A versioned phase, gated at "6.9", with eight instructions.
    const FaseEstrutura& admc = catalogo().faseEstrutura(u"LarguraCodigoAdmc"_qs);
    EXPECT_EQ(admc.versao, u"6.9"_qs);
    EXPECT_EQ(admc.instrucoes.size(), 8);

    const FaseEstrutura& apaga = catalogo().faseEstrutura(u"ApagaCampos"_qs);
    ASSERT_EQ(apaga.instrucoes.size(), 12);
    // One ApagaCampos entry can drop several columns at once; this one drops six.
    EXPECT_EQ(apaga.instrucoes[2].colunas,
              QStringList({u"PDN"_qs, u"PTK"_qs, u"PCH"_qs, u"PCT"_qs, u"PCC"_qs, u"TABELA"_qs}));
}

TEST(CatalogoEsquema, BaseComplementaAsTabelasCriadas)
{
    // Tables the update phases create and tables of the base it starts from must not overlap.
    QSet<QString> criadas, base;
    for (const auto* t : tabelasDe(catalogo().tabelas)) criadas << t->nome;
    for (const auto* t : tabelasDe(catalogo().base)) {
        EXPECT_FALSE(criadas.contains(t->nome)) << qPrintable(t->nome) << " is created by the update";
        base << t->nome;
    }
    // Tables the update relies on without creating them must be part of the base.
    for (const char* essencial :
         {"FILIAIS", "USUARIO", "ESTOQUE", "VENDA", "ULTREG", "FC_REGRAW1", "FC_REGRAW2"})
        EXPECT_TRUE(base.contains(QString::fromLatin1(essencial))) << essencial;
    // Every column addition and every drop names a table that exists by then.
    for (const auto& lista : catalogo().campos)
        for (const auto& c : lista.campos)
            EXPECT_TRUE(base.contains(c.tabela) || criadas.contains(c.tabela)) << qPrintable(c.tabela);
    // The tables named by drops are checked the same way as the column additions above.
    for (const auto& i : catalogo().faseEstrutura(u"ApagaCampos"_qs).instrucoes)
        EXPECT_TRUE(base.contains(i.tabela) || criadas.contains(i.tabela)) << qPrintable(i.tabela);
}

TEST(LeitorCatalogo, RegrasDosCampos)
{
    // formatos maps a record name to the number of fields it takes after the name: 'a' takes two
    // and 'b' takes none.
    const QHash<QString, int> formatos = {{u"a"_qs, 2}, {u"b"_qs, 0}};
    const auto r = LeRegistrosCatalogo(u"# comment\n\na|x|\" y | z \"\r\nb\na|x|\" lead|trail \"\na|1|2|3"_qs,
                                       u"f"_qs, formatos);
    // The six lines yield four records, because the comment and blank lines produce none.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].campos, QStringList({u"x"_qs, u" y | z "_qs})); // quotes keep the blanks
    EXPECT_EQ(r[0].linha, 3);
    EXPECT_TRUE(r[1].campos.isEmpty());
    EXPECT_EQ(r[2].campos.at(1), u" lead|trail "_qs); // the last field takes the pipes
    // With two fields expected, "a|1|2|3" splits only after "1", and the rest, "2|3", becomes the
    // last field even though it is unquoted.
    EXPECT_EQ(r[3].campos.at(1), u"2|3"_qs);

    // Each message is checked verbatim: the source name, the 1-based line, then the reason.
    const struct {
        const char* texto;
        const char* erro;
    } erros[] = {
        {"a|x|y\nz|1", "f, linha 2: registro desconhecido \"z\"."},
        {"a|x", "f, linha 1: faltam campos."},
        {"b|x", "f, linha 1: campos a mais."},
    };
    for (const auto& e : erros) {
        // ADD_FAILURE runs only when no exception was thrown.
        try {
            LeRegistrosCatalogo(QString::fromLatin1(e.texto), u"f"_qs, formatos);
            ADD_FAILURE() << e.texto;
        } catch (const ErroPdv& ex) {
            EXPECT_EQ(ex.texto(), QString::fromUtf8(e.erro));
        }
    }
    // A col record before any tabela record is refused.
    EXPECT_THROW(LeTabelas(u"fase|x\ncol|A|int|"_qs, u"f"_qs), ErroPdv); // outside a table
    EXPECT_THROW(LeTabelas(u"fase|x\ntabela|T|\ncol|A|int|\npk|PK|CLUSTERED|B"_qs, u"f"_qs),
                 ErroPdv); // no column B
    // The second field of an sql record accepts only known words, such as "raise" elsewhere;
    // "maybe" is refused.
    EXPECT_THROW(LeEstrutura(u"fase|x|\nsql|maybe|\" x \""_qs, u"f"_qs), ErroPdv);
}

// Records that parse but mean nothing SQL Server could run are refused when read, naming the line.
TEST(LeitorCatalogo, SentidoValidadoNaLeitura)
{
    // Shared prefix: a phase and a valid table T with columns A and B. Each case then fails only
    // because of the record appended to it.
    const QString tabela = u"fase|x\ntabela|T|\ncol|A|int|NOT NULL\ncol|B|int|NULL\n"_qs;
    using Leitor = std::function<void(const QString&)>;
    // Wrapping every reader in one signature lets a single case table drive all five readers.
    const Leitor tabelas = [](const QString& t) { LeTabelas(t, u"f"_qs); };
    const Leitor campos = [](const QString& t) { LeCampos(t, u"f"_qs); };
    const Leitor estrutura = [](const QString& t) { LeEstrutura(t, u"f"_qs); };
    const Leitor objetos = [](const QString& t) { LeObjetos(t, u"f"_qs); };
    const Leitor ajustes = [](const QString& t) { LeAjustes(t, u"f"_qs); };
    const struct {
        const char* caso;
        QString texto;
        Leitor le;
    } casos[] = {
        {"fk sem colunas", tabela + u"fk|FK_T|||A||"_qs, tabelas},
        {"fk sem colunas referidas", tabela + u"fk|FK_T|A|U|||"_qs, tabelas},
        {"fk com contagens diferentes", tabela + u"fk|FK_T|A,B|U|X||"_qs, tabelas},
        {"fk com acao desconhecida", tabela + u"fk|FK_T|A|U|X|DROP|"_qs, tabelas},
        {"tipo vazio", u"fase|x\ntabela|T|\ncol|A||NOT NULL"_qs, tabelas},
        {"tipo desconhecido", u"fase|x\ntabela|T|\ncol|A|varchar|NULL"_qs, tabelas},
        {"colchete no nome da tabela", u"fase|x\ntabela|T]X|\ncol|A|int|"_qs, tabelas},
        {"colchete no nome da coluna", u"fase|x\ntabela|T|\ncol|A]|int|"_qs, tabelas},
        {"coluna repetida", tabela + u"col|a|int|NULL"_qs, tabelas},
        {"segunda instrucao na declaracao", u"fase|x\ntabela|T|\ncol|A|int|NULL; DROP TABLE U"_qs, tabelas},
        {"indice sem nome", tabela + u"index|||A"_qs, tabelas},
        {"agrupamento desconhecido", tabela + u"pk|PK_T|CLUSTER|A"_qs, tabelas},
        {"padrao vazio", tabela + u"default|DF_T|A|"_qs, tabelas},
        {"versao que nao e versao", u"fase|x\ntabela|T|nove\ncol|A|int|"_qs, tabelas},
        {"campo sem tipo", u"lista|sempre|\ncampo|T|A||||"_qs, campos},
        {"campo com tamanho ruim", u"lista|sempre|\ncampo|T|A|NUMERIC|9;3|||"_qs, campos},
        {"campo com complemento ruim", u"lista|sempre|\ncampo|T|A|INT|||x|"_qs, campos},
        {"apaga sem colunas", u"fase|x|\napaga|T|"_qs, estrutura},
        {"sql vazio", u"fase|x|\nsql|raise| "_qs, estrutura},
        {"coluna sem nome", u"fase|x|\ncoluna|T||raise|ALTER TABLE T DROP COLUMN A"_qs, estrutura},
        {"objeto antes da fase", u"procedimento|usp_x|"_qs, objetos},
        {"objeto com nome ruim", u"fase|x\ngatilho|tr x|"_qs, objetos},
        {"objeto com versao ruim", u"fase|x\nfuncao|f|3.x"_qs, objetos},
        {"tipo de objeto desconhecido", u"fase|x\nvisao|v|"_qs, objetos},
        {"grupo de ajustes com nome ruim", u"fase|x\najustes|a b"_qs, objetos},
        {"ajuste antes da fase", u"sql|||para||UPDATE T SET A = 1"_qs, ajustes},
        {"portao desconhecido", u"fase|x\nsql|ate 2.03||para||UPDATE T SET A = 1"_qs, ajustes},
        {"portao sem versao", u"fase|x\nsql|st||para||UPDATE T SET A = 1"_qs, ajustes},
        {"versao sem portao", u"fase|x\nsql|2.03||para||UPDATE T SET A = 1"_qs, ajustes},
        {"condicao desconhecida", u"fase|x\nsql||seExiste X|para||UPDATE T SET A = 1"_qs, ajustes},
        {"objeto com nome ruim", u"fase|x\nsql||semObjeto X;Y|para||UPDATE T SET A = 1"_qs, ajustes},
        {"consulta vazia", u"fase|x\nsql||semLinhas|para||UPDATE T SET A = 1"_qs, ajustes},
        {"falha desconhecida", u"fase|x\nsql|||tenta||UPDATE T SET A = 1"_qs, ajustes},
        {"marca longa", u"fase|x\nsql|||para|AJ_MARCA_DE_VINTE_E_UM|UPDATE T SET A = 1"_qs, ajustes},
        {"marca em ajuste que segue", u"fase|x\nsql|||avisa|AJ_X|UPDATE T SET A = 1"_qs, ajustes},
        {"ajuste vazio", u"fase|x\nsql|||para|| "_qs, ajustes},
        {"apaga sem coluna", u"fase|x\napaga|||ignora|T|"_qs, ajustes},
    };
    for (const auto& c : casos) {
        try {
            c.le(c.texto);
            ADD_FAILURE() << c.caso << ": aceito";
        } catch (const ErroPdv& e) {
            // Only the "f, linha " prefix is checked, so each case must be refused with a located
            // error. An exception of any other type escapes and fails the test.
            EXPECT_TRUE(e.texto().startsWith(u"f, linha "_qs)) << c.caso << ": " << e.what();
        }
    }
    // The shipped catalogue passes the same checks.
    EXPECT_NO_THROW(CatalogoEsquema::Padrao());
}

TEST(CatalogoEsquema, ComplementosDasColunasMarcadas)
{
    // Every column marked "f" must carry a non-blank follow-up text.
    int marcadas = 0;
    for (const auto& lista : catalogo().campos)
        for (const auto& c : lista.campos)
            if (c.complemento == u"f") {
                ++marcadas;
                EXPECT_FALSE(c.seguimento.trimmed().isEmpty()) << qPrintable(c.tabela + u'.' + c.coluna);
            }
    EXPECT_EQ(marcadas, 29);
    // Every marked column gets exactly one follow-up, and only marked columns get one.
    QList<ListaCampos> listas = {{{},
                                  {{u"T"_qs, u"A"_qs, u"INT"_qs, {}, {}, u"f"_qs, {}, {}},
                                   {u"T"_qs, u"B"_qs, u"INT"_qs, {}, {}, {}, {}, {}}}}};
    // In order, the bad texts are: nothing for A, a follow-up for the unmarked B, two follow-ups
    // for A, one for the unknown column Z, and a blank quoted text.
    for (const char* ruim :
         {"", "complemento|T|B|UPDATE T SET B = 1\ncomplemento|T|A|x", "complemento|T|A|x\ncomplemento|T|A|y",
          "complemento|T|A|x\ncomplemento|T|Z|y", "complemento|T|A|\" \""}) {
        auto copia = listas;
        EXPECT_THROW(AnexaComplementos(copia, QString::fromUtf8(ruim), u"f"_qs), ErroPdv) << ruim;
    }
    // A single follow-up for the one marked column is accepted and stored as its seguimento.
    AnexaComplementos(listas, u"complemento|T|A|UPDATE T SET A = 1"_qs, u"f"_qs);
    EXPECT_EQ(listas[0].campos[0].seguimento, u"UPDATE T SET A = 1"_qs);
}

TEST(CatalogoEsquema, ObjetosProgramados)
{
    using T = ObjetoProgramado::Tipo;
    QSet<QString> nomes;
    // Five counters, indexed by the Tipo value cast to int.
    int porTipo[5] = {};
    for (const auto& fase : catalogo().objetos)
        for (const auto& o : fase.objetos) {
            ++porTipo[int(o.tipo)];
            // Ajustes entries name a fix-up group rather than an object, so they stay out of the
            // name set and have no text file to check.
            if (o.tipo == T::Ajustes) continue;
            // Names are uppercased into a set, so the three entries of usp_ChecaAliqInterUF count
            // once.
            nomes << o.nome.toUpper();
            // Every text the update runs is compiled in.
            if (o.tipo != T::Obsoleto) {
                // TextoCatalogo throws for a text that is not compiled in; obsolete entries are
                // skipped.
                EXPECT_NO_THROW(TextoCatalogo(o.arquivo)) << qPrintable(o.arquivo);
            }
        }
    EXPECT_EQ(porTipo[int(T::Funcao)], 1);
    EXPECT_EQ(porTipo[int(T::Gatilho)], 7);
    EXPECT_EQ(porTipo[int(T::Obsoleto)], 1);
    // Distinct names: 56 others plus the function, the seven triggers and the obsolete entry.
    EXPECT_EQ(nomes.size(), 56 + 1 + 7 + 1);
    // The vendor fix-up runs right after usp_r460.
    EXPECT_EQ(porTipo[int(T::Ajustes)], 1);
    const auto& primeira = catalogo().faseObjetos(u"AtualizaStored"_qs).objetos;
    // The entry just before the fix-up group must be usp_r460, and the group must be found by its
    // name through faseAjustes.
    for (qsizetype i = 0; i < primeira.size(); ++i)
        if (primeira[i].tipo == T::Ajustes) {
            EXPECT_EQ(primeira[i].nome, u"vendedores"_qs);
            EXPECT_EQ(primeira[i - 1].nome, u"usp_r460"_qs);
            EXPECT_NO_THROW(catalogo().faseAjustes(primeira[i].nome));
        }
    // usp_ChecaAliqInterUF: once under the 3.02 gate, then twice more in the second phase, whose
    // text is the one a lookup by name gives.
    int vezes = 0;
    for (const auto& fase : catalogo().objetos)
        for (const auto& o : fase.objetos) vezes += o.nome == u"usp_ChecaAliqInterUF";
    EXPECT_EQ(vezes, 3);
    // The name is given in uppercase, so the lookup must match without regard to case.
    EXPECT_EQ(catalogo().objeto(u"USP_CHECAALIQINTERUF"_qs).arquivo,
              u"objetos/AtualizaStored2/usp_ChecaAliqInterUF.sql"_qs);
    // status() prefixes the kind. "TRIGGER:" gets a second space so that its name lines up with
    // the one after the nine-character "FUNCTION:".
    EXPECT_EQ(catalogo().objeto(u"trigger_CriaGuidCartao"_qs).status(),
              u"TRIGGER:  trigger_CriaGuidCartao"_qs);
    EXPECT_EQ(catalogo().objeto(u"function_estoque_auxiliar"_qs).status(),
              u"FUNCTION: function_estoque_auxiliar"_qs);
    EXPECT_EQ(catalogo().objeto(u"usp_PegaNumero"_qs).status(), u"StoredProcedure: usp_PegaNumero"_qs);
    EXPECT_THROW(catalogo().objeto(u"usp_EstImagem"_qs), ErroPdv); // obsolete: never created
}

TEST(ModeloObjeto, LugaresPreenchidosPelaConfiguracao)
{
    // Two option sets, each with one flag turned on.
    OpcoesObjetos porFilial;
    porFilial.compraCustoPorFilial = true;
    OpcoesObjetos grade;
    grade.estGradeCor = true;
    // {{Nome}} substitutes a value, {{#Nome}}…{{/Nome}} keeps its body when the flag is on, and
    // {{^Nome}}…{{/Nome}} keeps it when the flag is off. With default options, FonteProduto
    // becomes " estoque " with spaces on both sides; with compraCustoPorFilial it becomes the
    // function call.
    const struct {
        const char* modelo;
        OpcoesObjetos opcoes;
        const char* texto;
    } casos[] = {
        {"FROM {{FonteProduto}} e", {}, "FROM  estoque  e"},
        {"FROM {{FonteProduto}} e", porFilial, "FROM function_estoque_auxiliar( @codfil ) e"},
        {"@lote int{{#Est_GradeCor}}, @grade numeric(4){{/Est_GradeCor}}\nAS", grade,
         "@lote int, @grade numeric(4)\nAS"},
        {"@lote int{{#Est_GradeCor}}, @grade numeric(4){{/Est_GradeCor}}\nAS", {}, "@lote int\nAS"},
        {"{{^Est_GradeCor}}sem{{/Est_GradeCor}}{{#Est_GradeCor}}com{{/Est_GradeCor}}", {}, "sem"},
        {"{{^Est_GradeCor}}sem{{/Est_GradeCor}}{{#Est_GradeCor}}com{{/Est_GradeCor}}", grade, "com"},
        // An inner section is dropped with the one around it, whatever its own setting.
        {"a{{#EST_LOTE}}b{{#Est_GradeCor}}c{{/Est_GradeCor}}{{/EST_LOTE}}d", grade, "ad"},
        {"a{{#Est_GradeCor}}b{{^EST_LOTE}}c{{/EST_LOTE}}{{FonteProduto}}{{/Est_GradeCor}}d", grade,
         "abc estoque d"},
        {"sem marcas { } }}", {}, "sem marcas { } }}"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PreencheModelo(QString::fromUtf8(c.modelo), c.opcoes, u"m.sql"_qs),
                  QString::fromUtf8(c.texto))
            << c.modelo;
    // Refused templates: an unknown name, an unclosed section, a closer with no opener, a
    // mismatched closer, an unterminated tag and an empty tag. Each error must name the template
    // file given, here m.sql.
    for (const char* ruim : {"{{Desconhecido}}", "{{#Desconhecido}}x{{/Desconhecido}}", "{{#EST_LOTE}}x",
                             "x{{/EST_LOTE}}", "{{#EST_LOTE}}x{{/Est_GradeCor}}", "{{FonteProduto", "{{}}"}) {
        try {
            PreencheModelo(QString::fromUtf8(ruim), {}, u"m.sql"_qs);
            ADD_FAILURE() << ruim << ": aceito";
        } catch (const ErroPdv& e) {
            EXPECT_TRUE(e.texto().contains(u"m.sql"_qs)) << ruim;
        }
    }
}

} // namespace
} // namespace pdv
