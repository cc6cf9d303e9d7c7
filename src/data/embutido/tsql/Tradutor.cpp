/*
 * Builds three step chains and runs a statement or expression through one of them: the full
 * statement chain, the expression chain and the expression chain without collations for DDL
 * defaults. Each chain is created once and reused. traduz puts a statement's tokens, source text,
 * catalog and declared variables into a Contexto and runs the full chain. If a step takes the
 * statement over, that step's list of statements is the result; otherwise the rewritten tokens are
 * written as one SQLite statement, which is flagged as returning rows when it starts with a query
 * keyword. The traduzPadrao callback lets a step translate a column default in the middle of its
 * own work.
 */
#include "data/embutido/tsql/Tradutor.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/Tokenizador.h"
#include "data/embutido/tsql/passos/PassoAlterTable.h"
#include "data/embutido/tsql/passos/PassoAritmeticaData.h"
#include "data/embutido/tsql/passos/PassoCasasDecimais.h"
#include "data/embutido/tsql/passos/PassoCast.h"
#include "data/embutido/tsql/passos/PassoClausulasIgnoradas.h"
#include "data/embutido/tsql/passos/PassoColacao.h"
#include "data/embutido/tsql/passos/PassoColunasSemNome.h"
#include "data/embutido/tsql/passos/PassoComparacaoNumerica.h"
#include "data/embutido/tsql/passos/PassoConcatenacao.h"
#include "data/embutido/tsql/passos/PassoConvert.h"
#include "data/embutido/tsql/passos/PassoCreateTable.h"
#include "data/embutido/tsql/passos/PassoDataLiteral.h"
#include "data/embutido/tsql/passos/PassoDivisao.h"
#include "data/embutido/tsql/passos/PassoDropTable.h"
#include "data/embutido/tsql/passos/PassoFuncaoEscalar.h"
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
#include "data/embutido/tsql/passos/PassoTransacao.h"
#include "data/embutido/tsql/passos/PassoTruncate.h"
#include "data/embutido/tsql/passos/PassoUpdateFrom.h"
#include "data/embutido/tsql/passos/PassoValoresGravados.h"
#include "data/embutido/tsql/passos/PassoVariaveisDeSessao.h"

