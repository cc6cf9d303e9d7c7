/* The fiscal printer driver's C interface, as the configuration utility uses it.
 *
 * Any library that exports these functions with C linkage can drive the program: the project's
 * own printer simulator (this folder) or a maker's driver built for it. Texts are zero-terminated
 * 8-bit strings in Windows-1252, except file and folder names, which are spelled as the file system
 * spells them (UTF-8 on Linux). A boolean result is non-zero for success. Query operations
 * (ecf_Modelo, ecf_NumeroSerial, ecf_NumeroCaixa, ecf_CodigoModeloFiscal) answer through the
 * results file named by ecf_SetArqRetorno: an INI file, section [ECF]. Every operation but
 * ecf_DllVersao, ecf_Inicializa and ecf_FecharPortaSerial expects an initialised driver.
 */
#ifndef G32CFI_H
#define G32CFI_H

#ifdef __cplusplus
extern "C" {
#endif

/* The interface version this header describes. */
#define G32CFI_VERSAO 1020

int ecf_DllVersao(void);
/* `fabricante`: "Bematech", "Sweda", "Daruma", "Elgin", "Dataregis" or "Urano"; `porta`: "COM1"...;
 * `pastaSistema`: the installation folder, with a final "/". */
int ecf_Inicializa(const char* fabricante, const char* porta, const char* pastaSistema);
void ecf_SetArqRetorno(const char* arquivo);
void ecf_SetHorarioVerao(int ativo);
/* Results file keys MODELO, MARCA and TIPO. */
void ecf_Modelo(void);
/* Key NumeroSerie. */
void ecf_NumeroSerial(void);
/* Key NumeroCaixa. */
void ecf_NumeroCaixa(void);
/* Key CodModeloFiscal (may be empty). */
void ecf_CodigoModeloFiscal(void);
/* The grand total in ten-thousandths (1234,50 is 12345000). */
long long ecf_GtAtu(void);
void ecf_ConfiguraArredondamento(void);
/* Payment-method names, each followed by ";". */
void ecf_ProgramaFormasPagamento(const char* formas);
int ecf_NomeiaTotalizadorNaoFiscal(int indice, const char* nome);
int ecf_IdFabricante(void);
int ecf_CadastraRelatorioGerencial(void);
int ecf_NomeiaRelatorioGerencial(const char* nome);
void ecf_LeituraX(void);
void ecf_ReducaoZ(void);
void ecf_FecharPortaSerial(void);

#ifdef __cplusplus
}
#endif

#endif
