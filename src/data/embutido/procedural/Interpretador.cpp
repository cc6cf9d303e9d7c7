/*
 * Interprets T-SQL batches, procedures, scalar functions and triggers on the embedded SQLite
 * connection. Control flow (IF, WHILE, TRY/CATCH, BREAK, RETURN) and variable statements are run
 * here, and every other statement is translated by tsql::Tradutor, cached in the frame's
 * MemoDeTraducoes, and run through the connection c_. EXEC binds arguments to a compiled routine's
 * parameters in a new Quadro. Writes to a table with triggers go through capture tables and then
 * run each trigger's body at a deeper level. A rehearsal mode (ensaio_) checks a routine's body
 * when it is created by preparing its SQL without running it.
 */
#include "data/embutido/procedural/Interpretador.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/MensagensSqlServer.h"
#include "data/embutido/tsql/Tokenizador.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace pdv::embutido {

using tsql::erroSintaxe;
using tsql::FalhaSqlServer;
using tsql::FormaInstrucao;
using tsql::Instrucao;
using tsql::MensagemSqlServer;
using tsql::palavra;
using tsql::TipoToken;
using tsql::Token;
using tsql::Tokens;

namespace {

// SQL Server stops a chain of calls this deep.
constexpr int NivelMaximo = 32;

// Parts of a statement whose translations are kept apart.
enum Parte { Principal, Condicao, Expressao };

Token simbolo(const char* s)
{
    return Token::simbolo(QString::fromLatin1(s));
}

Token palavraChave(const char* s)
{
    return Token::palavra(QString::fromLatin1(s));
}

// CAST ( ( tokens[de, ate) ) AS tipo ), so that a value takes a variable's type as SQL Server
// converts it on assignment.
void acrescentaConvertido(Tokens& saida, const Tokens& t, size_t de, size_t ate, const QString& tipo)
{
    // Example: SET @x = 1 + 2 for an INT gives CAST ( ( 1 + 2 ) AS INT ). The inner parentheses
    // keep a lower-precedence expression whole inside the CAST.
    saida.push_back(palavraChave("CAST"));
    saida.push_back(simbolo("("));
    saida.push_back(simbolo("("));
    saida.insert(saida.end(), t.begin() + qsizetype(de), t.begin() + qsizetype(ate));
    saida.push_back(simbolo(")"));
    saida.push_back(palavraChave("AS"));
    for (const Token& k : tsql::Tokenizador::significativos(tipo)) saida.push_back(k);
    saida.push_back(simbolo(")"));
}

// The source text travels with the tokens because textoOriginal and the translator read original
// spans from it.
Instrucao instrucaoDe(Tokens tokens, const QString& fonte)
{
    Instrucao i;
    i.tokens = std::move(tokens);
    i.fonte = fonte;
    return i;
}

// SQL Server's RAISERROR formatting: %d, %i, %u, %s, %x with flags and width, %% for "%".
QString formataMensagem(const QString& modelo, const QVariantList& argumentos)
{
    QString saida;
    qsizetype usado = 0;
    for (qsizetype i = 0; i < modelo.size(); ++i) {
        if (modelo[i] != u'%') {
            saida += modelo[i];
            continue;
        }
        if (i + 1 < modelo.size() && modelo[i + 1] == u'%') {
            saida += u'%';
            ++i;
            continue;
        }
        qsizetype k = i + 1;
        bool esquerda = false, zeros = false;
        while (k < modelo.size() && QStringView(u"-+ 0#").contains(modelo[k])) {
            esquerda = esquerda || modelo[k] == u'-';
            zeros = zeros || modelo[k] == u'0';
            ++k;
        }
        int largura = 0;
        while (k < modelo.size() && modelo[k].isDigit()) largura = largura * 10 + modelo[k++].digitValue();
        if (k < modelo.size() && modelo[k] == u'.') {
            ++k;
            while (k < modelo.size() && modelo[k].isDigit()) ++k;
        }
        while (k < modelo.size() && (modelo[k] == u'h' || modelo[k] == u'l' || modelo[k] == u'I')) ++k;
        // A % with no conversion letter before the end of the text ends the output and is dropped.
        if (k >= modelo.size()) break;
        const QChar tipo = modelo[k];
        const QVariant v = usado < argumentos.size() ? argumentos[usado++] : QVariant();
        QString texto;
        if (v.isNull())
            texto = QStringLiteral("(null)");
        else if (tipo == u'd' || tipo == u'i' || tipo == u'u')
            texto = QString::number(v.toLongLong());
        else if (tipo == u'x' || tipo == u'X')
            texto = QString::number(v.toLongLong(), 16);
        else
            texto = v.toString();
        if (tipo == u'X') texto = texto.toUpper();
        // Zero padding applies only with right alignment: "%05d" with 42 gives "00042", and
        // "%-05d" pads with blanks on the right.
        const QChar enche = zeros && !esquerda ? u'0' : u' ';
        texto = esquerda ? texto.leftJustified(largura, u' ') : texto.rightJustified(largura, enche);
        saida += texto;
        i = k;
    }
    return saida;
}

QVariant valorDaColuna(sqlite3_stmt* st, int i)
{
    return ValorSqlite(sqlite3_column_value(st, i));
}

// A literal argument of EXEC: a text, a number, NULL.
std::optional<QVariant> literal(const Tokens& t, size_t de, size_t ate)
{
    // Accepts one token, optionally preceded by a sign; a signed text or a signed NULL is refused.
    // Example: "- 5" gives the integer -5 and "1.5" gives the double 1.5.
    bool negativo = false;
    if (ate == de + 2 && (t[de].ehSimbolo(u"-") || t[de].ehSimbolo(u"+"))) {
        negativo = t[de].ehSimbolo(u"-");
        ++de;
    }
    if (ate != de + 1) return std::nullopt;
    const Token& k = t[de];
    if (k.tipo == TipoToken::Texto && !negativo) return QVariant(k.texto);
    if (k.ehPalavra(u"NULL") && !negativo) return QVariant();
    if (k.tipo != TipoToken::Numero) return std::nullopt;
    const QString n = negativo ? u'-' + k.texto : k.texto;
    bool inteiro = false;
    const qlonglong i = n.toLongLong(&inteiro);
    // A number that does not fit a 64-bit integer, or that has a decimal point, is read as a
    // double.
    if (inteiro) return QVariant(i);
    return QVariant(n.toDouble());
}

// Only the last part of a dotted name is kept, without brackets: dbo.[Soma] becomes Soma.
QString nomeSimples(QString nome)
{
    const qsizetype ponto = nome.lastIndexOf(u'.');
    if (ponto >= 0) nome = nome.mid(ponto + 1);
    return nome.remove(u'[').remove(u']');
}

} // namespace

std::shared_ptr<const tsql::Traducao> MemoDeTraducoes::traducao(const void* instrucao, int parte,
                                                                std::uint64_t geracao,
                                                                const std::function<tsql::Traducao()>& gera)
{
    // When the catalogue generation changes, all translations are dropped, because any of them may
    // describe tables that changed.
    if (geracao != geracao_) {
        feitas_.clear();
        geracao_ = geracao;
    }
    // The key is the statement's address plus a part number, so a statement must stay at the same
    // address for as long as the memo is used.
    const QPair<quintptr, int> chave(reinterpret_cast<quintptr>(instrucao), parte);
    auto it = feitas_.find(chave);
    // Results are handed out as shared_ptr, so a caller still holding a translation keeps it alive
    // even after the memo is cleared.
    if (it == feitas_.end()) it = feitas_.insert(chave, std::make_shared<const tsql::Traducao>(gera()));
    return *it;
}

