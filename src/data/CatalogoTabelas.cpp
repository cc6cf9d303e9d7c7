/*
 * Reads the catalogue procedures sp_columns and sp_helpindex into the shared tStoredProc. Their
 * results are cached until the process ends or LimpaCachesCatalogo resets them. ColunasTabela
 * formats the column list for display and caches each column's type letter and precision under the
 * upper-cased table name; TipoColuna and PrecisaoColuna only read that cache. TemIndice and
 * ChavePrimaria fill the two index texts on the first use of a table. Each catalogue call replaces
 * whatever tStoredProc had open.
 */
#include "data/CatalogoTabelas.h"

#include "data/BaseDados.h"

#include <QHash>

namespace pdv {

namespace {

// Passed as the time limit of each catalogue procedure call.
constexpr int TempoLimite = 600;

struct Coluna {
    QString letra;
    int precisao = 0;
};

// ParametrosTabelas, and the two index texts (every entry preceded by ";").
struct Caches {
    QHash<QString, QHash<QString, Coluna>> tabelas;
    // The leading ';' lets every lookup search for ";TABLE&", so "CLI&" never matches inside
    // "XCLI&".
    QString indices = QStringLiteral(";");
    QString chavesPrimarias = QStringLiteral(";");
};

Caches& caches()
{
    static Caches c;
    return c;
}

// The type letter: a search of the type name inside fixed texts, so DATE and TIME give "D" and
// INT IDENTITY "N", while NCHAR, NTEXT, SMALLINT and DECIMAL keep their own names.
QString letraDoTipo(const QString& tipo)
{
    static const struct {
        const char* lista;
        const char* letra;
    } regras[] = {
        {"SMALLDATETIME;DATETIME", "D"},
        {"CHAR;VARCHAR", "C"},
        {"TEXT", "M"},
        {"NUMERIC;INT;BIGINT;BIGINT IDENTITY", "N"},
    };
    // The first rule whose list contains the name wins; an empty type name is contained in every
    // list and gives "D".
    for (const auto& r : regras)
        if (QString::fromLatin1(r.lista).contains(tipo)) return QString::fromLatin1(r.letra);
    return tipo;
}

void exibicaoDoCatalogo(DataSet& d)
{
    // These catalogue columns stay in the data set but are not displayed.
    for (const char* oculto :
         {"TABLE_QUALIFIER", "TABLE_OWNER", "TABLE_NAME", "RADIX", "REMARKS", "IS_NULLABLE", "SQL_DATA_TYPE",
          "SQL_DATETIME_SUB", "CHAR_OCTET_LENGTH", "SS_DATA_TYPE"})
        if (Campo* c = d.achaCampo(QString::fromLatin1(oculto))) c->visivel = false;
    const struct {
        const char* campo;
        int largura;
        const char* rotulo;
    } exibidos[] = {
        {"COLUMN_NAME", 20, "Campo"},        {"DATA_TYPE", 0, "Tipo"}, {"TYPE_NAME", 15, "Descrição"},
        {"PRECISION", 0, "Precição"},        {"LENGTH", 0, "Tamanho"}, {"SCALE", 0, "Escala"},
        {"COLUMN_DEF", 15, "Valor Default"},
    };
    for (const auto& e : exibidos) {
        Campo* c = d.achaCampo(QString::fromLatin1(e.campo));
        if (!c) continue;
        // A width of 0 keeps the data set's own width; the label is always set.
        if (e.largura > 0) c->larguraExibicao = e.largura;
        c->rotulo = QString::fromUtf8(e.rotulo);
    }
}

} // namespace

void ColunasTabela(const QString& tabela)
{
    const QString t = tabela.trimmed().toUpper();
    BaseDados& base = BaseDados::Instancia();
    DataSet& sp = base.tStoredProc;
    sp.fecha();
    auto r = base.dbConnect.backend().procedimento(QStringLiteral("sp_columns"), {t}, TempoLimite);
    // With no result set sp stays closed and the cache is left untouched.
    if (!r.linhas) return;
    sp.abre(std::move(r.linhas));
    exibicaoDoCatalogo(sp);

    // A table's columns are cached only once; later calls reopen and relabel sp but keep the first
    // list. An empty result caches nothing, so the next call asks again.
    if (caches().tabelas.contains(t) || sp.vazio()) return;
    QHash<QString, Coluna> colunas;
    for (sp.primeiro(); !sp.fim(); sp.proximo()) {
        // Column names are stored upper-cased, so lookups in any case match.
        const QString nome = sp.campo(QStringLiteral("COLUMN_NAME")).texto().trimmed().toUpper();
        colunas.insert(nome, {letraDoTipo(sp.campo(QStringLiteral("TYPE_NAME")).texto().trimmed().toUpper()),
                              sp.campo(QStringLiteral("PRECISION")).inteiro()});
    }
    caches().tabelas.insert(t, colunas);
    // Rewinds so that the caller finds sp on its first row after the scan.
    sp.primeiro();
}

QString TipoColuna(const QString& tabela, const QString& coluna)
{
    const auto t = caches().tabelas.constFind(tabela.trimmed().toUpper());
    if (t == caches().tabelas.constEnd()) return {};
    // An unknown column gives a default Coluna, whose letter is "".
    return t->value(coluna.trimmed().toUpper()).letra;
}

int PrecisaoColuna(const QString& tabela, const QString& coluna)
{
    const auto t = caches().tabelas.constFind(tabela.trimmed().toUpper());
    if (t == caches().tabelas.constEnd()) return 0;
    const auto c = t->constFind(coluna.trimmed().toUpper());
    // Precision is reported only for "C" and "N" columns; dates, memos and unknown columns give 0.
    if (c == t->constEnd() || (c->letra != u"C" && c->letra != u"N")) return 0;
    return c->precisao;
}

void IndicesTabela(const QString& tabela)
{
    BaseDados& base = BaseDados::Instancia();
    DataSet& sp = base.tStoredProc;
    sp.fecha();
    try {
        auto r = base.dbConnect.backend().procedimento(QStringLiteral("sp_helpindex"),
                                                       {tabela.trimmed().toUpper()}, TempoLimite);
        if (r.linhas) sp.abre(std::move(r.linhas));
    } catch (const ErroBanco&) {
        // The error is taken to mean no indexes; sp stays closed, so TemIndice returns false and
        // caches nothing.
        sp.fecha(); // a table without indexes: nothing to report
    }
}

bool TemIndice(const QString& tabela, const QString& chaves)
{
    const QString t = tabela.trimmed().toUpper();
    const QString k = chaves.trimmed().toUpper();
    Caches& c = caches();
    // sp_helpindex runs only while no entry for the table exists; a table that returns no rows is
    // asked again on every call.
    if (!c.indices.contains(u';' + t + u'&')) {
        IndicesTabela(t);
        DataSet& sp = BaseDados::Instancia().tStoredProc;
        if (!sp.ativo()) return false;
        for (sp.primeiro(); !sp.fim(); sp.proximo()) {
            // Table CLIENTE with index_keys "codigo" appends "CLIENTE&CODIGO;", which follows the
            // ';' already at the end of indices.
            const QString entrada =
                t + u'&' + sp.campo(QStringLiteral("index_keys")).texto().trimmed().toUpper() + u';';
            c.indices += entrada;
            // The description must contain "PRIMARY KEY" with a space on each side.
            if (sp.campo(QStringLiteral("index_description"))
                    .texto()
                    .trimmed()
                    .toUpper()
                    .contains(QStringLiteral(" PRIMARY KEY ")))
                c.chavesPrimarias += entrada;
        }
    }
    // The keys must equal the whole index_keys text after trimming and upper-casing, with the same
    // column order and separators.
    return c.indices.contains(u';' + t + u'&' + k + u';');
}

QString ChavePrimaria(const QString& tabela)
{
    const QString t = tabela.trimmed().toUpper();
    Caches& c = caches();
    // An empty key is passed only to fill both caches for the table.
    if (!c.indices.contains(u';' + t + u'&')) TemIndice(t, QString());
    const QString marca = u';' + t + u'&';
    const qsizetype onde = c.chavesPrimarias.indexOf(marca);
    if (onde < 0) return {};
    const qsizetype inicio = onde + marca.size();
    // For ";CLIENTE&CODIGO;" onde is 0, marca has 9 characters, inicio is 9, and the next ';' is
    // at 15, so mid(9, 6) gives "CODIGO". Only the first primary-key entry is returned.
    return c.chavesPrimarias.mid(inicio, c.chavesPrimarias.indexOf(u';', inicio) - inicio).trimmed();
}

void LimpaCachesCatalogo()
{
    // Resets both index texts to their leading ";" and drops every cached table.
    caches() = Caches{};
}

} // namespace pdv
