#include "data/embutido/tsql/passos/PassoAlterTable.h"

#include "data/embutido/tsql/ChaveEstrangeira.h"
#include "data/embutido/tsql/Definicoes.h"
#include "data/embutido/tsql/Esquema.h"
#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/MensagensSqlServer.h"
#include "data/embutido/tsql/TipoDeclarado.h"
#include "data/embutido/tsql/Tokenizador.h"
#include "data/sql/SqlTexto.h"

namespace pdv::tsql {

namespace {

// A default SQLite's ADD COLUMN accepts: a literal, a signed number or NULL.
bool padraoConstante(const QString& expressao)
{
    const Tokens t = Tokenizador::significativos(Esquema::semParenteses(expressao));
    if (t.size() == 1)
        return t[0].tipo == TipoToken::Texto || t[0].tipo == TipoToken::Numero || t[0].ehPalavra(u"NULL");
    return t.size() == 2 && (t[0].ehSimbolo(u"-") || t[0].ehSimbolo(u"+")) && t[1].tipo == TipoToken::Numero;
}

class Alteracao {
public:
    Alteracao(Contexto& ctx, TabelaNoBanco atual, bool verificaExistentes)
        : ctx_(ctx), atual_(std::move(atual)), nova_(atual_), verificaExistentes_(verificaExistentes)
    {
    }

    void adiciona(size_t de, size_t ate)
    {
        const Tokens& t = ctx_.tokens;
        for (const auto& [a, b] : separaVirgulas(t, de, ate)) {
            if (inicioDeRestricao(t, a) || t[a].ehPalavra(u"DEFAULT")) {
                RestricaoDeclarada r = leRestricao(t, a, b, ctx_.original);
                r.verificaExistentes = verificaExistentes_;
                reconstruir_ = aplicaRestricao(nova_, r, ctx_.catalogo, extras_) || reconstruir_;
                continue;
            }
            ColunaDeclarada d = acrescentaColuna(nova_, t, a, b, ctx_.original);
            const TipoDeclarado tipo = TipoDeclarado::le(d.coluna.tipo);
            QString padrao;
            for (const RestricaoDeclarada& r : d.restricoes)
                if (r.tipo == RestricaoDeclarada::Padrao) padrao = r.texto;
            for (RestricaoDeclarada& r : d.restricoes) {
                // The new column's own default goes in with the column (below), not by a rebuild.
                const bool mudouPadrao = aplicaRestricao(nova_, r, ctx_.catalogo, extras_);
                if (r.tipo != RestricaoDeclarada::Padrao) reconstruir_ = mudouPadrao || reconstruir_;
            }
            if (tipo.identidade) {
                // Filled after the table's text changes, numbering the rows already there.
                identidades_.push_back(d.coluna);
                redefinir_ = true;
                continue;
            }
            // SQL Server fills the rows already there with the default only for a NOT NULL column; a
            // nullable one stays NULL in them (there is no WITH VALUES here).
            if (d.coluna.nula && !padrao.isEmpty()) nulasNasExistentes_ << d.coluna.nome;
            if (padrao.isEmpty() ? !d.coluna.nula : !padraoConstante(padrao)) {
                // Computed defaults (getdate()) and NOT NULL without a default: the table is made again
                // with the new column.
                reconstruir_ = true;
                continue;
            }
            // The column goes into the table's text, and SQLite reads the rows already there as
            // holding its constant default: nothing moves. (SQLite's ADD COLUMN would check every row
            // against all the table's CHECKs, once per added column.) Only the default is checked,
            // once, against the column's type when rows will read it.
            redefinir_ = true;
            if (!d.coluna.nula)
                depoisDoTexto_ << QStringLiteral("SELECT PDV_VALOR(%1, %2) FROM %3 LIMIT 1")
                                      .arg(QuotedStr(tipo.sqlite()),
                                           ctx_.traduzPadrao(
                                               Tokenizador::significativos(Esquema::semParenteses(padrao))),
                                           Tokenizador::nomeSqlite(nova_.nome));
        }
    }