// One running batch or routine: its variables, where its translations are kept, what it returns.
struct Interpretador::Quadro {
    Variaveis variaveis;
    // Not owned: it points to the batch's memo or to the routine's compiled memo, which outlives
    // the frame.
    MemoDeTraducoes* memo = nullptr;
    int lacos = 0;           // WHILE loops open
    int nivel = 0;           // calls and triggers this frame runs under
    QStringList temporarias; // the #tables a procedure made, dropped when it ends
    QString tipoRetorno;     // a function's: the type of what RETURN gives
    QVariant valorRetornado; // what RETURN gave; a procedure returns it as an int, 0 when null
    // A trigger's frame: its table, and the depth whose tables hold `inserted` and `deleted`.
    QString tabelaDoGatilho;
    int profundidade = 0;
};

// An argument of EXEC as written: its parameter's name when named, its value, the caller's
// variable that receives an OUTPUT.
struct Interpretador::Argumento {
    QString parametro;
    QVariant valor;
    // DEFAULT leaves the parameter to its declared default, as if it were not passed.
    bool padrao = false; // DEFAULT
    bool saida = false;
    // Points into the caller's frame, so it stays valid only while that frame exists.
    Variavel* variavel = nullptr;
};

void Interpretador::lote(const std::vector<Instrucao>& instrucoes, Execucao& ex)
{
    // ex_ points to the caller's Execucao for the whole batch; rows, deferred errors and counts
    // are collected there.
    ex_ = &ex;
    Quadro q;
    MemoDeTraducoes memo; // a loop's body is translated once per run
    q.memo = &memo;
    // A batch runs at level 0 with no trigger table, so refused statements are deferred instead of
    // ending the batch.
    executa(instrucoes, q);
}

int Interpretador::chama(const QString& nome, const QList<QVariant>& valores, Execucao& ex)
{
    ex_ = &ex;
    // Other stations' changes to the catalogue are checked once before the call, not for each
    // statement.
    c_.validaMemoria();
    std::vector<Argumento> argumentos;
    // Values from the application are passed by position only, with no names, no OUTPUT and no
    // DEFAULT.
    for (const QVariant& v : valores) argumentos.push_back({QString(), v});
    return chamaRotina(nome, argumentos, 0);
}

Interpretador::Fluxo Interpretador::executa(const std::vector<Instrucao>& instrucoes, Quadro& q)
{
    for (const Instrucao& i : instrucoes) {
        const Fluxo f = executa(i, q);
        // Any flow other than Segue (BREAK, CONTINUE, RETURN) stops the list and is passed to the
        // enclosing loop or routine.
        if (f != Fluxo::Segue) return f;
    }
    return Fluxo::Segue;
}

Interpretador::Fluxo Interpretador::executa(const Instrucao& i, Quadro& q)
{
    // Rows of an earlier query are kept in memory: the statements after it may change them.
    if (ex_->linhas && !dynamic_cast<CursorMemoria*>(ex_->linhas.get()))
        ex_->linhas = EmMemoria(std::move(ex_->linhas));
    switch (i.forma) {
    case FormaInstrucao::Se:
        // A condition that is NULL or has no row counts as false, so the ELSE branch runs.
        return executa(condicao(i, q) ? i.entao : i.senao, q);
    case FormaInstrucao::Enquanto:
        // lacos counts open loops so that BREAK or CONTINUE outside a loop can be refused.
        ++q.lacos;
        while (condicao(i, q)) {
            const Fluxo f = executa(i.entao, q);
            // BREAK leaves the loop; CONTINUE, like Segue, just tests the condition again.
            if (f == Fluxo::Interrompe) break;
            if (f == Fluxo::Retorna) {
                --q.lacos;
                return f;
            }
        }
        --q.lacos;
        return Fluxo::Segue;
    case FormaInstrucao::Tente:
        return tente(i, q);
    case FormaInstrucao::Simples:
        break;
    }
    try {
        const Fluxo f = simples(i, q);
        // A successful statement clears the connection's last error number.
        c_.ultimoErro = 0;
        return f;
    } catch (const ErroBanco& e) {
        c_.ultimoErro = NumeroDoErro(e);
        // Inside TRY every error goes to CATCH; outside, a refused statement ends only itself,
        // except in a trigger, where any error ends the statement that fired it.
        if (tentativas_ > 0 || !q.tabelaDoGatilho.isEmpty() || !dynamic_cast<const ErroDeInstrucao*>(&e))
            throw;
        // Only the first deferred error is kept, and the batch goes on to its next statement.
        if (!ex_->erroAdiado) ex_->erroAdiado = std::current_exception();
        return Fluxo::Segue;
    }
}

Interpretador::Fluxo Interpretador::tente(const Instrucao& i, Quadro& q)
{
    // TRY and CATCH are entao and senao. While CATCH runs, its error sits on the connection's
    // stack so that bare THROW and the error functions can read it, and it is popped on every way
    // out.
    ConexaoEmbutida::ErroCapturado capturado;
    // tentativas_ > 0 tells executa that an error must reach this CATCH instead of being deferred;
    // it is decremented on both the normal and the error path.
    ++tentativas_;
    try {
        const Fluxo f = executa(i.entao, q);
        --tentativas_;
        return f;
    } catch (const ErroBanco& e) {
        --tentativas_;
        capturado.numero = NumeroDoErro(e);
        capturado.mensagem = e.texto();
        capturado.excecao = std::current_exception();
    }
    c_.errosCapturados.push_back(capturado);
    try {
        const Fluxo f = executa(i.senao, q);
        c_.errosCapturados.pop_back();
        return f;
    } catch (...) {
        c_.errosCapturados.pop_back();
        throw;
    }
}

namespace {

// Where the select list of `t` (a SELECT) starts: past TOP n or TOP (expression).
size_t inicioDaListaSelect(const Tokens& t)
{
    // Example: SELECT TOP (5) @a = x puts the closing parenthesis at index 4, so the list starts
    // at 5; SELECT TOP 5 … starts at 3; an unclosed parenthesis gives the end.
    if (t.size() < 3 || !t[1].ehPalavra(u"TOP")) return 1;
    if (!t[2].ehSimbolo(u"(")) return 3;
    const size_t fecha = tsql::fechaParenteses(t, 2);
    return fecha == tsql::Nenhum ? t.size() : fecha + 1;
}

} // namespace

