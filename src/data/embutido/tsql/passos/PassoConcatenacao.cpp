#include "data/embutido/tsql/passos/PassoConcatenacao.h"

#include "data/embutido/tsql/Ferramentas.h"

namespace pdv::tsql {

namespace {

enum class Natureza { Texto, Numero, Desconhecida };

const QStringList& funcoesDeTexto()
{
    static const QStringList f = {
        QStringLiteral("LEFT"),     QStringLiteral("RIGHT"),   QStringLiteral("UPPER"),
        QStringLiteral("LOWER"),    QStringLiteral("LTRIM"),   QStringLiteral("RTRIM"),
        QStringLiteral("TRIM"),     QStringLiteral("REPLACE"), QStringLiteral("SUBSTRING"),
        QStringLiteral("SUBSTR"),   QStringLiteral("CHAR"),    QStringLiteral("NCHAR"),
        QStringLiteral("STR"),      QStringLiteral("SPACE"),   QStringLiteral("REPLICATE"),
        QStringLiteral("NEWID"),    QStringLiteral("CONCAT"),  QStringLiteral("QUOTENAME"),
        QStringLiteral("DATENAME"), QStringLiteral("REVERSE"), QStringLiteral("STUFF"),
        QStringLiteral("FORMAT")};
    return f;
}

const QStringList& funcoesDeNumero()
{
    static const QStringList f = {
        QStringLiteral("LEN"),      QStringLiteral("DATALENGTH"), QStringLiteral("CHARINDEX"),
        QStringLiteral("DAY"),      QStringLiteral("MONTH"),      QStringLiteral("YEAR"),
        QStringLiteral("DATEPART"), QStringLiteral("DATEDIFF"),   QStringLiteral("ABS"),
        QStringLiteral("ROUND"),    QStringLiteral("FLOOR"),      QStringLiteral("CEILING"),
        QStringLiteral("COUNT"),    QStringLiteral("SUM"),        QStringLiteral("AVG"),
        QStringLiteral("POWER"),    QStringLiteral("SQRT"),       QStringLiteral("SIGN"),
        QStringLiteral("ASCII"),    QStringLiteral("UNICODE"),    QStringLiteral("ISNUMERIC")};
    return f;
}

// Words before "(" that do not make it a function call.
bool chave(const Token& t)
{
    static const QStringList chaves = {
        QStringLiteral("SELECT"), QStringLiteral("WHERE"),  QStringLiteral("AND"),    QStringLiteral("OR"),
        QStringLiteral("NOT"),    QStringLiteral("ON"),     QStringLiteral("THEN"),   QStringLiteral("ELSE"),
        QStringLiteral("WHEN"),   QStringLiteral("IN"),     QStringLiteral("AS"),     QStringLiteral("FROM"),
        QStringLiteral("SET"),    QStringLiteral("VALUES"), QStringLiteral("RETURN"), QStringLiteral("BY"),
        QStringLiteral("HAVING"), QStringLiteral("EXISTS"), QStringLiteral("CASE"),   QStringLiteral("IS"),
        QStringLiteral("LIKE"),   QStringLiteral("BETWEEN")};
    return t.tipo == TipoToken::Palavra && chaves.contains(t.texto, Qt::CaseInsensitive);
}

// Decides whether the operands around each "+" are texts.
class Analise {
public:
    explicit Analise(Contexto& ctx) : ctx_(ctx), t_(ctx.tokens) {}

    // Nature of the operand that starts at `i` (and the index just past it).
    Natureza operandoDepois(size_t i, size_t* fimOperando = nullptr)
    {
        if (i >= t_.size()) return Natureza::Desconhecida;
        const Token& k = t_[i];
        if (fimOperando) *fimOperando = i + 1;
        if (k.tipo == TipoToken::Texto) return Natureza::Texto;
        if (k.tipo == TipoToken::Numero) return Natureza::Numero;
        if ((k.ehSimbolo(u"-") || k.ehSimbolo(u"+")) && i + 1 < t_.size() &&
            t_[i + 1].tipo == TipoToken::Numero)
            return Natureza::Numero;
        if (k.ehSimbolo(u"(")) {
            const size_t fim = fechaParenteses(t_, i);
            if (fim == Nenhum) return Natureza::Desconhecida;
            if (fimOperando) *fimOperando = fim + 1;
            return expressao(i + 1, fim);
        }
        if (!k.ehNome()) return Natureza::Desconhecida;
        if (i + 1 < t_.size() && t_[i + 1].ehSimbolo(u"(") && !chave(k)) {
            const size_t fim = fechaParenteses(t_, i + 1);
            if (fim == Nenhum) return Natureza::Desconhecida;
            if (fimOperando) *fimOperando = fim + 1;
            return funcao(i, fim);
        }
        if (k.ehPalavra(u"CASE")) return caso(i);
        if (i + 2 < t_.size() && t_[i + 1].ehSimbolo(u".") && t_[i + 2].ehNome()) {
            if (fimOperando) *fimOperando = i + 3;
            return coluna(k.texto, t_[i + 2].texto);
        }
        return coluna({}, k.texto);
    }