    void alteraColuna(size_t de, size_t ate)
    {
        ColunaDeclarada d = leColuna(ctx_.tokens, de, ate, ctx_.original);
        auto it = std::find_if(nova_.colunas.begin(), nova_.colunas.end(), [&](const ColunaNoBanco& c) {
            return c.nome.compare(d.coluna.nome, Qt::CaseInsensitive) == 0;
        });
        if (it == nova_.colunas.end())
            FalhaSqlServer(MensagemSqlServer::ColunaAlteradaInexistente, d.coluna.nome, nova_.nome);
        const TipoDeclarado antes = TipoDeclarado::le(it->tipo), depois = TipoDeclarado::le(d.coluna.tipo);
        // The rows stay as they are when the new type stores every value alike (a wider VARCHAR,
        // more NUMERIC digits, the same type again) and accepts every value there: then only the
        // table's text changes.
        const bool mesmaNulidade = d.coluna.nula || !it->nula;
        const bool mesmasLinhas = depois.aceitaTudoDe(antes) &&
                                  Esquema::afinidade(antes.sqlite()) == Esquema::afinidade(depois.sqlite()) &&
                                  mesmaNulidade;
        // Otherwise each value is converted and checked where it is, when nothing else depends on how
        // it is stored: an index keeps its keys in the old type's order, and an identity its
        // numbering. Failing that, or when NULLs must be refused, the table is made again and the
        // rows move, each checked against the new type.
        const bool convertidas = mesmaNulidade && !indiceCom(it->nome) && !antes.identidade &&
                                 !depois.identidade && antes.classe() != ClasseTipo::Binario &&
                                 depois.classe() != ClasseTipo::Binario;
        it->tipo = d.coluna.tipo;
        it->nula = d.coluna.nula; // without NOT NULL the column becomes nullable, as on SQL Server
        if (mesmasLinhas) {
            redefinir_ = true;
        } else if (convertidas) {
            redefinir_ = true;
            depoisDoTexto_ << QStringLiteral("UPDATE %1 SET %2 = PDV_VALOR(%3, %2) WHERE %2 IS NOT NULL")
                                  .arg(Tokenizador::nomeSqlite(nova_.nome), Tokenizador::nomeSqlite(it->nome),
                                       QuotedStr(depois.sqlite()));
        } else {
            reconstruir_ = true;
        }
    }

    // The first index with `coluna` among its keys; null when there is none.
    const IndiceNoBanco* indiceCom(const QString& coluna) const
    {
        for (const IndiceNoBanco& i : nova_.indices)
            for (QString k : i.chaves) {
                if (k.endsWith(QStringLiteral("(-)"))) k.chop(3);
                if (k.compare(coluna, Qt::CaseInsensitive) == 0) return &i;
            }
        return nullptr;
    }

    void removeColuna(const QString& nome)
    {
        const ColunaNoBanco* c = nova_.coluna(nome);
        if (!c) FalhaSqlServer(MensagemSqlServer::ColunaRemovidaInexistente, nome, nova_.nome);
        if (const IndiceNoBanco* i = indiceCom(nome))
            FalhaSqlServer(MensagemSqlServer::ColunaComDependente, i->nome, nome);
        if (const ObjetoNoBanco* d = nova_.padrao(nome))
            FalhaSqlServer(MensagemSqlServer::ColunaComDependente, d->nome, nome);
        for (const ObjetoNoBanco& f : nova_.estrangeiras)
            if (f.coluna.compare(nome, Qt::CaseInsensitive) == 0)
                FalhaSqlServer(MensagemSqlServer::ColunaComDependente, f.nome, nome);
        if (TipoDeclarado::le(c->tipo).identidade) {
            colunas_ << QStringLiteral("DROP TRIGGER IF EXISTS %1")
                            .arg(Tokenizador::nomeSqlite(nova_.nome.toUpper() +
                                                         QStringLiteral(".identidade")));
            extras_ << QStringLiteral("DELETE FROM pdvcat_identidade WHERE tabela = %1")
                           .arg(QuotedStr(nova_.nome));
            atual_.sqlDependentes.removeIf(
                [](const QString& s) { return s.contains(QStringLiteral(".identidade\"")); });
        }
        colunas_ << QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                        .arg(Tokenizador::nomeSqlite(nova_.nome), Tokenizador::nomeSqlite(c->nome));
        ++removidas_;
        std::erase_if(nova_.colunas,
                      [&](const ColunaNoBanco& x) { return x.nome.compare(nome, Qt::CaseInsensitive) == 0; });
        // Checks of the column go with it.
        extras_ << QStringLiteral(
                       "DELETE FROM pdvcat_objetos WHERE tabela = %1 AND coluna = %2 AND xtype = 'C'")
                       .arg(QuotedStr(nova_.nome), QuotedStr(nome));
    }

    void removeRestricao(const QString& nome)
    {
        const auto o = ctx_.catalogo.objeto(nome);
        const bool daTabela = o && o->tabela.compare(nova_.nome, Qt::CaseInsensitive) == 0;
        static const QStringList tipos = {QStringLiteral("PK"), QStringLiteral("UQ"), QStringLiteral("F"),
                                          QStringLiteral("C"), QStringLiteral("D")};
        if (!daTabela || !tipos.contains(o->xtype)) FalhaSqlServer(MensagemSqlServer::NaoERestricao, nome);
        if (o->xtype == u"PK" || o->xtype == u"UQ") {
            std::erase_if(nova_.indices, [&](const IndiceNoBanco& i) {
                return i.nome.compare(nome, Qt::CaseInsensitive) == 0;
            });
            extras_ << Esquema::removeIndice(nova_.nome, nome);
        } else if (o->xtype == u"D") {
            std::erase_if(nova_.padroes, [&](const ObjetoNoBanco& d) {
                return d.nome.compare(nome, Qt::CaseInsensitive) == 0;
            });
            reconstruir_ = true;
        } else if (o->xtype == u"F") {
            extras_ << RemoveChaveEstrangeira(o->nome);
        }
        extras_ << Esquema::removeObjeto(nome);
    }