Interpretador::Fluxo Interpretador::simples(const Instrucao& i, Quadro& q)
{
    const Tokens& t = i.tokens;
    if (t.empty()) return Fluxo::Segue;
    const Token& primeiro = t[0];
    if (primeiro.ehPalavra(u"DECLARE")) {
        declara(i, q);
    } else if (primeiro.ehPalavra(u"SET") && t.size() > 1 && t[1].tipo == TipoToken::Variavel) {
        atribui(i, q);
    } else if (const size_t l = inicioDaListaSelect(t);
               primeiro.ehPalavra(u"SELECT") && t.size() > l + 1 && t[l].tipo == TipoToken::Variavel &&
               !t[l].texto.startsWith(u"@@") && t[l + 1].ehSimbolo(u"=")) {
        atribuiPorConsulta(i, q);
    } else if (primeiro.ehPalavra(u"RETURN")) {
        if (t.size() > 1) {
            // A procedure returns an int; a function, the type it declares.
            const QString tipo = q.tipoRetorno.isEmpty() ? QStringLiteral("INT") : q.tipoRetorno;
            // The expression is converted to the return type inside SQL, so the value keeps the
            // type that RETURN declares.
            const auto linha = avalia(i, Expressao, q, [&] {
                Tokens expressao{palavraChave("SELECT")};
                acrescentaConvertido(expressao, t, 1, t.size(), tipo);
                return expressao;
            });
            // A RETURN without a value leaves valorRetornado as it is; chamaRotina turns a NULL
            // into 0.
            q.valorRetornado = linha ? linha->first() : QVariant();
        }
        return Fluxo::Retorna;
    } else if (primeiro.ehPalavra(u"BREAK") || primeiro.ehPalavra(u"CONTINUE")) {
        const bool interrompe = primeiro.ehPalavra(u"BREAK");
        // FalhaSqlServer throws, so an unmatched BREAK or CONTINUE fails before any flow is
        // returned.
        if (q.lacos == 0)
            FalhaSqlServer(interrompe ? MensagemSqlServer::ForaDeLaco
                                      : MensagemSqlServer::ContinueForaDeLaco);
        return interrompe ? Fluxo::Interrompe : Fluxo::Continua;
    } else if (primeiro.ehPalavra(u"RAISERROR")) {
        levanta(i, q);
    } else if (primeiro.ehPalavra(u"THROW")) {
        lanca(i, q);
    } else if (primeiro.ehPalavra(u"PRINT")) {
        // Messages have nowhere to go here.
    } else if (primeiro.ehPalavra(u"EXEC") || primeiro.ehPalavra(u"EXECUTE")) {
        // A procedure is looked for when the call runs, as on SQL Server.
        if (!ensaio_) executaProcedimento(i, q);
    } else {
        // The body of a procedure, trigger or scalar function is checked before its CREATE or
        // ALTER runs, so a bad body is refused at creation.
        if (criaRotina(t)) verificaRotina(i);
        instrucaoSql(i, q);
    }
    return Fluxo::Segue;
}

bool Interpretador::criaRotina(const Tokens& t)
{
    if (t.size() < 3 || !(t[0].ehPalavra(u"CREATE") || t[0].ehPalavra(u"ALTER"))) return false;
    if (t[1].ehPalavra(u"PROC") || t[1].ehPalavra(u"PROCEDURE") || t[1].ehPalavra(u"TRIGGER")) return true;
    if (!t[1].ehPalavra(u"FUNCTION")) return false;
    // A scalar function: one that returns a type, not a table.
    const size_t retorna = tsql::achaPalavra(t, u"RETURNS", 2, t.size());
    // RETURNS TABLE and RETURNS @t TABLE describe table-valued functions, which are not checked
    // here.
    return retorna != tsql::Nenhum && retorna + 1 < t.size() && !t[retorna + 1].ehPalavra(u"TABLE") &&
           t[retorna + 1].tipo != TipoToken::Variavel;
}

void Interpretador::verificaRotina(const Instrucao& i)
{
    // LeRotina reads the statement's original text, so its parameters, body, trigger table and
    // return type come from the source as written.
    const Rotina r = LeRotina(tsql::textoOriginal(i.fonte, i.tokens, 0, i.tokens.size()));
    // A trigger on a table that does not exist is refused by its CREATE, with SQL Server's message.
    if (!r.tabela.isEmpty() && !c_.catalogo().tabela(r.tabela)) return;
    Quadro q;
    MemoDeTraducoes memo;
    q.memo = &memo;
    q.nivel = 1;
    q.tabelaDoGatilho = r.tabela;
    // The depth is the number of triggers running now, so the capture-table names match those the
    // body would see if it fired now.
    q.profundidade = gatilhosAtivos_;
    q.tipoRetorno = r.retorno;
    // Parameters are declared without values, so the body's references to them prepare as bound
    // parameters.
    for (const ParametroRotina& p : r.parametros) q.variaveis.declara(p.nome, p.tipo, p.tipoLido);
    // A trigger's body is checked against empty tables of its table's columns, made and undone here.
    c_.atomico([&] {
        if (!r.tabela.isEmpty())
            for (const QString& s : CriaTabelasDeCaptura(r.tabela, q.profundidade)) c_.executa(s);
        ++ensaio_;
        try {
            ensaia(r.corpo, q);
        } catch (...) {
            --ensaio_;
            throw;
        }
        --ensaio_;
        if (!r.tabela.isEmpty())
            for (const QString& s : RemoveCaptura(q.profundidade)) c_.executa(s);
        return 0;
    });
}

// Walks every branch without running it: both the IF and ELSE sides, the WHILE body counted as a
// loop so its BREAK passes, and both TRY and CATCH; the conditions are only prepared.
void Interpretador::ensaia(const std::vector<Instrucao>& instrucoes, Quadro& q)
{
    for (const Instrucao& i : instrucoes) {
        switch (i.forma) {
        case FormaInstrucao::Se:
        case FormaInstrucao::Enquanto: {
            ensaiaSql(traducao(i, Condicao, q, [&] { return i; })->sqlite.value(0), q);
            const int laco = i.forma == FormaInstrucao::Enquanto ? 1 : 0;
            q.lacos += laco;
            ensaia(i.entao, q);
            q.lacos -= laco;
            ensaia(i.senao, q);
            break;
        }
        case FormaInstrucao::Tente:
            ensaia(i.entao, q);
            ensaia(i.senao, q);
            break;
        case FormaInstrucao::Simples:
            simples(i, q);
            break;
        }
    }
}

// Prepares the SQL without running it, checks every @ parameter against the frame's variables, and
// turns SQLite's error texts into the matching SQL Server messages.
void Interpretador::ensaiaSql(const QString& sql, Quadro& q)
{
    const QByteArray texto = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const int r = sqlite3_prepare_v2(c_.bruto, texto.constData(), int(texto.size()), &st, nullptr);
    const QString erro = QString::fromUtf8(sqlite3_errmsg(c_.bruto));
    if (r == SQLITE_OK && st) {
        for (int k = 1; k <= sqlite3_bind_parameter_count(st); ++k) {
            const char* escrito = sqlite3_bind_parameter_name(st, k);
            const QString nome = QString::fromUtf8(escrito ? escrito : "");
            if (nome.startsWith(u'@') && !q.variaveis.acha(nome)) {
                sqlite3_finalize(st); // the statement's text goes with it: the name was copied
                FalhaSqlServer(MensagemSqlServer::VariavelNaoDeclarada, nome);
            }
        }
    }
    // st is null when preparation failed or when the text has no statement; finalizing null does
    // nothing.
    sqlite3_finalize(st);
    // The error text was read right after prepare, before finalize could change it.
    if (r == SQLITE_OK) return;
    // A table that does not exist yet is looked for when the statement runs, as on SQL Server.
    if (erro.startsWith(u"no such table:") || erro.startsWith(u"no such function:")) return;
    // A statement cut short by the END of its block.
    if (erro == u"incomplete input") FalhaSqlServer(MensagemSqlServer::SintaxeIncorretaNoFim);
    static const QRegularExpression coluna(QStringLiteral("^no such column: (.+)$"));
    static const QRegularExpression ambigua(QStringLiteral("^ambiguous column name: (.+)$"));
    static const QRegularExpression sintaxe(QStringLiteral("^near \"(.*)\": syntax error$"));
    if (const auto m = coluna.match(erro); m.hasMatch()) {
        // no such column: a.b names a qualified column, which SQL Server reports as an identifier
        // that could not be bound; an unqualified name is reported as an invalid column.
        if (m.captured(1).contains(u'.'))
            FalhaSqlServer(MensagemSqlServer::IdentificadorNaoLigado, m.captured(1));
        FalhaSqlServer(MensagemSqlServer::ColunaInvalida, m.captured(1));
    }
    if (const auto m = ambigua.match(erro); m.hasMatch())
        FalhaSqlServer(MensagemSqlServer::ColunaAmbigua, m.captured(1));
    if (const auto m = sintaxe.match(erro); m.hasMatch())
        FalhaSqlServer(MensagemSqlServer::SintaxeIncorreta, m.captured(1));
    // Any other preparation error is passed on with SQLite's own text.
    throw ErroBanco(erro);
}

