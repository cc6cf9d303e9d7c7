#pragma once
// The fiscal printer driver library (libg32cfi.so), loaded at run time: the installation folder
// first, then the library path. A vendor's library with the same C interface can take the place
// of the project's simulator.

#include "core/Currency.h"

#include <QString>

#include <memory>

namespace pdv {

class DriverEcf {
public:
    static inline const QString NomeBiblioteca = QStringLiteral("libg32cfi.so");
    static constexpr int VersaoEsperada = 1020;

    // Loads the library from `pastaSistema` (with a final "/"), else from the library path.
    // ErroPdv, telling what to install, when the library or one of its operations is missing.
    static std::unique_ptr<DriverEcf> Carrega(const QString& pastaSistema);
    ~DriverEcf();
    DriverEcf(const DriverEcf&) = delete;
    DriverEcf& operator=(const DriverEcf&) = delete;

    // Where the library was loaded from.
    QString caminho() const { return caminho_; }

    int DllVersao();
    bool Inicializa(const QString& fabricante, const QString& porta, const QString& pastaSistema);
    void SetArqRetorno(const QString& arquivo);
    void SetHorarioVerao(bool ativo);
    void Modelo();
    void NumeroSerial();
    void NumeroCaixa();
    void CodigoModeloFiscal();
    Currency GtAtu();
    void ConfiguraArredondamento();
    void ProgramaFormasPagamento(const QString& formas);
    bool NomeiaTotalizadorNaoFiscal(int indice, const QString& nome);
    int IdFabricante();
    bool CadastraRelatorioGerencial();
    bool NomeiaRelatorioGerencial(const QString& nome);
    void LeituraX();
    void ReducaoZ();
    void FecharPortaSerial();

private:
    struct Funcoes;
    DriverEcf(void* biblioteca, QString caminho, std::unique_ptr<Funcoes> funcoes);

    void* biblioteca_;
    QString caminho_;
    std::unique_ptr<Funcoes> f_;
};

} // namespace pdv
