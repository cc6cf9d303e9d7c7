#include "startup/IniFile.h"

#include "core/Excecoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace pdv {

namespace {

bool mesmoNome(QStringView a, QStringView b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

QString decodifica(const QByteArray& bytes)
{
    QByteArrayView dados(bytes);
    if (dados.startsWith("\xEF\xBB\xBF")) dados = dados.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(dados);
    if (!utf8.hasError()) return texto;
    // Files written by the suite's older programs are in the Windows code page.
    return QString::fromLatin1(dados);
}

} // namespace

IniFile::IniFile(QString caminho) : caminho_(std::move(caminho))
{
    QFile arquivo(caminho_);
    if (arquivo.open(QIODevice::ReadOnly)) carrega(arquivo.readAll());
}

IniFile IniFile::deConteudo(const QByteArray& conteudo)
{
    IniFile ini;
    ini.carrega(conteudo);
    return ini;
}

void IniFile::carrega(const QByteArray& conteudo)
{
    secoes_.clear();
    secoes_.push_back(Secao{});
    const QString texto = decodifica(conteudo);
    for (QStringView linha : QStringView(texto).split(u'\n')) {
        if (linha.endsWith(u'\r')) linha.chop(1);
        const QStringView limpa = linha.trimmed();
        if (limpa.startsWith(u'[')) {
            const qsizetype fim = limpa.indexOf(u']');
            if (fim > 0) {
                secoes_.push_back(
                    Secao{limpa.sliced(1, fim - 1).trimmed().toString(), true, linha.toString(), {}});
                continue;
            }
        }
        Linha l{linha.toString(), {}, {}};
        const qsizetype igual = linha.indexOf(u'=');
        if (igual >= 0) {
            l.chave = linha.first(igual).trimmed().toString();
            l.valor = linha.sliced(igual + 1).toString();
        }
        secoes_.back().linhas.push_back(std::move(l));
    }
    // A final line break does not make an extra blank line.
    auto& ultimas = secoes_.back().linhas;
    if (!ultimas.empty() && ultimas.back().bruto.isEmpty()) ultimas.pop_back();
}

const IniFile::Secao* IniFile::achaSecao(QStringView nome) const
{
    for (const Secao& s : secoes_)
        if (s.temCabecalho && mesmoNome(s.nome, nome)) return &s;
    return nullptr;
}

IniFile::Secao* IniFile::achaSecao(QStringView nome)
{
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
    if (quebraLinha(secao) || secao.contains(u']') || secao.trimmed().isEmpty() || quebraLinha(chave) ||
        nomeChave.isEmpty() || nomeChave.contains(u'=') || nomeChave.startsWith(u'[') || quebraLinha(valor))
        throw ErroPdv(QStringLiteral("Não é possível gravar a chave \"%1\" da seção \"%2\" em \"%3\": "
                                     "nome ou valor inválido para um arquivo INI.")
                          .arg(nomeChave, secao.trimmed(), caminho_));
    Secao* s = achaSecao(secao);
    if (!s) {
        if (secoes_.empty()) secoes_.push_back(Secao{});
        secoes_.push_back(Secao{secao.trimmed(), true, u'[' + secao.trimmed() + u']', {}});
        s = &secoes_.back();
    }
    const Linha nova{nomeChave + u'=' + valor, nomeChave, valor};
    for (Linha& l : s->linhas) {
        if (!l.chave.isEmpty() && mesmoNome(l.chave, nomeChave)) {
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
    QString texto;
    for (const Secao& s : secoes_) {
        if (s.temCabecalho) texto += s.cabecalho + u'\n';
        for (const Linha& l : s.linhas) texto += l.bruto + u'\n';
    }
    return texto.toUtf8();
}

bool IniFile::salva(std::optional<QFileDevice::Permissions> permissoes) const
{
    if (caminho_.isEmpty()) return false;
    const QFileInfo info(caminho_);
    if (!QDir().mkpath(info.absolutePath())) return false;
    const bool novo = !info.exists();
    QSaveFile arquivo(caminho_);
    if (!arquivo.open(QIODevice::WriteOnly)) return false;
    if (novo && permissoes) arquivo.setPermissions(*permissoes);
    if (arquivo.write(conteudo()) < 0) {
        arquivo.cancelWriting();
        return false;
    }
    return arquivo.commit();
}

} // namespace pdv
