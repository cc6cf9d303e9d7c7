/*
 * Builds one DataSet per catalogue model, all on the same connection, each with the model's table
 * name as its SQL. The data sets are built first, and only then their fields, because a lookup
 * field takes its type from a field of another model. Every field then gets its caption, width,
 * alignment, format and display handler. The order and visibility of each data set's fields is
 * saved in layouts_ before the startup rules run, so that ReconfiguraFields can restore it later.
 */
#include "datamodule/modelos/ModelosDados.h"

#include "core/Excecoes.h"
#include "datamodule/exibicao/ExibicaoCampos.h"
#include "datamodule/modelos/CatalogoModelos.h"
#include "schema/catalogo/EstruturaFinal.h"

#include <QRegularExpression>

namespace pdv {

namespace {

// The widest a text column shows in a grid, in characters.
constexpr int LarguraMaxima = 40;

// The field type and size of a declared column type ("numeric(9,2)", "varchar(40)", "int").
std::pair<Campo::Tipo, int> tipoDaColuna(const QString& declarado)
{
    // The type name may be in brackets and may be followed by "(size)" or "(size,scale)":
    // "numeric(9,2)" gives numeric, 9 and 2.
    static const QRegularExpression partes(
        QStringLiteral(R"(^\s*\[?(\w+)\]?\s*(?:\(\s*(\w+)\s*(?:,\s*(\d+))?\s*\))?)"));
    const auto m = partes.match(declarado);
    const QString nome = m.captured(1).toLower();
    // toInt gives 0 when the part is missing or not a number, as with "max".
    const int tamanho = m.captured(2).toInt();
    const int escala = m.captured(3).toInt();
    if (nome == u"char" || nome == u"varchar" || nome == u"nchar" || nome == u"nvarchar")
        return {Campo::Tipo::Texto, m.captured(2).compare(u"max", Qt::CaseInsensitive) == 0 ? 0 : tamanho};
    if (nome == u"text" || nome == u"ntext") return {Campo::Tipo::Memo, 0};
    if (nome == u"numeric" || nome == u"decimal")
        return {escala > 0 ? Campo::Tipo::Numero : Campo::Tipo::Inteiro, 0};
    if (nome == u"int" || nome == u"integer" || nome == u"bigint" || nome == u"smallint" ||
        nome == u"tinyint")
        return {Campo::Tipo::Inteiro, 0};
    if (nome == u"money" || nome == u"smallmoney") return {Campo::Tipo::Moeda, 0};
    if (nome == u"float" || nome == u"real") return {Campo::Tipo::Numero, 0};
    if (nome == u"date") return {Campo::Tipo::Data, 0};
    if (nome == u"datetime" || nome == u"smalldatetime" || nome == u"datetime2")
        return {Campo::Tipo::DataHora, 0};
    if (nome == u"bit") return {Campo::Tipo::Booleano, 0};
    if (nome == u"image" || nome == u"varbinary" || nome == u"binary" || nome == u"timestamp")
        return {Campo::Tipo::Binario, 0};
    // A type name not listed here becomes text of the parsed size.
    return {Campo::Tipo::Texto, tamanho};
}

bool numerico(Campo::Tipo t)
{
    return t == Campo::Tipo::Inteiro || t == Campo::Tipo::Numero || t == Campo::Tipo::Moeda;
}

} // namespace

ModelosDados::ModelosDados(Conexao* conexao)
{
    const CatalogoModelos& catalogo = CatalogoModelos::Padrao();
    for (const Modelo& m : catalogo.modelos()) {
        auto dataset = std::make_unique<DataSet>();
        dataset->setObjectName(m.nome);
        dataset->conexao = conexao;
        dataset->sql = m.tabela;
        // The map holds raw pointers; each stays valid while its unique_ptr stays in modelos_.
        porNome_.insert(m.nome.toUpper(), dataset.get());
        modelos_.push_back(std::move(dataset));
    }
    // Lookups point at other models: every data set exists before any field is made.
    for (const Modelo& m : catalogo.modelos()) criaCampos(*porNome_.value(m.nome.toUpper()), m);
    for (const auto& d : modelos_) {
        Layout layout;
        // Taken before aplicaRegrasDeInicio, so visibility copied from tEstoque later is not part
        // of the saved layout.
        for (const auto& c : d->campos()) layout.emplace_back(c->nome, c->visivel);
        layouts_.emplace_back(d.get(), std::move(layout));
    }
    aplicaRegrasDeInicio();
}

ModelosDados::~ModelosDados() = default;

void ModelosDados::criaCampos(DataSet& dataset, const Modelo& modelo)
{
    const CatalogoModelos& catalogo = CatalogoModelos::Padrao();
    const EstruturaFinal& estrutura = EstruturaFinal::Padrao();
    const QStringList chave = estrutura.chave(modelo.tabela);
    // Used for all three kinds of field. The catalogue's caption replaces the field's only when
    // one exists.
    const auto apresenta = [&](Campo& campo) {
        const QString rotulo = catalogo.rotulo(modelo, campo.nome);
        if (!rotulo.isEmpty()) campo.rotulo = rotulo;
        // A text field wider than 40 shows 40 characters: varchar(60) gets a display width of 40.
        if (campo.tipo == Campo::Tipo::Texto && campo.tamanho > LarguraMaxima)
            campo.larguraExibicao = LarguraMaxima;
        if (numerico(campo.tipo)) campo.alinhamento = Qt::AlignRight;
        // Empty when the model gives no format for the field.
        campo.formatoExibicao = modelo.formatos.value(campo.nome.toUpper());
        if (const ExibicaoCampo* e = CatalogoExibicao::Padrao().doCampo(modelo.nome, campo.nome))
            campo.aoObterTexto = [e](const Campo& c, bool) { return e->texto(c.valor()); };
    };

    for (const ColunaExigida& coluna : estrutura.colunas(modelo.tabela)) {
        // A column that a lookup replaces is added with the lookups instead.
        if (modelo.lookup(coluna.nome)) continue;
        const auto [tipo, tamanho] = tipoDaColuna(coluna.tipo);
        Campo& campo = dataset.adicionaCampo(coluna.nome, tipo, tamanho);
        campo.origem = modelo.tabela + u'.' + coluna.nome;
        if (chave.contains(coluna.nome, Qt::CaseInsensitive)) {
            // The hidden list is never applied to key columns, so a key stays visible even when it
            // is listed as hidden.
            campo.flagsProvedor = Campo::NaAtualizacao | Campo::NoWhere | Campo::NaChave;
        } else if (catalogo.oculto(coluna.nome)) {
            campo.visivel = false;
        }
        apresenta(campo);
    }
    for (const QString& nome : modelo.calculados) {
        Campo& campo = dataset.adicionaCampo(nome, Campo::Tipo::Numero);
        campo.calculado = true;
        // Calculated and lookup fields get no provider flags, so they take no part in updates or
        // WHERE clauses.
        campo.flagsProvedor = 0;
        campo.somenteLeitura = true;
        apresenta(campo);
    }
    for (const LookupModelo& l : modelo.lookups) {
        // Throws when the related model is missing.
        DataSet& relacionado = this->modelo(l.modeloRelacionado);
        const Campo* resultado = relacionado.achaCampo(l.campoResultado);
        // When the result field is missing, the field is made as text of size 0.
        Campo& campo = dataset.adicionaCampo(l.campo, resultado ? resultado->tipo : Campo::Tipo::Texto,
                                             resultado ? resultado->tamanho : 0);
        campo.lookup = {&relacionado, l.chavePropria, l.chaveRelacionada, l.campoResultado};
        campo.flagsProvedor = 0;
        campo.somenteLeitura = true;
        apresenta(campo);
    }
}

void ModelosDados::aplicaRegrasDeInicio()
{
    for (const auto& d : modelos_)
        for (const auto& c : d->campos()) {
            const QString nome = c->nome.toUpper();
            // These masks and the required flag go by field name, in every model.
            if (nome == u"CEP") c->mascaraEdicao = QStringLiteral("99.999-999;1; ");
            if (QStringLiteral(";DOCTO;").contains(nome)) c->mascaraEdicao = QStringLiteral("aa-999999;1; ");
            if (nome == u"CFOP") c->mascaraEdicao = QStringLiteral("a.999;1; ");
            if (nome == u"NOME") c->obrigatorio = true;
        }
    const DataSet& estoque = modelo(QStringLiteral("tEstoque"));
    // modelo throws when any of these three models is missing.
    CopiaApresentacao(estoque, modelo(QStringLiteral("tEstQryCodbar")));
    CopiaApresentacao(estoque, modelo(QStringLiteral("tEstPDV")));
}

void ModelosDados::CopiaApresentacao(const DataSet& origem, DataSet& destino)
{
    // Only fields found by name in both data sets are touched; the rest of destino stays as it
    // was.
    for (const auto& o : origem.campos()) {
        Campo* d = destino.achaCampo(o->nome);
        if (!d) continue;
        d->visivel = o->visivel;
        d->rotulo = o->rotulo;
        d->larguraExibicao = o->larguraExibicao;
        d->flagsProvedor = o->flagsProvedor;
        d->obrigatorio = o->obrigatorio;
        d->aoObterTexto = o->aoObterTexto;
        d->mascaraEdicao = o->mascaraEdicao;
        d->alinhamento = o->alinhamento;
        d->somenteLeitura = o->somenteLeitura;
        // The field a grid shows under a looked-up value is named as the model's component.
        if (o->ehLookup()) d->origem = origem.objectName() + o->nome;
    }
}

void ModelosDados::ReconfiguraFields()
{
    // Puts each saved field back at its saved position and visibility: a saved layout of [A, B]
    // moves A to 0 and B to 1. Fields that no longer exist are skipped.
    for (auto& [dataset, layout] : layouts_)
        for (int i = 0; i < int(layout.size()); ++i) {
            Campo* c = dataset->achaCampo(layout[size_t(i)].first);
            if (!c) continue;
            dataset->moveCampo(c->nome, i);
            c->visivel = layout[size_t(i)].second;
        }
}

DataSet* ModelosDados::achaModelo(const QString& nome) const
{
    // Null for an unknown name; modelo below throws instead.
    return porNome_.value(nome.toUpper());
}

DataSet& ModelosDados::modelo(const QString& nome) const
{
    DataSet* d = achaModelo(nome);
    if (!d) throw ErroPdv(QStringLiteral("O módulo de dados não tem o modelo %1.").arg(nome));
    return *d;
}

} // namespace pdv