std::shared_ptr<const tsql::Traducao> Interpretador::traducao(const Instrucao& i, int parte, Quadro& q,
                                                              const std::function<Instrucao()>& instrucao)
{
    // Other stations' changes are looked for once per batch or call; this one's at once.
    if (c_.memoria.suja) c_.validaMemoria();
    const bool gatilho = !q.tabelaDoGatilho.isEmpty();
    // A trigger's tables are named after its depth, which may differ between two runs.
    const int chave = gatilho ? parte * 64 + q.profundidade : parte;
    return q.memo->traducao(&i, chave, c_.geracaoDoCatalogo(), [&] {
        // The catalogue and translator are built only when the memo has no entry for this key.
        const CatalogoEmbutido catalogo = c_.catalogo();
        const CatalogoMemorizado memorizado(catalogo, c_);
        const CatalogoDoGatilho doGatilho(memorizado, q.tabelaDoGatilho, q.profundidade);
        // In a trigger, the capture tables resolve to the trigger table's columns; elsewhere the
        // plain memorized catalogue is used.
        const tsql::Tradutor tradutor(gatilho ? static_cast<const tsql::Catalogo&>(doGatilho) : memorizado,
                                      &q.variaveis);
        Instrucao feita = instrucao();
        if (gatilho) {
            // The condition tokens are rewritten as well, so IF and WHILE tests in a trigger also
            // see the depth's tables.
            ReescreveParaGatilho(feita.tokens, q.profundidade);
            ReescreveParaGatilho(feita.condicao, q.profundidade);
        }
        if (parte == Condicao) {
            tsql::Traducao t;
            // A condition becomes a single SQLite query, stored as the first item of the result.
            t.sqlite << tradutor.traduzCondicao(feita);
            return t;
        }
        return tradutor.traduz(feita);
    });
}

bool Interpretador::condicao(const Instrucao& i, Quadro& q)
{
    const auto linha = primeiraLinha(traducao(i, Condicao, q, [&] { return i; })->sqlite.value(0), q);
    // True only if the first column is 1; NULL, 0 and no row all count as false.
    return linha && linha->first().toInt() == 1;
}

std::optional<QVariantList> Interpretador::primeiraLinha(const QString& sql, Quadro& q)
{
    // In rehearsal the SQL is only prepared, and no row comes back.
    if (ensaio_) {
        ensaiaSql(sql, q);
        return std::nullopt;
    }
    std::optional<QVariantList> primeira;
    c_.percorre(sql, &q.variaveis, [&](sqlite3_stmt* st) {
        // Only the first row is kept; the callback is still called for the rest, which are
        // ignored.
        if (primeira) return;
        QVariantList linha;
        for (int k = 0; k < sqlite3_column_count(st); ++k) linha << valorDaColuna(st, k);
        primeira = std::move(linha);
    });
    return primeira;
}

std::optional<QVariantList> Interpretador::avalia(const Instrucao& i, int parte, Quadro& q,
                                                  const std::function<Tokens()>& consulta)
{
    return primeiraLinha(
        traducao(i, parte, q, [&] { return instrucaoDe(consulta(), i.fonte); })->sqlite.value(0), q);
}

QVariant Interpretador::converte(const QVariant& valor, const QString& tipo)
{
    // NULL needs no conversion and returns at once.
    if (valor.isNull()) return valor;
    QVariant convertido;
    // The conversion runs through the connection's PDV_CONVERT function, so a variable gets the
    // same conversion as SQL does.
    c_.percorre(QStringLiteral("SELECT PDV_CONVERT(?, ?)"), nullptr,
                [&](sqlite3_stmt* st) { convertido = valorDaColuna(st, 0); }, {tipo, valor});
    return convertido;
}

void Interpretador::declara(const Instrucao& i, Quadro& q)
{
    const Tokens& t = i.tokens;
    // One DECLARE may list several variables separated by commas; each must start with a local @
    // name.
    for (const auto& [de, ate] : tsql::separaVirgulas(t, 1, t.size())) {
        if (de >= ate || t[de].tipo != TipoToken::Variavel || t[de].texto.startsWith(u"@@"))
            erroSintaxe(t, de);
        size_t k = de + 1;
        if (palavra(t, k, u"AS")) ++k;
        size_t fimTipo = k;
        while (fimTipo < ate && !t[fimTipo].ehSimbolo(u"=")) ++fimTipo;
        // The type ends at =; an empty type, a TABLE variable or a CURSOR is refused as a syntax
        // error.
        if (fimTipo == k || palavra(t, k, u"TABLE") || palavra(t, k, u"CURSOR")) erroSintaxe(t, k);
        // A DECLARE inside a loop runs again on every turn, as on SQL Server.
        Variavel* existente = q.variaveis.acha(t[de].texto);
        // A variable is reused only when it was declared by this same DECLARE, as on a later loop
        // turn; then, without an initializer, it keeps its value.
        Variavel& v = existente && existente->origem == &i
                          ? *existente
                          : q.variaveis.declara(t[de].texto, tsql::textoOriginal(i.fonte, t, k, fimTipo));
        v.origem = &i;
        if (fimTipo + 1 >= ate) {
            // A trailing = with no value after it is a syntax error placed after the =.
            if (fimTipo < ate) erroSintaxe(t, fimTipo + 1);
            continue;
        }
        const QString tipo = v.tipoTexto;
        const QString nome = v.nome;
        const size_t fimValor = ate;
        // Each declaration of one DECLARE gets its own cache slot from its token position.
        // Example: DECLARE @a INT = 1, @b INT = 2 caches @a under 2 + 1 = 3 and @b under 2 + 6 =
        // 8.
        const auto linha = avalia(i, Expressao + int(de), q, [&] {
            Tokens expressao{palavraChave("SELECT")};
            acrescentaConvertido(expressao, t, fimTipo + 1, fimValor, tipo);
            return expressao;
        });
        // The variable is looked up again by name to store the value; no row, as in rehearsal,
        // stores NULL.
        q.variaveis.exige(nome).valor = linha ? linha->first() : QVariant();
    }
}

