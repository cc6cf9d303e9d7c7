/*
 * Records CREATE, ALTER and DROP of procedures, functions and triggers in the catalogue rather
 * than running them. tipos maps the keyword after the verb to the wording of messages and the
 * xtypes it covers. DROP removes each listed object whose xtype fits. CREATE and ALTER store the
 * statement's original text under one xtype, replacing any existing entry. A function's xtype
 * comes from tipoDeFuncao. A trigger must name an existing table, which is stored as the catalogue
 * spells it.
 */
#include "data/embutido/tsql/passos/PassoObjetos.h"

#include "data/embutido/tsql/Esquema.h"
#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/MensagensSqlServer.h"

namespace pdv::tsql {

namespace {

struct Tipo {
    const char16_t* palavra;
    const char16_t* nomeMensagem; // as SQL Server's messages name the kind
    // The catalogue xtypes this keyword covers; the first one is used on creation, and FN is then
    // refined by tipoDeFuncao.
    QStringList xtypes;
};

const std::vector<Tipo>& tipos()
{
    static const std::vector<Tipo> t = {
        {u"PROC", u"procedure", {QStringLiteral("P")}},
        {u"PROCEDURE", u"procedure", {QStringLiteral("P")}},
        {u"FUNCTION", u"function", {QStringLiteral("FN"), QStringLiteral("IF"), QStringLiteral("TF")}},
        {u"TRIGGER", u"trigger", {QStringLiteral("TR")}},
    };
    return t;
}

const Tipo* tipoEm(const Tokens& t, size_t i)
{
    if (i >= t.size()) return nullptr;
    for (const Tipo& k : tipos())
        if (t[i].ehPalavra(k.palavra)) return &k;
    return nullptr;
}

// The kind of a function: inline table (RETURNS TABLE), multi-statement table (RETURNS @t TABLE)
// or scalar.
QString tipoDeFuncao(const Tokens& t, size_t depoisDoNome)
{
    size_t i = depoisDoNome;
    if (i < t.size() && t[i].ehSimbolo(u"(")) {
        const size_t f = fechaParenteses(t, i);
        // Unbalanced parameter parentheses move i past the end, which gives FN.
        i = f == Nenhum ? t.size() : f + 1;
    }
    if (i + 1 < t.size() && t[i].ehPalavra(u"RETURNS")) {
        if (t[i + 1].ehPalavra(u"TABLE")) return QStringLiteral("IF");
        // In RETURNS @t TABLE, a variable token follows RETURNS; any other type means a scalar
        // function.
        if (t[i + 1].tipo == TipoToken::Variavel) return QStringLiteral("TF");
    }
    return QStringLiteral("FN");
}

} // namespace

void PassoObjetos::exec(Contexto& ctx) const
{
    const Tokens& t = ctx.tokens;
    if (t.size() < 3) return;
    const bool criar = t[0].ehPalavra(u"CREATE"), alterar = t[0].ehPalavra(u"ALTER"),
               apagar = t[0].ehPalavra(u"DROP");
    const Tipo* tipo = tipoEm(t, 1);
    if (!tipo || !(criar || alterar || apagar)) return;

    if (apagar) {
        QStringList sql;
        size_t inicio = 2;
        const bool seExistir = t.size() > 4 && t[2].ehPalavra(u"IF") && t[3].ehPalavra(u"EXISTS");
        if (seExistir) inicio = 4;
        for (const auto& [de, ate] : separaVirgulas(t, inicio, t.size())) {
            size_t k = de;
            const QString nome = leNome(t, k);
            if (nome.isEmpty() || k != ate) erroSintaxe(t, k);
            const auto o = ctx.catalogo.objeto(nome);
            // A name that exists as another kind, such as DROP PROC naming a function, counts as
            // missing.
            if (!o || !tipo->xtypes.contains(o->xtype)) {
                if (seExistir) continue;
                FalhaSqlServer(MensagemSqlServer::RemocaoDeInexistente, tipo->nomeMensagem, nome);
            }
            sql << Esquema::removeObjeto(o->nome);
        }
        ctx.assume(sql);
        return;
    }

    size_t i = 2;
    const QString nome = leNome(t, i);
    if (nome.isEmpty()) erroSintaxe(t, i);
    QString xtype = tipo->xtypes.first();
    QString tabela;
    // CREATE FUNCTION f() RETURNS TABLE AS ... gives IF, and RETURNS int gives FN.
    if (xtype == u"FN") xtype = tipoDeFuncao(t, i);
    if (xtype == u"TR") {
        if (i >= t.size() || !t[i].ehPalavra(u"ON")) erroSintaxe(t, i);
        ++i;
        tabela = leNome(t, i);
        const auto def = ctx.catalogo.tabela(tabela);
        if (!def) FalhaSqlServer(MensagemSqlServer::ObjetoInexistente, tabela);
        tabela = def->nome;
    }
    const auto existente = ctx.catalogo.objeto(nome);
    // CREATE fails on an existing object of this name whatever its kind; ALTER needs one of the
    // same kind.
    if (criar && existente) FalhaSqlServer(MensagemSqlServer::ObjetoJaExiste, nome);
    if (alterar && (!existente || !tipo->xtypes.contains(existente->xtype)))
        FalhaSqlServer(MensagemSqlServer::NomeDeObjetoInvalido, nome);
    // The object is kept with its text, as SQL Server keeps it; it does not run on the embedded database.
    QString texto = textoOriginal(ctx.original, t, 0, t.size());
    // Replaces the five characters of the leading ALTER with CREATE, so the stored text reads as a
    // definition.
    if (alterar) texto = QStringLiteral("CREATE") + texto.mid(5);
    QStringList sql;
    // The old entry is removed before the new one is registered, so ALTER replaces it under the
    // same name.
    if (existente) sql << Esquema::removeObjeto(existente->nome);
    sql << Esquema::registraObjeto({nome, xtype, tabela, {}, texto});
    ctx.assume(sql);
}

} // namespace pdv::tsql