    // Nature of the operand that ends at `i`.
    Natureza operandoAntes(size_t i)
    {
        if (i >= t_.size()) return Natureza::Desconhecida;
        size_t inicio = i;
        if (t_[i].ehSimbolo(u")")) {
            inicio = abreParenteses(t_, i);
            if (inicio == Nenhum) return Natureza::Desconhecida;
            if (inicio > 0 && t_[inicio - 1].ehNome() && !chave(t_[inicio - 1])) --inicio; // a function call
        } else if (i >= 2 && t_[i - 1].ehSimbolo(u".") && t_[i - 2].ehNome()) {
            inicio = i - 2;
        } else if (t_[i].ehPalavra(u"END")) {
            return Natureza::Desconhecida;
        } else if (t_[i].tipo == TipoToken::Numero && i >= 1 && t_[i - 1].ehSimbolo(u"-") &&
                   (i < 2 || t_[i - 2].tipo == TipoToken::Simbolo)) {
            inicio = i - 1;
        }
        // The left side of a chain already joined as text is text.
        if (inicio > 0 && t_[inicio - 1].ehSimbolo(u"||")) return Natureza::Texto;
        return operandoDepois(inicio);
    }

private:
    Natureza expressao(size_t de, size_t ate)
    {
        int nivel = 0;
        for (size_t k = de; k < ate; ++k) {
            if (t_[k].ehSimbolo(u"(")) ++nivel;
            if (t_[k].ehSimbolo(u")")) --nivel;
            if (nivel == 0 && t_[k].ehSimbolo(u"||")) return Natureza::Texto;
        }
        return operandoDepois(de);
    }

    Natureza funcao(size_t nome, size_t fim)
    {
        const QString f = t_[nome].texto.toUpper();
        if (funcoesDeTexto().contains(f)) return Natureza::Texto;
        if (funcoesDeNumero().contains(f)) return Natureza::Numero;
        if (f == u"PDV_CONVERT" && nome + 2 < fim && t_[nome + 2].tipo == TipoToken::Texto) {
            switch (classeDoTipo(t_[nome + 2].texto)) {
            case ClasseTipo::Texto:
                return Natureza::Texto;
            case ClasseTipo::Inteiro:
            case ClasseTipo::Decimal:
            case ClasseTipo::Logico:
                return Natureza::Numero;
            default:
                return Natureza::Desconhecida;
            }
        }
        if (f == u"COALESCE" || f == u"IFNULL" || f == u"ISNULL" || f == u"MIN" || f == u"MAX" ||
            f == u"NULLIF") {
            const auto args = separaVirgulas(t_, nome + 2, fim);
            for (const auto& [de, ate] : args) {
                const Natureza n = expressao(de, ate);
                if (n != Natureza::Desconhecida) return n;
            }
        }
        return Natureza::Desconhecida;
    }

    Natureza caso(size_t inicio)
    {
        int nivel = 0;
        for (size_t k = inicio + 1; k < t_.size(); ++k) {
            if (t_[k].ehPalavra(u"CASE")) ++nivel;
            if (t_[k].ehPalavra(u"END") && nivel-- == 0) break;
            if (nivel == 0 && (t_[k].ehPalavra(u"THEN") || t_[k].ehPalavra(u"ELSE"))) {
                const Natureza n = operandoDepois(k + 1);
                if (n != Natureza::Desconhecida) return n;
            }
        }
        return Natureza::Desconhecida;
    }

    Natureza coluna(const QString& qualificador, const QString& nome)
    {
        const auto classe = ctx_.classeDaColuna(qualificador, nome);
        if (!classe) return Natureza::Desconhecida;
        switch (*classe) {
        case ClasseTipo::Texto:
            return Natureza::Texto;
        case ClasseTipo::Inteiro:
        case ClasseTipo::Decimal:
        case ClasseTipo::Logico:
            return Natureza::Numero;
        default:
            return Natureza::Desconhecida;
        }
    }

    Contexto& ctx_;
    Tokens& t_;
};

} // namespace

void PassoConcatenacao::exec(Contexto& ctx) const
{
    if (ctx.tratado) return;
    Analise analise(ctx);
    Tokens& t = ctx.tokens;
    for (size_t i = 1; i + 1 < t.size(); ++i) {
        if (!t[i].ehSimbolo(u"+")) continue;
        // A sign, not an operator: after "(", ",", an operator or a keyword.
        const Token& antes = t[i - 1];
        if ((antes.tipo == TipoToken::Simbolo && !antes.ehSimbolo(u")")) ||
            (antes.tipo == TipoToken::Palavra &&
             (antes.ehPalavra(u"SELECT") || antes.ehPalavra(u"THEN") || antes.ehPalavra(u"ELSE") ||
              antes.ehPalavra(u"WHEN") || antes.ehPalavra(u"RETURN"))))
            continue;
        const Natureza esquerda = analise.operandoAntes(i - 1);
        const Natureza direita = analise.operandoDepois(i + 1);
        // T-SQL converts a text to a number when the other operand is a number.
        const bool texto = (esquerda == Natureza::Texto && direita != Natureza::Numero) ||
                           (direita == Natureza::Texto && esquerda != Natureza::Numero);
        if (texto) t[i].texto = QStringLiteral("||");
    }
}

} // namespace pdv::tsql
