// sp_columns, sp_helpindex and sysobjects with SQL Server's shapes.

#include "BaseTeste.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace pdv::teste {
namespace {

// Adds a helper for calling catalogue procedures through the backend with one text parameter.
class CatalogoEmbutido : public BaseEmbutida {
protected:
    // Collects every row the procedure returns; when colunas is given, it also appends the names
    // of the result's columns.
    std::vector<QList<QVariant>> procedimento(const QString& nome, const QString& parametro,
                                              QStringList* colunas = nullptr)
    {
        auto r = banco->procedimento(nome, {parametro}, 600);
        std::vector<QList<QVariant>> saida;
        // A call that gives no row set yields an empty vector and leaves colunas untouched.
        if (!r.linhas) return saida;
        if (colunas)
            for (const auto& c : r.linhas->colunas()) *colunas << c.nome;
        QList<QVariant> l;
        while (r.linhas->proxima(l)) saida.push_back(l);
        return saida;
    }
};

TEST_F(CatalogoEmbutido, SpColumnsComOsValoresDoSqlServer)
{
    // The column types are written in varied spellings, with bracketed names, spaces inside
    // NUMERIC ( 9,3 ), and defaults with and without parentheses.
    exec(QStringLiteral(
        "CREATE TABLE [dbo].[TIPOS] ([C] [char](20) NOT NULL, [V] varchar(60) NULL, [T] text, [I] int, "
        "[II] [int] IDENTITY (1, 1) NOT NULL, [S] smallint, [B] bigint, [N] NUMERIC ( 9,3 ), [D] "
        "decimal(12,2), "
        "[M] money, [F] float, [DT] datetime DEFAULT (getdate()), [SD] smalldatetime, [BT] bit, [IM] image, "
        "[Z] char(1) DEFAULT ('0'), [K] numeric(4) DEFAULT 0)"));
    QStringList colunas;
    // The lowercase name "tipos" still finds table TIPOS.
    const auto r = procedimento(QStringLiteral("sp_columns"), QStringLiteral("tipos"), &colunas);
    EXPECT_EQ(colunas.join(u','),
              QStringLiteral(
                  "TABLE_QUALIFIER,TABLE_OWNER,TABLE_NAME,COLUMN_NAME,DATA_TYPE,TYPE_NAME,PRECISION,LENGTH,"
                  "SCALE,RADIX,NULLABLE,REMARKS,COLUMN_DEF,SQL_DATA_TYPE,SQL_DATETIME_SUB,CHAR_OCTET_LENGTH,"
                  "ORDINAL_POSITION,IS_NULLABLE,SS_DATA_TYPE"));
    // COLUMN_NAME, DATA_TYPE, TYPE_NAME, PRECISION, LENGTH, SCALE, NULLABLE, COLUMN_DEF, IS_NULLABLE
    const struct {
        const char* coluna;
        int dataType;
        const char* typeName;
        // These fields are QVariant so that an expected NULL can be written as QVariant().
        QVariant precision, length, scale;
        int nullable;
        QVariant padrao;
    } esperado[] = {
        {"C", 1, "char", 20, 20, QVariant(), 0, QVariant()},
        {"V", 12, "varchar", 60, 60, QVariant(), 1, QVariant()},
        {"T", -1, "text", 2147483647, 2147483647, QVariant(), 1, QVariant()},
        {"I", 4, "int", 10, 4, 0, 1, QVariant()},
        {"II", 4, "int identity", 10, 4, 0, 0, QVariant()},
        {"S", 5, "smallint", 5, 2, 0, 1, QVariant()},
        {"B", -5, "bigint", 19, 8, 0, 1, QVariant()},
        {"N", 2, "numeric", 9, 11, 3, 1, QVariant()},
        {"D", 3, "decimal", 12, 14, 2, 1, QVariant()},
        {"M", 3, "money", 19, 21, 4, 1, QVariant()},
        {"F", 6, "float", 15, 8, QVariant(), 1, QVariant()},
        {"DT", 11, "datetime", 23, 16, 3, 1, QStringLiteral("(getdate())")},
        {"SD", 11, "smalldatetime", 16, 16, 0, 1, QVariant()},
        {"BT", -7, "bit", 1, 1, QVariant(), 1, QVariant()},
        {"IM", -4, "image", 2147483647, 2147483647, QVariant(), 1, QVariant()},
        {"Z", 1, "char", 1, 1, QVariant(), 1, QStringLiteral("('0')")},
        {"K", 2, "numeric", 4, 6, 0, 1, QStringLiteral("((0))")},
    };
    // One row per column, in declaration order.
    ASSERT_EQ(r.size(), std::size(esperado));
    for (size_t i = 0; i < r.size(); ++i) {
        const auto& e = esperado[i];
        const auto& l = r[i];
        // Expected numbers are turned into qlonglong, the type these results are compared with,
        // while null stays null.
        auto n = [](const QVariant& v) { return v.isNull() ? QVariant() : QVariant(v.toLongLong()); };
        EXPECT_EQ(l[2], QVariant(QStringLiteral("TIPOS")));
        EXPECT_EQ(l[1], QVariant(QStringLiteral("dbo")));
        EXPECT_EQ(l[3], QVariant(QString::fromLatin1(e.coluna)));
        // Indexes follow the column list above: 1 owner, 2 table, 3 column, 4 DATA_TYPE, 5
        // TYPE_NAME, 6–8 precision, length and scale, 10 NULLABLE, 12 COLUMN_DEF, 16
        // ORDINAL_POSITION and 17 IS_NULLABLE.
        EXPECT_EQ(l[4], QVariant(qlonglong(e.dataType))) << e.coluna;
        EXPECT_EQ(l[5], QVariant(QString::fromLatin1(e.typeName))) << e.coluna;
        EXPECT_EQ(l[6], n(e.precision)) << e.coluna;
        EXPECT_EQ(l[7], n(e.length)) << e.coluna;
        EXPECT_EQ(l[8], n(e.scale)) << e.coluna;
        EXPECT_EQ(l[10], QVariant(qlonglong(e.nullable))) << e.coluna;
        // Defaults come back as SQL Server spells them, so DEFAULT 0 becomes ((0)) while
        // (getdate()) and ('0') keep their own parentheses.
        EXPECT_EQ(l[12], e.padrao) << e.coluna;
        // ORDINAL_POSITION counts from 1.
        EXPECT_EQ(l[16], QVariant(qlonglong(i + 1)));
        EXPECT_EQ(l[17], QVariant(e.nullable ? QStringLiteral("YES") : QStringLiteral("NO")));
    }
    // Row 11 is DT, the datetime column.
    EXPECT_EQ(r[11][13], QVariant(9LL)); // SQL_DATA_TYPE of datetime
    EXPECT_EQ(r[11][14], QVariant(3LL)); // SQL_DATETIME_SUB
}

TEST_F(CatalogoEmbutido, SpColumnsComCuringaETabelaDesconhecida)
{
    // Three CREATE TABLE statements run in one batch.
    exec(QStringLiteral("CREATE TABLE FC_NF (A int) CREATE TABLE FCXNF (B int) CREATE TABLE FC_NFI (C int)"));
    const auto r = procedimento(QStringLiteral("sp_columns"), QStringLiteral("FC_NF"));
    ASSERT_EQ(r.size(), 2u); // "_" matches any one character, as SQL Server does
    EXPECT_EQ(r[0][2], QVariant(QStringLiteral("FC_NF")));
    EXPECT_EQ(r[1][2], QVariant(QStringLiteral("FCXNF")));
    // An unknown table gives an empty result, not an error; sp_helpindex below throws instead.
    EXPECT_TRUE(procedimento(QStringLiteral("sp_columns"), QStringLiteral("NADA")).empty());
    // A column added or changed later is seen at once.
    exec(QStringLiteral("ALTER TABLE FC_NFI ADD D varchar(3)"));
    exec(QStringLiteral("ALTER TABLE FC_NFI ALTER COLUMN C numeric(5,1) NOT NULL"));
    // ALTER COLUMN turned C into numeric NOT NULL, so TYPE_NAME is numeric and NULLABLE is 0; D,
    // added afterwards, comes second.
    const auto r2 = procedimento(QStringLiteral("sp_columns"), QStringLiteral("fc_nfi"));
    ASSERT_EQ(r2.size(), 2u);
    EXPECT_EQ(r2[0][5], QVariant(QStringLiteral("numeric")));
    EXPECT_EQ(r2[0][10], QVariant(0LL));
    EXPECT_EQ(r2[1][3], QVariant(QStringLiteral("D")));
}

TEST_F(CatalogoEmbutido, SpHelpIndex)
{
    exec(
        QStringLiteral("CREATE TABLE DAVPRE_I (CODIGO int NOT NULL, SEQ numeric(3,0) NULL, NOME varchar(10), "
                       "CONSTRAINT IX_DAVPRE_I UNIQUE CLUSTERED (CODIGO, SEQ))"));
    // DESC shows up in index_keys as the suffix "(-)".
    exec(QStringLiteral("CREATE INDEX IX_NOME ON DAVPRE_I (NOME DESC)"));
    exec(QStringLiteral(
        "CREATE TABLE CID (CODIGO numeric(6,0) NOT NULL, CONSTRAINT PK_CID PRIMARY KEY (CODIGO))"));
    exec(QStringLiteral("CREATE TABLE SEMINDICE (A int)"));
    QStringList colunas;
    const auto r = procedimento(QStringLiteral("sp_helpindex"), QStringLiteral("davpre_i"), &colunas);
    EXPECT_EQ(colunas, (QStringList{QStringLiteral("index_name"), QStringLiteral("index_description"),
                                    QStringLiteral("index_keys")}));
    // The UNIQUE CLUSTERED constraint is listed first, then the separate index.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], (QList<QVariant>{QStringLiteral("IX_DAVPRE_I"),
                                     QStringLiteral("clustered, unique, unique key located on PRIMARY"),
                                     QStringLiteral("CODIGO, SEQ")}));
    EXPECT_EQ(r[1],
              (QList<QVariant>{QStringLiteral("IX_NOME"), QStringLiteral("nonclustered located on PRIMARY"),
                               QStringLiteral("NOME(-)")}));
    const auto pk = procedimento(QStringLiteral("sp_helpindex"), QStringLiteral("CID"));
    ASSERT_EQ(pk.size(), 1u);
    EXPECT_EQ(pk[0][1], QVariant(QStringLiteral("clustered, unique, primary key located on PRIMARY")));
    // FAIL only runs when no exception is thrown, so the test fails if sp_helpindex accepts a
    // table without indexes.
    try {
        procedimento(QStringLiteral("sp_helpindex"), QStringLiteral("SEMINDICE"));
        FAIL();
    } catch (const ErroBanco& e) {
        EXPECT_EQ(e.texto(),
                  QStringLiteral(
                      "The object 'SEMINDICE' does not have any indexes, or you do not have permissions."));
    }
    try {
        procedimento(QStringLiteral("sp_helpindex"), QStringLiteral("NADA"));
        FAIL();
    } catch (const ErroBanco& e) {
        // The database name 'base' comes from the fixture's file, base.db.
        EXPECT_EQ(
            e.texto(),
            QStringLiteral(
                "The object 'NADA' does not exist in database 'base' or is invalid for this operation."));
    }
}