void Interpretador::atribui(const Instrucao& i, Quadro& q)
{
    const Tokens& t = i.tokens;
    Variavel& v = q.variaveis.exige(t[1].texto);
    size_t k = 2;
    QString operador; // SET @x += 1
    // A compound operator can come as a single token such as += or as a symbol followed by =; both
    // set operador to the bare symbol.
    if (k < t.size() && t[k].tipo == TipoToken::Simbolo && t[k].texto.size() == 2 &&
        t[k].texto.endsWith(u'=') && QStringView(u"+-*/%").contains(t[k].texto[0])) {
        operador = t[k].texto.left(1);
    } else if (k + 1 < t.size() && t[k + 1].ehSimbolo(u"=") && t[k].tipo == TipoToken::Simbolo &&
               QStringView(u"+-*/%").contains(t[k].texto)) {
        operador = t[k].texto;
        ++k;
    } else if (k >= t.size() || !t[k].ehSimbolo(u"=")) {
        erroSintaxe(t, k);
    }
    ++k;
    if (k >= t.size()) erroSintaxe(t, k);
    const QString tipo = v.tipoTexto;
    const QString nome = v.nome;
    const auto sql = traducao(i, Expressao, q, [&] {
        Tokens expressao{palavraChave("SELECT")};
        Tokens origem;
        if (!operador.isEmpty()) {
            // Example: SET @x += 2 becomes @x + ( 2 ), which is then converted to @x's type; the
            // parentheses keep a right side such as 1 - 1 whole.
            origem = {t[1], Token::simbolo(operador), simbolo("(")};
            origem.insert(origem.end(), t.begin() + qsizetype(k), t.end());
            origem.push_back(simbolo(")"));
        } else {
            origem = tsql::fatia(t, k, t.size());
        }
        acrescentaConvertido(expressao, origem, 0, origem.size(), tipo);
        return instrucaoDe(expressao, i.fonte);
    });
    const auto linha = primeiraLinha(sql->sqlite.value(0), q);
    q.variaveis.exige(nome).valor = linha ? linha->first() : QVariant();
    // SET counts as one affected row.
    c_.linhasAfetadas = 1;
}

void Interpretador::atribuiPorConsulta(const Instrucao& i, Quadro& q)
{
    const Tokens& t = i.tokens;
    // SELECT [TOP n] @a = x, @b = y FROM ...: the select list ends at the first word that starts a
    // clause.
    const size_t inicioLista = inicioDaListaSelect(t);
    size_t fimLista = inicioLista;
    int nivel = 0;
    for (; fimLista < t.size(); ++fimLista) {
        if (t[fimLista].ehSimbolo(u"(")) ++nivel;
        if (t[fimLista].ehSimbolo(u")")) --nivel;
        if (nivel == 0 && (t[fimLista].ehPalavra(u"FROM") || t[fimLista].ehPalavra(u"WHERE") ||
                           t[fimLista].ehPalavra(u"ORDER") || t[fimLista].ehPalavra(u"GROUP") ||
                           t[fimLista].ehPalavra(u"HAVING") || t[fimLista].ehPalavra(u"UNION")))
            break;
    }
    const auto itens = tsql::separaVirgulas(t, inicioLista, fimLista);
    std::vector<Variavel*> destinos;
    for (const auto& [de, ate] : itens) {
        // Each item needs at least @v = and one token of expression; a plain column in the same
        // list is a syntax error.
        if (ate < de + 3 || t[de].tipo != TipoToken::Variavel || !t[de + 1].ehSimbolo(u"="))
            erroSintaxe(t, de);
        destinos.push_back(&q.variaveis.exige(t[de].texto));
    }
    const auto sql = traducao(i, Expressao, q, [&] {
        Tokens consulta(t.begin(), t.begin() + qsizetype(inicioLista));
        for (size_t k = 0; k < itens.size(); ++k) {
            if (k > 0) consulta.push_back(simbolo(","));
            // Each expression is converted to its variable's type, and the query keeps TOP and
            // every clause after the list, so it returns one value per variable.
            acrescentaConvertido(consulta, t, itens[k].first + 2, itens[k].second, destinos[k]->tipoTexto);
        }
        consulta.insert(consulta.end(), t.begin() + qsizetype(fimLista), t.end());
        return instrucaoDe(consulta, i.fonte);
    });
    if (ensaio_) return ensaiaSql(sql->sqlite.value(0), q);
    // Every row assigns in turn, so the last one stays; no row leaves the variables as they were.
    qint64 linhas = 0;
    QVariantList ultima;
    c_.percorre(sql->sqlite.value(0), &q.variaveis, [&](sqlite3_stmt* st) {
        ++linhas;
        ultima.clear();
        for (int k = 0; k < sqlite3_column_count(st); ++k) ultima << valorDaColuna(st, k);
    });
    // Values are taken from the last row in list order; without rows the variables keep their
    // values.
    if (linhas > 0)
        for (size_t k = 0; k < destinos.size(); ++k) destinos[k]->valor = ultima.value(qsizetype(k));
    c_.linhasAfetadas = linhas;
}

QVariantList Interpretador::argumentos(const Instrucao& i,
                                       const std::vector<std::pair<size_t, size_t>>& partes, Quadro& q)
{
    const Tokens& t = i.tokens;
    // All argument expressions are evaluated in one SELECT, one column each, in order; no row
    // gives an empty list.
    return avalia(i, Expressao, q,
                  [&] {
                      Tokens consulta{palavraChave("SELECT")};
                      for (const auto& [de, ate] : partes) {
                          if (consulta.size() > 1) consulta.push_back(simbolo(","));
                          consulta.insert(consulta.end(), t.begin() + qsizetype(de),
                                          t.begin() + qsizetype(ate));
                      }
                      return consulta;
                  })
        .value_or(QVariantList());
}

void Interpretador::levanta(const Instrucao& i, Quadro& q)
{
    const Tokens& t = i.tokens;
    if (t.size() < 3 || !t[1].ehSimbolo(u"(")) erroSintaxe(t, 1);
    const size_t fecha = tsql::fechaParenteses(t, 1);
    if (fecha == tsql::Nenhum) erroSintaxe(t, t.size());
    const auto partes = tsql::separaVirgulas(t, 2, fecha);
    // RAISERROR needs a message, a severity and a state; format arguments follow from the fourth
    // item on.
    if (partes.size() < 3) erroSintaxe(t, fecha);
    const QVariantList valores = argumentos(i, partes, q);
    // In rehearsal the arguments have been prepared and nothing is raised.
    if (ensaio_) return;
    // Format arguments start after the state, at index 3.
    const QString texto = formataMensagem(valores.value(0).toString(), valores.mid(3));
    const int severidade = valores.value(1).toInt();
    // Up to 10 a RAISERROR is an informational message; from 11 on it is an error.
    if (severidade <= 10) {
        mensagens_ << texto;
        return;
    }
    // The error uses number 50000, and as an ErroDeInstrucao it may be deferred outside TRY and
    // triggers.
    throw ErroDeInstrucao(texto, 50000);
}

