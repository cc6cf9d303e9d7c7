/*
 * Splits catalogue text into typed records, taking each type's field count from a table, and loads
 * catalogue files from the compiled-in resources.
 */
#include "schema/catalogo/LeitorCatalogo.h"

#include "core/Excecoes.h"
#include "core/LinhasDeDados.h"
#include "core/Recursos.h"

namespace pdv {

namespace {

QString semAspas(const QString& campo)
{
    // Quotes are stripped only when a pair surrounds the whole field; inner quotes and a lone
    // quote stay.
    if (campo.size() >= 2 && campo.startsWith(u'"') && campo.endsWith(u'"'))
        return campo.mid(1, campo.size() - 2);
    return campo;
}

} // namespace

std::vector<RegistroCatalogo> LeRegistrosCatalogo(const QString& texto, const QString& arquivo,
                                                  const QHash<QString, int>& formatos)
{
    std::vector<RegistroCatalogo> registros;
    // Blanks are kept: a quoted field may hold them.
    LinhasDeDados linhas(texto, arquivo, LinhasDeDados::Brancos::Mantem);
    while (linhas.proxima()) {
        const QString& linha = linhas.linha();
        // The type is everything before the first "|", or the whole line when there is none.
        const qsizetype fimTipo = linha.indexOf(u'|');
        RegistroCatalogo r;
        r.tipo = fimTipo < 0 ? linha : linha.left(fimTipo);
        r.linha = linhas.numero();
        const auto formato = formatos.constFind(r.tipo);
        if (formato == formatos.cend())
            throw linhas.erro(QStringLiteral("registro desconhecido \"%1\".").arg(r.tipo));
        QString resto = fimTipo < 0 ? QString() : linha.mid(fimTipo + 1);
        // Exactly *formato fields are split, and the last one keeps any further "|". With 2
        // fields, "X|a|b|c" gives "a" and "b|c", while "X|a" fails with too few fields.
        for (int c = 0; c < *formato; ++c) {
            const bool ultimo = c == *formato - 1;
            const qsizetype fim = ultimo ? -1 : resto.indexOf(u'|');
            if (!ultimo && fim < 0) throw linhas.erro(QStringLiteral("faltam campos."));
            r.campos << semAspas(ultimo ? resto : resto.left(fim));
            if (!ultimo) resto = resto.mid(fim + 1);
        }
        // A type without fields must stand alone on its line.
        if (*formato == 0 && fimTipo >= 0) throw linhas.erro(QStringLiteral("campos a mais."));
        registros.push_back(std::move(r));
    }
    return registros;
}

QString TextoCatalogo(const QString& nome)
{
    return TextoDoRecurso(QStringLiteral(":/esquema/") + nome);
}

} // namespace pdv
