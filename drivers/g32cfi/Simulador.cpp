// The fiscal printer simulator behind the driver's C interface. Settings are read afresh at every
// call so that a test, or a technician, can change the printer's answers between two calls.

#include "Ini.h"

// Only the operations of the interface leave the library; the build hides everything else.
#pragma GCC visibility push(default)
#include "g32cfi.h"
#pragma GCC visibility pop

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include <dlfcn.h>

namespace g32cfi {
namespace {

// [SIMULADOR] holds the answers and the failure lists, and [PROGRAMACAO] holds what the operations
// record.
constexpr const char* SecaoSimulador = "SIMULADOR";
constexpr const char* SecaoProgramacao = "PROGRAMACAO";

// Every exported operation takes this lock through Protegido, so one call at a time touches the
// globals below. The mutex is not recursive.
std::mutex trava;
std::string pasta; // with a final "/"; empty until first needed
// Set only by a successful ecf_Inicializa and cleared by a failed one or by ecf_FecharPortaSerial;
// Pronto refuses operations while it is false.
bool inicializado = false;
// Where Consulta writes its answers; while it is empty, queries only journal.
std::string arqRetorno;

std::string ComBarra(std::string p)
{
    // An empty path stays empty and so stands for the working folder.
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

std::string PastaPadrao()
{
    // A non-empty PATHSISTEMA wins. Otherwise dladdr on this function's own address gives the path
    // of the loaded library, and its folder is used.
    if (const char* definida = std::getenv("PATHSISTEMA"); definida && *definida) return ComBarra(definida);
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&PastaPadrao), &info) != 0 && info.dli_fname) {
        const std::string arquivo = info.dli_fname;
        const std::size_t barra = arquivo.rfind('/');
        if (barra != std::string::npos) return arquivo.substr(0, barra + 1);
    }
    return {}; // the working folder
}

const std::string& Pasta()
{
    // A result is cached once it is non-empty; an empty one is worked out again on each call, and
    // ecf_Inicializa may overwrite it.
    if (pasta.empty()) pasta = PastaPadrao();
    return pasta;
}

std::string ArquivoIni()
{
    return Pasta() + "ecf_simulador.ini";
}

// A snapshot of the two sections. LeSecao lower-cases key names, so every lookup lower-cases its
// key too.
struct Configuracao {
    std::map<std::string, std::string> simulador;
    std::map<std::string, std::string> programacao;

    std::string texto(const char* chave, const char* padrao) const
    {
        const auto it = simulador.find(Minusculas(chave));
        return it == simulador.end() ? padrao : it->second;
    }
    int inteiro(const char* chave, int padrao) const
    {
        const auto it = simulador.find(Minusculas(chave));
        // A missing or malformed setting falls back to padrao, so "Versao=abc" answers the
        // default.
        return it == simulador.end() ? padrao : Inteiro(it->second).value_or(padrao);
    }
    bool falha(std::string_view operacao) const { return naLista("Falhas", operacao); }
    bool muda(std::string_view operacao) const { return naLista("SemResposta", operacao); }
    // Whether a ";"-separated list of operations (with or without "ecf_") names this one.
    bool naLista(const char* chave, std::string_view operacao) const
    {
        // With "Falhas=ecf_Modelo; GtAtu", both Modelo and GtAtu match. The "> 4" keeps a bare
        // "ecf_" as it stands.
        const std::string valor = texto(chave, "");
        std::string_view lista = valor;
        while (!lista.empty()) {
            const std::size_t fim = lista.find(';');
            std::string_view nome = Apara(lista.substr(0, fim));
            if (nome.size() > 4 && IguaisSemCaixa(nome.substr(0, 4), "ecf_")) nome.remove_prefix(4);
            if (IguaisSemCaixa(nome, operacao)) return true;
            if (fim == std::string_view::npos) break;
            lista.remove_prefix(fim + 1);
        }
        return false;
    }
    int contador(const char* chave) const
    {
        const auto it = programacao.find(Minusculas(chave));
        // Counts live in [PROGRAMACAO]; a missing or malformed one counts as 0.
        return it == programacao.end() ? 0 : Inteiro(it->second).value_or(0);
    }
};

Configuracao Le()
{
    Configuracao c;
    // A missing, unreadable or oversized settings file leaves both maps empty, so every default
    // applies.
    if (const auto conteudo = LeArquivo(ArquivoIni())) {
        c.simulador = LeSecao(*conteudo, SecaoSimulador);
        c.programacao = LeSecao(*conteudo, SecaoProgramacao);
    }
    return c;
}

// A caller's text as one journal line can hold it.
std::string Texto(const char* s)
{
    // A null pointer becomes an empty string.
    std::string r = s ? s : "";
    for (char& c : r) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return r;
}

void Diario(const std::string& linha)
{
    // The journal is opened, appended to and closed for each line, so every line is on disk when
    // the call returns; if it cannot be opened, the line is dropped.
    std::FILE* f = std::fopen((Pasta() + "ecf_simulador.log").c_str(), "ab");
    if (!f) return;
    std::fputs((linha + "\n").c_str(), f);
    std::fclose(f);
}