void Interpretador::lanca(const Instrucao& i, Quadro& q)
{
    const Tokens& t = i.tokens;
    if (t.size() == 1) {
        // THROW without arguments: the error of the CATCH that runs it, again.
        if (c_.errosCapturados.empty()) erroSintaxe(t, 1);
        // Rethrows the very exception that CATCH caught, keeping its type and number.
        std::rethrow_exception(c_.errosCapturados.back().excecao);
    }
    const auto partes = tsql::separaVirgulas(t, 1, t.size());
    // THROW with arguments needs exactly a number, a message and a state.
    if (partes.size() != 3) erroSintaxe(t, t.size());
    const QVariantList valores = argumentos(i, partes, q);
    if (ensaio_) return;
    const qlonglong numero = valores.value(0).toLongLong();
    // Numbers outside 50000 to 2147483647 fail with SQL Server's own error instead of the one
    // asked for.
    if (numero < 50000 || numero > 2147483647)
        throw ErroDeLote(tsql::TextoSqlServer(MensagemSqlServer::NumeroDoThrow, QString::number(numero)),
                         tsql::NumeroSqlServer(MensagemSqlServer::NumeroDoThrow));
    // ErroDeLote is not deferred, so outside TRY a THROW ends the batch.
    throw ErroDeLote(valores.value(1).toString(), int(numero));
}

void Interpretador::executaProcedimento(const Instrucao& i, Quadro& q)
{
    const Tokens& t = i.tokens;
    size_t k = 1;
    Variavel* retorno = nullptr;
    // EXEC @r = proc … stores the routine's return value in @r.
    if (k + 1 < t.size() && t[k].tipo == TipoToken::Variavel && t[k + 1].ehSimbolo(u"=")) {
        retorno = &q.variaveis.exige(t[k].texto);
        k += 2;
    }
    const QString nome = tsql::leNome(t, k);
    if (nome.isEmpty()) erroSintaxe(t, k);
    std::vector<Argumento> argumentos;
    // Arguments may only be @variables, DEFAULT or literals; an expression is a syntax error.
    for (const auto& [inicio, ate] : tsql::separaVirgulas(t, k, t.size())) {
        Argumento a;
        size_t de = inicio, fim = ate;
        if (fim > de + 2 && t[de].tipo == TipoToken::Variavel && t[de + 1].ehSimbolo(u"=")) {
            a.parametro = t[de].texto;
            de += 2;
        }
        if (fim > de + 1 && (t[fim - 1].ehPalavra(u"OUTPUT") || t[fim - 1].ehPalavra(u"OUT"))) {
            a.saida = true;
            --fim;
        }
        if (fim == de + 1 && t[de].tipo == TipoToken::Variavel && !t[de].texto.startsWith(u"@@")) {
            a.variavel = &q.variaveis.exige(t[de].texto);
            // The variable's current value is passed in, so an OUTPUT parameter starts with what
            // the caller held.
            a.valor = a.variavel->valor;
        } else if (fim == de + 1 && t[de].ehPalavra(u"DEFAULT")) {
            a.padrao = true;
        } else if (const auto v = literal(t, de, fim)) {
            a.valor = *v;
        } else {
            erroSintaxe(t, de);
        }
        // Only a variable can receive an OUTPUT.
        if (a.saida && !a.variavel) a.saida = false;
        argumentos.push_back(std::move(a));
    }
    // The call runs one level deeper than the caller, which exigeNivel bounds.
    const int r = chamaRotina(nome, argumentos, q.nivel + 1);
    for (const Argumento& a : argumentos)
        if (a.saida && a.variavel) a.variavel->valor = converte(a.valor, a.variavel->tipoTexto);
    if (retorno) retorno->valor = converte(QVariant(r), retorno->tipoTexto);
}

int Interpretador::chamaRotina(const QString& nomeEscrito, std::vector<Argumento>& argumentos, int nivel)
{
    const QString nome = nomeSimples(nomeEscrito);
    // The depth is checked before anything else, including native routines.
    exigeNivel(nivel);
    QList<QVariant> valores;
    for (const Argumento& a : argumentos) valores << a.valor;
    if (nativo_) {
        // A native routine handles the name when it returns a result; its rows become the batch's
        // rows only if none are set yet.
        if (auto r = nativo_(nome, valores)) {
            if (r->linhas && !ex_->linhas) ex_->linhas = std::move(r->linhas);
            return r->retorno;
        }
    }
    // The routine stays alive while it runs, also if a nested call replaces it.
    const std::shared_ptr<RotinaCompilada> rotina = doCatalogo(nome, u"P");
    if (!rotina) FalhaSqlServer(MensagemSqlServer::ProcedimentoInexistente, nome);
    const Rotina& r = rotina->rotina;

    Quadro q;
    q.memo = &rotina->memo;
    q.nivel = nivel;
    std::vector<Variavel*> saidas(argumentos.size(), nullptr);
    std::vector<bool> informado(r.parametros.size(), false);
    bool nomeados = false;
    for (size_t k = 0; k < argumentos.size(); ++k) {
        Argumento& a = argumentos[k];
        const ParametroRotina* p = nullptr;
        if (!a.parametro.isEmpty()) {
            nomeados = true;
            p = r.parametro(a.parametro);
            if (!p) FalhaSqlServer(MensagemSqlServer::ParametroInexistente, a.parametro, r.nome);
        } else {
            // A positional argument after a named one is a syntax error, as on SQL Server.
            if (nomeados) erroSintaxe({}, 0);
            if (k >= r.parametros.size()) FalhaSqlServer(MensagemSqlServer::ArgumentosDemais, r.nome);
            p = &r.parametros[k];
        }
        // The index comes from the parameter's position in the routine's list, so named and
        // positional arguments mark the same slot.
        const size_t indice = size_t(p - r.parametros.data());
        if (a.saida && !p->saida) FalhaSqlServer(MensagemSqlServer::ParametroNaoESaida, p->nome);
        Variavel& v = q.variaveis.declara(p->nome, p->tipo, p->tipoLido);
        informado[indice] = !a.padrao;
        if (!a.padrao) v.valor = converte(a.valor, v.tipoTexto);
        if (a.saida) saidas[k] = &v;
    }
    for (size_t k = 0; k < r.parametros.size(); ++k) {
        const ParametroRotina& p = r.parametros[k];
        if (informado[k]) continue;
        Variavel* v = q.variaveis.acha(p.nome);
        if (!v) v = &q.variaveis.declara(p.nome, p.tipo, p.tipoLido);
        // A parameter with no argument and no default fails after being declared.
        if (!p.padrao) FalhaSqlServer(MensagemSqlServer::ParametroNaoInformado, r.nome, p.nome);
        const auto padrao = literal(*p.padrao, 0, p.padrao->size());
        // A default that is not a plain literal, such as an expression, leaves NULL.
        v->valor = padrao ? converte(*padrao, v->tipoTexto) : QVariant();
    }
    // A temporary table made by the procedure goes when it ends, as on SQL Server.
    const auto apagaTemporarias = [&] {
        // Rows read from them are kept in memory first: a table being read cannot be dropped.
        if (!q.temporarias.isEmpty() && ex_->linhas && !dynamic_cast<CursorMemoria*>(ex_->linhas.get()))
            ex_->linhas = EmMemoria(std::move(ex_->linhas));
        for (const QString& nome : std::as_const(q.temporarias)) {
            // Only tables still listed on the connection are dropped; one that the body already
            // dropped itself is skipped.
            if (!c_.temporarias.remove(nome.toUpper())) continue;
            c_.executa(QStringLiteral("DROP TABLE IF EXISTS temp.") + tsql::Tokenizador::nomeSqlite(nome));
        }
        if (!q.temporarias.isEmpty()) c_.sujaMemoria();
    };
    try {
        executa(r.corpo, q);
    } catch (...) {
        try {
            apagaTemporarias();
        } catch (const std::exception&) {
        }
        throw;
    }
    apagaTemporarias();
    for (size_t k = 0; k < argumentos.size(); ++k)
        if (saidas[k]) argumentos[k].valor = saidas[k]->valor;
    // A NULL or missing RETURN gives 0, and any other value is taken as an int.
    return q.valorRetornado.isNull() ? 0 : q.valorRetornado.toInt();
}

