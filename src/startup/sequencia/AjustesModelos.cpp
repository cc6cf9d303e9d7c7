/*
 * Adapts the data module's models from a list of adjustment lines, each "condition : action
 * components [= value]". Le parses the text into AjusteModelo records, Padrao parses the bundled
 * resource once, and aplica walks the records in order against a ModelosDados. Conditions are
 * judged by condicaoVale, which reads each parameter from the start-up values and falls back to
 * the parameter store. Because of that fallback, the adjustments see the station's values only
 * when CarregaParametrosInicio has run first.
 */
#include "startup/sequencia/AjustesModelos.h"

#include "config/tConfig.h"
#include "core/Excecoes.h"
#include "core/LinhasDeDados.h"
#include "core/Recursos.h"
#include "datamodule/modelos/ModelosDados.h"
#include "startup/sequencia/ParametrosInicio.h"

#include <QRegularExpression>

namespace pdv {

namespace {

// A start-up value that is present wins, even when it is an empty string. The store is read only
// when the key is absent.
QString textoDoParametro(const QString& nome)
{
    const QVariant v = ValorInicio(nome);
    return v.isValid() ? v.toString() : tConfig::Texto(nome);
}

bool booleanoDoParametro(const QString& nome)
{
    const QVariant v = ValorInicio(nome);
    return v.isValid() ? v.toBool() : tConfig::Booleano(nome);
}

// Four term forms, checked in this order. `X<>""` holds when X's trimmed text is not empty. `X=N`
// compares the store's integer only, without the start-up values. `!X` negates a boolean, and a
// bare `X` is a boolean. A leading '=' (index 0) falls through to the boolean form.
bool termoVale(const QString& termo)
{
    if (termo.endsWith(QStringLiteral("<>\"\"")))
        return !textoDoParametro(termo.chopped(4)).trimmed().isEmpty();
    if (const qsizetype igual = termo.indexOf(u'='); igual > 0)
        return tConfig::Inteiro(termo.left(igual)) == termo.mid(igual + 1).toInt();
    if (termo.startsWith(u'!')) return !booleanoDoParametro(termo.mid(1));
    return booleanoDoParametro(termo);
}

// The model and field a component name stands for: the longest model name it starts with
// whose model has the rest as a field.
Campo* campoDoComponente(ModelosDados& modelos, const QString& componente)
{
    // Prefix lengths run from size-1 down to 2, so the model name has at least two characters and
    // the field at least one. For "tEstoqueTPCONSUMO", "tEstoqueTPCONSUM"+"O" is tried first, and
    // the loop goes down until some prefix names a model holding the rest as a field.
    for (qsizetype n = componente.size() - 1; n > 1; --n)
        if (DataSet* d = modelos.achaModelo(componente.left(n)))
            if (Campo* c = d->achaCampo(componente.mid(n))) return c;
    return nullptr;
}

} // namespace

bool AjustesModelos::condicaoVale(const QString& condicao)
{
    if (condicao == u"sempre") return true;
    // " ou " takes precedence and is not combined with " e ". In "a e b ou c", "a e b" is judged
    // as one term.
    if (condicao.contains(QStringLiteral(" ou "))) {
        for (const QString& t : condicao.split(QStringLiteral(" ou ")))
            if (termoVale(t.trimmed())) return true;
        return false;
    }
    // With no " ou ", every " e " term must hold. A condition without separators is a single term.
    for (const QString& t : condicao.split(QStringLiteral(" e ")))
        if (!termoVale(t.trimmed())) return false;
    return true;
}

AjustesModelos AjustesModelos::Le(const QString& texto)
{
    // Captures are the condition (lazy, up to " : "), the action word, the component names (no
    // '='), and an optional value after '='. For example, "sempre : rotulo tEstoqueX = Preço"
    // gives "sempre", "rotulo", "tEstoqueX" and "Preço".
    static const QRegularExpression linha(
        QStringLiteral(R"(^(.+?)\s+:\s+(\w+)\s+([^=]+?)(?:\s*=\s*(.*))?$)"));
    AjustesModelos a;
    LinhasDeDados linhas(texto, QStringLiteral("ajustes.txt"));
    while (linhas.proxima()) {
        const QString& l = linhas.linha();
        const auto m = linha.match(l);
        const auto erro = [&](const char* motivo) {
            return linhas.erro(QStringLiteral("%1 \"%2\".").arg(QString::fromUtf8(motivo), l));
        };
        if (!m.hasMatch()) throw erro("linha sem sentido");
        AjusteModelo ajuste;
        ajuste.condicao = m.captured(1).trimmed();
        const QString acao = m.captured(2);
        if (acao == u"remove")
            ajuste.acao = AjusteModelo::Acao::Remove;
        else if (acao == u"rotulo")
            ajuste.acao = AjusteModelo::Acao::Rotulo;
        else if (acao == u"visivel")
            ajuste.acao = AjusteModelo::Acao::Visivel;
        else if (acao == u"obrigatorio")
            ajuste.acao = AjusteModelo::Acao::Obrigatorio;
        else
            throw erro("ação desconhecida");
        for (const QString& c : m.captured(3).split(u' ', Qt::SkipEmptyParts)) ajuste.campos.push_back(c);
        ajuste.valor = m.captured(4).trimmed();
        const bool precisaValor =
            ajuste.acao == AjusteModelo::Acao::Rotulo || ajuste.acao == AjusteModelo::Acao::Visivel;
        // Rotulo and Visivel must carry a value, while Remove and Obrigatorio must not. A mismatch
        // either way throws.
        if (precisaValor == ajuste.valor.isEmpty())
            throw erro(precisaValor ? "falta o valor" : "valor demais");
        a.ajustes_.push_back(std::move(ajuste));
    }
    return a;
}

const AjustesModelos& AjustesModelos::Padrao()
{
    // The resource is parsed on first call only. If Le throws, the exception reaches the caller
    // and the next call parses again.
    static const AjustesModelos ajustes = Le(TextoDoRecurso(QStringLiteral(":/sequencia/ajustes.txt")));
    return ajustes;
}

void AjustesModelos::aplica(ModelosDados& modelos) const
{
    for (const AjusteModelo& a : ajustes_) {
        if (!condicaoVale(a.condicao)) continue;
        for (const QString& componente : a.campos) {
            Campo* c = campoDoComponente(modelos, componente);
            // Components naming no model field, including fields removed by an earlier adjustment,
            // are skipped silently.
            if (!c) continue;
            switch (a.acao) {
            case AjusteModelo::Acao::Remove:
                c->dataset()->removeCampo(c->nome);
                break;
            case AjusteModelo::Acao::Rotulo:
                // A value starting with "$" means a parameter's text. One starting with "@" copies
                // another component's displayed caption, trimmed, and leaves the caption unchanged
                // when that component is not found. Anything else is taken literally.
                if (a.valor.startsWith(u'$')) {
                    c->rotulo = textoDoParametro(a.valor.mid(1));
                } else if (a.valor.startsWith(u'@')) {
                    const Campo* origem = campoDoComponente(modelos, a.valor.mid(1));
                    if (origem) c->rotulo = origem->rotuloExibido().trimmed();
                } else {
                    c->rotulo = a.valor;
                }
                break;
            case AjusteModelo::Acao::Visivel:
                // The value is evaluated as a condition now, so the field's visibility becomes
                // true or false either way.
                c->visivel = condicaoVale(a.valor);
                break;
            case AjusteModelo::Acao::Obrigatorio:
                // Only ever sets the flag. No adjustment clears it.
                c->obrigatorio = true;
                break;
            }
        }
    }
}

} // namespace pdv
