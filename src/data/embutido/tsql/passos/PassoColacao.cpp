#include "data/embutido/tsql/passos/PassoColacao.h"

#include "data/embutido/tsql/Esquema.h"
#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/Funcoes.h"
#include "data/embutido/tsql/TipoDeclarado.h"

#include <algorithm>
#include <set>

namespace pdv::tsql {

namespace {

bool umDos(const Token& t, std::initializer_list<QStringView> simbolos)
{
    return t.tipo == TipoToken::Simbolo &&
           std::find(simbolos.begin(), simbolos.end(), t.texto) != simbolos.end();
}

bool comparacao(const Token& t)
{
    return umDos(t, {u"=", u"<>", u"!=", u"<", u">", u"<=", u">="}) || t.ehPalavra(u"LIKE");
}

// An operator that binds tighter than a comparison, or a qualifier's dot: what it touches is
// part of a larger operand.
bool prende(const Token& t)
{
    return umDos(t, {u".", u"+", u"-", u"*", u"/", u"%", u"||", u"&", u"|", u"^"}) || t.ehPalavra(u"COLLATE");
}

class Marcador {
public:
    explicit Marcador(Contexto& ctx) : ctx_(ctx), t_(ctx.tokens), emVolta_(t_.size(), Nenhum)
    {
        // The "(" around each token, in one pass: a long VALUES list asks it of every literal.
        std::vector<size_t> abertos;
        for (size_t i = 0; i < t_.size(); ++i) {
            if (!abertos.empty()) emVolta_[i] = abertos.back();
            if (t_[i].ehSimbolo(u"(")) abertos.push_back(i);
            if (t_[i].ehSimbolo(u")") && !abertos.empty()) abertos.pop_back();
        }
    }

    void marca()
    {
        for (size_t i = 0; i < t_.size(); ++i) {
            if (t_[i].tipo == TipoToken::Texto)
                literal(i);
            else if (t_[i].ehNome() && i + 1 < t_.size() && t_[i + 1].ehSimbolo(u"("))
                funcao(i);
            else if (t_[i].ehSimbolo(u"||"))
                concatenacao(i);
        }
    }

    void aplica()
    {
        Tokens saida;
        saida.reserve(t_.size() + 2 * depois_.size());
        for (size_t i = 0; i < t_.size(); ++i) {
            saida.push_back(std::move(t_[i]));
            if (depois_.count(i)) {
                saida.push_back(Token::palavra(QStringLiteral("COLLATE")));
                saida.push_back(Token::palavra(Esquema::Colacao));
            }
        }
        t_ = std::move(saida);
    }

private:
    void literal(size_t i)
    {
        // An alias ("AS 'total'", "'total' = expression") and the type of PDV_CONVERT are no values.
        if (i > 0 && t_[i - 1].ehPalavra(u"AS")) return;
        if (i + 1 < t_.size() && t_[i + 1].ehSimbolo(u"=") && i > 0 &&
            (t_[i - 1].ehPalavra(u"SELECT") || t_[i - 1].ehPalavra(u"DISTINCT")))
            return;
        if (i >= 2 && t_[i - 1].ehSimbolo(u"(") && t_[i - 2].ehPalavra(u"PDV_CONVERT")) return;
        // A text CONVERT reads with a style becomes a date.
        if (t_[i].protegido) return;
        valor(i, i);
    }

    void funcao(size_t nome)
    {
        const size_t fecha = fechaParenteses(t_, nome + 1);
        if (fecha == Nenhum) return;
        const Funcao* f = FuncaoTsql(t_[nome].texto);
        if (!f) return;
        bool texto = f->resultado == ResultadoFuncao::Texto;
        if (f->resultado == ResultadoFuncao::DoTipoConvertido && nome + 2 < t_.size() &&
            t_[nome + 2].tipo == TipoToken::Texto) {
            try {
                texto = TipoDeclarado::le(t_[nome + 2].texto).texto();
            } catch (const std::exception&) {
            }
        }
        if (texto) valor(nome, fecha);
    }