const char* Resultado(bool ok)
{
    return ok ? " ok" : " falha";
}

// An operation that needs an initialised printer: journals the refusal when there is none.
bool Pronto(const std::string& chamada)
{
    if (!inicializado) Diario(chamada + " sem inicialização");
    return inicializado;
}

void Programa(const std::vector<std::pair<std::string, std::string>>& valores)
{
    // The outcome of the write does not change the result of the operation that asked for it.
    GravaChaves(ArquivoIni(), SecaoProgramacao, valores);
}

struct Resposta {
    const char* chave;  // in the results file
    const char* ajuste; // in [SIMULADOR]
    const char* padrao;
};

// A query: answers in the results file, with empty values when the printer fails it, and with
// nothing at all when it does not answer.
void Consulta(const char* operacao, const std::vector<Resposta>& respostas)
{
    if (!Pronto(operacao)) return;
    const Configuracao c = Le();
    const bool falha = c.falha(operacao);
    const bool muda = c.muda(operacao);
    // The journal line comes first; "sem resposta" takes precedence over "falha".
    Diario(std::string(operacao) + (muda ? " sem resposta" : falha ? " falha" : ""));
    // Without an answer, the results file is left as it was.
    if (arqRetorno.empty() || muda) return;
    std::vector<std::pair<std::string, std::string>> valores;
    for (const Resposta& r : respostas)
        valores.emplace_back(r.chave, falha ? "" : c.texto(r.ajuste, r.padrao));
    GravaChaves(arqRetorno, "ECF", valores);
}

// Void operations that only leave a journal line (and may record a count).
void Simples(const char* operacao, const char* contador = nullptr)
{
    if (!Pronto(operacao)) return;
    const Configuracao c = Le();
    const bool falha = c.falha(operacao);
    Diario(std::string(operacao) + (falha ? " falha" : ""));
    // The count is the file's current value plus one, so ReducoesZ=4 becomes 5.
    if (!falha && contador) Programa({{contador, std::to_string(c.contador(contador) + 1)}});
}

// Nothing may escape into a caller that knows only C, and a simulator must never bring its
// host down: any failure ends the operation with its failure value.
template <typename R, typename F> R Protegido(R seFalhar, F&& operacao) noexcept
{
    // The lock is taken inside the try, so even a failed lock ends in seFalhar; an operation must
    // not call another exported one, as the lock would be taken twice.
    try {
        const std::lock_guard bloqueio(trava);
        return operacao();
    } catch (...) {
        return seFalhar;
    }
}

template <typename F> void Protegido(F&& operacao) noexcept
{
    try {
        const std::lock_guard bloqueio(trava);
        operacao();
    } catch (...) {
    }
}

} // namespace
} // namespace g32cfi

using namespace g32cfi;