namespace pdv::tsql {

namespace {

// The expression rewrites, in order, after the clauses that SQLite lacks are dropped. CONVERT and
// CAST come before the date literals (a style decides how a literal reads) and before + (their
// target type tells whether they return text).
void acrescentaPassosDeExpressao(std::vector<std::unique_ptr<Passo>>& p, bool colacao = true)
{
    // First: the function's own text goes through every later step.
    p.push_back(std::make_unique<PassoFuncaoTabela>());
    p.push_back(std::make_unique<PassoFuncaoEscalar>());
    p.push_back(std::make_unique<PassoClausulasIgnoradas>());
    p.push_back(std::make_unique<PassoGetDate>());
    p.push_back(std::make_unique<PassoVariaveisDeSessao>());
    p.push_back(std::make_unique<PassoIsNull>());
    p.push_back(std::make_unique<PassoNomesDeFuncao>());
    p.push_back(std::make_unique<PassoConvert>());
    p.push_back(std::make_unique<PassoCast>());
    p.push_back(std::make_unique<PassoCasasDecimais>());
    p.push_back(std::make_unique<PassoDataLiteral>());
    p.push_back(std::make_unique<PassoAritmeticaData>());
    p.push_back(std::make_unique<PassoConcatenacao>());
    p.push_back(std::make_unique<PassoComparacaoNumerica>());
    p.push_back(std::make_unique<PassoDivisao>());
    p.push_back(std::make_unique<PassoTop>());
    p.push_back(std::make_unique<PassoLikePrefixo>());
    // Last: they look at the values as every earlier step left them.
    p.push_back(std::make_unique<PassoColunasSemNome>());
    // The defaults chain passes false, so PassoColacao is the only step left out there; every
    // other step runs in the same order in both chains.
    if (colacao) p.push_back(std::make_unique<PassoColacao>());
}

// Runs the steps in order; a step that takes the statement over ends the chain.
void executa(const std::vector<std::unique_ptr<Passo>>& passos, Contexto& ctx)
{
    for (const auto& p : passos) {
        // The flag is checked before each step, so the step that sets tratado is the last one to
        // run, and no later step sees its tokens.
        if (ctx.tratado) return;
        p->exec(ctx);
    }
}

// The steps that rewrite expressions in place (an IF's condition).
const std::vector<std::unique_ptr<Passo>>& passosDeExpressao()
{
    // The chain is built on the first call and shared by every later call; exec is const, so one
    // instance of each step serves every statement.
    static const auto lista = [] {
        std::vector<std::unique_ptr<Passo>> p;
        // PassoPrefixoDbo runs first here as well, ahead of the shared expression steps, so an
        // expression gets the same treatment as the statement chain gives it.
        p.push_back(std::make_unique<PassoPrefixoDbo>());
        acrescentaPassosDeExpressao(p);
        return p;
    }();
    return lista;
}

// The same for a column's default in DDL, without collations: the column brings its own, and SQLite
// reads a default with one as no constant (rows older than an added column would read NULL).
const std::vector<std::unique_ptr<Passo>>& passosDePadrao()
{
    static const auto lista = [] {
        std::vector<std::unique_ptr<Passo>> p;
        p.push_back(std::make_unique<PassoPrefixoDbo>());
        acrescentaPassosDeExpressao(p, false);
        return p;
    }();
    return lista;
}

// Flattens a batch into lines. IF, WHILE and TRY become marker comments around their blocks,
// nested to any depth through recursion. For example, IF c x ELSE y gives "-- IF SELECT CASE WHEN
// c THEN 1 ELSE 0 END", x's lines, "-- ELSE", y's lines, "-- END".
void listaLote(const Tradutor& tr, const std::vector<Instrucao>& instrucoes, QStringList& saida)
{
    for (const Instrucao& i : instrucoes) {
        if (i.forma != FormaInstrucao::Simples) {
            // For TRY, entao holds the try block and senao the catch block, and "-- CATCH" is
            // written even when the catch block is empty; "-- ELSE" appears only when there is an
            // else block.
            const bool tente = i.forma == FormaInstrucao::Tente;
            saida << (tente ? QStringLiteral("-- TRY")
                            : (i.forma == FormaInstrucao::Se ? QStringLiteral("-- IF ")
                                                             : QStringLiteral("-- WHILE ")) +
                                  tr.traduzCondicao(i));
            listaLote(tr, i.entao, saida);
            if (!i.senao.empty() || tente) {
                saida << (tente ? QStringLiteral("-- CATCH") : QStringLiteral("-- ELSE"));
                listaLote(tr, i.senao, saida);
            }
            saida << QStringLiteral("-- END");
            continue;
        }
        // The translation runs before the EXEC test, so the steps still run, and can still fail,
        // for an EXEC whose output is then dropped.
        const Traducao t = tr.traduz(i);
        // Only the first token is tested. The statement is written back from its own tokens as a
        // commented line instead of its translation.
        if (palavra(i.tokens, 0, u"EXEC") || palavra(i.tokens, 0, u"EXECUTE")) {
            saida << QStringLiteral("-- ") + Tokenizador::escreve(i.tokens);
            continue;
        }
        // A statement whose steps produced several statements adds one line for each; one with an
        // empty list adds none.
        saida << t.sqlite;
    }
}

} // namespace

const std::vector<std::unique_ptr<Passo>>& Tradutor::passos()
{
    // Order matters: PassoObjetos must see the procedure text before any step rewrites it. The DDL
    // steps must run before acrescentaPassosDeExpressao drops clauses.
    static const auto lista = [] {
        std::vector<std::unique_ptr<Passo>> p;
        // Procedures keep their original text: they come before anything rewrites it.
        p.push_back(std::make_unique<PassoObjetos>());
        p.push_back(std::make_unique<PassoPrefixoDbo>());
        p.push_back(std::make_unique<PassoSetOpcoes>());
        p.push_back(std::make_unique<PassoTransacao>());
        // DDL reads CLUSTERED and the types as written: before the clauses are dropped.
        p.push_back(std::make_unique<PassoCreateTable>());
        p.push_back(std::make_unique<PassoAlterTable>());
        p.push_back(std::make_unique<PassoIndice>());
        p.push_back(std::make_unique<PassoDropTable>());
        p.push_back(std::make_unique<PassoTruncate>());
        acrescentaPassosDeExpressao(p);
        p.push_back(std::make_unique<PassoValoresGravados>());
        p.push_back(std::make_unique<PassoUpdateFrom>());
        return p;
    }();
    return lista;
}

std::vector<Instrucao> Tradutor::separa(const QString& lote)
{
    return SeparaLote(lote);
}

Traducao Tradutor::traduz(const Instrucao& instrucao) const
{
    // variaveis_ may be null when the Tradutor was built without declared variables; the pointer
    // is copied into the context as it is.
    Contexto ctx(instrucao.tokens, instrucao.fonte, catalogo_);
    ctx.variaveis = variaveis_;
    // The callback captures this; the context is local to this call, so it never outlives the
    // Tradutor.
    ctx.traduzPadrao = [this](const Tokens& t) { return traduzPadrao(t); };
    executa(passos(), ctx);
    Traducao t;
    // These fields are copied whether or not a step took the statement over; for example,
    // PassoAlterTable sets definicoesNovas and then calls assume.
    t.definicoesNovas = ctx.definicoesNovas;
    t.transacao = ctx.transacao;
    t.tabelaComIdentidade = ctx.tabelaComIdentidade;
    t.identidadeInformada = ctx.identidadeInformada;
    t.identidadeExplicita = ctx.identidadeExplicita;
    t.temporariaCriada = ctx.temporariaCriada;
    t.temporariaRemovida = ctx.temporariaRemovida;
    // The step's output is returned as it is. It may be empty, as for ALTER TABLE ... CHECK
    // CONSTRAINT, which means nothing to run. retornaLinhas then stays false.
    if (ctx.tratado) {
        t.sqlite = ctx.saida;
        return t;
    }
    // Steps that remove every token leave an empty list, so there is nothing to execute.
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
    // The condition tokens, not the statement's tokens, are translated; for example, IF @n > 0
    // gives "SELECT CASE WHEN @n > 0 THEN 1 ELSE 0 END" when no step changes it.
    return QStringLiteral("SELECT CASE WHEN ") + traduzExpressao(instrucao.condicao) +
           QStringLiteral(" THEN 1 ELSE 0 END");
}

QString Tradutor::traduzExpressao(const Tokens& tokens) const
{
    // The result is always the rewritten tokens; ctx.saida is never read, even if a step sets
    // tratado.
    Contexto ctx(tokens, QString(), catalogo_);
    ctx.variaveis = variaveis_;
    ctx.traduzPadrao = [this](const Tokens& t) { return traduzPadrao(t); };
    executa(passosDeExpressao(), ctx);
    return Tokenizador::escreve(ctx.tokens);
}

QString Tradutor::traduzPadrao(const Tokens& tokens) const
{
    Contexto ctx(tokens, QString(), catalogo_);
    // No declared variables are passed here, unlike traduzExpressao. The callback points back to
    // this method, so a default found inside a default goes through the same steps.
    ctx.traduzPadrao = [this](const Tokens& t) { return traduzPadrao(t); };
    executa(passosDePadrao(), ctx);
    return Tokenizador::escreve(ctx.tokens);
}

QStringList Tradutor::traduzLote(const QString& lote)
{
    QStringList saida;
    // separa fails with ErroBanco before any line is written when the batch has an unclosed
    // string, identifier or comment.
    listaLote(*this, separa(lote), saida);
    return saida;
}

} // namespace pdv::tsql
