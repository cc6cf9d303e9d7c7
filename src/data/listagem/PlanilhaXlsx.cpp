/*
 * Writes the export as an .xlsx file through libxlsxwriter. The constructor creates the workbook
 * and its single sheet in constant-memory mode. registraEstilo turns each EstiloCelula into a
 * library format and returns its index, which every cell write later passes back. Each write
 * converts the coordinates and checks the library's result through confere. salva closes the
 * workbook, which is when the file is written; the destructor frees a workbook that salva never
 * took.
 */
#include "data/listagem/PlanilhaXlsx.h"

#include "config/Globais.h"
#include "core/Excecoes.h"

#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace pdv {

namespace {

// The most characters a cell holds; longer texts (memos) are cut rather than failing the export.
constexpr qsizetype MaximoCaracteres = 32767;

// Cuts the text to 32767 UTF-16 units, and drops one more unit when the last kept one is a high
// surrogate, so a surrogate pair is never split. For example, a pair at units 32766 and 32767
// (counting from 1) keeps 32766 units.
QByteArray utf8Cabivel(const QString& valor)
{
    if (valor.size() <= MaximoCaracteres) return valor.toUtf8();
    qsizetype n = MaximoCaracteres;
    if (valor.at(n - 1).isHighSurrogate()) --n;
    return valor.left(n).toUtf8();
}

// The error for a file that cannot be created gets its own message, naming the likely causes;
// every other code uses the library's own text.
QString textoErro(int erro)
{
    if (erro == LXW_ERROR_CREATING_XLSX_FILE)
        return QStringLiteral("o arquivo não pôde ser criado; verifique se a pasta existe e se há permissão "
                              "de gravação nela.");
    return QString::fromUtf8(lxw_strerror(lxw_error(erro)));
}

} // namespace

PlanilhaXlsx::PlanilhaXlsx(const QString& arquivo, const QString& nomeFolha) : arquivo_(arquivo)
{
    // The program's temporary folder when it is usable; the system's otherwise.
    const QByteArray pastaTemp =
        !PathTemp.isEmpty() && QDir(PathTemp).exists() ? QFile::encodeName(PathTemp) : QByteArray();
    lxw_workbook_options opcoes{};
    // Constant memory flushes each row once a later row is started, which is why cells must arrive
    // top to bottom.
    opcoes.constant_memory = LXW_TRUE;
    // A null tmpdir lets the library fall back to the system's temporary folder; pastaTemp stays
    // alive through workbook_new_opt below.
    opcoes.tmpdir = pastaTemp.isEmpty() ? nullptr : const_cast<char*>(pastaTemp.constData());
    livro_ = workbook_new_opt(QFile::encodeName(arquivo).constData(), &opcoes);
    if (livro_) folha_ = workbook_add_worksheet(livro_, nomeFolha.toUtf8().constData());
    // A throwing constructor never runs the destructor, so a workbook created without a sheet is
    // freed here before the throw.
    if (!folha_) {
        if (livro_) lxw_workbook_free(livro_);
        livro_ = nullptr;
        throw ErroPdv(QStringLiteral("Não foi possível preparar a planilha \"%1\".").arg(arquivo));
    }
}

PlanilhaXlsx::~PlanilhaXlsx()
{
    // After salva, livro_ is already null, because workbook_close has taken the workbook.
    if (!livro_) return;
    // lxw_workbook_free leaves the sheet's temporary file open.
    if (folha_->optimize_tmpfile) {
        std::fclose(folha_->optimize_tmpfile);
        folha_->optimize_tmpfile = nullptr;
    }
    lxw_workbook_free(livro_);
}

void PlanilhaXlsx::confere(int erro) const
{
    if (erro != LXW_NO_ERROR)
        throw ErroPdv(QStringLiteral("Erro ao montar a planilha \"%1\": %2").arg(arquivo_, textoErro(erro)));
}