TEST_F(CatalogoEmbutido, CatalogoSobreviveAoReabrir)
{
    exec(QStringLiteral("CREATE TABLE A (X varchar(5), CONSTRAINT PK_A PRIMARY KEY (X))"));
    banco.reset();
    // The file exists by now, so it is reopened without CriaSeFaltar.
    banco = std::make_unique<BackendEmbutido>(arquivo);
    banco->abre();
    EXPECT_EQ(procedimento(QStringLiteral("sp_helpindex"), QStringLiteral("A")).size(), 1u);
    // The lowercase 'pk_a' still matches PK_A.
    EXPECT_EQ(valor(QStringLiteral("SELECT xtype FROM sysobjects WHERE name = 'pk_a'")),
              QVariant(QStringLiteral("PK")));
    // The collation is registered again: comparisons on the old column still ignore case.
    exec(QStringLiteral("INSERT INTO A VALUES ('abc')"));
    // 'ABC ' is a duplicate key of 'abc', so trailing spaces are ignored along with case.
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO A VALUES ('ABC ')")), ErroBanco);
}

TEST_F(CatalogoEmbutido, TipoDosObjetosComoNoSysobjectsDoSqlServer)
{
    exec(QStringLiteral("CREATE TABLE A (X int NOT NULL CONSTRAINT PK_A PRIMARY KEY, Y int CONSTRAINT DF_A_Y "
                        "DEFAULT 0, Z varchar(5) CONSTRAINT UQ_A_Z UNIQUE)"));
    exec(QStringLiteral(
        "CREATE TABLE B (X int NOT NULL, CONSTRAINT FK_B_A FOREIGN KEY (X) REFERENCES A (X))"));
    // Held in a lambda so the same query can run again after the file is reopened.
    const auto tipos = [&] {
        std::vector<QList<QVariant>> r = linhas(
            QStringLiteral("SELECT name, xtype, type FROM sysobjects WHERE name IN ('A', 'PK_A', 'DF_A_Y', "
                           "'UQ_A_Z', 'FK_B_A') ORDER BY name"));
        QStringList t;
        for (const auto& l : r) t << l[0].toString() + u' ' + l[1].toString() + u' ' + l[2].toString();
        return t;
    };
    // Ordered by name; the primary key and the unique constraint both have type K, while their
    // xtype tells them apart.
    const QStringList esperados = {u"A U U"_qs, u"DF_A_Y D D"_qs, u"FK_B_A F F"_qs, u"PK_A PK K"_qs,
                                   u"UQ_A_Z UQ K"_qs};
    EXPECT_EQ(tipos(), esperados);
    // A file made with the older view gets the right one when it is opened.
    banco.reset();
    {
        // The backend is released first, then a plain QSQLITE connection named "velha" swaps in a
        // view that reports K for every object.
        QSqlDatabase velha = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("velha"));
        velha.setDatabaseName(arquivo);
        ASSERT_TRUE(velha.open());
        QSqlQuery q(velha);
        ASSERT_TRUE(q.exec(QStringLiteral("DROP VIEW sysobjects")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE VIEW sysobjects AS SELECT nome AS name, xtype, 'K' AS type "
                                          "FROM pdvcat_objetos")));
    }
    // Called once the block has destroyed the connection object, as QSqlDatabase requires.
    QSqlDatabase::removeDatabase(QStringLiteral("velha"));
    banco = std::make_unique<BackendEmbutido>(arquivo);
    banco->abre();
    // After reopening, the backend has put its own view back, so the types match those of a new
    // file.
    EXPECT_EQ(tipos(), esperados);
}

} // namespace
} // namespace pdv::teste
