/*
 * Parses a DATABASE string of ';'-separated key=value parts, with keys and values trimmed and
 * matched without case, into the embedded backend's settings; a string that does not name
 * Provider=SQLite raises ErroPdv.
 */
#include "data/conexao/StringConexao.h"

#include "core/Excecoes.h"

#include <QStringList>

namespace pdv {

// Minimal reading until the full ADO translation lands: the embedded database only.
StringConexao InterpretaStringConexao(const QString& database, const QString&)
{
    StringConexao s;
    for (const QString& parte : database.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype igual = parte.indexOf(u'=');
        // A part without '=' is skipped. For "Provider=SQLite; Data Source=pdv.db" the result is
        // embedded with file pdv.db, and a repeated Data Source keeps the last.
        if (igual < 0) continue;
        const QString chave = parte.left(igual).trimmed();
        const QString valor = parte.mid(igual + 1).trimmed();
        if (chave.compare(QStringLiteral("Provider"), Qt::CaseInsensitive) == 0 &&
            valor.compare(QStringLiteral("SQLite"), Qt::CaseInsensitive) == 0)
            s.tipo = StringConexao::Tipo::Embutido;
        if (chave.compare(QStringLiteral("Data Source"), Qt::CaseInsensitive) == 0) s.arquivo = valor;
    }
    if (s.tipo != StringConexao::Tipo::Embutido)
        throw ErroPdv(QStringLiteral("Conexão com o SQL Server ainda não disponível nesta versão."));
    s.descricaoSegura = s.arquivo;
    return s;
}

} // namespace pdv
