/*
 * Splits a T-SQL batch into a tree of Instrucao. SeparaLote tokenizes the batch; SeparaTokens then
 * asks Separador for one statement after another. Separador descends recursively: instrucao
 * handles IF and WHILE, BEGIN TRY with its CATCH, and BEGIN ... END through bloco and ate. For a
 * simple statement, fim finds the end at the first token, outside parentheses, that can start
 * another statement. Every method returns the index just past what it read; a return equal to the
 * start means nothing was read, and the callers report a syntax error there.
 */
#include "data/embutido/tsql/SeparadorLote.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/PalavrasChave.h"
#include "data/embutido/tsql/Tokenizador.h"

#include <QStringList>

namespace pdv::tsql {

namespace {

// Splits the significant tokens of a batch into statements; T-SQL needs no ";" between them.
class Separador {
public:
    // Holds references: the tokens and the text must outlive the Separador, as they do in
    // SeparaTokens.
    Separador(const Tokens& t, const QString& fonte) : t_(t), fonte_(fonte) {}

    // Appends what it reads to `saida`. A plain BEGIN ... END adds its inner statements directly,
    // with no node of its own. An END or ELSE is left unread and returns `i` unchanged.
    size_t instrucao(size_t i, std::vector<Instrucao>& saida)
    {
        while (i < t_.size() && t_[i].ehSimbolo(u";")) ++i;
        if (i >= t_.size()) return i;
        if (palavra(t_, i, u"END") || palavra(t_, i, u"ELSE"))
            return i; // not a statement: the caller decides
        if (palavra(t_, i, u"IF") || palavra(t_, i, u"WHILE")) {
            Instrucao c;
            c.forma = palavra(t_, i, u"IF") ? FormaInstrucao::Se : FormaInstrucao::Enquanto;
            c.fonte = fonte_;
            // The condition ends where fim finds a new statement: in "IF @a > 1 SELECT 1", the
            // condition is "@a > 1" and the body is SELECT 1.
            const size_t fimCondicao = fim(i);
            c.condicao = fatia(t_, i + 1, fimCondicao);
            // "IF" followed directly by a statement has an empty condition.
            if (c.condicao.empty()) erroSintaxe(t_, fimCondicao);
            size_t j = bloco(fimCondicao, c.entao);
            if (c.forma == FormaInstrucao::Se) {
                while (j < t_.size() && t_[j].ehSimbolo(u";")) ++j;
                if (palavra(t_, j, u"ELSE")) j = bloco(j + 1, c.senao);
            }
            saida.push_back(std::move(c));
            return j;
        }
        if (palavra(t_, i, u"BEGIN") && palavra(t_, i + 1, u"TRY")) {
            Instrucao c;
            c.forma = FormaInstrucao::Tente;
            c.fonte = fonte_;
            // The TRY part runs to END TRY, and BEGIN CATCH must follow it right away.
            size_t j = ate(i + 2, u"TRY", c.entao);
            if (!palavra(t_, j, u"BEGIN") || !palavra(t_, j + 1, u"CATCH")) erroSintaxe(t_, j);
            j = ate(j + 2, u"CATCH", c.senao);
            saida.push_back(std::move(c));
            return j;
        }
        if (abreBloco(i)) return bloco(i, saida);
        const size_t j = fim(i);
        Instrucao simples;
        simples.tokens = fatia(t_, i, j);
        simples.fonte = fonte_;
        saida.push_back(std::move(simples));
        return j;
    }

private:
    // BEGIN of a BEGIN ... END block (not BEGIN TRAN, TRY or CATCH).
    bool abreBloco(size_t i) const
    {
        // BEGIN TRAN, TRANSACTION, DISTRIBUTED, TRY and CATCH are not blocks.
        return palavra(t_, i, u"BEGIN") && !palavra(t_, i + 1, u"TRAN") &&
               !palavra(t_, i + 1, u"TRANSACTION") && !palavra(t_, i + 1, u"DISTRIBUTED") &&
               !palavra(t_, i + 1, u"TRY") && !palavra(t_, i + 1, u"CATCH");
    }

    // The statements from `i` to END `fecho` (TRY or CATCH); one past that END.
    size_t ate(size_t i, QStringView fecho, std::vector<Instrucao>& saida)
    {
        for (;;) {
            while (i < t_.size() && t_[i].ehSimbolo(u";")) ++i;
            if (i >= t_.size()) erroSintaxe(t_, i);
            // Example: "END TRY" returns the index just past both tokens.
            if (palavra(t_, i, u"END") && palavra(t_, i + 1, fecho)) return i + 2;
            const size_t antes = i;
            i = instrucao(i, saida);
            // A stray END or ELSE inside the part.
            if (i == antes) erroSintaxe(t_, i);
        }
    }

