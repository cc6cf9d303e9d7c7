#include "data/embutido/tsql/Tradutor.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/Tokenizador.h"
#include "data/embutido/tsql/passos/PassoAlterTable.h"
#include "data/embutido/tsql/passos/PassoAritmeticaData.h"
#include "data/embutido/tsql/passos/PassoCast.h"
#include "data/embutido/tsql/passos/PassoClausulasIgnoradas.h"
#include "data/embutido/tsql/passos/PassoConcatenacao.h"
#include "data/embutido/tsql/passos/PassoConvert.h"
#include "data/embutido/tsql/passos/PassoCreateTable.h"
#include "data/embutido/tsql/passos/PassoDataLiteral.h"
#include "data/embutido/tsql/passos/PassoDivisao.h"
#include "data/embutido/tsql/passos/PassoDropTable.h"
#include "data/embutido/tsql/passos/PassoExec.h"
#include "data/embutido/tsql/passos/PassoFuncaoTabela.h"
#include "data/embutido/tsql/passos/PassoGetDate.h"
#include "data/embutido/tsql/passos/PassoIndice.h"
#include "data/embutido/tsql/passos/PassoIsNull.h"
#include "data/embutido/tsql/passos/PassoLikePrefixo.h"
#include "data/embutido/tsql/passos/PassoNomesDeFuncao.h"
#include "data/embutido/tsql/passos/PassoObjetos.h"
#include "data/embutido/tsql/passos/PassoPrefixoDbo.h"
#include "data/embutido/tsql/passos/PassoSetOpcoes.h"
#include "data/embutido/tsql/passos/PassoTop.h"
#include "data/embutido/tsql/passos/PassoTranCount.h"
#include "data/embutido/tsql/passos/PassoTransacao.h"
#include "data/embutido/tsql/passos/PassoTruncate.h"
#include "data/embutido/tsql/passos/PassoUpdateFrom.h"

namespace pdv::tsql {

namespace {

// The expression rewrites, in order, after the clauses that SQLite lacks are dropped. CONVERT and
// CAST come before the date literals (a style decides how a literal reads) and before + (their
// target type tells whether they return text).
void acrescentaPassosDeExpressao(std::vector<std::unique_ptr<Passo>>& p)
{
    // First: the function's own text goes through every later step.
    p.push_back(std::make_unique<PassoFuncaoTabela>());
    p.push_back(std::make_unique<PassoClausulasIgnoradas>());
    p.push_back(std::make_unique<PassoGetDate>());
    p.push_back(std::make_unique<PassoTranCount>());
    p.push_back(std::make_unique<PassoIsNull>());
    p.push_back(std::make_unique<PassoNomesDeFuncao>());
    p.push_back(std::make_unique<PassoConvert>());
    p.push_back(std::make_unique<PassoCast>());
    p.push_back(std::make_unique<PassoDataLiteral>());
    p.push_back(std::make_unique<PassoAritmeticaData>());
    p.push_back(std::make_unique<PassoConcatenacao>());
    p.push_back(std::make_unique<PassoDivisao>());
    p.push_back(std::make_unique<PassoTop>());
    p.push_back(std::make_unique<PassoLikePrefixo>());
}

// The steps that rewrite expressions in place (also used for defaults in DDL).
const std::vector<std::unique_ptr<Passo>>& passosDeExpressao()
{
    static const auto lista = [] {
        std::vector<std::unique_ptr<Passo>> p;
        p.push_back(std::make_unique<PassoPrefixoDbo>());
        acrescentaPassosDeExpressao(p);
        return p;
    }();
    return lista;
}

bool palavra(const Tokens& t, size_t i, QStringView p)
{
    return i < t.size() && t[i].ehPalavra(p);
}

bool tipoDeObjeto(const Tokens& t, size_t i)
{
    static const QStringList tipos = {
        QStringLiteral("TABLE"),     QStringLiteral("PROC"),      QStringLiteral("PROCEDURE"),
        QStringLiteral("FUNCTION"),  QStringLiteral("TRIGGER"),   QStringLiteral("INDEX"),
        QStringLiteral("UNIQUE"),    QStringLiteral("CLUSTERED"), QStringLiteral("NONCLUSTERED"),
        QStringLiteral("VIEW"),      QStringLiteral("DATABASE"),  QStringLiteral("SCHEMA"),
        QStringLiteral("STATISTICS")};
    return i < t.size() && t[i].tipo == TipoToken::Palavra && tipos.contains(t[i].texto, Qt::CaseInsensitive);
}

// Splits the significant tokens of a batch into statements; T-SQL needs no ";" between them.
class Separador {
public:
    Separador(const Tokens& t, const QString& fonte) : t_(t), fonte_(fonte) {}

