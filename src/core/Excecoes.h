#pragma once
// The program's exceptions and the no-value sentinel.

#include "core/Segredos.h"

#include <QByteArray>
#include <QString>
#include <exception>

namespace pdv {

// An error whose text is shown to the user as it stands, less any registered secret.
class ErroPdv : public std::exception {
public:
    explicit ErroPdv(const QString& texto) : texto_(OcultaSegredos(texto)), utf8_(texto_.toUtf8()) {}
    const QString& texto() const { return texto_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString texto_;
    QByteArray utf8_;
};

// A text that is not a valid number (or date) where one was required.
class ErroConversao : public ErroPdv {
public:
    using ErroPdv::ErroPdv;
};

// The silent-abort signal: ends the current user operation after its own message was shown.
// Deliberately not a std::exception, so that handlers that show errors never show it.
struct AbortoSilencioso {};

[[noreturn]] inline void Abortar()
{
    throw AbortoSilencioso{};
}

// "No text": a text of exactly one character with code 0.
inline QString Sentinela()
{
    return QString(QChar(u'\0'));
}
inline bool EhSentinela(const QString& s)
{
    return s.size() == 1 && s.at(0).unicode() == 0;
}

} // namespace pdv
