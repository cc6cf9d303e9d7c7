#include "schema/catalogo/CatalogoEsquema.h"

#include "core/Excecoes.h"
#include "schema/catalogo/LeitorCatalogo.h"

namespace pdv {

namespace {

QStringList lista(const QString& texto)
{
    return texto.isEmpty() ? QStringList() : texto.split(u',');
}

ErroPdv erroEm(const QString& arquivo, const RegistroCatalogo& r, const QString& motivo)
{
    return ErroPdv(QStringLiteral("%1, linha %2: %3").arg(arquivo).arg(r.linha).arg(motivo));
}

RestricaoDefinida restricao(const RegistroCatalogo& r)
{
    using T = RestricaoDefinida::Tipo;
    RestricaoDefinida d;
    d.nome = r.campos.at(0);
    if (r.tipo == u"fk") {
        d.tipo = T::Estrangeira;
        d.colunas = lista(r.campos.at(1));
        d.tabelaReferida = r.campos.at(2);
        d.colunasReferidas = lista(r.campos.at(3));
        d.aoAtualizar = r.campos.at(4);
        d.aoExcluir = r.campos.at(5);
    } else if (r.tipo == u"default") {
        d.tipo = T::Padrao;
        d.colunas = {r.campos.at(1)};
        d.valor = r.campos.at(2);
    } else {
        d.tipo = r.tipo == u"pk" ? T::ChavePrimaria : r.tipo == u"unique" ? T::Unica : T::Indice;
        d.agrupamento = r.campos.at(1);
        d.colunas = lista(r.campos.at(2));
    }
    return d;
}

} // namespace

bool TabelaDefinida::temColunaTexto() const
{
    for (const auto& c : colunas)
        if (c.tipo.compare(u"text", Qt::CaseInsensitive) == 0 ||
            c.tipo.compare(u"ntext", Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool TabelaDefinida::temColuna(const QString& nome) const
{
    for (const auto& c : colunas)
        if (c.nome.compare(nome, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QList<FaseTabelas> LeTabelas(const QString& texto, const QString& arquivo)
{
    static const QHash<QString, int> formatos = {
        {QStringLiteral("fase"), 1},    {QStringLiteral("tabela"), 2}, {QStringLiteral("col"), 3},
        {QStringLiteral("pk"), 3},      {QStringLiteral("unique"), 3}, {QStringLiteral("index"), 3},
        {QStringLiteral("default"), 3}, {QStringLiteral("fk"), 6},     {QStringLiteral("obsoleta"), 2},
    };
    QList<FaseTabelas> fases;
    TabelaDefinida* atual = nullptr;
    for (const auto& r : LeRegistrosCatalogo(texto, arquivo, formatos)) {
        if (r.tipo == u"fase") {
            fases.append(FaseTabelas{r.campos.at(0), {}});
            atual = nullptr;
            continue;
        }
        if (fases.isEmpty()) throw erroEm(arquivo, r, QStringLiteral("registro antes da primeira fase."));
        auto& entradas = fases.last().entradas;
        if (r.tipo == u"tabela") {
            entradas.append(TabelaDefinida{r.campos.at(0), r.campos.at(1), {}, {}});
            atual = &std::get<TabelaDefinida>(entradas.last());
        } else if (r.tipo == u"obsoleta") {
            entradas.append(TabelaObsoleta{r.campos.at(0), r.campos.at(1)});
            atual = nullptr;
        } else if (!atual) {
            throw erroEm(arquivo, r, QStringLiteral("registro fora de uma tabela."));
        } else if (r.tipo == u"col") {
            atual->colunas.append(ColunaDefinida{r.campos.at(0), r.campos.at(1), r.campos.at(2)});
        } else {
            RestricaoDefinida d = restricao(r);
            for (const auto& c : d.colunas)
                if (!atual->temColuna(c))
                    throw erroEm(arquivo, r,
                                 QStringLiteral("coluna %1 não existe em %2.").arg(c, atual->nome));
            atual->restricoes.append(std::move(d));
        }
    }
    return fases;
}

QList<ListaCampos> LeCampos(const QString& texto, const QString& arquivo)
{
    static const QHash<QString, int> formatos = {{QStringLiteral("lista"), 2}, {QStringLiteral("campo"), 7}};
    QList<ListaCampos> listas;
    for (const auto& r : LeRegistrosCatalogo(texto, arquivo, formatos)) {
        if (r.tipo == u"lista") {
            const QString& quando = r.campos.at(0);
            if (quando != u"antes" && quando != u"sempre")
                throw erroEm(arquivo, r, QStringLiteral("lista \"%1\" desconhecida.").arg(quando));
            listas.append(ListaCampos{quando == u"antes" ? r.campos.at(1) : QString(), {}});
            continue;
        }
        if (listas.isEmpty()) throw erroEm(arquivo, r, QStringLiteral("campo antes da primeira lista."));
        const QStringList& c = r.campos;
        QString mensagem = c.at(6);
        mensagem.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        listas.last().campos.append(
            CampoAdicionado{c.at(0), c.at(1), c.at(2), c.at(3), c.at(4), c.at(5), mensagem});
    }
    return listas;
}

QList<FaseEstrutura> LeEstrutura(const QString& texto, const QString& arquivo)
{
    static const QHash<QString, int> formatos = {
        {QStringLiteral("fase"), 2},   {QStringLiteral("sql"), 2},   {QStringLiteral("sefalta"), 5},
        {QStringLiteral("coluna"), 4}, {QStringLiteral("apaga"), 2},
    };
    using T = InstrucaoEstrutura::Tipo;
    QList<FaseEstrutura> fases;
    for (const auto& r : LeRegistrosCatalogo(texto, arquivo, formatos)) {
        if (r.tipo == u"fase") {
            fases.append(FaseEstrutura{r.campos.at(0), r.campos.at(1), {}});
            continue;
        }
        if (fases.isEmpty()) throw erroEm(arquivo, r, QStringLiteral("registro antes da primeira fase."));
        InstrucaoEstrutura i;
        const auto falha = [&](const QString& texto) {
            if (texto != u"raise" && texto != u"ignore")
                throw erroEm(arquivo, r, QStringLiteral("falha \"%1\" desconhecida.").arg(texto));
            return texto == u"raise";
        };
        if (r.tipo == u"sql") {
            i.levantaErro = falha(r.campos.at(0));
            i.sql = r.campos.at(1);
        } else if (r.tipo == u"sefalta" || r.tipo == u"coluna") {
            // Both name a column of the table's cache; "sefalta" also its type.
            const bool falta = r.tipo == u"sefalta";
            int c = 0;
            i.tipo = falta ? T::SeFaltaColuna : T::NaColuna;
            i.tabela = r.campos.at(c++);
            i.coluna = r.campos.at(c++);
            if (falta) i.tipoColuna = r.campos.at(c++);
            i.levantaErro = falha(r.campos.at(c++));
            i.sql = r.campos.at(c);
        } else {
            i.tipo = T::ApagaCampos;
            i.tabela = r.campos.at(0);
            i.colunas = lista(r.campos.at(1));
        }
        fases.last().instrucoes.append(std::move(i));
    }
    return fases;
}

const FaseTabelas& CatalogoEsquema::faseTabelas(const QString& nome) const
{
    for (const auto& f : tabelas)
        if (f.nome == nome) return f;
    for (const auto& f : base)
        if (f.nome == nome) return f;
    throw ErroPdv(QStringLiteral("Fase de tabelas desconhecida: %1.").arg(nome));
}

const FaseEstrutura& CatalogoEsquema::faseEstrutura(const QString& nome) const
{
    for (const auto& f : estrutura)
        if (f.nome == nome) return f;
    throw ErroPdv(QStringLiteral("Fase de estrutura desconhecida: %1.").arg(nome));
}

const CatalogoEsquema& CatalogoEsquema::Padrao()
{
    static const CatalogoEsquema catalogo = [] {
        CatalogoEsquema c;
        c.tabelas = LeTabelas(TextoCatalogo(QStringLiteral("tabelas.txt")), QStringLiteral("tabelas.txt"));
        c.base = LeTabelas(TextoCatalogo(QStringLiteral("base.txt")), QStringLiteral("base.txt"));
        c.campos = LeCampos(TextoCatalogo(QStringLiteral("campos.txt")), QStringLiteral("campos.txt"));
        c.estrutura =
            LeEstrutura(TextoCatalogo(QStringLiteral("alteracoes.txt")), QStringLiteral("alteracoes.txt"));
        return c;
    }();
    return catalogo;
}

} // namespace pdv
