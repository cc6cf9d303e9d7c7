/*
 * Small helpers that send every box, dialog and desktop action through desktop() and the Caixa
 * functions, so they behave the same with the real, scripted or windowless service. The day and
 * month names come from fixed tables indexed from 1. The EAN digit is computed by DigitoGtin on
 * the code without its last character. deleteFile2 keeps trying to remove a file, with a wait
 * between tries.
 */
#include "core/UtilPadrao.h"

#include "core/Caixas.h"
#include "core/DocumentosFiscais.h"
#include "core/Espera.h"
#include "core/Excecoes.h"
#include "core/desktop/DesktopService.h"

#include <QFileInfo>

#include <array>

namespace pdv {

QString RetornarSemana(int dia)
{
    static const std::array<const char*, 7> nomes = {"Domingo", "Segunda", "Terça", "Quarta",
                                                     "Quinta",  "Sexta",   "Sábado"};
    // dia 1 reads nomes[0], "Domingo"; dia 7 reads nomes[6], "Sábado".
    if (dia < 1 || dia > 7) {
        CaixaInformacao(QStringLiteral("Semana inválida."));
        return {};
    }
    return QString::fromUtf8(nomes[dia - 1]);
}

QString RetornarMes(int mes)
{
    static const std::array<const char*, 12> nomes = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                                                      "Maio",     "Junho",     "Julho",    "Agosto",
                                                      "Setembro", "Outubro",   "Novembro", "Dezembro"};
    if (mes < 1 || mes > 12) return {};
    return QString::fromUtf8(nomes[mes - 1]);
}

int digitoVerificadorEan(const QString& codigo)
{
    // For "7891234567895" DigitoGtin receives the first twelve characters; the last one is only
    // the place of the digit.
    return DigitoGtin(codigo.left(codigo.size() - 1));
}

void Alo(const QString& mensagem)
{
    CaixaInformacao(mensagem);
}

void Aviso(const QString& mensagem)
{
    CaixaAviso(mensagem);
    // Aviso is declared noreturn, so Abortar must not return to its caller.
    Abortar();
}

bool pergunta(const QString& mensagem, const QString& respostaPadrao)
{
    // Only the exact text "Nao" makes No the default; "Não", "nao" or any other text leave Yes as
    // the default.
    return CaixaPergunta(mensagem, respostaPadrao != u"Nao");
}

QString SelectArq(const QString& titulo, const QStringList& extensoes, QString& ultimoDiretorio)
{
    QStringList filtros;
    // {"txt", "xml"} gives "txt (*.txt);;xml (*.xml)".
    for (const QString& ext : extensoes) filtros << QStringLiteral("%1 (*.%1)").arg(ext);
    const QString escolhido =
        desktop().escolheArquivo(titulo, ultimoDiretorio, filtros.join(QStringLiteral(";;")));
    // A cancelled dialog returns "" and leaves ultimoDiretorio unchanged; a chosen file sets it to
    // the file's folder with a trailing '/'.
    if (!escolhido.isEmpty()) ultimoDiretorio = QFileInfo(escolhido).absolutePath() + u'/';
    return escolhido;
}

void AcessarSite(const QString& endereco)
{
    const QString e = endereco.trimmed();
    // Aviso does not return, so a blank address never reaches abreEndereco.
    if (e.isEmpty()) Aviso(QStringLiteral("Site não declarado."));
    if (!desktop().abreEndereco(QUrl::fromUserInput(e)))
        CaixaAviso(QStringLiteral("Não foi possível abrir o endereço %1.").arg(e));
}

bool deleteFile2(const QString& caminho)
{
    // Existence is checked before each try, so a file already gone gives true at once. Otherwise
    // there are at most 20 removes with 150 ms between them, about 3 s, before false at tentativa
    // 20.
    for (int tentativa = 0; QFileInfo::exists(caminho); ++tentativa) {
        if (tentativa == TentativasDeleteFile2) return false;
        QFile::remove(caminho);
        Aguarda(IntervaloDeleteFile2Ms);
    }
    return true;
}

void Calculadora()
{
    if (!desktop().abreCalculadora())
        CaixaInformacao(QStringLiteral("Nenhuma calculadora foi encontrada neste computador."));
}

} // namespace pdv
