// The T-SQL made from catalogue entries, compared with the text SQL Server is given.

#include "schema/catalogo/CatalogoEsquema.h"
#include "schema/catalogo/GeradorTsql.h"

#include <gtest/gtest.h>

namespace pdv {
namespace {

// Parses a catalogue definition under the source name "teste" and returns the first entry of its
// first phase. That entry must be a table, or std::get throws std::bad_variant_access.
TabelaExigida tabela(const char* texto)
{
    const auto fases = LeTabelas(QString::fromUtf8(texto), QStringLiteral("teste"));
    return std::get<TabelaExigida>(fases.first().entradas.first());
}

// The definition lines are pipe-separated. A column whose third field is empty gets no nullability
// (CODFIL ends as "numeric(4,0)"), and whatever follows the type is copied verbatim (the IDENTITY
// and DEFAULT cases). Columns are separated by " ," and the last one has none. Text and char
// columns gain the collation. An empty pk name drops "CONSTRAINT [..]". The last two fk fields
// become ON UPDATE and ON DELETE, and are omitted when both are empty.
TEST(GeradorTsql, LoteDeCriacao)
{
    const struct {
        const char* definicao;
        const char* lote;
    } casos[] = {
        {"fase|x\ntabela|AT_RNEIO_DEV|\ncol|ID_AT_RNEIO|int|NOT NULL\ncol|QTDE|numeric(14,3)|NOT NULL\n"
         "index|IX_AT_RNEIO_DEV|CLUSTERED|ID_AT_RNEIO\nindex|IX_QTDE||QTDE",
         "CREATE TABLE [dbo].[AT_RNEIO_DEV] (\n"
         "\t[ID_AT_RNEIO] int NOT NULL ,\n"
         "\t[QTDE] numeric(14,3) NOT NULL\n"
         ") ON [PRIMARY]\n"
         "CREATE CLUSTERED INDEX [IX_AT_RNEIO_DEV] ON [dbo].[AT_RNEIO_DEV]([ID_AT_RNEIO]) ON [PRIMARY]\n"
         "CREATE INDEX [IX_QTDE] ON [dbo].[AT_RNEIO_DEV]([QTDE]) ON [PRIMARY]"},
        // Text columns: the collation, and the text image on the primary filegroup.
        {"fase|x\ntabela|COMPRADV|\ncol|CODIGO|int|NOT NULL\ncol|OBS|text|NULL\ncol|CODFIL|numeric(4,0)|\n"
         "pk|PK_COMPRADV|CLUSTERED|CODIGO\nfk|FK_COMPRADV_FILIAIS|CODFIL|FILIAIS|CODIGO||",
         "CREATE TABLE [dbo].[COMPRADV] (\n"
         "\t[CODIGO] int NOT NULL ,\n"
         "\t[OBS] text COLLATE Latin1_General_CI_AS NULL ,\n"
         "\t[CODFIL] numeric(4,0)\n"
         ") ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]\n"
         "ALTER TABLE [dbo].[COMPRADV] ADD CONSTRAINT [PK_COMPRADV] PRIMARY KEY CLUSTERED ([CODIGO]) ON "
         "[PRIMARY]\n"
         "ALTER TABLE [dbo].[COMPRADV] ADD CONSTRAINT [FK_COMPRADV_FILIAIS] FOREIGN KEY ([CODFIL]) "
         "REFERENCES "
         "[dbo].[FILIAIS] ([CODIGO])"},
        // An unnamed key, cascading foreign keys, a named default and a unique constraint.
        {"fase|x\ntabela|T|\ncol|A|numeric(6,0)|NOT NULL\ncol|B|char(2)|NOT NULL\n"
         "pk||CLUSTERED|A,B\nfk|T_fk|A|R|CODIGO|CASCADE|NO "
         "ACTION\ndefault|DF_T_B|B|'0'\nunique|UQ_T|NONCLUSTERED|B",
         "CREATE TABLE [dbo].[T] (\n"
         "\t[A] numeric(6,0) NOT NULL ,\n"
         "\t[B] char(2) COLLATE Latin1_General_CI_AS NOT NULL\n"
         ") ON [PRIMARY]\n"
         "ALTER TABLE [dbo].[T] ADD PRIMARY KEY CLUSTERED ([A], [B]) ON [PRIMARY]\n"
         "ALTER TABLE [dbo].[T] ADD CONSTRAINT [T_fk] FOREIGN KEY ([A]) REFERENCES [dbo].[R] ([CODIGO]) ON "
         "UPDATE "
         "CASCADE ON DELETE NO ACTION\n"
         "ALTER TABLE [dbo].[T] ADD CONSTRAINT [DF_T_B] DEFAULT ('0') FOR [B]\n"
         "ALTER TABLE [dbo].[T] ADD CONSTRAINT [UQ_T] UNIQUE NONCLUSTERED ([B]) ON [PRIMARY]"},
        {"fase|x\ntabela|GR_RATEIOPLACON|\ncol|CODIGO|int|NOT NULL IDENTITY(1,1) PRIMARY KEY\n"
         "col|DATAENTRADA|smalldatetime|DEFAULT getdate() NULL",
         "CREATE TABLE [dbo].[GR_RATEIOPLACON] (\n"
         "\t[CODIGO] int NOT NULL IDENTITY(1,1) PRIMARY KEY ,\n"
         "\t[DATAENTRADA] smalldatetime DEFAULT getdate() NULL\n"
         ") ON [PRIMARY]"},
    };
    // The generator returns one string per statement: CREATE TABLE first, then one per index or
    // constraint in the order the definition lists them. Joining with '\n' lets each case be
    // compared as a single text.
    for (const auto& c : casos)
        EXPECT_EQ(LoteCriacaoTabela(tabela(c.definicao)).join(u'\n'), QString::fromUtf8(c.lote));
}

// A "]" inside a name is doubled, as SQL Server reads delimited names, and never ends the brackets.
TEST(GeradorTsql, ColcheteNoNomeDobrado)
{
    // The column's empty third member shows that no NULL or NOT NULL is written when the catalogue
    // gives none.
    TabelaExigida t{
        QStringLiteral("A]B"), {}, {ColunaExigida{QStringLiteral("C]"), QStringLiteral("int"), {}}}, {}};
    // A default-constructed constraint, given only a name and columns, comes out as a plain CREATE
    // INDEX with no CLUSTERED or NONCLUSTERED.
    RestricaoExigida i;
    i.nome = QStringLiteral("IX]");
    i.colunas = {QStringLiteral("C]")};
    t.restricoes.append(i);
    // Worked example: "C]" becomes "[C]]]": the inner "]" is doubled and one more closes the
    // brackets.
    EXPECT_EQ(LoteCriacaoTabela(t).join(u'\n'),
              QStringLiteral("CREATE TABLE [dbo].[A]]B] (\n"
                             "\t[C]]] int\n"
                             ") ON [PRIMARY]\n"
                             "CREATE INDEX [IX]]] ON [dbo].[A]]B]([C]]]) ON [PRIMARY]"));
}

// Table and field names are trimmed and upper-cased (" estoque " to ESTOQUE), and so is the type.
// A size is trimmed and written as "( 2 )" followed by two spaces. Without a size only one space
// follows the type. The default text is appended unchanged, e.g. RECBO, FLAG, CHAR, "1",
// "default('0')" gives " ALTER TABLE RECBO ADD FLAG CHAR ( 1 )  default('0')".
TEST(GeradorTsql, AdicaoDeCampo)
{
    const struct {
        CampoAdicionado campo;
        const char* sql;
    } casos[] = {
        {{u"ESTOQUE"_qs, u"PESOL"_qs, u"NUMERIC"_qs, u"9,3"_qs, {}, {}, {}, {}},
         " ALTER TABLE ESTOQUE ADD PESOL NUMERIC ( 9,3 )  "},
        {{u" estoque "_qs, u"tipo"_qs, u"char"_qs, u" 2 "_qs, {}, {}, {}, {}},
         " ALTER TABLE ESTOQUE ADD TIPO CHAR ( 2 )  "},
        {{u"VENDA"_qs, u"OBS"_qs, u"TEXT"_qs, {}, {}, {}, {}, {}}, " ALTER TABLE VENDA ADD OBS TEXT "},
        {{u"VENDA"_qs, u"CRIADO_EM"_qs, u"DATETIME"_qs, {}, u"DEFAULT (getdate())"_qs, {}, {}, {}},
         " ALTER TABLE VENDA ADD CRIADO_EM DATETIME DEFAULT (getdate())"},
        {{u"RECBO"_qs, u"FLAG"_qs, u"CHAR"_qs, u"1"_qs, u"default('0')"_qs, {}, {}, {}},
         " ALTER TABLE RECBO ADD FLAG CHAR ( 1 )  default('0')"},
    };
    for (const auto& c : casos) EXPECT_EQ(SqlAdicionaCampo(c.campo), QString::fromUtf8(c.sql));
}

// A complement starting with "=" becomes an UPDATE of the field. "IdEstabelecimento" takes the
// second argument as a bare number, while "FiscoEnquadrado" takes the third, quoted; any other
// value, such as '00' or 0, is copied as written.
TEST(GeradorTsql, ValorInicialDoCampo)
{
    // Every case edits CHAR(1) field CRT of FC_NF; only the complement, the sixth member, changes.
    const auto campo = [](const char* complemento) {
        return CampoAdicionado{
            u"FC_NF"_qs, u"CRT"_qs, u"CHAR"_qs, u"1"_qs, {}, QString::fromUtf8(complemento), {}, {}};
    };
    EXPECT_EQ(ComplementoValor(campo("='00'"), 3, 1), u" UPDATE FC_NF SET CRT = '00'"_qs);
    EXPECT_EQ(ComplementoValor(campo("=0"), 3, 1), u" UPDATE FC_NF SET CRT = 0"_qs);
    EXPECT_EQ(ComplementoValor(campo("=IdEstabelecimento"), 12, 1), u" UPDATE FC_NF SET CRT = 12"_qs);
    EXPECT_EQ(ComplementoValor(campo("=FiscoEnquadrado"), 12, 3), u" UPDATE FC_NF SET CRT = '3'"_qs);
    auto seguido = campo("f");
    // When a follow-up text is set, it is returned in place of an UPDATE, with
    // "{IdEstabelecimento}" replaced by the second argument: 12 gives 'NF_12'.
    seguido.seguimento = u"UPDATE ULTREG SET CODIGO = 1 WHERE TABELA = 'NF_{IdEstabelecimento}'"_qs;
    EXPECT_EQ(ComplementoValor(seguido, 12, 3), u"UPDATE ULTREG SET CODIGO = 1 WHERE TABELA = 'NF_12'"_qs);
    // An empty complement with no follow-up yields a null QString, not an empty statement.
    EXPECT_EQ(ComplementoValor(campo(""), 12, 3), QString());
}

} // namespace
} // namespace pdv
