/*
 * Tests tGrade, a table with fixed title rows, through its accessors and through key clicks on a
 * shown, focused window. Each test gets a fresh 400×200 grid from the fixture. Tests that send
 * keys first call mostra, which shows, activates and focuses the grid so the clicks reach it. The
 * cases cover the starting shape, column moves over columns hidden with width -1, filling and
 * clearing rows, search, the numeric-text check and the alternating row colours of a captured
 * picture.
 */
#include "core/Excecoes.h"
#include "forms/controles/Grade.h"
#include "support/AmbienteTeste.h"

#include <QApplication>
#include <QTest>

#include <set>

namespace pdv {
namespace {

class Grade : public teste::AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        grade = std::make_unique<tGrade>();
        grade->resize(400, 200);
    }
    void mostra()
    {
        grade->show();
        QApplication::setActiveWindow(grade.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(grade.get()));
        grade->setFocus();
    }
    std::unique_ptr<tGrade> grade;
};

TEST_F(Grade, ComecaComoAGradeOriginal)
{
    EXPECT_EQ(grade->Colunas(), 5);
    EXPECT_EQ(grade->Linhas(), 5);
    EXPECT_EQ(grade->LinhasFixas(), 1);
    EXPECT_EQ(grade->Linha(), 1);
    EXPECT_EQ(grade->Coluna(), 0);
    EXPECT_EQ(grade->Indexar(), -1);
    EXPECT_EQ(grade->rowHeight(0), 19);
    EXPECT_EQ(grade->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(Grade, MovimentoSobreColunasOcultas)
{
    // Each case gives the column count, the columns hidden by width -1, the start column, the key
    // and the column expected afterwards. {5, {2}, 1, Right, 3} steps over hidden column 2. {5,
    // {2, 3}, 1, Right, 1} stays put, because the only reachable column, 4, is the last. With 6
    // columns the same move reaches 4. Home and End stay put when the first or last column is
    // hidden.
    const struct {
        int colunas;
        std::set<int> ocultas;
        int inicio;
        Qt::Key tecla;
        int fim;
    } casos[] = {
        {4, {}, 1, Qt::Key_Right, 2},
        {4, {2}, 1, Qt::Key_Right, 1}, // column 3 is the last and is not
                                       // tried
        {5, {2}, 1, Qt::Key_Right, 3},
        {5, {2}, 3, Qt::Key_Left, 1},
        {5, {2, 3}, 1, Qt::Key_Right, 1},
        {6, {2, 3}, 1, Qt::Key_Right, 4},
        {4, {0}, 1, Qt::Key_Left, 1}, // column 0 is the first and is not
                                      // tried
        {4, {3}, 2, Qt::Key_Right, 2},
        {4, {}, 3, Qt::Key_Right, 3},
        {4, {}, 0, Qt::Key_Left, 0},
        {5, {0}, 3, Qt::Key_Home, 3},
        {5, {4}, 1, Qt::Key_End, 1},
        {5, {}, 1, Qt::Key_End, 4},
    };
    mostra();
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.colunas << " colunas, de " << c.inicio << " com " << c.tecla);
        grade->setColunas(c.colunas);
        for (int k = 0; k < c.colunas; ++k) grade->setLarguraColuna(k, c.ocultas.count(k) ? -1 : 40);
        grade->setCurrentCell(1, c.inicio);
        QTest::keyClick(grade.get(), c.tecla);
        EXPECT_EQ(grade->Coluna(), c.fim);
        EXPECT_EQ(grade->Linha(), 2);
    }
}

TEST_F(Grade, ColunaPeloProgramaSegueAMesmaRegra)
{
    // A width of -1 hides the column and reads back as -1. Moving from column 1 to 2 by program
    // then lands on 3, the same skip the Right key makes.
    grade->setLarguraColuna(2, -1);
    EXPECT_EQ(grade->LarguraColuna(2), -1);
    grade->setColuna(1);
    grade->setColuna(2);
    EXPECT_EQ(grade->Coluna(), 3);
    grade->setLarguraColuna(2, 30);
    EXPECT_EQ(grade->LarguraColuna(2), 30);
}

TEST_F(Grade, LimpaEIncluiLinha)
{
    // setCelula and Celula take the column first and then the row, so this writes into the fixed
    // title row 0.
    grade->setCelula(0, 0, QStringLiteral("Código"));
    grade->setCelula(0, 3, QStringLiteral("x"));
    // This leaves 2 rows: the kept title row and one empty data row.
    grade->Limpa();
    EXPECT_EQ(grade->Linhas(), 2);
    EXPECT_EQ(grade->Celula(0, 0), QStringLiteral("Código")); // the title row stays

    // The empty row left by Limpa is filled in place, so the count stays 2. Later calls append a
    // row, even for an empty list, and each new row becomes current.
    grade->IncluiLinha({QStringLiteral("1"), QStringLiteral("Um")});
    EXPECT_EQ(grade->Linhas(), 2);
    EXPECT_EQ(grade->Celula(1, 1), QStringLiteral("Um"));
    EXPECT_EQ(grade->Linha(), 1);

    grade->IncluiLinha({QStringLiteral("2")});
    EXPECT_EQ(grade->Linhas(), 3);
    EXPECT_EQ(grade->Celula(0, 2), QStringLiteral("2"));
    EXPECT_EQ(grade->Linha(), 2);

    grade->IncluiLinha({});
    EXPECT_EQ(grade->Linhas(), 4);
    EXPECT_EQ(grade->Linha(), 3);
}

