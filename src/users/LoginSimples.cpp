/*
 * Asks the operator for a user code and then a password in input boxes, looks the code up in the
 * usuario table and compares the password with the SENHA entry of that user's decoded rights.
 * LoginPorCaixas clears the session globals first and fills them only after a matching password,
 * so every cancel or failure leaves CodUsuario at 0.
 */
#include "users/LoginSimples.h"

#include "config/Cript.h"
#include "config/Globais.h"
#include "config/Mensagens.h"
#include "core/Excecoes.h"
#include "core/desktop/DesktopService.h"
#include "data/BaseDados.h"
#include "data/Consultas.h"
#include "data/sql/SqlTexto.h"

namespace pdv {

// Splits on ';' and returns what follows the first entry starting with "nome="; "A=1;SENHA=x" with
// "SENHA" gives "x". The '=' in the key keeps "SENHAX=..." from matching, and the match is
// case-sensitive.
QString ParametroDireitos(const QString& direitos, const QString& nome)
{
    const QString chave = nome + u'=';
    for (const QString& entrada : direitos.split(u';'))
        if (entrada.startsWith(chave)) return entrada.mid(chave.size());
    return {};
}

namespace {

const QString Titulo = QStringLiteral("Acesso");

// The user's name and decoded rights; false, after telling why, when the code is unknown.
bool leUsuario(const QString& codigo, QString& nome, QString& direitos)
{
    // Closed before each return.
    DataSet& q = BaseDados::Instancia().tQry1;
    AbreSql(QStringLiteral(" SELECT nome , cod1 FROM usuario  WHERE codigo = ") + QuotedStr(codigo));
    if (q.vazio()) {
        q.fecha();
        Mensagem(QStringLiteral("Código de usuário inválido."));
        return false;
    }
    nome = q.campo(QStringLiteral("nome")).texto().trimmed();
    // cod1 holds the rights scrambled; direction 0 with rotation 0 turns it back into the
    // "KEY=value;..." text.
    direitos = Cript(q.campo(QStringLiteral("cod1")).texto(), 0, 0);
    q.fecha();
    return true;
}

} // namespace

void LoginPorCaixas()
{
    // Cleared first so a cancel or a missing database leaves nobody logged in.
    CodUsuario = 0;
    NomeUsuario.clear();
    DireitosUsuario.clear();
    if (!BaseDados::Instancia().dbConnect.aberta()) {
        Mensagem(QStringLiteral("Sem conexão com a base de dados: o acesso não pode ser conferido."));
        return;
    }
    for (;;) {
        const auto codigo = desktop().pedeTexto(Titulo, QStringLiteral("Usuário:"), {}, false);
        if (!codigo) return;
        const QString c = codigo->trimmed();
        bool numero = false;
        const int valor = c.toInt(&numero);
        // Only 1 to 4 characters that parse as a positive integer pass: "12" does, while "0",
        // "-3", "abc" and "00012" (five characters) ask again.
        if (!numero || valor <= 0 || c.size() > 4) {
            Mensagem(QStringLiteral("Código de usuário inválido."));
            continue;
        }
        QString nome, direitos;
        if (!leUsuario(c, nome, direitos)) continue;
        const auto senha = desktop().pedeTexto(Titulo, QStringLiteral("Senha:"), {}, true);
        // Cancelling the password box ends the login with nothing set.
        if (!senha) return;
        // No password opens a door: neither an empty one typed nor a rights text without one.
        const QString guardada = ParametroDireitos(direitos, QStringLiteral("SENHA"));
        if (senha->isEmpty() || guardada.isEmpty() || *senha != guardada) {
            Mensagem(QStringLiteral("Senha inválida, tente novamente."));
            continue;
        }
        CodUsuario = valor;
        NomeUsuario = nome;
        DireitosUsuario = direitos;
        return;
    }
}

} // namespace pdv