    size_t instrucao(size_t i, std::vector<Instrucao>& saida)
    {
        while (i < t_.size() && t_[i].ehSimbolo(u";")) ++i;
        if (i >= t_.size()) return i;
        if (palavra(t_, i, u"END") || palavra(t_, i, u"ELSE"))
            return i; // not a statement: the caller decides
        if (palavra(t_, i, u"IF")) {
            Instrucao se;
            se.condicional = true;
            se.fonte = fonte_;
            const size_t fimCondicao = fim(i);
            se.condicao = fatia(t_, i + 1, fimCondicao);
            size_t j = bloco(fimCondicao, se.entao);
            while (j < t_.size() && t_[j].ehSimbolo(u";")) ++j;
            if (palavra(t_, j, u"ELSE")) j = bloco(j + 1, se.senao);
            saida.push_back(std::move(se));
            return j;
        }
        if (palavra(t_, i, u"BEGIN") && !palavra(t_, i + 1, u"TRAN") && !palavra(t_, i + 1, u"TRANSACTION"))
            return bloco(i, saida);
        const size_t j = fim(i);
        Instrucao simples;
        simples.tokens = fatia(t_, i, j);
        simples.fonte = fonte_;
        saida.push_back(std::move(simples));
        return j;
    }

private:
    size_t bloco(size_t i, std::vector<Instrucao>& saida)
    {
        if (palavra(t_, i, u"BEGIN") && !palavra(t_, i + 1, u"TRAN") && !palavra(t_, i + 1, u"TRANSACTION")) {
            ++i;
            while (i < t_.size() && !palavra(t_, i, u"END")) {
                const size_t antes = i;
                i = instrucao(i, saida);
                while (i < t_.size() && t_[i].ehSimbolo(u";")) ++i;
                if (i == antes) ++i;
            }
            return i < t_.size() ? i + 1 : i;
        }
        return instrucao(i, saida);
    }

    // One past the last token of the statement that starts at `i`.
    size_t fim(size_t i)
    {
        const Token& primeiro = t_[i];
        // A procedure, function, trigger or view takes the rest of the batch, as on SQL Server.
        if ((primeiro.ehPalavra(u"CREATE") || primeiro.ehPalavra(u"ALTER")) &&
            (palavra(t_, i + 1, u"PROC") || palavra(t_, i + 1, u"PROCEDURE") ||
             palavra(t_, i + 1, u"FUNCTION") || palavra(t_, i + 1, u"TRIGGER") ||
             palavra(t_, i + 1, u"VIEW")))
            return t_.size();
        int nivel = 0, casos = 0;
        bool viuSelect = false, viuValues = false;
        for (size_t k = i + 1; k < t_.size(); ++k) {
            const Token& x = t_[k];
            if (x.ehSimbolo(u"(")) ++nivel;
            if (x.ehSimbolo(u")")) --nivel;
            if (nivel != 0) continue;
            if (x.ehSimbolo(u";")) return k;
            if (x.ehPalavra(u"CASE")) ++casos;
            if (x.ehPalavra(u"END")) {
                if (casos == 0) return k;
                --casos;
                continue;
            }
            if (x.ehPalavra(u"ELSE") && casos == 0) return k;
            if (x.ehPalavra(u"VALUES")) viuValues = true;
            if (comeca(k, primeiro, viuSelect, viuValues)) return k;
            if (x.ehPalavra(u"SELECT")) viuSelect = true;
        }
        return t_.size();
    }

    bool comeca(size_t k, const Token& primeiro, bool viuSelect, bool viuValues) const
    {
        const Token& x = t_[k];
        if (x.tipo != TipoToken::Palavra) return false;
        const Token& antes = t_[k - 1];
        if (x.ehPalavra(u"SELECT")) {
            if (antes.ehPalavra(u"UNION") || antes.ehPalavra(u"ALL") || antes.ehPalavra(u"EXCEPT") ||
                antes.ehPalavra(u"INTERSECT"))
                return false;
            if ((primeiro.ehPalavra(u"INSERT") && !viuValues && !viuSelect) ||
                ((primeiro.ehPalavra(u"WITH") || primeiro.ehPalavra(u"EXPLAIN")) && !viuSelect))
                return false;
            return true;
        }
        if (x.ehPalavra(u"INSERT") || x.ehPalavra(u"DELETE") || x.ehPalavra(u"UPDATE")) {
            // ON DELETE CASCADE | NO ACTION | SET NULL: the action of a foreign key.
            const bool acao =
                antes.ehPalavra(u"ON") &&
                (palavra(t_, k + 1, u"CASCADE") || palavra(t_, k + 1, u"NO") || palavra(t_, k + 1, u"SET"));
            return !(acao || antes.ehSimbolo(u",") || antes.ehPalavra(u"FOR") || antes.ehPalavra(u"AFTER") ||
                     antes.ehPalavra(u"OF"));
        }
        if (x.ehPalavra(u"CREATE") || x.ehPalavra(u"ALTER") || x.ehPalavra(u"DROP"))
            return tipoDeObjeto(t_, k + 1);
        if (x.ehPalavra(u"SET"))
            return !primeiro.ehPalavra(u"UPDATE") && !antes.ehPalavra(u"DELETE") &&
                   !antes.ehPalavra(u"UPDATE");
        static const QStringList outras = {
            QStringLiteral("TRUNCATE"), QStringLiteral("DECLARE"), QStringLiteral("EXEC"),
            QStringLiteral("EXECUTE"),  QStringLiteral("PRINT"),   QStringLiteral("IF"),
            QStringLiteral("BEGIN"),    QStringLiteral("COMMIT"),  QStringLiteral("ROLLBACK"),
            QStringLiteral("RETURN"),   QStringLiteral("GRANT"),   QStringLiteral("WHILE")};
        return outras.contains(x.texto, Qt::CaseInsensitive);
    }

