/*
 * Turns stored field values into the text the grids show, driven by the exibicao.txt catalogue.
 * Each section of the catalogue is a handler that names its model.field keys, a number format, or
 * code-to-text pairs with a reading rule and a fallback for unknown codes. CatalogoExibicao::Le
 * parses the text and indexes the handlers by upper-case key. Padrao holds the one catalogue read
 * from resources, and doCampo finds a field's handler, whose texto method then renders each value.
 */
#include "datamodule/exibicao/ExibicaoCampos.h"

#include "core/Conversoes.h"
#include "core/Excecoes.h"
#include "core/LinhasDeDados.h"
#include "core/Recursos.h"
#include "core/UtilPadrao.h"

#include <cstdlib>

namespace pdv {

namespace {

Currency valorDe(const QVariant& valor)
{
    if (valor.isNull()) return Currency();
    bool ok = false;
    const double d = valor.toDouble(&ok);
    // A numeric variant goes through double. Any other value is parsed as currency text by
    // StrToCurr2, and a null value is zero.
    return ok ? Currency::deDouble(d) : StrToCurr2(valor.toString());
}

bool inteiro(Currency v)
{
    return v.bruto() % Currency::Escala == 0;
}

QString entreAspas(const QString& texto)
{
    return u'\'' + texto + u'\'';
}

// The stock ledger's exceptions to its table, shown without the cancelled prefix.
QString movimentoEstoque(const QString& gravado, const QString* textoDoPar)
{
    const QString aparado = gravado.trimmed();
    if (aparado == u"VED") return QStringLiteral("Dev.Venda");
    // Only an untrimmed three-character value ending in '-' counts as cancelled. For example,
    // "EN-" gives "Baixa de Encomenda".
    const bool cancelado = gravado.size() == 3 && gravado.at(2) == u'-';
    const QString par = gravado.left(2);
    if (par == u"EN") return cancelado ? QStringLiteral("Baixa de Encomenda") : QStringLiteral("Encomenda");
    if (par == u"CE") return QStringLiteral("Cancel. de Encomenda");
    // A pair with no entry in the handler's codes is shown as the bare two letters.
    if (!textoDoPar) return par;
    return (cancelado ? QStringLiteral("Cnc. ") : QString()) + *textoDoPar;
}

} // namespace

QString ExibicaoCampo::texto(const QVariant& valor) const
{
    if (formato != Formato::Nenhum) return formatado(valor);
    return codificado(valor.isNull() ? QString() : valor.toString());
}

QString ExibicaoCampo::formatado(const QVariant& valor) const
{
    const Currency v = valorDe(valor);
    switch (formato) {
    case Formato::Nenhum:
        break;
    case Formato::Dinheiro:
        return CurrToStr2(2, false, v);
    case Formato::Casas:
        return CurrToStr2(casas, false, v);
    case Formato::Quantidade:
        return fCurrStr(4, v);
    case Formato::Taxa:
        return fCurrStr(3, v) + u'%';
    case Formato::Percentual:
        return CurrToStr2(casas, false, v) + u'%';
    case Formato::Absoluto:
        return CurrToStr2(casas, false, Currency::deBruto(std::llabs(v.bruto())));
    case Formato::Zeros:
        // The whole part is padded with zeros to `casas` digits. For example, 7 with casas 3 gives
        // "007".
        return QStringLiteral("%1").arg(v.bruto() / Currency::Escala, casas, 10, QChar(u'0'));
    case Formato::Mes: {
        const QString mes = inteiro(v) ? RetornarMes(int(v.bruto() / Currency::Escala)) : QString();
        // A value that is not whole shows just ".".
        return mes.left(3) + u'.';
    }
    }
    return valor.toString();
}

const QString* ExibicaoCampo::textoDoCodigo(const QString& lido) const
{
    for (const Codigo& c : codigos) {
        // A code containing ';' is a list: it matches when the read text occurs inside it. Any
        // other code must be equal. The first matching code wins, and an empty read text never
        // matches a list.
        if (c.codigo.contains(u';') ? !lido.isEmpty() && c.codigo.contains(lido) : c.codigo == lido)
            return &c.texto;
    }
    return nullptr;
}

QString ExibicaoCampo::outro(const QString& gravado, const QString& lido) const
{
    switch (outros) {
    case Outros::ComoGravado:
        return gravado;
    case Outros::EntreAspas:
        return entreAspas(gravado);
    case Outros::Vazio:
        return {};
    case Outros::Lido:
        return lido;
    case Outros::Texto:
        return textoOutros;
    }
    return gravado;
}

QString ExibicaoCampo::codificado(const QString& gravado) const
{
    // The code is matched on a normalised copy: trimmed unless configured otherwise, optionally
    // upper-cased and cut to its first `primeiros` characters. The fallbacks can still show the
    // stored value as it was.
    QString lido = aparar ? gravado.trimmed() : gravado;
    if (maiusculas) lido = lido.toUpper();
    if (primeiros > 0) lido = lido.left(primeiros);
    const QString* texto = textoDoCodigo(lido);

    switch (regra) {
    case Regra::Nenhuma:
        break;
    case Regra::Aliquota: {
        // "T1700": a rate of 17,00%.
        if (texto) return *texto;
        // The four characters after T must all survive soNumero. They are hundredths of a percent,
        // so dividing by 100 scales them to the currency's units.
        if (lido.size() == 5 && lido.at(0) == u'T' && soNumero(lido.mid(1)).size() == 4)
            return CurrToStr2(2, false,
                              Currency::deBruto(lido.mid(1).toLongLong() * Currency::Escala / 100)) +
                   u'%';
        return outro(gravado, lido);
    }
    case Regra::Tributo:
        if (texto) return *texto;
        // An unknown non-empty tax code raises a warning and then takes the code-and-text form
        // below, for example "X9 - 'X9'".
        if (lido.isEmpty()) return {};
        Aviso(QStringLiteral("Parâmetro inválido em fisco_CheckDescTributo: %1.").arg(entreAspas(lido)));
    case Regra::CodigoETexto:
        return lido + QStringLiteral(" - ") + (texto ? *texto : entreAspas(lido));
    case Regra::Documento: {
        const QString inteiroLido = aparar ? gravado.trimmed() : gravado;
        const QString base = texto ? *texto : lido;
        // The document number is read from the full value, before any uppercasing or cutting. For
        // example, "NF 000123456" with a matching NF code gives "<text> :: 000123456".
        return inteiroLido.size() > 2 ? base + QStringLiteral(" :: ") + inteiroLido.mid(3, 9) : base;
    }
    case Regra::MovimentoCaixa: {
        // A trailing '-' marks a cancelled cash movement.
        const QString prefixo = gravado.trimmed().endsWith(u'-') ? QStringLiteral("Cnc ") : QString();
        return prefixo + (texto ? *texto : entreAspas(lido));
    }
    case Regra::MovimentoEstoque:
        return movimentoEstoque(gravado, texto);
    }
    return texto ? *texto : outro(gravado, lido);
}

// ---------------------------------------------------------------------------------------------

namespace {

struct Palavra {
    const char* nome;
    int valor;
};

template <class Enum, size_t N>
Enum palavraDe(const QString& texto, const Palavra (&palavras)[N], const LinhasDeDados& linha,
               const char* oQue)
{
    // A linear search over the table. An unknown word throws an error that carries the line's
    // position.
    for (const Palavra& p : palavras)
        if (texto == QLatin1String(p.nome)) return Enum(p.valor);
    throw linha.erro(QStringLiteral("%1 desconhecido \"%2\".").arg(QLatin1String(oQue), texto));
}

using F = ExibicaoCampo::Formato;
using O = ExibicaoCampo::Outros;
using R = ExibicaoCampo::Regra;

constexpr Palavra Formatos[] = {
    {"dinheiro", int(F::Dinheiro)},     {"casas", int(F::Casas)},
    {"quantidade", int(F::Quantidade)}, {"taxa", int(F::Taxa)},
    {"percentual", int(F::Percentual)}, {"absoluto", int(F::Absoluto)},
    {"zeros", int(F::Zeros)},           {"mes", int(F::Mes)},
};
constexpr Palavra OutrosNomes[] = {
    {"como-gravado", int(O::ComoGravado)},
    {"entre-aspas", int(O::EntreAspas)},
    {"vazio", int(O::Vazio)},
    {"lido", int(O::Lido)},
    {"texto", int(O::Texto)},
};
constexpr Palavra Regras[] = {
    {"aliquota", int(R::Aliquota)},
    {"tributo", int(R::Tributo)},
    {"codigo-e-texto", int(R::CodigoETexto)},
    {"documento", int(R::Documento)},
    {"movimento-caixa", int(R::MovimentoCaixa)},
    {"movimento-estoque", int(R::MovimentoEstoque)},
};

int numero(const QString& texto, const LinhasDeDados& linha)
{
    bool ok = false;
    const int n = texto.toInt(&ok);
    // Decimal places, widths and prefix lengths are limited to 0 through 18.
    if (!ok || n < 0 || n > 18) throw linha.erro(QStringLiteral("número inválido \"%1\".").arg(texto));
    return n;
}

} // namespace

// A "[name]" line starts a handler. A line with " = " before any ':' adds a code and its text, and
// "key: values" lines set the handler's settings. Any other line, or a line before the first
// section, throws.
CatalogoExibicao CatalogoExibicao::Le(const QString& texto)
{
    CatalogoExibicao c;
    LinhasDeDados linhas(texto, QStringLiteral("exibicao.txt"));
    ExibicaoCampo* atual = nullptr;
    while (linhas.proxima()) {
        const QString& l = linhas.linha();
        if (l.startsWith(u'[') && l.endsWith(u']')) {
            c.handlers_.push_back({});
            atual = &c.handlers_.back();
            atual->nome = l.mid(1, l.size() - 2);
            continue;
        }
        if (!atual) throw linhas.erro(QStringLiteral("linha fora de uma seção."));
        const qsizetype doisPontos = l.indexOf(u':');
        const qsizetype igual = l.indexOf(QStringLiteral(" = "));
        // Testing " = " before ':' lets a code's text contain colons, as in "A = Hora: 10".
        if (igual > 0 && (doisPontos < 0 || igual < doisPontos)) {
            atual->codigos.push_back({l.left(igual).trimmed(), l.mid(igual + 3).trimmed()});
            continue;
        }
        if (doisPontos < 0) throw linhas.erro(QStringLiteral("linha sem sentido \"%1\".").arg(l));
        const QString chave = l.left(doisPontos).trimmed();
        const QStringList partes = l.mid(doisPontos + 1).split(u' ', Qt::SkipEmptyParts);
        if (partes.isEmpty()) throw linhas.erro(QStringLiteral("\"%1\" sem valor.").arg(chave));
        if (chave == u"campos") {
            atual->campos << partes;
        } else if (chave == u"formato") {
            atual->formato = palavraDe<F>(partes[0], Formatos, linhas, "formato");
            if (partes.size() > 1) atual->casas = numero(partes[1], linhas);
        } else if (chave == u"le") {
            for (qsizetype k = 0; k < partes.size(); ++k) {
                if (partes[k] == u"sem-aparar")
                    atual->aparar = false;
                else if (partes[k] == u"maiusculas")
                    atual->maiusculas = true;
                else if (partes[k] == u"primeiros" && k + 1 < partes.size())
                    atual->primeiros = numero(partes[++k], linhas);
                else
                    throw linhas.erro(QStringLiteral("leitura desconhecida \"%1\".").arg(partes[k]));
            }
        } else if (chave == u"outros") {
            atual->outros = palavraDe<O>(partes[0], OutrosNomes, linhas, "outros");
            if (atual->outros == O::Texto) atual->textoOutros = partes.mid(1).join(u' ');
        } else if (chave == u"regra") {
            atual->regra = palavraDe<R>(partes[0], Regras, linhas, "regra");
        } else {
            throw linhas.erro(QStringLiteral("chave desconhecida \"%1\".").arg(chave));
        }
    }
    // Handlers are indexed by position rather than by address, so the index stays valid when the
    // catalogue is returned and moved. A field claimed by two handlers throws.
    for (int h = 0; h < int(c.handlers_.size()); ++h) {
        for (const QString& campo : c.handlers_[size_t(h)].campos) {
            const QString chave = campo.toUpper();
            if (c.porCampo_.contains(chave))
                throw ErroPdv(QStringLiteral("exibicao.txt: o campo %1 tem duas exibições.").arg(campo));
            c.porCampo_.insert(chave, h);
        }
    }
    return c;
}

const CatalogoExibicao& CatalogoExibicao::Padrao()
{
    // Read on first call. If parsing throws, the static is left uninitialised and the next call
    // tries again.
    static const CatalogoExibicao catalogo = Le(TextoDoRecurso(QStringLiteral(":/datamodule/exibicao.txt")));
    return catalogo;
}

const ExibicaoCampo* CatalogoExibicao::doCampo(QStringView modelo, QStringView campo) const
{
    // Keys are "MODEL.FIELD" in upper case. For example, ("tEstoque", "venda") looks up
    // TESTOQUE.VENDA.
    const auto it = porCampo_.constFind((modelo.toString() + u'.' + campo.toString()).toUpper());
    return it == porCampo_.cend() ? nullptr : &handlers_[size_t(*it)];
}

} // namespace pdv
