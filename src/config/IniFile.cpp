/*
 * Parses an INI file once into an index of byte offsets and keeps edits apart from the bytes read,
 * so saving rewrites unchanged lines byte for byte. carrega records where each section header and
 * each line holding "=" starts. It builds a new Leitura each time, and copies share that Leitura
 * through a shared pointer. escreve records replaced lines by offset in mudancas_ and added lines
 * in acrescentadas or novasSecoes_. valor and chaves see these edits through entradasDe, and
 * conteudo merges them on output. Files read through the constructor go into a process-wide cache
 * of up to 32 paths, guarded by a mutex.
 */
#include "config/IniFile.h"

#include "config/ArquivosPrivados.h"
#include "core/ArquivoExterno.h"
#include "core/CodigoWindows.h"
#include "core/Excecoes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QStringDecoder>

#include <cstring>

namespace pdv {

namespace {

// Names match after trimming and ignoring case, so " Outros " equals "OUTROS".
bool mesmoNome(QStringView a, QStringView b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// One line: UTF-8 when it is valid UTF-8, else the Windows code page of the suite's older files.
// Decoding line by line keeps one foreign line from turning every other line into mojibake.
QString decodificaLinha(QByteArrayView linha)
{
    return DeUtf8OuWindows1252(linha);
}

bool brancoAscii(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool ascii(QByteArrayView texto)
{
    for (const char c : texto)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Whether a line reads as blank once trimmed; without decoding it when it is plain ASCII.
bool linhaEmBranco(QByteArrayView linha)
{
    bool ascii = true;
    for (const char c : linha) {
        if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
        else if (!brancoAscii(c))
            return false;
    }
    // Non-ASCII bytes force a decode because a Unicode blank such as a no-break space still trims
    // away.
    return ascii || decodificaLinha(linha).trimmed().isEmpty();
}

// The name a header line gives its section ("[]" gives an empty one); none when the line is no header.
std::optional<QString> nomeDeCabecalho(const QString& linha)
{
    const QStringView limpa = QStringView(linha).trimmed();
    if (!limpa.startsWith(u'[')) return std::nullopt;
    const qsizetype fim = limpa.indexOf(u']');
    if (fim <= 0) return std::nullopt;
    // " [ Config ] ; x" gives "Config"; text after the first "]" is ignored, and "[abc" is no
    // header.
    return limpa.sliced(1, fim - 1).trimmed().toString();
}

// FNV-1a over the UTF-16 units of the name, trimmed and case-folded; headers in plain ASCII get
// the same value without being decoded (case folding of ASCII is lowering A to Z).
struct HashNome {
    quint32 valor = 2166136261u;
    void acrescenta(char16_t c) { valor = (valor ^ c) * 16777619u; }
};

quint32 hashDoNome(QStringView nome)
{
    HashNome h;
    // Folding case makes "Outros" and "OUTROS" hash alike; achaSecao still compares the names,
    // because different names can share a hash.
    for (const QChar c : nome.trimmed().toString().toCaseFolded()) h.acrescenta(c.unicode());
    return h.valor;
}

// The hash of the name a header line in plain ASCII gives; none when the line is no header. Lines
// with other bytes go through nomeDeCabecalho.
std::optional<quint32> hashDeCabecalhoAscii(QByteArrayView linha)
{
    qsizetype i = 0, fim = linha.size();
    while (i < fim && brancoAscii(linha[i])) ++i;
    // Leading blanks are skipped as QString::trimmed would skip them, so the hash equals
    // hashDoNome of the decoded name.
    if (i >= fim || linha[i] != '[') return std::nullopt;
    const qsizetype fecha = linha.indexOf(']', i);
    if (fecha < 0) return std::nullopt;
    qsizetype a = i + 1, b = fecha;
    while (a < b && brancoAscii(linha[a])) ++a;
    while (b > a && brancoAscii(linha[b - 1])) --b;
    HashNome h;
    for (qsizetype k = a; k < b; ++k) {
        const char c = linha[k];
        // Example: "[ OUTROS ]" hashes the bytes of "outros", the same as hashDoNome(u"Outros").
        h.acrescenta(char16_t(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    return h.valor;
}

// Files read again unchanged are not parsed again: start-up reads config.ini many times. A file
// changed within the same tick of the clock as it was read could keep its size and times, so such
// a reading is not trusted.
struct Memoria {
    QMutex trava;
    struct Lido {
        IdentidadeArquivo identidade;
        // A full copy of the object, whose Leitura is shared with the instances handed out from
        // it.
        IniFile ini;
    };
    // Keyed by the path text as given, so two spellings of one file make two entries.
    QHash<QString, Lido> arquivos;
};

Memoria& memoria()
{
    static Memoria m;
    return m;
}

constexpr qint64 ToleranciaRelogioNs = 100 * 1000 * 1000;
// Reaching this count empties the whole map rather than evicting one entry.
constexpr qsizetype ArquivosLembrados = 32;

} // namespace

IniFile::IniFile(QString caminho) : caminho_(std::move(caminho))
{
    // A hit needs the identity IdentidadeDe gives now to equal the one stored with the copy; a
    // file that cannot be identified always goes to disk.
    if (const auto agora = IdentidadeDe(caminho_)) {
        QMutexLocker trava(&memoria().trava);
        const auto it = memoria().arquivos.constFind(caminho_);
        if (it != memoria().arquivos.constEnd() && it->identidade == *agora) {
            *this = it->ini;
            return;
        }
    }
    // Taken before the read, so a change made during the read falls inside the tolerance window;
    // the time has millisecond resolution scaled to nanoseconds.
    const qint64 lidoEm = QDateTime::currentMSecsSinceEpoch() * 1000000;
    const LeituraExterna leitura = LeArquivoExterno(caminho_, TamanhoMaximo);
    switch (leitura.situacao) {
    case LeituraExterna::Situacao::Lido: {
        carrega(leitura.conteudo);
        const qint64 mudanca = std::max(leitura.identidade.modificadoNs, leitura.identidade.alteradoNs);
        // Example: a file last changed 50 ms before the read began is not cached and is parsed
        // again next time; one changed 2 s before is cached.
        if (lidoEm - mudanca > ToleranciaRelogioNs) {
            QMutexLocker trava(&memoria().trava);
            if (memoria().arquivos.size() >= ArquivosLembrados) memoria().arquivos.clear();
            memoria().arquivos.insert(caminho_, {leitura.identidade, *this});
        }
        return;
    }
    // A missing or unreadable file leaves the object empty, with no sections, so reads return
    // their defaults.
    case LeituraExterna::Situacao::Ausente:
    case LeituraExterna::Situacao::Falha:
        return;
    case LeituraExterna::Situacao::NaoEhArquivo:
    case LeituraExterna::Situacao::Grande:
        break;
    }
    // Only a path that is not a regular file or is larger than TamanhoMaximo gets here.
    throw ErroPdv(QStringLiteral("O arquivo de configuração \"%1\" %2, o que nenhum arquivo de configuração "
                                 "faz. Verifique se é o arquivo certo e substitua-o por uma cópia boa.")
                      .arg(caminho_, DescreveLeitura(leitura, TamanhoMaximo)));
}

IniFile IniFile::deConteudo(const QByteArray& conteudo)
{
    IniFile ini;
    ini.carrega(conteudo);
    return ini;
}

void IniFile::carrega(QByteArray conteudo)
{
    auto l = std::make_shared<Leitura>();
    // The BOM is dropped from the indexed bytes, and conteudo writes it back.
    l->bom = conteudo.startsWith("\xEF\xBB\xBF");
    if (l->bom) conteudo.remove(0, 3);
    l->dados = std::move(conteudo);
    // Section 0 holds the lines before the first header; it has no header, and achaSecao never
    // returns it.
    l->secoes.push_back(Secao{});
    // Pending edits are dropped, since their offsets refer to the old bytes.
    mudancas_.clear();
    novasSecoes_.clear();
    const char* const d = l->dados.constData();
    const qsizetype n = l->dados.size();
    qsizetype inicio = 0;
    while (inicio < n) {
        const void* quebra = std::memchr(d + inicio, '\n', size_t(n - inicio));
        const qsizetype fim = quebra ? static_cast<const char*>(quebra) - d : n;
        // The line-end style comes from the first line only and is used for every line conteudo
        // adds.
        if (inicio == 0) l->crlf = fim > 0 && d[fim - 1] == '\r';
        const QByteArrayView texto(d + inicio, fim - inicio);
        qsizetype primeiro = 0;
        while (primeiro < texto.size() && brancoAscii(texto[primeiro])) ++primeiro;
        // A header, once decoded and trimmed, starts with "[" and has a "]" after it (a blank that
        // is not ASCII may come first).
        std::optional<quint32> cabecalho;
        if (primeiro < texto.size() &&
            (texto[primeiro] == '[' || static_cast<unsigned char>(texto[primeiro]) >= 0x80)) {
            if (ascii(texto)) {
                cabecalho = hashDeCabecalhoAscii(texto);
            } else if (const auto nome = nomeDeCabecalho(decodificaLinha(texto))) {
                cabecalho = hashDoNome(*nome);
            }
        }
        if (cabecalho) {
            // primeiraEntrada is the count of entries so far, so a section's entries run up to the
            // next section's primeiraEntrada.
            l->secoes.push_back({quint32(inicio), *cabecalho, quint32(l->entradas.size())});
        } else if (std::memchr(texto.data(), '=', size_t(texto.size()))) {
            l->entradas.push_back(quint32(inicio));
        }
        // min keeps inicio at n when the last line has no newline.
        inicio = std::min(n, fim + 1);
    }
    lido_ = std::move(l);
}

const IniFile::Leitura& IniFile::lido() const
{
    // Used when nothing was read; it still holds section 0, so secoes[0] is always valid.
    static const Leitura vazia = [] {
        Leitura l;
        l.secoes.push_back(Secao{});
        return l;
    }();
    return lido_ ? *lido_ : vazia;
}

qsizetype IniFile::corpoInicio(size_t i) const
{
    if (i == 0) return 0;
    // The body starts after the header line and its newline; min covers a header that ends the
    // file without one.
    return std::min(lido().dados.size(),
                    lido().secoes[i].cabecalho + trechoDaLinha(lido().secoes[i].cabecalho).tamanho + 1);
}

qsizetype IniFile::corpoFim(size_t i) const
{
    return i + 1 < lido().secoes.size() ? qsizetype(lido().secoes[i + 1].cabecalho) : lido().dados.size();
}

quint32 IniFile::fimEntradas(size_t i) const
{
    return i + 1 < lido().secoes.size() ? lido().secoes[i + 1].primeiraEntrada
                                        : quint32(lido().entradas.size());
}

IniFile::Trecho IniFile::trechoDaLinha(qsizetype inicio) const
{
    const char* d = lido().dados.constData();
    const qsizetype n = lido().dados.size();
    // The length excludes the "\n" but keeps any "\r" before it, which linha then chops.
    const void* quebra = std::memchr(d + inicio, '\n', size_t(n - inicio));
    const qsizetype fim = quebra ? static_cast<const char*>(quebra) - d : n;
    return {inicio, fim - inicio};
}

QString IniFile::linha(qsizetype inicio) const
{
    const Trecho t = trechoDaLinha(inicio);
    QByteArrayView texto(lido().dados.constData() + t.inicio, t.tamanho);
    if (texto.endsWith('\r')) texto.chop(1);
    return decodificaLinha(texto);
}

QString IniFile::nomeDaSecao(const Secao& s) const
{
    return nomeDeCabecalho(linha(s.cabecalho)).value_or(QString());
}

std::optional<IniFile::Entrada> IniFile::entrada(const QString& linha)
{
    const qsizetype igual = linha.indexOf(u'=');
    if (igual < 0) return std::nullopt;
    // The key is trimmed and the value is everything after the first "=" as it stands: "Chave = x
    // " gives "Chave" and " x ".
    return Entrada{QStringView(linha).first(igual).trimmed().toString(), linha.sliced(igual + 1)};
}

std::vector<IniFile::Entrada> IniFile::entradasDe(Referencia r) const
{
    std::vector<Entrada> lista;
    const auto acrescenta = [&lista](const QString& l) {
        if (auto e = entrada(l)) lista.push_back(std::move(*e));
    };
    if (r.nova) {
        for (const QString& l : novasSecoes_[r.indice].linhas) acrescenta(l);
        return lista;
    }
    const auto m = mudancas_.find(r.indice);
    // Each indexed line is read through its pending replacement, if it has one, and appended lines
    // follow, in the order conteudo writes them.
    for (quint32 i = lido().secoes[r.indice].primeiraEntrada; i < fimEntradas(r.indice); ++i) {
        const quint32 inicio = lido().entradas[i];
        const QString* nova = nullptr;
        if (m != mudancas_.end())
            if (const auto it = m->second.novas.find(inicio); it != m->second.novas.end()) nova = &it->second;
        acrescenta(nova ? *nova : linha(inicio));
    }
    if (m != mudancas_.end())
        for (const QString& l : m->second.acrescentadas) acrescenta(l);
    return lista;
}

std::optional<IniFile::Referencia> IniFile::achaSecao(QStringView nome) const
{
    const quint32 hash = hashDoNome(nome);
    // Read sections come before new ones and the first match wins, so a duplicated header hides
    // the later one.
    for (size_t i = 1; i < lido().secoes.size(); ++i)
        if (lido().secoes[i].hashNome == hash && mesmoNome(nomeDaSecao(lido().secoes[i]), nome))
            return Referencia{false, i};
    for (size_t i = 0; i < novasSecoes_.size(); ++i)
        if (mesmoNome(novasSecoes_[i].nome, nome)) return Referencia{true, i};
    return std::nullopt;
}

std::optional<QString> IniFile::valor(QStringView secao, QStringView chave) const
{
    const auto r = achaSecao(secao);
    if (!r) return std::nullopt;
    for (const Entrada& e : entradasDe(*r))
        if (!e.chave.isEmpty() && mesmoNome(e.chave, chave)) return e.valor;
    return std::nullopt;
}

QString IniFile::le(QStringView secao, QStringView chave, const QString& padrao) const
{
    return valor(secao, chave).value_or(padrao);
}

bool IniFile::temSecao(QStringView secao) const
{
    return achaSecao(secao).has_value();
}

QStringList IniFile::secoes() const
{
    QStringList r;
    for (size_t i = 1; i < lido().secoes.size(); ++i) r << nomeDaSecao(lido().secoes[i]);
    for (const SecaoNova& s : novasSecoes_) r << s.nome;
    return r;
}

QStringList IniFile::chaves(QStringView secao) const
{
    QStringList r;
    if (const auto ref = achaSecao(secao))
        for (const Entrada& e : entradasDe(*ref))
            if (!e.chave.isEmpty()) r << e.chave;
    return r;
}

void IniFile::escreve(const QString& secao, const QString& chave, const QString& valor)
{
    const QString nomeChave = chave.trimmed();
    const auto quebraLinha = [](const QString& t) { return t.contains(u'\n') || t.contains(u'\r'); };
    // A name or value that would split the line, or be read back as a header or as part of the
    // key, is refused.
    if (quebraLinha(secao) || secao.contains(u']') || secao.trimmed().isEmpty() || quebraLinha(chave) ||
        nomeChave.isEmpty() || nomeChave.contains(u'=') || nomeChave.startsWith(u'[') || quebraLinha(valor))
        throw ErroPdv(QStringLiteral("Não é possível gravar a chave \"%1\" da seção \"%2\" em \"%3\": "
                                     "nome ou valor inválido para um arquivo INI.")
                          .arg(nomeChave, secao.trimmed(), caminho_));
    // The line is written without spaces around "=", whatever the replaced line had.
    const QString nova = nomeChave + u'=' + valor;
    const auto mesmaChave = [&nomeChave](const QString& l) {
        const auto e = entrada(l);
        return e && !e->chave.isEmpty() && mesmoNome(e->chave, nomeChave);
    };
    const auto substituiOuAcrescenta = [&](QStringList& linhas) {
        for (QString& l : linhas)
            if (mesmaChave(l)) {
                l = nova;
                return;
            }
        linhas << nova;
    };
    const auto r = achaSecao(secao);
    // A section not found is added at the end of the file under the trimmed name.
    if (!r) {
        novasSecoes_.push_back({secao.trimmed(), {nova}});
        return;
    }
    if (r->nova) return substituiOuAcrescenta(novasSecoes_[r->indice].linhas);
    // Only the first matching line of the section is replaced; a later duplicate key stays as it
    // was read.
    Mudancas& m = mudancas_[r->indice];
    for (quint32 i = lido().secoes[r->indice].primeiraEntrada; i < fimEntradas(r->indice); ++i) {
        const quint32 inicio = lido().entradas[i];
        const auto atual = m.novas.find(inicio);
        // A line already replaced is tested by its new text, so writing the same key twice changes
        // the same line.
        if (mesmaChave(atual != m.novas.end() ? atual->second : linha(inicio))) {
            m.novas[inicio] = nova;
            return;
        }
    }
    substituiOuAcrescenta(m.acrescentadas);
}

QByteArray IniFile::conteudo() const
{
    // Lines read and not changed go back byte for byte (each with a line end); new ones are UTF-8
    // with the file's line end.
    const QByteArray fimDeLinha = lido().crlf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    QByteArray r = lido().bom ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray();
    r.reserve(r.size() + lido().dados.size() + 1);
    // A read slice that ends without a newline, as the file's last line may, gets a "\n" so that
    // the next line does not join it.
    const auto copia = [&](qsizetype de, qsizetype ate) {
        if (ate <= de) return;
        r.append(lido().dados.constData() + de, ate - de);
        if (lido().dados[ate - 1] != '\n') r += '\n';
    };
    const auto nova = [&](const QString& texto) {
        r += texto.toUtf8();
        r += fimDeLinha;
    };
    for (size_t i = 0; i < lido().secoes.size(); ++i) {
        const qsizetype inicio = corpoInicio(i), fim = corpoFim(i);
        if (i > 0) copia(lido().secoes[i].cabecalho, inicio);
        const auto m = mudancas_.find(i);
        if (m == mudancas_.end()) {
            copia(inicio, fim);
            continue;
        }
        // Lines added go after the section's last line that is not blank, so that the blank lines
        // before the next section stay there.
        qsizetype insercao = inicio;
        // Example: a body "a=1\n\n" with "b=2" appended is written as "a=1\nb=2\n\n".
        for (qsizetype p = inicio; p < fim;) {
            const Trecho t = trechoDaLinha(p);
            p = std::min(fim, p + t.tamanho + 1);
            if (!linhaEmBranco(QByteArrayView(lido().dados.constData() + t.inicio, t.tamanho))) insercao = p;
        }
        qsizetype de = inicio;
        // The walk needs novas in ascending offset order; each copy resumes after the replaced
        // line.
        for (const auto& [entrada, texto] : m->second.novas) {
            copia(de, entrada);
            nova(texto);
            de = std::min(fim, qsizetype(entrada) + trechoDaLinha(entrada).tamanho + 1);
        }
        copia(de, insercao);
        for (const QString& l : m->second.acrescentadas) nova(l);
        copia(std::max(de, insercao), fim);
    }
    // New sections always go after all read content, each as its header followed by its lines.
    for (const SecaoNova& s : novasSecoes_) {
        nova(u'[' + s.nome + u']');
        for (const QString& l : s.linhas) nova(l);
    }
    return r;
}

bool IniFile::salva(Acesso acesso) const
{
    // An object without a path reports failure without touching the disk.
    if (caminho_.isEmpty()) return false;
    const QFileInfo info(caminho_);
    // The parent folders are created first; if that fails, nothing is written.
    if (!QDir().mkpath(info.absolutePath())) return false;
    if (acesso == Acesso::Privado) return SubstituiArquivoPrivado(caminho_, conteudo());
    const bool novo = !info.exists();
    QSaveFile arquivo(caminho_);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the old file whole.
    if (!arquivo.open(QIODevice::WriteOnly)) return false;
    // Before any byte is written: the replacement keeps the mode of the file it replaces.
    if (!novo) arquivo.setPermissions(info.permissions());
    if (arquivo.write(conteudo()) < 0) {
        arquivo.cancelWriting();
        return false;
    }
    return arquivo.commit();
}

} // namespace pdv
