#pragma once
// The suite's small utilities: names of days and months, the EAN check digit, the three
// standard boxes and a few desktop services. Any window, or code with no window, may call them;
// the ones that take a control are in desktop/UtilJanelas.h.

#include "core/Conversoes.h"

#include <QString>
#include <QStringList>

namespace pdv {

// 1 "Domingo" .. 7 "Sábado"; any other number shows "Semana inválida." and gives "".
QString RetornarSemana(int dia);
// 1 "Janeiro" .. 12 "Dezembro"; any other number gives "".
QString RetornarMes(int mes);

// Check digit of a code whose last character is the digit's place (weights 1, 3, 1, 3 ...).
int digitoVerificadorEan(const QString& codigo);

void Alo(const QString& mensagem);
[[noreturn]] void Aviso(const QString& mensagem);
// Yes/No question; No is the default button when `respostaPadrao` is "Nao".
bool pergunta(const QString& mensagem, const QString& respostaPadrao);

// File-open dialog starting in `ultimoDiretorio`, which becomes the chosen file's folder.
QString SelectArq(const QString& titulo, const QStringList& extensoes, QString& ultimoDiretorio);

void AcessarSite(const QString& endereco);

// Deletes the file, retrying while it still exists; false when it outlived every retry.
bool deleteFile2(const QString& caminho);
inline constexpr int TentativasDeleteFile2 = 20;
inline constexpr int IntervaloDeleteFile2Ms = 150;

void Calculadora();

} // namespace pdv