    // Reads the body of IF, WHILE or ELSE: either a BEGIN ... END block, whose statements go into
    // `saida` and which returns past END, or one statement.
    size_t bloco(size_t i, std::vector<Instrucao>& saida)
    {
        if (abreBloco(i)) {
            ++i;
            while (i < t_.size() && !palavra(t_, i, u"END")) {
                const size_t antes = i;
                i = instrucao(i, saida);
                while (i < t_.size() && t_[i].ehSimbolo(u";")) ++i;
                if (i == antes) erroSintaxe(t_, i);
            }
            // The tokens ran out before the END.
            if (i >= t_.size()) erroSintaxe(t_, i);
            return i + 1;
        }
        // IF, WHILE or ELSE with nothing after them.
        if (i >= t_.size()) erroSintaxe(t_, i);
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
        // `nivel` counts open parentheses and `casos` counts open CASEs. Example: in "SELECT CASE
        // WHEN a THEN 1 ELSE 2 END FROM t PRINT 'x'", the ELSE and END belong to the CASE, and
        // PRINT ends the SELECT.
        int nivel = 0, casos = 0;
        bool viuSelect = false, viuValues = false;
        for (size_t k = i + 1; k < t_.size(); ++k) {
            const Token& x = t_[k];
            if (x.ehSimbolo(u"(")) ++nivel;
            if (x.ehSimbolo(u")")) --nivel;
            // Nothing inside parentheses ends the statement, so a SELECT in a subquery stays in.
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
            // VALUES is noted before this check and SELECT only after it, so the first SELECT of
            // an INSERT is still checked as unseen.
            if (comeca(k, primeiro, viuSelect, viuValues)) return k;
            if (x.ehPalavra(u"SELECT")) viuSelect = true;
        }
        return t_.size();
    }

    // Example: in "INSERT INTO t SELECT ...", the SELECT is part of the INSERT. In "INSERT INTO t
    // VALUES (1) SELECT 2", it starts a new statement. With WITH or EXPLAIN, the first SELECT
    // belongs to them; a later one starts anew.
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
        // UPDATE(col) in a trigger's condition is a function.
        if (x.ehPalavra(u"UPDATE") && k + 1 < t_.size() && t_[k + 1].ehSimbolo(u"(")) return false;
        if (x.ehPalavra(u"INSERT") || x.ehPalavra(u"DELETE") || x.ehPalavra(u"UPDATE")) {
            // ON DELETE CASCADE | NO ACTION | SET NULL: the action of a foreign key.
            const bool acao =
                antes.ehPalavra(u"ON") &&
                (palavra(t_, k + 1, u"CASCADE") || palavra(t_, k + 1, u"NO") || palavra(t_, k + 1, u"SET"));
            // A comma, FOR, AFTER or OF before the word makes it part of a list of events, as in a
            // trigger's "FOR INSERT, UPDATE".
            return !(acao || antes.ehSimbolo(u",") || antes.ehPalavra(u"FOR") || antes.ehPalavra(u"AFTER") ||
                     antes.ehPalavra(u"OF"));
        }
        // Only when the next word is an object kind, as in "DROP TABLE".
        if (x.ehPalavra(u"CREATE") || x.ehPalavra(u"ALTER") || x.ehPalavra(u"DROP"))
            return k + 1 < t_.size() && EhPalavraDe(t_[k + 1], ClassePalavra::TipoDeObjeto);
        // The SET of UPDATE ... SET and of "ON DELETE SET" or "ON UPDATE SET" stays in the
        // statement.
        if (x.ehPalavra(u"SET"))
            return !primeiro.ehPalavra(u"UPDATE") && !antes.ehPalavra(u"DELETE") &&
                   !antes.ehPalavra(u"UPDATE");
        return EhPalavraDe(x, ClassePalavra::IniciaInstrucao);
    }

    const Tokens& t_;
    const QString& fonte_;
};

} // namespace

// Only the significant tokens reach the separator; the whole text goes along as each statement's
// `fonte`.
std::vector<Instrucao> SeparaLote(const QString& lote)
{
    return SeparaTokens(Tokenizador::significativos(lote), lote);
}

std::vector<Instrucao> SeparaTokens(const Tokens& t, const QString& lote)
{
    Separador s(t, lote);
    std::vector<Instrucao> saida;
    size_t i = 0;
    // Each call must move on, or the loop would not end.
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

} // namespace pdv::tsql
