/*
 * Sends a database update's output to the terminal. Statuses and online-table messages go to
 * standard error and warnings to standard output. Message boxes are printed and answered with
 * their default.
 */
#include "SaidaConsole.h"

#include "config/tUtil.h"
#include "core/Excecoes.h"

#include <cstdio>

namespace pdv {

SaidaConsole::SaidaConsole() : saida_(stdout), erros_(stderr) {}

void SaidaConsole::status(const QString& texto)
{
    // Sentinel texts mark the end of a status and are not printed.
    if (!EhSentinela(texto)) erros_ << texto << Qt::endl;
}

void SaidaConsole::aviso(const QString& texto)
{
    saida_ << texto << Qt::endl;
}

void SaidaConsole::tabelasOnLine(const QString& texto, std::optional<Cor>)
{
    // The colour is ignored, and text that is blank after trimming is skipped.
    if (!texto.trimmed().isEmpty()) erros_ << texto.trimmed() << Qt::endl;
}

bool SaidaConsole::internetDisponivel()
{
    return tUtil::InternetDisponivel();
}

DesktopService::Resposta SaidaConsole::mostraCaixa(const Caixa& caixa)
{
    erros_ << caixa.texto << Qt::endl;
    return caixa.padrao;
}

} // namespace pdv
