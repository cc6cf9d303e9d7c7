/*
 * Loads the printer driver's shared library and exposes its C operations as members. Carrega opens
 * the library from the given folder, or else by name, and resolves every operation into a Funcoes
 * table typed from the C header. Only then does it hand the handle and the table to a new
 * DriverEcf. Each member forwards to one entry, converting text to Windows-1252, paths to the file
 * system's encoding and int results to bool. Questions such as Modelo return nothing; the window
 * reads their answers from the results file.
 */
#include "fiscal/driver/DriverEcf.h"

#include "config/Config.h"
#include "core/CodigoWindows.h"
#include "core/Excecoes.h"
#include "core/PonteiroC.h"

#include "g32cfi.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <memory>
#include <type_traits>

#include <dlfcn.h>
#include <link.h>

namespace pdv {

// Declared from the C header, so that a change there that the loader missed does not compile.
struct DriverEcf::Funcoes {
    decltype(&ecf_DllVersao) DllVersao = nullptr;
    decltype(&ecf_Inicializa) Inicializa = nullptr;
    decltype(&ecf_SetArqRetorno) SetArqRetorno = nullptr;
    decltype(&ecf_SetHorarioVerao) SetHorarioVerao = nullptr;
    decltype(&ecf_Modelo) Modelo = nullptr;
    decltype(&ecf_NumeroSerial) NumeroSerial = nullptr;
    decltype(&ecf_NumeroCaixa) NumeroCaixa = nullptr;
    decltype(&ecf_CodigoModeloFiscal) CodigoModeloFiscal = nullptr;
    decltype(&ecf_GtAtu) GtAtu = nullptr;
    decltype(&ecf_ConfiguraArredondamento) ConfiguraArredondamento = nullptr;
    decltype(&ecf_ProgramaFormasPagamento) ProgramaFormasPagamento = nullptr;
    decltype(&ecf_NomeiaTotalizadorNaoFiscal) NomeiaTotalizadorNaoFiscal = nullptr;
    decltype(&ecf_IdFabricante) IdFabricante = nullptr;
    decltype(&ecf_CadastraRelatorioGerencial) CadastraRelatorioGerencial = nullptr;
    decltype(&ecf_NomeiaRelatorioGerencial) NomeiaRelatorioGerencial = nullptr;
    decltype(&ecf_LeituraX) LeituraX = nullptr;
    decltype(&ecf_ReducaoZ) ReducaoZ = nullptr;
    decltype(&ecf_FecharPortaSerial) FecharPortaSerial = nullptr;
};

namespace {

using Biblioteca = PonteiroC<void, dlclose>;

// dlerror reports, and clears, the last loader error; with no error it gives null, which is read
// here as an empty text.
QString UltimoErroDl()
{
    const char* erro = dlerror();
    return erro ? QString::fromLocal8Bit(erro) : QString();
}

// Where the dynamic loader found a library opened by name alone.
QString CaminhoCarregado(void* biblioteca, const QString& nome)
{
    link_map* mapa = nullptr;
    // dlinfo's link map holds the path the loader chose; when the call fails or the name is empty,
    // the bare name stands.
    if (dlinfo(biblioteca, RTLD_DI_LINKMAP, &mapa) == 0 && mapa && mapa->l_name && *mapa->l_name)
        return QFile::decodeName(mapa->l_name);
    return nome;
}

// Names go to the printer in its code page (ParaWindows1252); file and folder names go as the file
// system spells them, or the library could not open a folder whose name has an accent.
QByteArray Caminho(const QString& caminho)
{
    // QFile::encodeName gives the bytes the file system expects for the name.
    return QFile::encodeName(caminho);
}

} // namespace

std::unique_ptr<DriverEcf> DriverEcf::Carrega(const QString& pastaSistema)
{
    // With an empty folder, the local check is skipped and only the search path is tried.
    const QString pasta = ComBarraFinal(pastaSistema);
    const QString local = pasta + NomeBiblioteca;
    // The handle stays here, with dlclose as its closer, until release() gives it to the
    // DriverEcf, so a throw below does not leave it open.
    Biblioteca biblioteca;
    QString caminho;
    if (!pasta.isEmpty() && QFileInfo::exists(local)) {
        // A library installed beside the program that does not load is not replaced by another
        // one from elsewhere: the technician has to know the installed one is broken.
        biblioteca.reset(dlopen(Caminho(local).constData(), RTLD_NOW | RTLD_LOCAL));
        if (!biblioteca) {
            throw ErroPdv(QStringLiteral("A biblioteca do ECF %1 não pôde ser carregada:\n%2\n"
                                         "Reinstale o driver do ECF ao lado do programa.")
                              .arg(local, UltimoErroDl()));
        }
        caminho = local;
    } else {
        // A bare name makes dlopen search the loader's library path.
        biblioteca.reset(dlopen(NomeBiblioteca.toLatin1().constData(), RTLD_NOW | RTLD_LOCAL));
        if (!biblioteca) {
            throw ErroPdv(
                QStringLiteral("A biblioteca do ECF %1 não foi encontrada em %2 nem no caminho de "
                               "bibliotecas do sistema.\nInstale o driver do ECF ao lado do programa.")
                    .arg(NomeBiblioteca, pasta.isEmpty() ? QStringLiteral("(pasta não informada)") : pasta));
        }
        // The path actually found is kept for messages and for caminho().
        caminho = CaminhoCarregado(biblioteca.get(), NomeBiblioteca);
    }

    auto f = std::make_unique<Funcoes>();
    // Every missing name is gathered, so one message lists them all.
    QStringList faltando;
    const auto resolve = [&](auto& funcao, const char* nome) {
        void* simbolo = dlsym(biblioteca.get(), nome);
        if (!simbolo) faltando << QString::fromLatin1(nome);
        // A missing symbol leaves its pointer null; because of the check below, no table with a
        // null entry ever leaves Carrega.
        funcao = reinterpret_cast<std::remove_reference_t<decltype(funcao)>>(simbolo);
    };
    resolve(f->DllVersao, "ecf_DllVersao");
    resolve(f->Inicializa, "ecf_Inicializa");
    resolve(f->SetArqRetorno, "ecf_SetArqRetorno");
    resolve(f->SetHorarioVerao, "ecf_SetHorarioVerao");
    resolve(f->Modelo, "ecf_Modelo");
    resolve(f->NumeroSerial, "ecf_NumeroSerial");
    resolve(f->NumeroCaixa, "ecf_NumeroCaixa");
    resolve(f->CodigoModeloFiscal, "ecf_CodigoModeloFiscal");
    resolve(f->GtAtu, "ecf_GtAtu");
    resolve(f->ConfiguraArredondamento, "ecf_ConfiguraArredondamento");
    resolve(f->ProgramaFormasPagamento, "ecf_ProgramaFormasPagamento");
    resolve(f->NomeiaTotalizadorNaoFiscal, "ecf_NomeiaTotalizadorNaoFiscal");
    resolve(f->IdFabricante, "ecf_IdFabricante");
    resolve(f->CadastraRelatorioGerencial, "ecf_CadastraRelatorioGerencial");
    resolve(f->NomeiaRelatorioGerencial, "ecf_NomeiaRelatorioGerencial");
    resolve(f->LeituraX, "ecf_LeituraX");
    resolve(f->ReducaoZ, "ecf_ReducaoZ");
    resolve(f->FecharPortaSerial, "ecf_FecharPortaSerial");
    if (!faltando.isEmpty()) {
        // One missing name reads "a operação ecf_GtAtu"; two read "as operações ecf_LeituraX,
        // ecf_ReducaoZ".
        throw ErroPdv(
            QStringLiteral("A biblioteca %1 não tem %2 %3: ela não é um driver de ECF compatível.\n"
                           "Instale o driver do ECF ao lado do programa.")
                .arg(caminho,
                     faltando.size() == 1 ? QStringLiteral("a operação") : QStringLiteral("as operações"),
                     faltando.join(QStringLiteral(", "))));
    }
    // The constructor is private, so make_unique cannot reach it. release() comes only after every
    // check has passed.
    return std::unique_ptr<DriverEcf>(new DriverEcf(biblioteca.release(), caminho, std::move(f)));
}

DriverEcf::DriverEcf(void* biblioteca, QString caminho, std::unique_ptr<Funcoes> funcoes)
    : biblioteca_(biblioteca), caminho_(std::move(caminho)), f_(std::move(funcoes))
{
}

DriverEcf::~DriverEcf()
{
    // The library is closed only here, once per loaded driver, since copying is deleted.
    dlclose(biblioteca_);
}

int DriverEcf::DllVersao()
{
    // Every forwarder relies on Carrega having resolved all the entries.
    return f_->DllVersao();
}

bool DriverEcf::Inicializa(const QString& fabricante, const QString& porta, const QString& pastaSistema)
{
    // The maker and port go in the printer's code page and the folder in the file system's
    // encoding; a nonzero result counts as success.
    return f_->Inicializa(ParaWindows1252(fabricante).constData(), ParaWindows1252(porta).constData(),
                          Caminho(pastaSistema).constData()) != 0;
}

void DriverEcf::SetArqRetorno(const QString& arquivo)
{
    f_->SetArqRetorno(Caminho(arquivo).constData());
}

void DriverEcf::SetHorarioVerao(bool ativo)
{
    // The C side takes an int flag: 1 for on, 0 for off.
    f_->SetHorarioVerao(ativo ? 1 : 0);
}

void DriverEcf::Modelo()
{
    f_->Modelo();
}

void DriverEcf::NumeroSerial()
{
    f_->NumeroSerial();
}

void DriverEcf::NumeroCaixa()
{
    f_->NumeroCaixa();
}

void DriverEcf::CodigoModeloFiscal()
{
    f_->CodigoModeloFiscal();
}

Currency DriverEcf::GtAtu()
{
    // The library's value is wrapped by Currency::deBruto.
    return Currency::deBruto(f_->GtAtu());
}

void DriverEcf::ConfiguraArredondamento()
{
    f_->ConfiguraArredondamento();
}

void DriverEcf::ProgramaFormasPagamento(const QString& formas)
{
    f_->ProgramaFormasPagamento(ParaWindows1252(formas).constData());
}

bool DriverEcf::NomeiaTotalizadorNaoFiscal(int indice, const QString& nome)
{
    // A nonzero result means the slot was named.
    return f_->NomeiaTotalizadorNaoFiscal(indice, ParaWindows1252(nome).constData()) != 0;
}

int DriverEcf::IdFabricante()
{
    return f_->IdFabricante();
}

bool DriverEcf::CadastraRelatorioGerencial()
{
    return f_->CadastraRelatorioGerencial() != 0;
}

bool DriverEcf::NomeiaRelatorioGerencial(const QString& nome)
{
    return f_->NomeiaRelatorioGerencial(ParaWindows1252(nome).constData()) != 0;
}

void DriverEcf::LeituraX()
{
    f_->LeituraX();
}

void DriverEcf::ReducaoZ()
{
    f_->ReducaoZ();
}

void DriverEcf::FecharPortaSerial()
{
    f_->FecharPortaSerial();
}

} // namespace pdv
