/*
 * Fills in object templates. The station's settings are read into OpcoesObjetos, then the template
 * is scanned for {{...}} marks and text is copied only while every enclosing section is kept. Open
 * sections nest on a stack that must be empty at the end. TextoObjeto loads the object's catalogue
 * file and passes it through PreencheModelo.
 */
#include "schema/catalogo/ModeloObjeto.h"

#include "config/tConfig.h"
#include "core/Excecoes.h"
#include "schema/catalogo/CatalogoEsquema.h"
#include "schema/catalogo/LeitorCatalogo.h"

namespace pdv {

namespace {

// The boolean behind a section's name; null for an unknown name.
const bool* chave(const OpcoesObjetos& o, QStringView nome)
{
    // Names are compared exactly, with case.
    if (nome == u"CompraCustoPorFilial") return &o.compraCustoPorFilial;
    if (nome == u"Est_GradeCor") return &o.estGradeCor;
    if (nome == u"EST_LOTE") return &o.estLote;
    if (nome == u"EstEmbalagemPorItem") return &o.estEmbalagemPorItem;
    return nullptr;
}

} // namespace

OpcoesObjetos OpcoesObjetos::DaConfiguracao()
{
    OpcoesObjetos o;
    // Each setting is read under the name its section uses.
    o.compraCustoPorFilial = tConfig::Booleano(u"CompraCustoPorFilial");
    o.estGradeCor = tConfig::Booleano(u"Est_GradeCor");
    o.estLote = tConfig::Booleano(u"EST_LOTE");
    o.estEmbalagemPorItem = tConfig::Booleano(u"EstEmbalagemPorItem");
    return o;
}

QString PreencheModelo(const QString& modelo, const OpcoesObjetos& opcoes, const QString& arquivo)
{
    const auto falha = [&](const QString& motivo) {
        return ErroPdv(QStringLiteral("Modelo %1: %2").arg(arquivo, motivo));
    };
    struct Secao {
        QString nome;
        bool mantida; // this section and every one around it are kept
    };
    std::vector<Secao> abertas;
    QString texto;
    texto.reserve(modelo.size());
    qsizetype de = 0;
    while (true) {
        const qsizetype abre = modelo.indexOf(QStringLiteral("{{"), de);
        // Each section's flag already includes those of its parents, so checking the innermost
        // open section is enough.
        const bool mantendo = abertas.empty() || abertas.back().mantida;
        if (abre < 0) {
            if (mantendo) texto += QStringView(modelo).mid(de);
            break;
        }
        if (mantendo) texto += QStringView(modelo).mid(de, abre - de);
        const qsizetype fecha = modelo.indexOf(QStringLiteral("}}"), abre + 2);
        if (fecha < 0) throw falha(QStringLiteral("marca sem \"}}\"."));
        const QString marca = modelo.mid(abre + 2, fecha - abre - 2);
        de = fecha + 2;
        const QChar tipo = marca.isEmpty() ? QChar() : marca.front();
        // The first character picks an opening (# or ^) or a closing (/). Any other mark keeps its
        // whole text as the name, which is why nome == marca below rejects a bare name such as
        // {{EST_LOTE}}.
        const QString nome = tipo == u'#' || tipo == u'^' || tipo == u'/' ? marca.mid(1) : marca;
        // FonteProduto is a substitution, not a section, and inside a dropped section it writes
        // nothing.
        if (marca == u"FonteProduto") {
            if (mantendo)
                texto += opcoes.compraCustoPorFilial ? QStringLiteral("function_estoque_auxiliar( @codfil )")
                                                     : QStringLiteral(" estoque ");
            continue;
        }
        const bool* valor = chave(opcoes, nome);
        if (!valor || nome == marca) throw falha(QStringLiteral("marca {{%1}} desconhecida.").arg(marca));
        if (tipo == u'/') {
            // A closing mark must match the innermost open section, so sections cannot overlap.
            if (abertas.empty() || abertas.back().nome != nome)
                throw falha(QStringLiteral("{{/%1}} sem a abertura correspondente.").arg(nome));
            abertas.pop_back();
        } else {
            // For example, {{^EST_LOTE}} with estLote off inside a kept section gives true &&
            // (false == false), so the section is kept.
            abertas.push_back({nome, mantendo && *valor == (tipo == u'#')});
        }
    }
    // A section still open when the text ends is an error.
    if (!abertas.empty()) throw falha(QStringLiteral("seção {{%1}} não fechada.").arg(abertas.back().nome));
    return texto;
}

QString TextoObjeto(const ObjetoProgramado& objeto, const OpcoesObjetos& opcoes)
{
    // An obsolete object has no file and gives no text.
    if (objeto.arquivo.isEmpty()) return {};
    return PreencheModelo(TextoCatalogo(objeto.arquivo), opcoes, objeto.arquivo);
}

} // namespace pdv
