#include "schema/catalogo/LeitorCatalogo.h"

#include "core/Excecoes.h"
#include "core/Recursos.h"

namespace pdv {

namespace {

QString semAspas(const QString& campo)
{
    if (campo.size() >= 2 && campo.startsWith(u'"') && campo.endsWith(u'"'))
        return campo.mid(1, campo.size() - 2);
    return campo;
}

} // namespace

std::vector<RegistroCatalogo> LeRegistrosCatalogo(const QString& texto, const QString& arquivo,
                                                  const QHash<QString, int>& formatos)
{
    std::vector<RegistroCatalogo> registros;
    const QStringList linhas = texto.split(u'\n');
    for (int i = 0; i < linhas.size(); ++i) {
        QString linha = linhas.at(i);
        if (linha.endsWith(u'\r')) linha.chop(1);
        if (linha.isEmpty() || linha.startsWith(u'#')) continue;
        const auto erro = [&](const QString& motivo) {
            return ErroPdv(QStringLiteral("%1, linha %2: %3").arg(arquivo).arg(i + 1).arg(motivo));
        };
        const qsizetype fimTipo = linha.indexOf(u'|');
        RegistroCatalogo r;
        r.tipo = fimTipo < 0 ? linha : linha.left(fimTipo);
        r.linha = i + 1;
        const auto formato = formatos.constFind(r.tipo);
        if (formato == formatos.cend())
            throw erro(QStringLiteral("registro desconhecido \"%1\".").arg(r.tipo));
        QString resto = fimTipo < 0 ? QString() : linha.mid(fimTipo + 1);
        for (int c = 0; c < *formato; ++c) {
            const bool ultimo = c == *formato - 1;
            const qsizetype fim = ultimo ? -1 : resto.indexOf(u'|');
            if (!ultimo && fim < 0) throw erro(QStringLiteral("faltam campos."));
            r.campos << semAspas(ultimo ? resto : resto.left(fim));
            if (!ultimo) resto = resto.mid(fim + 1);
        }
        if (*formato == 0 && fimTipo >= 0) throw erro(QStringLiteral("campos a mais."));
        registros.push_back(std::move(r));
    }
    return registros;
}

QString TextoCatalogo(const QString& nome)
{
    return TextoDoRecurso(QStringLiteral(":/esquema/") + nome);
}

} // namespace pdv
