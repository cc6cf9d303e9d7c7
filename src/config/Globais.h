#pragma once
// Process-wide values: filled by start-up and login, read by name everywhere. They are touched
// only from the user-interface thread. Folder values end with "/".

#include <QDate>
#include <QString>

namespace pdv {

inline const QString TituloAplicacao = QStringLiteral("Devezurazoved oz IVU");
// The program's version: shown, told by --version and checked against the database's VERCADECF.
inline const QString VersaoAplicativo = QStringLiteral("1.31");

inline QString PathTemp;
inline QString PathTempSistema;
inline QString PathSistema;
inline QString PathServidor;
inline QString PathOnLine;
inline QString NomeEstacao;
inline QDate DataSistema;

inline int CodUsuario = 0;
inline QString NomeUsuario;
inline QString DireitosUsuario;

inline int ModoSistema = 0;
inline int StatusConexao = 0; // 1 connected (on-line), 2 not (off-line)
inline bool MultiLojas = false;
inline bool MultiAnalisesAtiva = false;
inline int IdEstabelecimento = 0;
inline QString CnpjEstabelecimento; // nn.nnn.nnn/nnnn-nn
inline int PacoteRegistros = 0;

inline QString RazaoSocial;
inline QString CidadePadrao;
inline QString EstadoPadrao;
inline int PortadorCarteira = 0;
inline int PortadorCartao = 0;
inline int PortadorCheque = 0;
inline int PortadorCompra = 0;
inline int FiscoEnquadrado = 0;

// Parameters start-up reads from config.ini and keeps outside the parameter store.
inline bool Depuracao = false; // DEBUG: the query helpers show each statement to user 1

// Settings of the data-set listing; a listing puts them back to the start values when done.
struct ConfiguracaoRelatorio {
    int tamanhoFonte = 8;
    int indiceImpressora = -1; // -1: the default printer
    bool paisagem = false;
    bool ajusteAutomatico = false;
    bool visualizar = true;

    // Back to the start values; the printer chosen by the last listing stays.
    void restaura()
    {
        const int impressora = indiceImpressora;
        *this = ConfiguracaoRelatorio{};
        indiceImpressora = impressora;
    }
};
inline ConfiguracaoRelatorio ConfigRelatorio;

// Every value back to its state at process start.
void ReiniciaGlobais();

} // namespace pdv
