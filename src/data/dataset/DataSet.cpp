/*
 * Keeps the rows a Cursor yields in memory, fetched in packets of pacote_ rows or all at once when
 * that is negative, and moves a current-row index over them. Fields are built from the cursor's
 * columns at each open, until adicionaCampo is called; after that they are kept and bound to
 * columns by name on each open. Navigation, localiza and lookup fields fetch further packets when
 * they run past the rows held, and the cursor is dropped once it is exhausted. Signals report
 * opening, closing and each batch of new rows.
 */
#include "data/dataset/DataSet.h"

#include "data/conexao/Conexao.h"

#include <algorithm>

namespace pdv {

namespace {

Campo::Tipo tipoDaColuna(QMetaType::Type tipo)
{
    // Types without a case here, text included, become Texto.
    switch (tipo) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Campo::Tipo::Inteiro;
    case QMetaType::Double:
    case QMetaType::Float:
        return Campo::Tipo::Numero;
    case QMetaType::QDate:
        return Campo::Tipo::Data;
    case QMetaType::QDateTime:
        return Campo::Tipo::DataHora;
    case QMetaType::Bool:
        return Campo::Tipo::Booleano;
    case QMetaType::QByteArray:
        return Campo::Tipo::Binario;
    default:
        return Campo::Tipo::Texto;
    }
}

QStringList nomesDeCampos(const QString& campos)
{
    // Blank entries are dropped and names trimmed: "A; ;B" gives A and B.
    QStringList r;
    for (const QString& n : campos.split(u';', Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty()) r << n.trimmed();
    return r;
}

bool valoresIguais(const QVariant& linha, const QVariant& procurado, int opcoes)
{
    // Null matches only null.
    if (linha.isNull() || procurado.isNull()) return linha.isNull() && procurado.isNull();
    // If either side is text both are compared as text; with Parcial and SemCaixa, "ABC" matches
    // "ab".
    const bool textual = linha.typeId() == QMetaType::QString || procurado.typeId() == QMetaType::QString;
    if (!textual) return QVariant::compare(linha, procurado) == QPartialOrdering::Equivalent;
    const QString a = linha.toString();
    const QString b = procurado.toString();
    const Qt::CaseSensitivity caixa = (opcoes & DataSet::SemCaixa) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    return (opcoes & DataSet::Parcial) ? a.startsWith(b, caixa) : a.compare(b, caixa) == 0;
}

} // namespace

DataSet::DataSet(QObject* parent) : QObject(parent) {}

DataSet::~DataSet() = default;

void DataSet::abre()
{
    // A missing connection raises ErroPdv before any statement runs; a statement without a result
    // set raises ErroBanco.
    if (!conexao) throw ErroPdv(QStringLiteral("Data set %1 sem conexão.").arg(objectName()));
    auto cursor = conexao->backend().consulta(sql, tempoLimiteS);
    if (!cursor) throw ErroBanco(QStringLiteral("A instrução não retornou registros."));
    abre(std::move(cursor));
}

void DataSet::abre(std::unique_ptr<Cursor> cursor)
{
    // Closing first drops the previous rows and emits fechado if the set was open.
    fecha();
    cursor_ = std::move(cursor);
    if (camposPersistentes_) {
        const auto& colunas = cursor_->colunas();
        for (auto& c : campos_) {
            if (c->ehLookup()) continue;
            // The last column of the name, searched from the end so as to stop there: a model's
            // fields times its columns run to thousands of comparisons.
            c->coluna_ = -1;
            for (int i = int(colunas.size()) - 1; i >= 0 && c->coluna_ < 0; --i)
                if (colunas[i].nome.compare(c->nome, Qt::CaseInsensitive) == 0) c->coluna_ = i;
            // A persistent field with no matching column drops the cursor and raises, leaving the
            // data set closed with no rows.
            if (c->coluna_ < 0) {
                cursor_.reset();
                throw ErroPdv(QStringLiteral("%1: campo '%2' não encontrado.").arg(objectName(), c->nome));
            }
        }
    } else {
        criaCamposDoCursor();
    }
    // The first packet is fetched at once, and the current row becomes 0, or -1 when there are no
    // rows.
    ativo_ = true;
    buscaPacote();
    vaiParaLinha(linhas_.empty() ? -1 : 0);
    Q_EMIT aberto();
}

void DataSet::criaCamposDoCursor()
{
    // Rebuilt at each open, so references to earlier fields do not survive it.
    campos_.clear();
    const auto& colunas = cursor_->colunas();
    for (int i = 0; i < colunas.size(); ++i) {
        auto c =
            std::make_unique<Campo>(this, colunas[i].nome, tipoDaColuna(colunas[i].tipo), colunas[i].tamanho);
        c->coluna_ = i;
        campos_.push_back(std::move(c));
    }
}

void DataSet::fecha()
{
    const bool estavaAtivo = ativo_;
    cursor_.reset();
    linhas_.clear();
    // The fields are kept; only the rows and the cursor are released.
    linhas_.shrink_to_fit();
    ativo_ = false;
    atual_ = -1;
    fim_ = inicio_ = true;
    if (estavaAtivo) Q_EMIT fechado();
}

Campo& DataSet::adicionaCampo(const QString& nome, Campo::Tipo tipo, int tamanho)
{
    // The first persistent field discards the fields made from a cursor; from then on each open
    // binds fields rather than rebuilding them.
    if (!camposPersistentes_) campos_.clear();
    camposPersistentes_ = true;
    campos_.push_back(std::make_unique<Campo>(this, nome, tipo, tamanho));
    return *campos_.back();
}

void DataSet::removeCampo(const QString& nome)
{
    // A copy: the name may be the removed field's own, gone before the search ends.
    const QString alvo = nome;
    std::erase_if(campos_, [&](const auto& c) { return c->nome.compare(alvo, Qt::CaseInsensitive) == 0; });
}

void DataSet::moveCampo(const QString& nome, int posicao)
{
    const auto it = std::find_if(campos_.begin(), campos_.end(), [&](const auto& c) {
        return c->nome.compare(nome, Qt::CaseInsensitive) == 0;
    });
    if (it == campos_.end()) return;
    std::unique_ptr<Campo> campo = std::move(*it);
    campos_.erase(it);
    // The position is clamped after the removal: with three fields, moving one to 10 puts it last,
    // at index 2.
    const auto destino = std::clamp<qsizetype>(posicao, 0, qsizetype(campos_.size()));
    campos_.insert(campos_.begin() + destino, std::move(campo));
}

Campo* DataSet::achaCampo(const QString& nome) const
{
    for (const auto& c : campos_)
        if (c->nome.compare(nome, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

Campo& DataSet::campo(const QString& nome) const
{
    if (Campo* c = achaCampo(nome)) return *c;
    throw ErroPdv(QStringLiteral("%1: campo '%2' não encontrado.").arg(objectName(), nome));
}

int DataSet::buscaPacote()
{
    if (!cursor_) return 0;
    const int antes = numeroLinhas();
    QList<QVariant> linha;
    // A packet size of 0 fetches nothing; a negative one fetches to the end.
    while (pacote_ < 0 || numeroLinhas() - antes < pacote_) {
        if (!cursor_->proxima(linha)) {
            cursor_.reset(); // every row fetched: the statement's resources go now
            break;
        }
        linhas_.push_back(std::move(linha));
        linha = {};
    }
    const int trazidas = numeroLinhas() - antes;
    // The signal carries the first and last indices of the rows just added.
    if (trazidas > 0) Q_EMIT linhasAcrescentadas(antes, numeroLinhas() - 1);
    return trazidas;
}

void DataSet::vaiParaLinha(int indice)
{
    atual_ = indice;
    inicio_ = indice <= 0;
    // The end flag is set here only for an empty set; proximo and ultimo set it on reaching the
    // end.
    fim_ = linhas_.empty();
}

void DataSet::primeiro()
{
    vaiParaLinha(linhas_.empty() ? -1 : 0);
}

void DataSet::proximo()
{
    if (linhas_.empty()) return;
    // On the last row held, one more packet is tried; when none comes the row stays put and fim_
    // is set.
    if (atual_ + 1 >= numeroLinhas() && buscaPacote() == 0) {
        fim_ = true;
        inicio_ = false;
        return;
    }
    vaiParaLinha(atual_ + 1);
}

void DataSet::anterior()
{
    if (linhas_.empty()) return;
    // At the first row the position stays and only inicio_ is set.
    if (atual_ == 0) {
        inicio_ = true;
        fim_ = false;
        return;
    }
    vaiParaLinha(atual_ - 1);
}

void DataSet::ultimo()
{
    // Fetches every remaining row first; an empty set ends at -1.
    while (buscaPacote() > 0) {
    }
    vaiParaLinha(numeroLinhas() - 1);
    fim_ = true;
}

bool DataSet::vaiPara(Marcador m)
{
    // A marker is a row index, valid only for rows already fetched.
    if (m < 0 || m >= numeroLinhas()) return false;
    vaiParaLinha(m);
    return true;
}

bool DataSet::linhaConfere(int indice, const std::vector<const Campo*>& alvo, const QVariantList& valores,
                           int opcoes) const
{
    for (size_t k = 0; k < alvo.size(); ++k)
        if (!valoresIguais(valorNaLinha(*alvo[k], indice), valores[qsizetype(k)], opcoes)) return false;
    return true;
}

bool DataSet::localiza(const QString& nomes, const QVariantList& valores, int opcoes)
{
    std::vector<const Campo*> alvo;
    for (const QString& n : nomesDeCampos(nomes)) alvo.push_back(&campo(n));
    // An unknown field name raises through campo; no names, or a count that differs from the
    // values, gives false.
    if (alvo.empty() || qsizetype(alvo.size()) != valores.size()) return false;
    for (int i = 0;; ++i) {
        // Scans from row 0, fetching packets as needed; with no match the current row is
        // unchanged.
        if (i >= numeroLinhas() && buscaPacote() == 0) return false;
        if (linhaConfere(i, alvo, valores, opcoes)) {
            vaiParaLinha(i);
            return true;
        }
    }
}

QVariant DataSet::valorNaLinha(const Campo& c, int indice) const
{
    if (indice < 0 || indice >= numeroLinhas()) return {};
    // A row shorter than the field's column gives null through QList::value.
    if (!c.ehLookup()) return c.coluna_ >= 0 ? linhas_[size_t(indice)].value(c.coluna_) : QVariant();

    // A looked-up value: the lookup data set's row whose keys equal this row's source fields.
    DataSet& outro = *c.lookup.dataset;
    const QStringList origem = nomesDeCampos(c.lookup.camposOrigem);
    const QStringList chaves = nomesDeCampos(c.lookup.camposChave);
    // A closed lookup data set or key lists of different lengths give null; unknown field names
    // raise.
    if (!outro.ativo() || origem.size() != chaves.size()) return {};
    std::vector<const Campo*> alvo;
    QVariantList valores;
    for (qsizetype k = 0; k < origem.size(); ++k) {
        alvo.push_back(&outro.campo(chaves[k]));
        valores << valorNaLinha(campo(origem[k]), indice);
    }
    const Campo& resultado = outro.campo(c.lookup.campoResultado);
    for (int i = 0;; ++i) {
        // The search fetches packets of the lookup data set, so it can grow that set's rows and
        // emit its signals; text keys must match whole and with case.
        if (i >= outro.numeroLinhas() && outro.buscaPacote() == 0) return {};
        if (outro.linhaConfere(i, alvo, valores, 0)) return outro.valorNaLinha(resultado, i);
    }
}

} // namespace pdv