    const Tokens& t_;
    const QString& fonte_;
};

void listaLote(const Tradutor& tr, const std::vector<Instrucao>& instrucoes, QStringList& saida)
{
    for (const Instrucao& i : instrucoes) {
        if (i.condicional) {
            saida << QStringLiteral("-- IF ") + tr.traduzCondicao(i);
            listaLote(tr, i.entao, saida);
            if (!i.senao.empty()) {
                saida << QStringLiteral("-- ELSE");
                listaLote(tr, i.senao, saida);
            }
            saida << QStringLiteral("-- END IF");
            continue;
        }
        const Traducao t = tr.traduz(i);
        if (!t.procedimento.isEmpty()) saida << QStringLiteral("-- EXEC ") + t.procedimento;
        saida << t.sqlite;
    }
}

} // namespace

const std::vector<std::unique_ptr<Passo>>& Tradutor::passos()
{
    static const auto lista = [] {
        std::vector<std::unique_ptr<Passo>> p;
        // Procedures keep their original text: they come before anything rewrites it.
        p.push_back(std::make_unique<PassoObjetos>());
        p.push_back(std::make_unique<PassoPrefixoDbo>());
        p.push_back(std::make_unique<PassoSetOpcoes>());
        p.push_back(std::make_unique<PassoTransacao>());
        p.push_back(std::make_unique<PassoExec>());
        // DDL reads CLUSTERED and the types as written: before the clauses are dropped.
        p.push_back(std::make_unique<PassoCreateTable>());
        p.push_back(std::make_unique<PassoAlterTable>());
        p.push_back(std::make_unique<PassoIndice>());
        p.push_back(std::make_unique<PassoDropTable>());
        p.push_back(std::make_unique<PassoTruncate>());
        acrescentaPassosDeExpressao(p);
        p.push_back(std::make_unique<PassoUpdateFrom>());
        return p;
    }();
    return lista;
}

std::vector<Instrucao> Tradutor::separa(const QString& lote)
{
    const Tokens t = Tokenizador::significativos(lote);
    Separador s(t, lote);
    std::vector<Instrucao> saida;
    size_t i = 0;
    while (i < t.size()) {
        const size_t antes = i;
        i = s.instrucao(i, saida);
        if (i == antes) {
            // A stray END or ELSE: SQL Server rejects it too.
            erroSintaxe(t, i);
        }
    }
    return saida;
}

Traducao Tradutor::traduz(const Instrucao& instrucao) const
{
    Contexto ctx(instrucao.tokens, instrucao.fonte, catalogo_);
    ctx.traduzExpressao = [this](const Tokens& t) { return traduzExpressao(t); };
    for (const auto& p : passos()) p->exec(ctx);
    Traducao t;
    t.procedimento = ctx.procedimento;
    t.parametros = ctx.parametros;
    t.definicoesNovas = ctx.definicoesNovas;
    t.transacao = ctx.transacao;
    if (ctx.tratado) {
        t.sqlite = ctx.saida;
        return t;
    }
    if (ctx.tokens.empty()) return t;
    t.sqlite << Tokenizador::escreve(ctx.tokens);
    size_t i = 0;
    while (i < ctx.tokens.size() && ctx.tokens[i].ehSimbolo(u"(")) ++i;
    t.retornaLinhas = palavra(ctx.tokens, i, u"SELECT") || palavra(ctx.tokens, i, u"WITH") ||
                      palavra(ctx.tokens, i, u"VALUES") || palavra(ctx.tokens, i, u"EXPLAIN");
    return t;
}

QString Tradutor::traduzCondicao(const Instrucao& instrucao) const
{
    return QStringLiteral("SELECT CASE WHEN ") + traduzExpressao(instrucao.condicao) +
           QStringLiteral(" THEN 1 ELSE 0 END");
}

QString Tradutor::traduzExpressao(const Tokens& tokens) const
{
    Contexto ctx(tokens, QString(), catalogo_);
    ctx.traduzExpressao = [this](const Tokens& t) { return traduzExpressao(t); };
    for (const auto& p : passosDeExpressao()) p->exec(ctx);
    return Tokenizador::escreve(ctx.tokens);
}

QStringList Tradutor::traduzLote(const QString& lote)
{
    QStringList saida;
    listaLote(*this, separa(lote), saida);
    return saida;
}

} // namespace pdv::tsql