    // SQLite rewrites the whole table for each column it drops: several go in one rebuild.
    bool reconstroi() const { return reconstruir_ || removidas_ > 1; }

    // The table's new text when only its text changes.
    QList<QPair<QString, QString>> definicoesNovas() const
    {
        if (!redefinir_ || reconstroi()) return {};
        const auto traduz = [this](const QString& e) {
            return ctx_.traduzPadrao(Tokenizador::significativos(e));
        };
        const QString nova = Esquema::criaTabela(nova_, nova_.nome, traduz);
        // The type already in place: nothing to change.
        if (nova == Esquema::criaTabela(atual_, atual_.nome, traduz)) return {};
        return {{nova_.nome, nova}};
    }

    QStringList sql() const
    {
        QStringList s;
        if (reconstroi()) {
            const auto traduz = [this](const QString& e) {
                return ctx_.traduzPadrao(Tokenizador::significativos(e));
            };
            s << Esquema::reconstroi(atual_, nova_, traduz, nulasNasExistentes_);
        } else {
            s << colunas_ << depoisDoTexto_;
            // SQLite reads a constant default into the rows that were there before the column.
            for (const QString& c : nulasNasExistentes_)
                s << QStringLiteral("UPDATE %1 SET %2 = NULL")
                         .arg(Tokenizador::nomeSqlite(nova_.nome), Tokenizador::nomeSqlite(c));
        }
        s << extras_;
        for (const ColunaNoBanco& c : identidades_) s << Esquema::identidade(nova_.nome, c, true);
        s << Esquema::registraColunas(nova_);
        return s;
    }

private:
    Contexto& ctx_;
    TabelaNoBanco atual_, nova_;
    bool reconstruir_ = false, redefinir_ = false;
    QStringList nulasNasExistentes_; // added nullable columns with a default
    int removidas_ = 0;
    QStringList colunas_, extras_;
    QStringList depoisDoTexto_; // run on the rows once the table's text has changed
    std::vector<ColunaNoBanco> identidades_;
    bool verificaExistentes_;
};

} // namespace

void PassoAlterTable::exec(Contexto& ctx) const
{
    const Tokens& t = ctx.tokens;
    if (t.size() < 3 || !t[0].ehPalavra(u"ALTER") || !t[1].ehPalavra(u"TABLE")) return;
    size_t i = 2;
    const QString nome = leNome(t, i);
    const auto tabela = ctx.catalogo.tabela(nome);
    if (!tabela) FalhaSqlServer(MensagemSqlServer::ObjetoInexistente, nome);
    // WITH NOCHECK adds a constraint without checking the rows already there.
    bool verificaExistentes = true;
    if (i + 1 < t.size() && t[i].ehPalavra(u"WITH") &&
        (t[i + 1].ehPalavra(u"CHECK") || t[i + 1].ehPalavra(u"NOCHECK"))) {
        verificaExistentes = t[i + 1].ehPalavra(u"CHECK");
        i += 2;
    }
    if (i >= t.size()) erroSintaxe(t, i);
    // Enabling or disabling constraint checks: nothing is checked here anyway.
    if ((t[i].ehPalavra(u"CHECK") || t[i].ehPalavra(u"NOCHECK")) && i + 1 < t.size() &&
        t[i + 1].ehPalavra(u"CONSTRAINT")) {
        ctx.assume({});
        return;
    }
    Alteracao a(ctx, *tabela, verificaExistentes);
    if (t[i].ehPalavra(u"ADD")) {
        a.adiciona(i + 1, t.size());
    } else if (t[i].ehPalavra(u"ALTER") && i + 1 < t.size() && t[i + 1].ehPalavra(u"COLUMN")) {
        a.alteraColuna(i + 2, t.size());
    } else if (t[i].ehPalavra(u"DROP")) {
        bool coluna = false;
        for (const auto& [de, ate] : separaVirgulas(t, i + 1, t.size())) {
            size_t k = de;
            if (k < ate && t[k].ehPalavra(u"COLUMN"))
                coluna = true, ++k;
            else if (k < ate && t[k].ehPalavra(u"CONSTRAINT"))
                coluna = false, ++k;
            if (k + 1 < ate && t[k].ehPalavra(u"IF") && t[k + 1].ehPalavra(u"EXISTS")) k += 2;
            if (k + 1 != ate || !t[k].ehNome()) erroSintaxe(t, k);
            if (coluna)
                a.removeColuna(t[k].texto);
            else
                a.removeRestricao(t[k].texto);
        }
    } else {
        erroSintaxe(t, i);
    }
    ctx.definicoesNovas = a.definicoesNovas();
    ctx.assume(a.sql());
}

} // namespace pdv::tsql