// Handles are indices into estilos_ in registration order: the first style registered is 0, the
// next is 1. The formats themselves belong to the workbook.
int PlanilhaXlsx::registraEstilo(const EstiloCelula& estilo)
{
    lxw_format* f = workbook_add_format(livro_);
    if (!f) throw ErroPdv(QStringLiteral("Memória insuficiente para montar a planilha."));
    format_set_font_name(f, estilo.fonte.toUtf8().constData());
    format_set_font_size(f, estilo.tamanhoFonte);
    if (estilo.fundo) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, *estilo.fundo);
    }
    if (estilo.corBordas) {
        format_set_border(f, LXW_BORDER_THIN);
        format_set_border_color(f, *estilo.corBordas);
    }
    if (!estilo.formatoNumero.isEmpty()) format_set_num_format(f, estilo.formatoNumero.toUtf8().constData());
    if (estilo.centralizaHorizontal) format_set_align(f, LXW_ALIGN_CENTER);
    // Horizontal and vertical alignment are set by separate calls and both stay in the same
    // format.
    if (estilo.centralizaVertical) format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (estilo.quebraLinhas) format_set_text_wrap(f);
    estilos_.push_back(f);
    return int(estilos_.size()) - 1;
}

void PlanilhaXlsx::larguraColuna(int coluna, double caracteres)
{
    confere(worksheet_set_column(folha_, lxw_col_t(coluna), lxw_col_t(coluna), caracteres, nullptr));
}

void PlanilhaXlsx::alturaLinha(int linha, double pontos)
{
    confere(worksheet_set_row(folha_, lxw_row_t(linha), pontos, nullptr));
}

void PlanilhaXlsx::mescla(int primeiraLinha, int primeiraColuna, int ultimaLinha, int ultimaColuna,
                          const QString& texto, int estilo)
{
    confere(worksheet_merge_range(folha_, lxw_row_t(primeiraLinha), lxw_col_t(primeiraColuna),
                                  lxw_row_t(ultimaLinha), lxw_col_t(ultimaColuna),
                                  utf8Cabivel(texto).constData(), estilos_[size_t(estilo)]));
}

void PlanilhaXlsx::texto(int linha, int coluna, const QString& valor, int estilo)
{
    confere(worksheet_write_string(folha_, lxw_row_t(linha), lxw_col_t(coluna),
                                   utf8Cabivel(valor).constData(), estilos_[size_t(estilo)]));
}

void PlanilhaXlsx::numero(int linha, int coluna, double valor, int estilo)
{
    confere(
        worksheet_write_number(folha_, lxw_row_t(linha), lxw_col_t(coluna), valor, estilos_[size_t(estilo)]));
}

void PlanilhaXlsx::dataHora(int linha, int coluna, const QDateTime& valor, int estilo)
{
    const QDate d = valor.date();
    const QTime t = valor.time();
    // Milliseconds become a fraction of the seconds field; for example, 10:15:30.250 is passed as
    // 30.25 seconds.
    lxw_datetime dt{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
    confere(
        worksheet_write_datetime(folha_, lxw_row_t(linha), lxw_col_t(coluna), &dt, estilos_[size_t(estilo)]));
}

void PlanilhaXlsx::booleano(int linha, int coluna, bool valor, int estilo)
{
    confere(worksheet_write_boolean(folha_, lxw_row_t(linha), lxw_col_t(coluna), valor ? 1 : 0,
                                    estilos_[size_t(estilo)]));
}

void PlanilhaXlsx::vazia(int linha, int coluna, int estilo)
{
    confere(worksheet_write_blank(folha_, lxw_row_t(linha), lxw_col_t(coluna), estilos_[size_t(estilo)]));
}

void PlanilhaXlsx::salva()
{
    lxw_workbook* livro = livro_;
    livro_ = nullptr; // closing frees the workbook, also when it fails
    // Checked before closing, since closing is what creates the file on disk.
    const bool existia = QFile::exists(arquivo_);
    const lxw_error erro = workbook_close(livro);
    if (erro != LXW_NO_ERROR) {
        if (!existia) QFile::remove(arquivo_); // no half-written workbook of ours is left behind
        throw ErroPdv(
            QStringLiteral("Não foi possível salvar a planilha \"%1\": %2").arg(arquivo_, textoErro(erro)));
    }
}

} // namespace pdv
