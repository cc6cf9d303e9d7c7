#pragma once
// The fuzz targets' scratch folder: one per process, removed at its end.

#include <QString>
#include <QTemporaryDir>

namespace pdv::fuzz {

inline QString Pasta()
{
    static const QTemporaryDir pasta;
    return pasta.path();
}

} // namespace pdv::fuzz
