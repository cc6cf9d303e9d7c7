/*
 * Puts every mutable value declared in Globais.h back to its initial value; the title and version
 * constants are left alone.
 */
#include "config/Globais.h"

namespace pdv {

void ReiniciaGlobais()
{
    PathTemp.clear();
    PathTempSistema.clear();
    PathSistema.clear();
    PathServidor.clear();
    PathOnLine.clear();
    NomeEstacao.clear();
    DataSistema = QDate();
    CodUsuario = 0;
    NomeUsuario.clear();
    DireitosUsuario.clear();
    ModoSistema = 0;
    StatusConexao = 0;
    MultiLojas = false;
    MultiAnalisesAtiva = false;
    IdEstabelecimento = 0;
    CnpjEstabelecimento.clear();
    PacoteRegistros = 0;
    RazaoSocial.clear();
    CidadePadrao.clear();
    EstadoPadrao.clear();
    PortadorCarteira = PortadorCartao = PortadorCheque = PortadorCompra = 0;
    FiscoEnquadrado = 0;
    Depuracao = false;
    // A fresh ConfiguracaoRelatorio, unlike restaura, also returns the printer index to -1.
    ConfigRelatorio = ConfiguracaoRelatorio{};
}

} // namespace pdv
