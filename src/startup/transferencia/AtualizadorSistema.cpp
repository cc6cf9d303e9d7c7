/*
 * Places and starts the suite's updater. AtualizaSistema tries the copy already beside the
 * program, then the on-line folder, then the FTP "util" folder. Each new copy is verified before
 * it is placed, and a copy fetched over FTP is also shared to the on-line folder. inicia verifies
 * once more, writes the verified bytes into the private folder and starts them there. Every
 * refusal goes through recusa, which shows the reason and the support text.
 */
#include "startup/transferencia/AtualizadorSistema.h"

#include "config/ArquivosPrivados.h"
#include "config/Config.h"
#include "config/Globais.h"
#include "config/IniFile.h"
#include "config/Mensagens.h"
#include "core/AoSair.h"
#include "core/Excecoes.h"
#include "core/desktop/DesktopService.h"
#include "startup/transferencia/AssinaturaArquivo.h"
#include "startup/transferencia/TransferenciaFtp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace pdv {

namespace {

const QString ProcureSuporte =
    QStringLiteral("Por favor entre em contato com a Vexal Soluções e solicite um suporte.");

constexpr QFile::Permissions Executavel = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::ExeOther;

// Replaces `destino` with `origem` through a temporary name, so `destino` is never half there.
bool substitui(const QString& origem, const QString& destino, bool mover)
{
    // The ".novo" name is cleared first so a leftover from an earlier attempt cannot block the
    // rename or copy.
    const QString temporario = destino + QStringLiteral(".novo");
    QFile::remove(temporario);
    // When moving, a rename is tried first, and a copy is used if the rename fails. Without
    // `mover`, only a copy is made.
    if (!(mover ? QFile::rename(origem, temporario) || QFile::copy(origem, temporario)
                : QFile::copy(origem, temporario)))
        return false;
    QFile::remove(destino);
    if (!QFile::rename(temporario, destino)) return false;
    // After a copy made in place of a failed rename, the source is removed so that `mover` always
    // ends with the source gone.
    if (mover) QFile::remove(origem);
    return true;
}

QString naoGravou(const QString& pasta)
{
    return QStringLiteral("não foi possível gravar o atualizador em %1").arg(pasta);
}

} // namespace

AtualizadorSistema::AtualizadorSistema(TransferenciaFtp& ftp, QString pastaPrograma)
    : ftp_(ftp), pastaPrograma_(std::move(pastaPrograma))
{
}

QString AtualizadorSistema::PastaIniciado()
{
    return PastaTempSistemaPrivada() + QStringLiteral("atualizador/");
}

QString AtualizadorSistema::ChavePublicaInstalacao()
{
    return IniFile(CaminhoConfigIni()).le(u"OUTROS", u"ChaveAtualizacao").trimmed();
}

QString AtualizadorSistema::motivoRecusa(const QString& pasta) const
{
    return AssinaturaArquivo::MotivoRecusa(pasta + Atualizador, pasta + Assinatura, ChavePublicaInstalacao());
}

void AtualizadorSistema::recusa(const QString& motivo) const
{
    Mensagem(QStringLiteral("A atualização automática não foi iniciada: ") + motivo + QStringLiteral(".\n") +
             ProcureSuporte);
}

bool AtualizadorSistema::coloca(const QString& origem, const QString& destino, bool mover)
{
    // The signature is placed first. Because of &&, the updater is not placed when its signature
    // failed.
    const bool ok = substitui(origem + Assinatura, destino + Assinatura, mover) &&
                    substitui(origem + Atualizador, destino + Atualizador, mover);
    // Permissions are set whatever `ok` is, so a previous updater left at `destino` stays
    // executable.
    QFile::setPermissions(destino + Atualizador, Executavel);
    return ok;
}

void AtualizadorSistema::inicia()
{
    // With no updater beside the program there is nothing to start, and the call returns quietly.
    if (!QFileInfo::exists(pastaPrograma_ + Atualizador)) return;
    // The bytes verified are the bytes started: a copy of them in the program's private folder,
    // which no one else can change between the check and the start.
    const AssinaturaArquivo::Conferido conferido = AssinaturaArquivo::Confere(
        pastaPrograma_ + Atualizador, pastaPrograma_ + Assinatura, ChavePublicaInstalacao());
    if (!conferido.motivoRecusa.isEmpty()) return recusa(conferido.motivoRecusa);
    QString pasta;
    try {
        pasta = PastaIniciado();
    } catch (const ErroPdv& e) {
        return recusa(e.texto());
    }
    // Any earlier started copy is removed before the verified bytes are written with owner-only
    // permissions.
    QFile::remove(pasta + Atualizador);
    if (!QDir().mkpath(pasta) || !CriaArquivoNovo(pasta + Atualizador, conferido.conteudo,
                                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return recusa(naoGravou(pasta));
    // Starts the updater with no arguments and returns without waiting.
    desktop().iniciaPrograma(pasta + Atualizador, {});
}

void AtualizadorSistema::AtualizaSistema()
{
    // A local copy is started as it is; no newer copy is looked for.
    if (QFileInfo::exists(pastaPrograma_ + Atualizador)) return inicia();

    if (!PathOnLine.isEmpty() && QFileInfo::exists(PathOnLine + Atualizador)) {
        // A copy that does not verify stays where it is: placed here it would be refused forever.
        if (const QString motivo = motivoRecusa(PathOnLine); !motivo.isEmpty()) return recusa(motivo);
        if (!coloca(PathOnLine, pastaPrograma_, false)) return recusa(naoGravou(pastaPrograma_));
        return inicia();
    }

    // With no FTP connection, inicia is still called, but it returns at once because the check
    // above found no local updater.
    if (!ftp_.FtpConecta()) {
        Mensagem(QStringLiteral("Atualização automática falhou. ") + ProcureSuporte);
        return inicia();
    }
    {
        // AoSair disconnects when the block ends, on the early returns as well.
        const AoSair desconecta([this] { ftp_.FtpDesconecta(); });
        const QString recebidos = TransferenciaFtp::PastaRecebidos();
        // Both files are fetched from the server's "util" folder. A missing updater is treated
        // like a failed download.
        if (!ftp_.FtpBaixa({Atualizador, Assinatura}, QStringLiteral("util")) ||
            !QFileInfo::exists(recebidos + Atualizador)) {
            Mensagem(QStringLiteral("Atualização automática falhou: o servidor não tem o atualizador. ") +
                     ProcureSuporte);
            return;
        }
        if (const QString motivo = motivoRecusa(recebidos); !motivo.isEmpty()) {
            // A refused download is deleted so no later call finds it.
            QFile::remove(recebidos + Atualizador);
            QFile::remove(recebidos + Assinatura);
            return recusa(motivo);
        }
        // Moved, not copied: the received files leave the private folder.
        if (!coloca(recebidos, pastaPrograma_, true)) return recusa(naoGravou(pastaPrograma_));
    }
    // Other stations find it there.
    if (!PathOnLine.isEmpty() && QFileInfo(PathOnLine).isDir()) coloca(pastaPrograma_, PathOnLine, false);
    inicia();
}

} // namespace pdv
