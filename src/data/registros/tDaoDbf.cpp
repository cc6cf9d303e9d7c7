#include "data/registros/tDaoDbf.h"

#include "config/Config.h"
#include "config/Globais.h"
#include "core/ArquivoExterno.h"
#include "core/CodigoWindows.h"
#include "core/Conversoes.h"
#include "core/Excecoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <shapefil.h>

#include <cstdio>
#include <unistd.h>

namespace pdv {

namespace {
// dBASE field names hold at most 10 characters; longer column names are stored cut.
constexpr int TamanhoNomeDbf = 10;

QString Localizado(const QString& pasta, const QString& nome)
{
    const QString exato = pasta + nome;
    if (QFileInfo::exists(exato)) return exato;
    // Tables copied from Windows stations keep whatever letter case they had there.
    for (const QString& outro : QDir(pasta).entryList(QDir::Files))
        if (outro.compare(nome, Qt::CaseInsensitive) == 0) return pasta + outro;
    return exato;
}

// shapelib opens the table itself: through this hook it gets only a regular file, opened without
// blocking, so that a FIFO or a device under the table's name never hangs the start-up.
// shapelib tries the name in several letter cases: any of them that is no plain file is told.
thread_local bool achouOutraCoisa = false;

SAFile abreArquivoComum(const char* nome, const char*)
{
    const ArquivoExterno a = ArquivoExterno::Abre(QFile::decodeName(nome));
    achouOutraCoisa = achouOutraCoisa || a.situacao == ArquivoExterno::Situacao::NaoEhArquivo;
    if (a.situacao != ArquivoExterno::Situacao::Aberto) return nullptr;
    std::FILE* f = ::fdopen(a.descritor, "rb");
    if (!f) ::close(a.descritor);
    return reinterpret_cast<SAFile>(f);
}

// shapelib reports a failed read through its error hook (by default a line on standard error) and
// then reads the record as empty; the hook records it here, so that the reader can stop.
thread_local bool falhaDeLeitura = false;

void registraFalha(const char*)
{
    falhaDeLeitura = true;
}

[[noreturn]] void danificado(const QString& arquivo)
{
    throw ErroPdv(QStringLiteral("Arquivo %1 danificado.\nCopie-o novamente da estação de origem e tente "
                                 "novamente.")
                      .arg(arquivo));
}

// The header's record count must fit in the file: a file cut short (or a count that lies) would
// otherwise make every scan run over records that are not there.
bool cabeNoArquivo(DBFHandle dbf, const QString& arquivo)
{
    const qint64 esperado = qint64(dbf->nHeaderLength) + qint64(dbf->nRecords) * qint64(dbf->nRecordLength);
    return dbf->nRecords >= 0 && esperado <= QFileInfo(arquivo).size();
}
} // namespace

struct tDaoDbf::Estado {
    DBFHandle dbf = nullptr;
    QString arquivo;
    bool utf8 = false;
};

tDaoDbf::tDaoDbf() : e_(std::make_unique<Estado>()), pasta_(PastaTabelas()) {}

tDaoDbf::~tDaoDbf()
{
    FechaTabela();
}

QString tDaoDbf::PastaTabelas()
{
    QString pasta = LeIni(PathSistema + QStringLiteral("config.ini"), QStringLiteral("OUTROS"),
                          QStringLiteral("PastaOffLine"))
                        .trimmed();
    if (pasta.isEmpty()) return PathSistema + QStringLiteral("off/");
    if (QDir::isRelativePath(pasta)) pasta = PathSistema + pasta;
    return ComBarraFinal(pasta);
}

void tDaoDbf::AbreTabela(const QString& nome)
{
    FechaTabela();
    const QString arquivo = Localizado(pasta_, nome);
    if (!QFileInfo::exists(arquivo))
        throw ErroPdv(QStringLiteral("A tabela local %1 não foi encontrada.\nCopie as tabelas off-line da "
                                     "estação para a pasta %2 (ou indique a pasta em config.ini, seção "
                                     "OUTROS, chave PastaOffLine) e tente novamente.")
                          .arg(arquivo, pasta_));
    SAHooks ganchos;
    SASetupDefaultHooks(&ganchos);
    ganchos.Error = registraFalha;
    ganchos.FOpen = abreArquivoComum;
    falhaDeLeitura = false;
    achouOutraCoisa = false;
    e_->dbf = DBFOpenLL(QFile::encodeName(arquivo).constData(), "rb", &ganchos);
    if (!e_->dbf && achouOutraCoisa)
        throw ErroPdv(QStringLiteral("A tabela local %1 não é um arquivo comum (é uma pasta, um dispositivo, "
                                     "uma fila ou um atalho para um deles).\nCopie-a novamente da estação de "
                                     "origem e tente novamente.")
                          .arg(arquivo));
    if (!e_->dbf)
        throw ErroPdv(QStringLiteral("A tabela local %1 não pôde ser lida: o arquivo está danificado ou sem "
                                     "permissão de leitura.\nCopie-a novamente da estação de origem e tente "
                                     "novamente.")
                          .arg(arquivo));
    e_->arquivo = arquivo;
    if (!cabeNoArquivo(e_->dbf, arquivo)) {
        FechaTabela();
        danificado(arquivo);
    }
    const QString codePage = QString::fromLatin1(DBFGetCodePage(e_->dbf));
    e_->utf8 = codePage.contains(u"UTF", Qt::CaseInsensitive) || codePage.contains(u"65001");
    tabela_ = nome;
    registro_ = DBFGetRecordCount(e_->dbf) > 0 ? 0 : -1;
}

void tDaoDbf::FechaTabela()
{
    if (e_->dbf) DBFClose(e_->dbf);
    e_->dbf = nullptr;
    e_->arquivo.clear();
    tabela_.clear();
    registro_ = -1;
}

bool tDaoDbf::Ativa() const
{
    return e_->dbf != nullptr;
}

int tDaoDbf::NumeroRegistros() const
{
    return e_->dbf ? DBFGetRecordCount(e_->dbf) : 0;
}

bool tDaoDbf::TemCampo(const QString& campo) const
{
    if (!e_->dbf) return false;
    if (DBFGetFieldIndex(e_->dbf, campo.toLatin1().constData()) >= 0) return true;
    return campo.size() > TamanhoNomeDbf &&
           DBFGetFieldIndex(e_->dbf, campo.left(TamanhoNomeDbf).toLatin1().constData()) >= 0;
}

int tDaoDbf::indice(const QString& campo) const
{
    if (!e_->dbf)
        throw ErroPdv(QStringLiteral("Nenhuma tabela local aberta para ler o campo %1.").arg(campo));
    int i = DBFGetFieldIndex(e_->dbf, campo.toLatin1().constData());
    if (i < 0 && campo.size() > TamanhoNomeDbf)
        i = DBFGetFieldIndex(e_->dbf, campo.left(TamanhoNomeDbf).toLatin1().constData());
    if (i < 0)
        throw ErroPdv(QStringLiteral("A tabela local %1 não tem o campo %2.\nCopie-a novamente da estação de "
                                     "origem e tente novamente.")
                          .arg(tabela_, campo));
    return i;
}

QString tDaoDbf::decodifica(const char* bytes) const
{
    if (!bytes) return {};
    if (e_->utf8) return QString::fromUtf8(bytes);
    // The suite's stations write their tables in the Windows code page.
    return DeWindows1252(QByteArrayView(bytes));
}

bool tDaoDbf::Localiza(const QString& campo, const QVariant& valor)
{
    const int i = indice(campo);
    const DBFFieldType tipo = DBFGetFieldInfo(e_->dbf, i, nullptr, nullptr, nullptr);
    const bool numerico = tipo == FTInteger || tipo == FTDouble;
    bool valorNumerico = false;
    const double numero = valor.toDouble(&valorNumerico);
    const QString texto = valor.toString().trimmed();
    const int total = DBFGetRecordCount(e_->dbf);
    falhaDeLeitura = false;
    for (int r = 0; r < total; ++r) {
        const bool ignorado = DBFIsRecordDeleted(e_->dbf, r) || DBFIsAttributeNULL(e_->dbf, r, i);
        if (falhaDeLeitura) danificado(e_->arquivo);
        if (ignorado) continue;
        const bool igual = numerico ? valorNumerico && DBFReadDoubleAttribute(e_->dbf, r, i) == numero
                                    : decodifica(DBFReadStringAttribute(e_->dbf, r, i)).trimmed() == texto;
        if (igual) {
            registro_ = r;
            return true;
        }
    }
    return false;
}

QString tDaoDbf::Texto(const QString& campo) const
{
    const int i = indice(campo);
    if (registro_ < 0) return {};
    falhaDeLeitura = false;
    const char* bytes = DBFReadStringAttribute(e_->dbf, registro_, i);
    if (falhaDeLeitura) danificado(e_->arquivo);
    return decodifica(bytes);
}

int tDaoDbf::Inteiro(const QString& campo) const
{
    return StrToInt2(Texto(campo));
}

} // namespace pdv