extern "C" {

// Answers even without initialisation: the Versao setting, or G32CFI_VERSAO when it is missing or
// malformed.
int ecf_DllVersao(void)
{
    return Protegido(0, [] {
        const Configuracao c = Le();
        if (c.falha("DllVersao")) {
            Diario("DllVersao falha");
            return 0;
        }
        const int versao = c.inteiro("Versao", G32CFI_VERSAO);
        Diario("DllVersao " + std::to_string(versao));
        return versao;
    });
}

int ecf_Inicializa(const char* fabricante, const char* porta, const char* pastaSistema)
{
    return Protegido(0, [&] {
        // The folder changes before the settings are read, so they come from the folder given; a
        // null or empty argument keeps the current one.
        if (pastaSistema && *pastaSistema) pasta = ComBarra(pastaSistema);
        const Configuracao c = Le();
        const std::string esperado = c.texto("Fabricante", ""), portaEsperada = c.texto("Porta", "");
        // An empty Fabricante or Porta setting accepts any value; otherwise the comparison trims
        // and ignores case, and a null argument counts as empty.
        const bool ok = !c.falha("Inicializa") &&
                        (esperado.empty() || IguaisSemCaixa(esperado, fabricante ? fabricante : "")) &&
                        (portaEsperada.empty() || IguaisSemCaixa(portaEsperada, porta ? porta : ""));
        // A failed call also cancels an earlier success.
        inicializado = ok;
        Diario("Inicializa " + Texto(fabricante) + " " + Texto(porta) + Resultado(ok));
        return ok ? 1 : 0;
    });
}

void ecf_SetArqRetorno(const char* arquivo)
{
    Protegido([&] {
        const std::string chamada = "SetArqRetorno " + Texto(arquivo);
        if (!Pronto(chamada)) return;
        // A null argument stores an empty path, which stops queries from writing answers.
        arqRetorno = arquivo ? arquivo : "";
        Diario(chamada);
    });
}

void ecf_SetHorarioVerao(int ativo)
{
    Protegido([&] {
        // Any non-zero value is journaled as 1.
        const std::string chamada = "SetHorarioVerao " + std::to_string(ativo != 0 ? 1 : 0);
        if (Pronto(chamada)) Diario(chamada);
    });
}

void ecf_Modelo(void)
{
    Protegido([] {
        Consulta("Modelo", {{"MODELO", "Modelo", "MP-4000 TH FI"},
                            {"MARCA", "Marca", "SIMULADOR"},
                            {"TIPO", "Tipo", "ECF-IF"}});
    });
}

void ecf_NumeroSerial(void)
{
    Protegido([] { Consulta("NumeroSerial", {{"NumeroSerie", "NumeroSerie", "SM0000000000000001"}}); });
}

void ecf_NumeroCaixa(void)
{
    Protegido([] { Consulta("NumeroCaixa", {{"NumeroCaixa", "NumeroCaixa", "1"}}); });
}

void ecf_CodigoModeloFiscal(void)
{
    Protegido([] { Consulta("CodigoModeloFiscal", {{"CodModeloFiscal", "CodModeloFiscal", ""}}); });
}

long long ecf_GtAtu(void)
{
    return Protegido(0LL, []() -> long long {
        if (!Pronto("GtAtu")) return 0;
        const Configuracao c = Le();
        if (c.falha("GtAtu")) {
            Diario("GtAtu falha");
            return 0;
        }
        // GrandeTotal is in ten-thousandths, so "12.5" returns 125000; a malformed value returns 0
        // and is journaled like any other.
        const long long gt = DecimosMilesimos(c.texto("GrandeTotal", "0")).value_or(0);
        Diario("GtAtu " + std::to_string(gt));
        return gt;
    });
}

void ecf_ConfiguraArredondamento(void)
{
    Protegido([] { Simples("ConfiguraArredondamento"); });
}

void ecf_ProgramaFormasPagamento(const char* formas)
{
    Protegido([&] {
        const std::string chamada = "ProgramaFormasPagamento " + Texto(formas);
        if (!Pronto(chamada)) return;
        const bool falha = Le().falha("ProgramaFormasPagamento");
        Diario(chamada + (falha ? " falha" : ""));
        // The whole list is stored as one value, with line breaks flattened, replacing any earlier
        // one.
        if (!falha) Programa({{"FormasPagamento", Texto(formas)}});
    });
}

int ecf_NomeiaTotalizadorNaoFiscal(int indice, const char* nome)
{
    return Protegido(0, [&] {
        const std::string chamada =
            "NomeiaTotalizadorNaoFiscal " + std::to_string(indice) + " " + Texto(nome);
        if (!Pronto(chamada)) return 0;
        // A printer has a few dozen non-fiscal totalisers, and none goes without a name.
        const bool ok =
            !Le().falha("NomeiaTotalizadorNaoFiscal") && indice >= 1 && indice <= 99 && !Texto(nome).empty();
        Diario(chamada + Resultado(ok));
        // Each index has its own key, so indice 3 writes Totalizador3 and a second call with 3
        // replaces the name.
        if (ok) Programa({{"Totalizador" + std::to_string(indice), Texto(nome)}});
        return ok ? 1 : 0;
    });
}

int ecf_IdFabricante(void)
{
    return Protegido(0, [] {
        if (!Pronto("IdFabricante")) return 0;
        const Configuracao c = Le();
        if (c.falha("IdFabricante")) {
            Diario("IdFabricante falha");
            return 0;
        }
        // Defaults to 1 when the setting is missing or malformed.
        const int id = c.inteiro("IdFabricante", 1);
        Diario("IdFabricante " + std::to_string(id));
        return id;
    });
}

int ecf_CadastraRelatorioGerencial(void)
{
    return Protegido(0, [] {
        if (!Pronto("CadastraRelatorioGerencial")) return 0;
        // Only the failure list decides the result.
        const bool ok = !Le().falha("CadastraRelatorioGerencial");
        Diario(std::string("CadastraRelatorioGerencial") + Resultado(ok));
        return ok ? 1 : 0;
    });
}

int ecf_NomeiaRelatorioGerencial(const char* nome)
{
    return Protegido(0, [&] {
        const std::string chamada = "NomeiaRelatorioGerencial " + Texto(nome);
        if (!Pronto(chamada)) return 0;
        const Configuracao c = Le();
        const bool ok = !c.falha("NomeiaRelatorioGerencial") && !Texto(nome).empty();
        Diario(chamada + Resultado(ok));
        if (ok) {
            // The key is searched lower-cased, as LeSecao stores it. Each name is appended with
            // ";", so "A;" becomes "A;B;".
            const auto it = c.programacao.find("relatorios");
            Programa({{"Relatorios", (it == c.programacao.end() ? "" : it->second) + Texto(nome) + ";"}});
        }
        return ok ? 1 : 0;
    });
}

void ecf_LeituraX(void)
{
    Protegido([] { Simples("LeituraX", "LeiturasX"); });
}

void ecf_ReducaoZ(void)
{
    Protegido([] { Simples("ReducaoZ", "ReducoesZ"); });
}

void ecf_FecharPortaSerial(void)
{
    Protegido([] {
        // Needs no initialisation: it always clears the state and journals.
        inicializado = false;
        Diario("FecharPortaSerial");
    });
}

} // extern "C"
