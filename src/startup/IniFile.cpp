/*
 * Keeps an INI file as a list of sections, each holding its lines twice: as decoded text and as
 * the bytes read. Lookups can then use trimmed, case-insensitive names, while saving reproduces
 * untouched lines exactly. The constructor or deConteudo passes the bytes to carrega, which splits
 * them and hands each line to acrescentaLinha. escreve replaces or inserts lines and drops their
 * bytes; conteudo and salva turn the list back into bytes. Once filled, the list starts with a
 * headerless section for the lines before any header.
 */
#include "startup/IniFile.h"

#include "core/CodigoWindows.h"
#include "core/Excecoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace pdv {

namespace {

// Trimming both sides makes " Porta " match "porta".
bool mesmoNome(QStringView a, QStringView b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// One line: UTF-8 when it is valid UTF-8, else the Windows code page of the suite's older files.
// Decoding line by line keeps one foreign line from turning every other line into mojibake.
QString decodificaLinha(QByteArrayView linha)
{
    // Stateless keeps each line's decoding independent of the line before it. A single invalid
    // sequence sets hasError, which sends the whole line to Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(linha);
    return utf8.hasError() ? DeWindows1252(linha) : texto;
}

} // namespace

IniFile::IniFile(QString caminho) : caminho_(std::move(caminho))
{
    QFile arquivo(caminho_);
    // A file that cannot be opened leaves secoes_ empty and bom_ and crlf_ false, so it reads as
    // empty and salva writes only new lines.
    if (!arquivo.open(QIODevice::ReadOnly)) return;
    // Read one byte past the limit, so that a file whose size the system does not tell is caught too.
    const QByteArray conteudo = arquivo.read(TamanhoMaximo + 1);
    // Example: reading 16 MB + 1 bytes proves the file is too large, and the message shows 16.
    if (conteudo.size() > TamanhoMaximo)
        throw ErroPdv(QStringLiteral("O arquivo de configuração \"%1\" tem mais de %2 MB, tamanho que nenhum "
                                     "arquivo de configuração atinge. Verifique se é o arquivo certo e "
                                     "substitua-o por uma cópia boa.")
                          .arg(caminho_)
                          .arg(TamanhoMaximo / (1024 * 1024)));
    carrega(conteudo);
}

IniFile IniFile::deConteudo(const QByteArray& conteudo)
{
    IniFile ini;
    ini.carrega(conteudo);
    return ini;
}

void IniFile::carrega(const QByteArray& conteudo)
{
    // Lines before any header have a section to go into from the start.
    secoes_.clear();
    secoes_.push_back(Secao{});
    QByteArrayView dados(conteudo);
    // The mark is removed before parsing and remembered, so conteudo writes it back.
    bom_ = dados.startsWith("\xEF\xBB\xBF");
    if (bom_) dados = dados.sliced(3);
    crlf_ = false;
    bool primeira = true;
    while (!dados.isEmpty()) {
        // Lines split on LF only. Nothing follows a final LF, so it adds no empty line; a last
        // line without LF gains one when saved.
        const qsizetype quebra = dados.indexOf('\n');
        const QByteArrayView original = quebra < 0 ? dados : dados.first(quebra);
        dados = quebra < 0 ? QByteArrayView() : dados.sliced(quebra + 1);
        QByteArrayView semCr = original;
        // Only the decoded text loses the CR; original keeps it, so each read line goes back with
        // its own ending.
        if (semCr.endsWith('\r')) semCr.chop(1);
        // Only the first line decides the ending of new lines; for example, "a\r\nb\n" gives crlf_
        // true.
        if (primeira) crlf_ = semCr.size() != original.size();
        primeira = false;
        acrescentaLinha(decodificaLinha(semCr), original.toByteArray());
    }
}

void IniFile::acrescentaLinha(const QString& linha, QByteArray original)
{
    const QStringView limpa = QStringView(linha).trimmed();
    // A header needs "[" as its first non-blank character and a later "]"; text after "]" is
    // ignored, so "[ Geral ] x" names section "Geral". Without "]", the line stays an ordinary
    // line.
    if (limpa.startsWith(u'[')) {
        const qsizetype fim = limpa.indexOf(u']');
        if (fim > 0) {
            secoes_.push_back(
                Secao{limpa.sliced(1, fim - 1).trimmed().toString(), true, linha, std::move(original), {}});
            return;
        }
    }
    Linha l{linha, std::move(original), {}, {}};
    // The key is cut at the first "=", so any later "=" belongs to the value, which is not
    // trimmed: "a = b " gives key "a" and value " b ". Lines with no "=" keep an empty key and are
    // skipped by lookups.
    const qsizetype igual = linha.indexOf(u'=');
    if (igual >= 0) {
        l.chave = QStringView(linha).first(igual).trimmed().toString();
        l.valor = linha.sliced(igual + 1);
    }
    secoes_.back().linhas.push_back(std::move(l));
}

const IniFile::Secao* IniFile::achaSecao(QStringView nome) const
{
    // The search stops at the first match, so among duplicate sections only the first is ever read
    // or written.
    for (const Secao& s : secoes_)
        if (s.temCabecalho && mesmoNome(s.nome, nome)) return &s;
    return nullptr;
}

IniFile::Secao* IniFile::achaSecao(QStringView nome)
{
    // This overload runs on a non-const object, so removing const from the result of the const
    // search is allowed.
    return const_cast<Secao*>(std::as_const(*this).achaSecao(nome));
}

std::optional<QString> IniFile::valor(QStringView secao, QStringView chave) const
{
    const Secao* s = achaSecao(secao);
    if (!s) return std::nullopt;
    for (const Linha& l : s->linhas)
        if (!l.chave.isEmpty() && mesmoNome(l.chave, chave)) return l.valor;
    return std::nullopt;
}

QString IniFile::le(QStringView secao, QStringView chave, const QString& padrao) const
{
    return valor(secao, chave).value_or(padrao);
}

bool IniFile::temSecao(QStringView secao) const
{
    return achaSecao(secao) != nullptr;
}

QStringList IniFile::secoes() const
{
    QStringList r;
    for (const Secao& s : secoes_)
        if (s.temCabecalho) r << s.nome;
    return r;
}

QStringList IniFile::chaves(QStringView secao) const
{
    QStringList r;
    if (const Secao* s = achaSecao(secao))
        for (const Linha& l : s->linhas)
            if (!l.chave.isEmpty()) r << l.chave;
    return r;
}

void IniFile::escreve(const QString& secao, const QString& chave, const QString& valor)
{
    const QString nomeChave = chave.trimmed();
    const auto quebraLinha = [](const QString& t) { return t.contains(u'\n') || t.contains(u'\r'); };
    // Each rejected form would read back as a different structure; for example, key "a=b" would
    // return as key "a" with its value prefixed by "b=".
    if (quebraLinha(secao) || secao.contains(u']') || secao.trimmed().isEmpty() || quebraLinha(chave) ||
        nomeChave.isEmpty() || nomeChave.contains(u'=') || nomeChave.startsWith(u'[') || quebraLinha(valor))
        throw ErroPdv(QStringLiteral("Não é possível gravar a chave \"%1\" da seção \"%2\" em \"%3\": "
                                     "nome ou valor inválido para um arquivo INI.")
                          .arg(nomeChave, secao.trimmed(), caminho_));
    Secao* s = achaSecao(secao);
    if (!s) {
        // A default-constructed object has no sections yet, so the headerless one goes first and
        // lines before any header keep their place.
        if (secoes_.empty()) secoes_.push_back(Secao{});
        secoes_.push_back(Secao{secao.trimmed(), true, u'[' + secao.trimmed() + u']', {}, {}});
        s = &secoes_.back();
    }
    // The whole line is rebuilt as "key=value" with the trimmed key, losing the old spacing and
    // casing; with no original bytes, conteudo writes it as UTF-8.
    const Linha nova{nomeChave + u'=' + valor, {}, nomeChave, valor};
    for (Linha& l : s->linhas) {
        if (!l.chave.isEmpty() && mesmoNome(l.chave, nomeChave)) {
            // Only the first matching key is replaced; later duplicates stay in place, still
            // hidden by it.
            l = nova;
            return;
        }
    }
    // After the section's last entry, so that blank lines before the next section stay there.
    auto pos = s->linhas.end();
    while (pos != s->linhas.begin() && std::prev(pos)->bruto.trimmed().isEmpty()) --pos;
    s->linhas.insert(pos, nova);
}

QByteArray IniFile::conteudo() const
{
    // Lines read and not changed go back byte for byte; new ones are UTF-8 with the file's line end.
    const QByteArray fimDeLinha = crlf_ ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    // Read lines get a bare LF after their bytes, because any CR is already part of those bytes.
    QByteArray r = bom_ ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray();
    const auto escreve = [&](const QString& texto, const std::optional<QByteArray>& original) {
        if (original) {
            r += *original;
            r += '\n';
        } else {
            r += texto.toUtf8();
            r += fimDeLinha;
        }
    };
    for (const Secao& s : secoes_) {
        if (s.temCabecalho) escreve(s.cabecalho, s.cabecalhoOriginal);
        for (const Linha& l : s.linhas) escreve(l.bruto, l.original);
    }
    return r;
}

bool IniFile::salva(std::optional<QFileDevice::Permissions> permissoes) const
{
    // An object from deConteudo or the default constructor has no path and cannot be saved.
    if (caminho_.isEmpty()) return false;
    const QFileInfo info(caminho_);
    if (!QDir().mkpath(info.absolutePath())) return false;
    const bool novo = !info.exists();
    QSaveFile arquivo(caminho_);
    if (!arquivo.open(QIODevice::WriteOnly)) return false;
    // Before any byte is written: the replacement keeps the mode of the file it replaces.
    if (!novo)
        arquivo.setPermissions(info.permissions());
    else if (permissoes)
        arquivo.setPermissions(*permissoes);
    // cancelWriting discards the temporary file, leaving the old one as it was.
    if (arquivo.write(conteudo()) < 0) {
        arquivo.cancelWriting();
        return false;
    }
    // commit renames the temporary file over the target; if it fails, the old file remains.
    return arquivo.commit();
}

} // namespace pdv