TEST_F(Grade, IncluiLinhaUsaALinhaDeTituloEmBrancoEAsLinhasLivres)
{
    grade->setCelula(1, 2, QStringLiteral("ocupada"));
    // Free rows are filled before any row is appended. A goes into the blank title row, whose
    // cells also show as header items. C goes into row 1 and D into row 3, past the taken row 2,
    // so the count stays at 5.
    grade->IncluiLinha({QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(grade->Celula(0, 0), QStringLiteral("A"));
    EXPECT_EQ(grade->horizontalHeaderItem(1)->text(), QStringLiteral("B"));
    EXPECT_EQ(grade->Linha(), 4); // the last row becomes current
    grade->IncluiLinha({QStringLiteral("C")});
    EXPECT_EQ(grade->Celula(0, 1), QStringLiteral("C"));
    grade->IncluiLinha({QStringLiteral("D")});
    EXPECT_EQ(grade->Celula(0, 3), QStringLiteral("D")); // row 2 is taken
    EXPECT_EQ(grade->Linhas(), 5);
}

TEST_F(Grade, SemLinhaFixa)
{
    grade->setCelula(0, 0, QStringLiteral("T"));
    // Dropping the fixed row keeps all 5 rows. Limpa then leaves a single row, still holding T.
    // Restoring one fixed row appends a data row after it, giving 2.
    grade->setLinhasFixas(0);
    EXPECT_EQ(grade->Linhas(), 5);
    EXPECT_EQ(grade->Celula(0, 0), QStringLiteral("T"));
    grade->Limpa();
    EXPECT_EQ(grade->Linhas(), 1);
    EXPECT_EQ(grade->Celula(0, 0), QStringLiteral("T"));
    grade->setLinhasFixas(1);
    EXPECT_EQ(grade->Celula(0, 0), QStringLiteral("T"));
    EXPECT_EQ(grade->Linhas(), 2);
}

TEST_F(Grade, LocalizaEPrimeiraLinha)
{
    grade->setCelula(0, 0, QStringLiteral("Cod"));
    grade->setCelula(0, 1, QStringLiteral(" 10 "));
    grade->setCelula(0, 2, QStringLiteral("abc"));
    grade->setCelula(0, 3, QStringLiteral("abc"));
    // Spaces around either text are ignored but letter case is not. The first match wins, row 2
    // rather than 3, and a miss leaves the row at 4, where each search starts.
    const struct {
        const char* texto;
        bool achou;
        int linha;
    } casos[] = {
        {"10", true, 1},
        {"abc ", true, 2},
        {"ABC", false, 4},
        {"zz", false, 4},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        grade->setLinha(4);
        EXPECT_EQ(grade->Localiza(0, QString::fromLatin1(c.texto)), c.achou);
        EXPECT_EQ(grade->Linha(), c.linha);
    }
    // The fixed title row is tried too, but cannot become the current row.
    EXPECT_THROW(grade->Localiza(0, QStringLiteral("Cod")), ErroPdv);
    grade->PrimeiraLinha();
    EXPECT_EQ(grade->Linha(), 1);
}

TEST_F(Grade, TextoNumerico)
{
    // Digits, separators, a sign, a percent sign and the empty string count as numeric; a letter,
    // a currency symbol or an inner space does not.
    const struct {
        const char* texto;
        bool numerico;
    } casos[] = {
        {"1.234,50", true}, {"-12%", true}, {"", true}, {"12a", false}, {"R$ 5", false}, {"1 2", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(tGrade::TextoNumerico(QString::fromLatin1(c.texto)), c.numerico) << c.texto;
}

// Equal up to the rounding of the captured picture.
bool mesmaCor(const QColor& a, const QColor& b)
{
    // Only red, green and blue are compared, each within 2, so alpha is ignored.
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

TEST_F(Grade, LinhasAlternamAsCoresDeFundo)
{
    grade->setCelula(0, 1, QStringLiteral("a"));
    mostra();
    const QImage imagem = grade->viewport()->grab().toImage();
    const QPalette pal = grade->palette();
    // A point inside the second column, clear of text, in data rows 1 and 2.
    const int x = grade->columnViewportPosition(1) + 30;
    // If Base and Midlight were the same colour, the checks below would pass without any
    // alternation.
    ASSERT_FALSE(mesmaCor(pal.color(QPalette::Base), pal.color(QPalette::Midlight)));
    // 9 pixels below each row's top stays inside the row. The text sits in column 0 and the sample
    // is in column 1, so only background is read. Expected order: Base, Midlight, Base.
    EXPECT_TRUE(mesmaCor(imagem.pixelColor(x, grade->rowViewportPosition(0) + 9), pal.color(QPalette::Base)));
    EXPECT_TRUE(
        mesmaCor(imagem.pixelColor(x, grade->rowViewportPosition(1) + 9), pal.color(QPalette::Midlight)));
    EXPECT_TRUE(mesmaCor(imagem.pixelColor(x, grade->rowViewportPosition(2) + 9), pal.color(QPalette::Base)));
}

} // namespace
} // namespace pdv