    // "a || b": the result takes the collation when its right operand carries one.
    void concatenacao(size_t i)
    {
        size_t j = i + 1;
        if (j >= t_.size()) return;
        if (t_[j].ehSimbolo(u"(")) {
            if (const size_t fecha = fechaParenteses(t_, j); fecha != Nenhum) depois_.insert(fecha);
            return;
        }
        if (t_[j].ehPalavra(u"CASE")) {
            // The whole CASE ... END is the operand.
            int nivel = 0;
            for (size_t k = j; k < t_.size(); ++k) {
                if (t_[k].ehPalavra(u"CASE")) ++nivel;
                if (t_[k].ehPalavra(u"END") && --nivel == 0) {
                    depois_.insert(k);
                    break;
                }
            }
            return;
        }
        if (!t_[j].ehNome() || (j + 1 < t_.size() && t_[j + 1].ehSimbolo(u"("))) return;
        while (j + 2 < t_.size() && t_[j + 1].ehSimbolo(u".") && t_[j + 2].ehNome()) j += 2;
        depois_.insert(j);
    }

    void valor(size_t de, size_t ate)
    {
        if (!comparadoComColuna(de, ate)) depois_.insert(ate);
    }

    // A column of the statement's tables that ends at `fim` and is a whole operand on its left.
    bool colunaTerminaEm(size_t fim)
    {
        if (!t_[fim].ehNome()) return false;
        size_t inicio = fim;
        QString qualificador;
        if (fim >= 2 && t_[fim - 1].ehSimbolo(u".")) {
            if (!t_[fim - 2].ehNome()) return false;
            qualificador = t_[fim - 2].texto;
            inicio = fim - 2;
        }
        if (inicio > 0 && prende(t_[inicio - 1])) return false;
        return ctx_.classeDaColuna(qualificador, t_[fim].texto).has_value();
    }

    // The same, starting at `inicio` and a whole operand on its right.
    bool colunaComecaEm(size_t inicio)
    {
        if (inicio >= t_.size() || !t_[inicio].ehNome()) return false;
        size_t fim = inicio;
        QString qualificador;
        if (inicio + 2 < t_.size() && t_[inicio + 1].ehSimbolo(u".")) {
            if (!t_[inicio + 2].ehNome()) return false;
            qualificador = t_[inicio].texto;
            fim = inicio + 2;
        }
        if (fim + 1 < t_.size() && (prende(t_[fim + 1]) || t_[fim + 1].ehSimbolo(u"("))) return false;
        return ctx_.classeDaColuna(qualificador, t_[fim].texto).has_value();
    }

    bool comparadoComColuna(size_t de, size_t ate)
    {
        if (de >= 2 && comparacao(t_[de - 1]) && colunaTerminaEm(de - 2)) return true;
        if (ate + 2 < t_.size() && comparacao(t_[ate + 1]) && colunaComecaEm(ate + 2)) return true;
        if (de >= 3 && t_[de - 1].ehPalavra(u"LIKE") && t_[de - 2].ehPalavra(u"NOT") &&
            colunaTerminaEm(de - 3))
            return true;
        // col BETWEEN v AND v
        if (de >= 2 && t_[de - 1].ehPalavra(u"BETWEEN") && colunaTerminaEm(de - 2)) return true;
        if (de >= 4 && t_[de - 1].ehPalavra(u"AND") && t_[de - 3].ehPalavra(u"BETWEEN") &&
            colunaTerminaEm(de - 4))
            return true;
        // col [NOT] IN (v, v, ...)
        const size_t abre = emVolta_[de];
        if (abre == Nenhum || abre < 2 || !t_[abre - 1].ehPalavra(u"IN")) return false;
        const size_t coluna = t_[abre - 2].ehPalavra(u"NOT") ? abre - 3 : abre - 2;
        return coluna < abre && colunaTerminaEm(coluna);
    }

    Contexto& ctx_;
    Tokens& t_;
    std::vector<size_t> emVolta_; // the "(" whose list holds each token; Nenhum at depth 0
    std::set<size_t> depois_;     // indexes the collation follows
};

} // namespace

void PassoColacao::exec(Contexto& ctx) const
{
    Marcador m(ctx);
    m.marca();
    m.aplica();
}

} // namespace pdv::tsql
