#pragma once
// What the start-up sequence shows and asks of the windows: the start-up window's status line,
// its animation, the on-line file copy and the branch's four lines, the installed printers and
// the database update window. The sequence itself has no window.

#include <QString>
#include <QStringList>

namespace pdv {

class TelaInicio {
public:
    virtual ~TelaInicio() = default;

    virtual void Status(const QString& texto) = 0;
    virtual void Anime(int n) = 0;
    // Brings a file of the on-line folder into the installation folder; ErroPdv when it fails.
    virtual void cp(const QString& arquivo) = 0;
    virtual void LimpaFilial() = 0;
    virtual void MostraFilial(const QStringList& linhas) = 0;
    // The printers the system knows (the receipt printer must be one of them).
    virtual QStringList impressorasInstaladas() = 0;
    // Shows the database update assistant, modal, and returns when it is closed.
    virtual void AbreAtualizacao() = 0;
};

} // namespace pdv
