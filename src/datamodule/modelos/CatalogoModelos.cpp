#include "datamodule/modelos/CatalogoModelos.h"

#include "core/Excecoes.h"
#include "core/LinhasDeDados.h"
#include "core/Recursos.h"
#include "schema/catalogo/EstruturaFinal.h"

#include <QRegularExpression>

namespace pdv {

QStringList Modelo::campos() const
{
    QStringList nomes;
    for (const ColunaExigida& c : EstruturaFinal::Padrao().colunas(tabela))
        if (!lookup(c.nome)) nomes << c.nome;
    nomes << calculados;
    for (const LookupModelo& l : lookups) nomes << l.campo;
    return nomes;
}

bool Modelo::temCampo(const QString& nome) const
{
    return campos().contains(nome, Qt::CaseInsensitive);
}

const LookupModelo* Modelo::lookup(const QString& campo) const
{
    for (const LookupModelo& l : lookups)
        if (l.campo.compare(campo, Qt::CaseInsensitive) == 0) return &l;
    return nullptr;
}

CatalogoModelos CatalogoModelos::Le(const QString& texto)
{
    static const QRegularExpression secao(QStringLiteral(R"(^\[(\w+)\]\s+(\w+)$)"));
    static const QRegularExpression lookup(
        QStringLiteral(R"(^(\w+)\s*=\s*(\w+)\.(\w+)\s*\((\w+)\s*=\s*(\w+)\)$)"));
    CatalogoModelos c;
    LinhasDeDados linhas(texto, QStringLiteral("modelos.txt"));
    while (linhas.proxima()) {
        const QString& l = linhas.linha();
        if (l.startsWith(QStringLiteral("rotulo:"))) {
            const QString par = l.mid(7);
            const qsizetype igual = par.indexOf(u'=');
            if (igual < 0) throw linhas.erro(QStringLiteral("rótulo sem \"=\"."));
            c.rotulos_.insert(par.left(igual).trimmed().toUpper(), par.mid(igual + 1).trimmed());
            continue;
        }
        if (l.startsWith(QStringLiteral("oculto:"))) {
            for (const QString& coluna : l.mid(7).split(u' ', Qt::SkipEmptyParts))
                c.ocultos_.insert(coluna.toUpper());
            continue;
        }
        if (const auto m = secao.match(l); m.hasMatch()) {
            const QString nome = m.captured(1);
            if (c.porNome_.contains(nome.toUpper()))
                throw linhas.erro(QStringLiteral("modelo %1 repetido.").arg(nome));
            c.porNome_.insert(nome.toUpper(), int(c.modelos_.size()));
            c.modelos_.push_back({nome, m.captured(2).toUpper(), {}, {}, {}});
            continue;
        }
        if (l.startsWith(QStringLiteral("calculados:")) && !c.modelos_.empty()) {
            c.modelos_.back().calculados << l.mid(11).split(u' ', Qt::SkipEmptyParts);
            continue;
        }
        if (l.startsWith(QStringLiteral("formato:")) && !c.modelos_.empty()) {
            const QString par = l.mid(8);
            const qsizetype igual = par.indexOf(u'=');
            if (igual < 0) throw linhas.erro(QStringLiteral("formato sem \"=\"."));
            for (const QString& campo : par.left(igual).split(u' ', Qt::SkipEmptyParts))
                c.modelos_.back().formatos.insert(campo.toUpper(), par.mid(igual + 1).trimmed());
            continue;
        }
        const auto m = lookup.match(l);
        if (!m.hasMatch() || c.modelos_.empty())
            throw linhas.erro(QStringLiteral("linha sem sentido \"%1\".").arg(l));
        c.modelos_.back().lookups.push_back(
            {m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5)});
    }
    return c;
}

const CatalogoModelos& CatalogoModelos::Padrao()
{
    static const CatalogoModelos catalogo = Le(TextoDoRecurso(QStringLiteral(":/datamodule/modelos.txt")));
    return catalogo;
}

const Modelo* CatalogoModelos::modelo(const QString& nome) const
{
    const auto it = porNome_.constFind(nome.toUpper());
    return it == porNome_.cend() ? nullptr : &modelos_[size_t(*it)];
}

} // namespace pdv