QVariant Interpretador::funcao(const QString& nome, const QVariantList& valores)
{
    // A local Execucao, so rows selected by the function body never reach the caller's results.
    Execucao ex; // a function returns no rows
    ex_ = &ex;
    // The guard decrements the counter on every way out, error included, so the increment below is
    // always undone.
    struct Sai {
        ~Sai() { --chamadasDeFuncao(); }
    } sai;
    exigeNivel(++chamadasDeFuncao());
    const std::shared_ptr<RotinaCompilada> rotina = doCatalogo(nome, u"FN");
    if (!rotina) FalhaSqlServer(MensagemSqlServer::NomeDeObjetoInvalido, nome);
    const Rotina& r = rotina->rotina;
    // A function needs exactly as many arguments as parameters; T-SQL function defaults are not
    // filled in here.
    if (valores.size() < qsizetype(r.parametros.size()))
        FalhaSqlServer(MensagemSqlServer::ArgumentosInsuficientes, r.nome);
    if (valores.size() > qsizetype(r.parametros.size()))
        FalhaSqlServer(MensagemSqlServer::ArgumentosDemais, r.nome);
    Quadro q;
    q.memo = &rotina->memo;
    q.nivel = chamadasDeFuncao();
    q.tipoRetorno = r.retorno;
    for (size_t k = 0; k < r.parametros.size(); ++k) {
        Variavel& v =
            q.variaveis.declara(r.parametros[k].nome, r.parametros[k].tipo, r.parametros[k].tipoLido);
        v.valor = converte(valores[qsizetype(k)], v.tipoTexto);
    }
    executa(r.corpo, q);
    // Unlike a batch, a function fails with an error that was deferred while its body ran.
    if (ex.erroAdiado) std::rethrow_exception(ex.erroAdiado);
    return q.valorRetornado;
}

int& Interpretador::chamadasDeFuncao()
{
    // Functions call one another from inside SQLite's statements, each through its own interpreter.
    thread_local int chamadas = 0;
    // The counter is per thread, so depth is counted across the separate interpreters that nested
    // function calls create on the same thread.
    return chamadas;
}

void Interpretador::exigeNivel(int nivel)
{
    if (nivel > NivelMaximo)
        throw ErroDeLote(tsql::TextoSqlServer(MensagemSqlServer::NivelExcedido),
                         tsql::NumeroSqlServer(MensagemSqlServer::NivelExcedido));
}

std::shared_ptr<RotinaCompilada> Interpretador::doCatalogo(const QString& nome, QStringView xtype)
{
    if (c_.memoria.suja) c_.validaMemoria();
    const CatalogoEmbutido catalogo = c_.catalogo();
    const CatalogoMemorizado memorizado(catalogo, c_);
    const auto objeto = memorizado.objeto(nome);
    // The object must exist and match the asked type: "P" for procedures, "FN" for functions.
    if (!objeto || objeto->xtype != xtype) return nullptr;
    return compilada(objeto->nome, objeto->texto);
}

std::shared_ptr<RotinaCompilada> Interpretador::compilada(const QString& nome, const QString& texto)
{
    // Cached by upper-case name and parsed again only when the stored text differs; callers
    // holding the old shared_ptr keep the old one alive.
    std::shared_ptr<RotinaCompilada>& c = cache_.rotinas[nome.toUpper()];
    if (!c || c->texto != texto) {
        auto nova = std::make_shared<RotinaCompilada>();
        nova->texto = texto;
        nova->rotina = LeRotina(texto);
        c = std::move(nova);
    }
    return c;
}

std::vector<std::shared_ptr<RotinaCompilada>> Interpretador::gatilhos(const AlvoDml& alvo)
{
    // The per-table trigger lists are dropped when the catalogue generation changes, while
    // compiled routines stay cached by text.
    if (cache_.geracao != c_.geracaoDoCatalogo()) {
        cache_.gatilhos.clear();
        cache_.geracao = c_.geracaoDoCatalogo();
    }
    const QString chave = alvo.tabela.toUpper();
    auto it = cache_.gatilhos.find(chave);
    if (it == cache_.gatilhos.end()) {
        std::vector<std::pair<QString, QString>> lidos;
        // Triggers are read in rowid order, so they fire in the order they were stored.
        c_.percorre(
            QStringLiteral(
                "SELECT nome, texto FROM pdvcat_objetos WHERE xtype = 'TR' AND tabela = ? COLLATE NOCASE "
                "ORDER BY rowid"),
            nullptr,
            [&](sqlite3_stmt* st) {
                lidos.emplace_back(valorDaColuna(st, 0).toString(), valorDaColuna(st, 1).toString());
            },
            {alvo.tabela});
        std::vector<std::shared_ptr<RotinaCompilada>> todos;
        for (const auto& [nome, texto] : lidos) todos.push_back(compilada(nome, texto));
        it = cache_.gatilhos.insert(chave, std::move(todos));
    }
    std::vector<std::shared_ptr<RotinaCompilada>> doEvento;
    for (const auto& g : *it)
        if (g->rotina.eventos.contains(alvo.evento)) doEvento.push_back(g);
    return doEvento;
}

qint64 Interpretador::escreveComGatilhos(const tsql::Traducao& t, const AlvoDml& alvo,
                                         const std::vector<std::shared_ptr<RotinaCompilada>>& disparados,
                                         Quadro& q, bool& disparou)
{
    const int profundidade = gatilhosAtivos_;
    // Firing triggers counts as one more level, so a chain of nested triggers stops at the same
    // depth limit as calls.
    exigeNivel(q.nivel + 1);
    // The capture tables and the SQLite trigger are created before the statement, so the
    // statement's rows land in them.
    for (const QString& s :
         CriaCaptura(alvo.tabela, c_.colunasNoArquivo(alvo.tabela), alvo.evento, profundidade))
        c_.executa(s);
    qint64 n = 0;
    // The count is that of the last translated statement.
    for (const QString& s : t.sqlite) n = c_.executaPreparada(s, {}, &q.variaveis);
    // The SQLite trigger is dropped before the T-SQL triggers run, so their own writes are not
    // captured at this depth.
    for (const QString& s : EncerraCaptura(profundidade)) c_.executa(s);
    // UPDATE(col) inside the triggers reads this entry; it is popped on both the normal and the
    // error path.
    c_.colunasAtualizadas.push_back(alvo.colunas);
    ++gatilhosAtivos_;
    disparou = true;
    try {
        for (const auto& g : disparados) {
            Quadro doGatilho;
            doGatilho.memo = &g->memo;
            doGatilho.nivel = q.nivel + 1;
            doGatilho.tabelaDoGatilho = g->rotina.tabela;
            doGatilho.profundidade = profundidade;
            // A trigger sees the count of its statement in @@ROWCOUNT.
            c_.linhasAfetadas = n;
            executa(g->rotina.corpo, doGatilho);
        }
    } catch (...) {
        --gatilhosAtivos_;
        c_.colunasAtualizadas.pop_back();
        throw;
    }
    --gatilhosAtivos_;
    c_.colunasAtualizadas.pop_back();
    // The capture tables are dropped only after every trigger ran without error.
    for (const QString& s : RemoveCaptura(profundidade)) c_.executa(s);
    return n;
}

