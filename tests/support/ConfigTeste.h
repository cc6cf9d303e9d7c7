#pragma once
// Builds config.ini contents the way the suite stores them: CONFIG scrambled, OUTROS plain.

#include "config/Config.h"
#include "config/Cript.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace pdv::teste {

using Parametros = QList<QPair<QString, QString>>;

inline QByteArray ConfigIni(const Parametros& parametros, const QString& pathOnLine = {})
{
    QString texto = QStringLiteral("[CONFIG]\n");
    for (const auto& [chave, valor] : parametros)
        texto += ChaveConfigArmazenada(chave) + u'=' + Cript(valor, 0, 0) + u'\n';
    if (!pathOnLine.isNull()) texto += QStringLiteral("[OUTROS]\nPathOnLine=") + pathOnLine + u'\n';
    return texto.toUtf8();
}

} // namespace pdv::teste
