#pragma once
// The text of a procedure, function or trigger as the station's configuration shapes it. A template
// is plain T-SQL with named places:
//   {{FonteProduto}}             where products are read: the branch's view of them or the table;
//   {{#Setting}} ... {{/Setting}} kept only when the boolean setting is on;
//   {{^Setting}} ... {{/Setting}} kept only when it is off.

#include <QString>

namespace pdv {

struct OpcoesObjetos {
    bool compraCustoPorFilial = false; // costs and prices per branch (ESTOQUE_AUX)
    bool estGradeCor = false;          // size and colour control
    bool estLote = false;              // lot control
    bool estEmbalagemPorItem = false;  // prices per package barcode

    // The settings of this station.
    static OpcoesObjetos DaConfiguracao();
};

// The template filled in; ErroPdv naming `arquivo` for an unknown place or an unclosed section.
QString PreencheModelo(const QString& modelo, const OpcoesObjetos& opcoes, const QString& arquivo);

struct ObjetoProgramado;
// The CREATE text of a catalogue object with these settings; empty for an obsolete one.
QString TextoObjeto(const ObjetoProgramado& objeto, const OpcoesObjetos& opcoes);

} // namespace pdv
