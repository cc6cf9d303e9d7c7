/*
 * Colours lookup grid rows by the rules stored in confcor. CarregaCores reads a table's rules into
 * an in-memory cache and returns the entry's index. The caller passes that index to CorDaLinha for
 * each row drawn, and CorDaLinha evaluates the rules against the data set's current row. Each
 * comparison is made on display texts.
 */
#include "datamodule/consulta/CoresGrade.h"

#include "config/Parametros.h"
#include "core/Excecoes.h"
#include "data/Consultas.h"
#include "data/sql/SqlTexto.h"

namespace pdv {

namespace {

// Ordinal text comparison, as the rules were always evaluated: "10" is less than "9".
bool confere(const QString& operador, const QString& texto, const QString& condicao)
{
    const int c = texto.compare(condicao);
    if (operador == u"=") return c == 0;
    if (operador == u"<") return c < 0;
    if (operador == u"<=") return c <= 0;
    if (operador == u">") return c > 0;
    if (operador == u">=") return c >= 0;
    if (operador == u"!=") return c != 0;
    return false;
}

bool regraConfere(const RegraCor& regra, const DataSet& dataset)
{
    const Campo* campo = dataset.achaCampo(regra.campo);
    if (!campo) return false;
    const QString& condicao = regra.condicao;
    QString comparado;
    bool temComparacao = false;
    // A quoted condition is a literal with its quotes stripped. For example, "\"ABC\"" compares
    // the field with ABC.
    if (condicao.size() >= 2 && condicao.startsWith(u'"') && condicao.endsWith(u'"')) {
        comparado = condicao.mid(1, condicao.size() - 2);
        temComparacao = true;
    } else if (const Campo* outro = dataset.achaCampo(condicao)) {
        comparado = outro->textoExibicao();
        temComparacao = true;
    }
    // A condition that is neither quoted nor a field name matches every row under "=" and no row
    // under any other operator.
    if (!temComparacao) return regra.operador == u"=";
    return confere(regra.operador, campo->textoExibicao(), comparado);
}

} // namespace

int CoresGrade::indiceDe(const QString& tabela) const
{
    for (int i = 0; i < int(tabelas_.size()); ++i)
        if (tabelas_[size_t(i)].tabela == tabela) return i;
    return -1;
}

int CoresGrade::CarregaCores(const QString& tabela, bool recarrega)
{
    const QString t = tabela.trimmed().toUpper();
    const int antes = indiceDe(t);
    if (antes >= 0 && !recarrega) return antes;
    DataSet consulta;
    AbreSql(QStringLiteral(" SELECT campo , operador , condicao , cor  FROM confcor  WHERE tabela = ") +
                QuotedStr(t),
            &consulta);
    // A table with no confcor rows is not cached: it returns the earlier index (-1 the first
    // time), keeps any rules read before, and queries again on the next call.
    if (consulta.vazio()) return antes;
    std::vector<RegraCor> regras;
    for (consulta.primeiro(); !consulta.fim(); consulta.proximo()) {
        RegraCor r{consulta.campo(QStringLiteral("campo")).texto().trimmed(),
                   consulta.campo(QStringLiteral("operador")).texto().trimmed(),
                   consulta.campo(QStringLiteral("condicao")).texto().trimmed(),
                   consulta.campo(QStringLiteral("cor")).texto().trimmed(),
                   {}};
        try {
            r.corLida = ParametroCor(QStringLiteral("COR"), r.cor);
        } catch (const ErroPdv&) {
            // A colour the grid cannot read would fail at every row drawn: the rule colours nothing.
        }
        regras.push_back(std::move(r));
    }
    // Reloading overwrites the existing entry's rules in place, so any index handed out before
    // stays valid.
    const int indice = antes >= 0 ? antes : int(tabelas_.size());
    if (antes < 0) tabelas_.push_back({t, {}});
    tabelas_[size_t(indice)].regras = std::move(regras);
    return indice;
}

std::optional<Cor> CoresGrade::CorDaLinha(int indice, const DataSet& dataset) const
{
    if (indice < 0 || indice >= int(tabelas_.size())) return std::nullopt;
    std::optional<Cor> cor;
    for (const RegraCor& regra : tabelas_[size_t(indice)].regras)
        if (regra.corLida && regraConfere(regra, dataset)) cor = regra.corLida;
    return cor;
}

} // namespace pdv