void Interpretador::instrucaoSql(const Instrucao& i, Quadro& q)
{
    if (ensaio_) {
        // Only queries and writes are checked: other statements depend on what runs before them.
        const Tokens& t = i.tokens;
        // A statement that is not SELECT, INSERT, UPDATE, DELETE or WITH is skipped in rehearsal.
        if (t.empty() || !(t[0].ehPalavra(u"SELECT") || t[0].ehPalavra(u"INSERT") ||
                           t[0].ehPalavra(u"UPDATE") || t[0].ehPalavra(u"DELETE") || t[0].ehPalavra(u"WITH")))
            return;
        const auto feita = traducao(i, Principal, q, [&] { return i; });
        for (const QString& sql : feita->sqlite) ensaiaSql(sql, q);
        return;
    }
    // Held for the statement's run: a function it calls may fill the same memo again.
    const auto t = traducao(i, Principal, q, [&] { return i; });
    executaTraducao(i, *t, q);
}

void Interpretador::executaTraducao(const Instrucao& i, const tsql::Traducao& t, Quadro& q)
{
    // CREATE, ALTER and DROP mark the cached catalogue as stale, as do new table definitions from
    // the translation.
    const bool ddl = !i.tokens.empty() && (i.tokens[0].ehPalavra(u"CREATE") ||
                                           i.tokens[0].ehPalavra(u"ALTER") || i.tokens[0].ehPalavra(u"DROP"));
    if (ddl || !t.definicoesNovas.isEmpty()) c_.sujaMemoria();
    // A ROLLBACK inside a trigger does not run: it turns into a batch error whose text joins the
    // messages gathered so far.
    if (t.transacao == tsql::ControleTransacao::Desfaz && !q.tabelaDoGatilho.isEmpty()) {
        // SQL Server undoes the whole transaction and aborts the batch, after the trigger's messages.
        mensagens_ << tsql::TextoSqlServer(MensagemSqlServer::TransacaoTerminadaNoGatilho);
        throw ErroDeLote(mensagens_.join(u'\n'),
                         tsql::NumeroSqlServer(MensagemSqlServer::TransacaoTerminadaNoGatilho));
    }
    c_.controla(t.transacao);
    if (t.identidadeExplicita) {
        const auto& [tabela, ligada] = *t.identidadeExplicita;
        QString& atual = c_.identidadeExplicita;
        // Turning identity insert on for a second table while another has it on fails; turning it
        // off clears the setting only when it names that same table.
        if (ligada && !atual.isEmpty() && atual.compare(tabela, Qt::CaseInsensitive) != 0)
            FalhaSqlServer(MensagemSqlServer::IdentidadeJaLigada, atual, tabela);
        if (ligada)
            atual = tabela;
        else if (atual.compare(tabela, Qt::CaseInsensitive) == 0)
            atual.clear();
    }
    // A statement that gives an identity value fails unless identity insert is on for its table.
    if (t.identidadeInformada &&
        c_.identidadeExplicita.compare(t.tabelaComIdentidade, Qt::CaseInsensitive) != 0)
        throw ErroDeInstrucao(
            tsql::TextoSqlServer(MensagemSqlServer::IdentidadeDesligada, t.tabelaComIdentidade));
    if (t.sqlite.isEmpty()) return;
    // Creating or dropping a #table runs atomically, and the connection's list of temporary tables
    // is updated only after it succeeds.
    if (t.temporariaCriada || !t.temporariaRemovida.isEmpty()) {
        c_.atomico([&] {
            for (const QString& s : t.sqlite) c_.executa(s);
            return 0;
        });
        if (t.temporariaCriada) {
            c_.temporarias.insert(t.temporariaCriada->nome.toUpper(), *t.temporariaCriada);
            // A #table created inside a procedure is remembered in its frame so that chamaRotina
            // drops it at the end.
            q.temporarias << t.temporariaCriada->nome;
        } else {
            c_.temporarias.remove(t.temporariaRemovida.toUpper());
        }
        return;
    }
    // Several statements, new definitions or no returned rows mean a write; a single statement
    // returning rows is run as a query below.
    if (t.sqlite.size() > 1 || !t.definicoesNovas.isEmpty() || !t.retornaLinhas) {
        // Writes take the write lock before reading: a transaction that starts by reading cannot
        // wait for another process's write in WAL mode, and would fail "database is locked".
        const auto alvo = AlvoDaInstrucao(i.tokens);
        std::vector<std::shared_ptr<RotinaCompilada>> disparados;
        // Nested triggers fire; a trigger's own table does not fire it again (RECURSIVE_TRIGGERS OFF).
        if (alvo && alvo->tabela.compare(q.tabelaDoGatilho, Qt::CaseInsensitive) != 0)
            disparados = gatilhos(*alvo);
        bool noGatilho = false;
        qint64 afetadas = 0;
        try {
            afetadas = c_.atomico([&] {
                for (const auto& [tabela, definicao] : t.definicoesNovas)
                    c_.redefineTabela(tabela, definicao);
                if (!disparados.empty()) return escreveComGatilhos(t, *alvo, disparados, q, noGatilho);
                qint64 n = 0;
                for (const QString& s : t.sqlite) n = c_.executaPreparada(s, {}, &q.variaveis);
                return n;
            });
        } catch (const ErroBanco& e) {
            // An error raised before the triggers ran, or one raised inside a trigger frame,
            // propagates as it is; only the outermost statement that fired triggers undoes
            // everything.
            if (!noGatilho || !q.tabelaDoGatilho.isEmpty()) throw;
            // An error in a trigger undoes the whole transaction and ends the batch, as on SQL Server.
            const QString texto = e.texto();
            const int numero = NumeroDoErro(e);
            try {
                // A failure while undoing is dropped so that the trigger's error is what is
                // reported.
                c_.desfazTudo();
            } catch (const std::exception&) {
            }
            mensagens_.clear();
            throw ErroDeLote(texto, numero);
        }
        // The count is recorded only when the target is known and either there is one statement or
        // triggers fired.
        if (alvo && (t.sqlite.size() == 1 || !disparados.empty())) {
            // The caller counts its own statements' rows, not those its triggers wrote.
            if (q.tabelaDoGatilho.isEmpty()) ex_->afetadas = int(std::max(ex_->afetadas, 0) + afetadas);
            c_.linhasAfetadas = afetadas;
        }
        if (!t.tabelaComIdentidade.isEmpty() && afetadas > 0) {
            QVariant atual;
            // After rows were written to a table with an identity, the last identity is read back
            // from the identity catalogue.
            c_.percorre(QStringLiteral("SELECT atual FROM pdvcat_identidade WHERE tabela = ?"), nullptr,
                        [&](sqlite3_stmt* st) { atual = valorDaColuna(st, 0); }, {t.tabelaComIdentidade});
            if (!atual.isNull()) c_.ultimaIdentidade = atual.toLongLong();
        }
        return;
    }
    std::unique_ptr<Cursor> linhas = c_.consulta(t.sqlite.first(), {}, &q.variaveis);
    // The query's SQL is recorded only when it runs at the outermost level.
    if (q.nivel == 0) ex_->consultaSimples = t.sqlite.first();
    // As on SQL Server, the batch's result is its first result set.
    if (!ex_->linhas) ex_->linhas = std::move(linhas);
}

} // namespace pdv::embutido
