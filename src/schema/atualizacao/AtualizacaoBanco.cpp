/*
 * Brings the database's structure up to this program's version in one locked run: Atualiza takes a
 * named exclusive lock, reads VERSAO, walks the catalogue's phases in a fixed order (tables,
 * column lists, deferred changes, stored objects, final fix-ups, column drops, on-line tables) and
 * only then writes VERSAO and the module flags. Steps check the database before changing it,
 * through ProcessaTable's column cache, checaStored or existeObjeto, so an interrupted run can be
 * repeated. Version gates compare each step's version with versaoBase_, read at the start. The
 * shared data sets tQry1 and tStoredProc are reused by many methods.
 */
#include "schema/atualizacao/AtualizacaoBanco.h"

#include "config/Cript.h"
#include "config/Globais.h"
#include "config/Mensagens.h"
#include "core/AoSair.h"
#include "core/Excecoes.h"
#include "data/BaseDados.h"
#include "data/CatalogoTabelas.h"
#include "data/Consultas.h"
#include "data/sql/SqlTexto.h"
#include "schema/atualizacao/TabelasOnLine.h"
#include "schema/atualizacao/Versoes.h"
#include "schema/catalogo/GeradorTsql.h"
#include "schema/catalogo/LeitorCatalogo.h"
#include "schema/catalogo/ModeloObjeto.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace pdv {

namespace {

// Module version flags written at the end of a run, and the program each one names.
struct VersaoModulo {
    const char* flag;
    const char* valor;
    const char* modulo;
};
// Each value is written to its flag at the end of a run; a flag that changed lists its module in
// the closing message as needing a new executable.
constexpr VersaoModulo VersoesModulos[] = {
    {"VERPREVND", "3.36", "Pré-Venda"},  {"VERDAV", "3.36", "DAV"},
    {"VERGESTOR", "1083", "Revizi_DAR"}, {"VERCADECF", "1.31", "DOVIDE"},
    {"VERSINC", "1.49", "Sinc_PAFECF"},  {"VERPAF", "1.02|v110", "PAF-ECF"},
};

// The drop list with each table once, holding every column the list drops from it (in the list's
// order): the order of drops changes nothing, and a table's rows then move once.
FaseEstrutura ApagaPorTabela(const FaseEstrutura& fase)
{
    // Only ApagaCampos instructions merge, matching tables case-insensitively; any other
    // instruction is copied as it stands. Example: drops of X from PEDIDOS and of Y from pedidos
    // become one drop of X, Y at the first one's place.
    FaseEstrutura junta{fase.nome, fase.versao, {}};
    for (const auto& i : fase.instrucoes) {
        auto mesma =
            std::find_if(junta.instrucoes.begin(), junta.instrucoes.end(), [&](const InstrucaoEstrutura& j) {
                return j.tipo == InstrucaoEstrutura::Tipo::ApagaCampos && i.tipo == j.tipo &&
                       j.tabela.compare(i.tabela, Qt::CaseInsensitive) == 0;
            });
        if (mesma == junta.instrucoes.end())
            junta.instrucoes.append(i);
        else
            mesma->colunas += i.colunas;
    }
    return junta;
}

// A fix-up's statement with the run's values in its places.
QString PreencheAjuste(QString sql)
{
    // Two kinds of placeholder: {IdEstabelecimento} becomes the branch number, and each {Cript1
    // text} becomes that text scrambled and quoted.
    sql.replace(QStringLiteral("{IdEstabelecimento}"), QString::number(IdEstabelecimento));
    static const QRegularExpression cript(QStringLiteral("\\{Cript1 ([^}]*)\\}"));
    // The search resumes one past the replaced match, in the already changed text.
    for (auto m = cript.match(sql); m.hasMatch(); m = cript.match(sql, m.capturedStart() + 1))
        sql.replace(m.capturedStart(), m.capturedLength(), QuotedStr(Cript(m.captured(1), 1, 0)));
    return sql;
}

} // namespace

// The object options are read from the configuration once, when the updater is made.
AtualizacaoBanco::AtualizacaoBanco(SaidaAtualizacao& saida, const CatalogoEsquema& catalogo)
    : saida_(saida), catalogo_(catalogo), opcoes_(OpcoesObjetos::DaConfiguracao())
{
}

std::unique_ptr<TravaBanco> TravaAtualizacao()
{
    // A null lock means another station holds it; the run then stops with the message.
    auto trava = TravaExclusiva(QStringLiteral("pdv_atualizacao_estrutura"));
    if (!trava)
        throw ErroPdv(QStringLiteral("Atualização do banco de dados em andamento em outra estação.\n"
                                     "Aguarde o seu término e tente novamente."));
    return trava;
}

void AtualizacaoBanco::Atualiza()
{
    // Clears the on-line tables line before anything else.
    saida_.tabelasOnLine(QString(), std::nullopt);
    auto trava = TravaAtualizacao();
    const QString versao = FlagDb(QStringLiteral("VERSAO"), Sentinela());
    // A missing or blank VERSAO counts as 0.00.00.
    versaoBase_ = versao.trimmed().isEmpty() ? QStringLiteral("0.00.00") : versao;
    // A base newer than the program is refused before any change is made.
    if (VersaoAntes(VersaoEstruturaAtual, versaoBase_.trimmed()))
        throw ErroPdv(QStringLiteral("A base de dados está na versão %1, mais nova que a versão %2 que este "
                                     "programa conhece: ela não será alterada.\nAtualize este programa.")
                          .arg(versaoBase_.trimmed(), VersaoEstruturaAtual));
    QString mensagem;
    {
        // Clears the status line however the block ends, a throw included.
        const AoSair fechaStatus([this] { saida_.status(Sentinela()); });
        camposTabela_.clear();
        adiadas_.clear();
        // Order matters: tables come before the column lists that add to them, and column changes
        // deferred for want of a column run only after the lists.
        execDiversos();
        for (const auto& lista : catalogo_.campos) CriaCampos(lista);
        ExecutaAdiadas();
        AtualizaStored();
        AtualizaStored2();
        execDiversosFinal();
        // The merged list sends one drop statement per table.
        ExecutaEstrutura(ApagaPorTabela(catalogo_.faseEstrutura(QStringLiteral("ApagaCampos"))));
        // The rights fix-ups run only for bases that PrecisaCorrigirDireitos selects.
        if (PrecisaCorrigirDireitos(versaoBase_))
            ExecutaAjustes(catalogo_.faseAjustes(QStringLiteral("direitos")));
        saida_.status(QStringLiteral("Atualizando tabelas de conteúdo on-line..."));
        AtuTabelasOnLine();
        saida_.status(QStringLiteral("Atualizando versão..."));
        // VERSAO is written only after every phase: a run stopped earlier leaves the old version,
        // so the next run repeats the checks.
        FlagDb(QStringLiteral("VERSAO"), VersaoEstruturaAtual);
        FlagDb(QStringLiteral("MD5_EGI"), QStringLiteral("2"));
        apagaMarcasAjustes();
        QString modulos;
        for (const auto& m : VersoesModulos)
            if (atualizaVersaoModulo(QString::fromLatin1(m.flag), QString::fromLatin1(m.valor)))
                modulos += QStringLiteral("    :: ") + QString::fromUtf8(m.modulo) + u'\n';
        mensagem =
            modulos.isEmpty()
                ? QStringLiteral("Concluído.")
                : QStringLiteral("Alguns módulos sofreram modificaçães em suas versões.\nOs executáveis a "
                                 "seguir deverão ser atualizados:\n\n") +
                      modulos + u'\n' +
                      QStringLiteral("A inobservância deste ato impedirá o funcionamento dos mesmos.");
    }
    trava.reset(); // other stations need not wait while the closing message is read
    if (!saida_.internetDisponivel())
        mensagem +=
            u'\n' + QStringLiteral("Sem conexão com Internet: alguns recursos não puderam ser atualizados.");
    saida_.aviso(mensagem);
    saida_.encerraAplicacao();
}

void AtualizacaoBanco::ProcessaTable(const QString& tabela)
{
    camposTabela_.clear();
    // Rebuilds the cache for one table, one line per column as TABLE|COLUMN|TYPE|PRECISION|SCALE,
    // e.g. PRODUTOS|PRECO|NUMERIC|15|2; when tStoredProc is not active afterwards the cache stays
    // empty.
    const QString t = tabela.trimmed().toUpper();
    ColunasTabela(t);
    DataSet& sp = BaseDados::Instancia().tStoredProc;
    if (!sp.ativo()) return;
    const Campo& coluna = sp.campo(QStringLiteral("COLUMN_NAME"));
    const Campo& tipo = sp.campo(QStringLiteral("TYPE_NAME"));
    const Campo& precisao = sp.campo(QStringLiteral("PRECISION"));
    const Campo& escala = sp.campo(QStringLiteral("SCALE"));
    for (sp.primeiro(); !sp.fim(); sp.proximo())
        camposTabela_ += t + u'|' + coluna.texto().trimmed().toUpper() + u'|' +
                         tipo.texto().trimmed().toUpper() + u'|' + precisao.texto() + u'|' + escala.texto() +
                         u'\n';
}

bool AtualizacaoBanco::tabelaExiste(const QString& tabela) const
{
    // Looks for "TABLE|" in the cache, which holds one table at a time, so it is meaningful only
    // right after ProcessaTable for that table.
    return camposTabela_.contains(tabela.trimmed().toUpper() + u'|');
}

bool AtualizacaoBanco::colunaExiste(const QString& tabela, const QString& coluna) const
{
    // Compares as given against the upper-case cache, so callers pass upper-case names; passing
    // COLUMN|TYPE as the column checks the type too, as SeFaltaColuna does.
    return camposTabela_.contains(tabela + u'|' + coluna + u'|');
}

void AtualizacaoBanco::executaLote(const QStringList& linhas)
{
    DataSet& q = BaseDados::Instancia().tQry1;
    q.fecha();
    q.sql = linhas.join(u'\n');
    ExecSql(q.sql, true);
}

bool AtualizacaoBanco::CriaCampo(const QString& tabela, const QString& coluna, const QString& tipo,
                                 const QString& tamanho, const QString& complemento, const QString& sufixo)
{
    const QString t = tabela.trimmed().toUpper();
    const QString c = coluna.trimmed().toUpper();
    const QString ty = tipo.trimmed().toUpper();
    // The trailing " ; " makes every piece end in a semicolon: "UPDATE t SET x = 0" splits into
    // that statement and then an empty rest, ending the loop; an empty complement yields one blank
    // piece, which is skipped.
    QString restante = complemento.trimmed() + QStringLiteral(" ; ");
    saida_.status(QStringLiteral("Implementação de Campo - ") + t + u'.' + c + u'.' + ty);
    ProcessaTable(t);
    // An existing column returns false, so CriaCampos shows no message and the complement
    // statements do not run again.
    if (colunaExiste(t, c)) return false;
    // The column and its complement statements commit together, so a failed complement leaves no
    // bare column that a later run would skip.
    Transacao transacao(Transacao::Aviso::Avisa);
    ExecSql(SqlAdicionaCampo(CampoAdicionado{t, c, ty, tamanho, sufixo, {}, {}, {}}), true);
    while (!restante.trimmed().isEmpty()) {
        const qsizetype fim = restante.indexOf(u';');
        const QString peca = restante.left(fim);
        restante = restante.mid(fim + 1).trimmed();
        if (!peca.trimmed().isEmpty()) ExecSql(peca, true);
        if (fim < 0) break;
    }
    transacao.confirma();
    return true;
}

void AtualizacaoBanco::ApagaCampo(const QString& tabela, const QStringList& colunas)
{
    saida_.status(QStringLiteral("Apagando campos de ") + tabela);
    const QString t = tabela.trimmed().toUpper();
    ProcessaTable(t);
    QStringList presentes;
    for (const auto& coluna : colunas) {
        const QString c = coluna.trimmed().toUpper();
        saida_.status(QStringLiteral("Apagando ") + c + QStringLiteral(" de ") + t);
        // Only columns still present, each once: a repeated or already dropped column would make
        // the single statement below fail.
        if (colunaExiste(t, c) && !presentes.contains(c)) presentes << c;
    }
    if (presentes.isEmpty()) return;
    // One statement for all of them: the server drops them together, and the embedded database moves
    // the table's rows once instead of once per column.
    ExecSql(QStringLiteral(" ALTER TABLE ") + t + QStringLiteral(" DROP COLUMN ") +
                presentes.join(QStringLiteral(", ")),
            true);
    // Each dropped column's fieldsCon row goes too.
    for (const auto& c : presentes)
        ExecSql(QStringLiteral(" DELETE FROM fieldsCon  WHERE tabela = ") + QuotedStr(t) +
                    QStringLiteral(" AND campo = ") + QuotedStr(c),
                true);
}

bool AtualizacaoBanco::checaStored(const QString& nome)
{
    const QString n = nome.trimmed().toUpper();
    DataSet& q = BaseDados::Instancia().tQry1;
    AbreSql(QStringLiteral(" SELECT name FROM dbo.sysobjects  WHERE xtype = ") +
                QuotedStr(QStringLiteral("P")) + QStringLiteral(" AND UPPER( name ) = ") + QuotedStr(n),
            &q);
    // The returned name is compared again, trimmed and upper-cased.
    return !q.vazio() && q.campo(QStringLiteral("name")).texto().trimmed().toUpper() == n;
}

void AtualizacaoBanco::ApagaStored(const QString& nome)
{
    // Drops only an existing procedure, with the error flag off.
    if (checaStored(nome)) ExecSql(QStringLiteral(" DROP PROCEDURE ") + nome, false);
}

void AtualizacaoBanco::CriaStored(const QString& nome)
{
    CriaObjeto(catalogo_.objeto(nome));
}

void AtualizacaoBanco::CriaObjeto(const ObjetoProgramado& objeto)
{
    saida_.status(objeto.status());
    const QString texto = TextoObjeto(objeto, opcoes_);
    // In one transaction: the stations that use the object meanwhile wait for the new text instead
    // of finding none, and a text refused leaves the old one in place.
    Transacao transacao;
    // Procedures and obsolete entries go through the procedure check; any other type is dropped
    // with its own DROP word when an object of that name exists. An empty text leaves the object
    // dropped only.
    if (objeto.tipo == ObjetoProgramado::Tipo::Procedimento ||
        objeto.tipo == ObjetoProgramado::Tipo::Obsoleto)
        ApagaStored(objeto.nome);
    else if (existeObjeto(objeto.nome))
        ExecSql(QStringLiteral(" DROP ") + objeto.palavraDrop() + u' ' + objeto.nome, false);
    if (!texto.isEmpty()) ExecSql(texto, true);
    transacao.confirma();
}

void AtualizacaoBanco::CriaObjetos(const FaseObjetos& fase)
{
    // A gate's status is shown once for each run of objects under it.
    QString gate;
    bool aberto = true;
    for (const auto& o : fase.objetos) {
        // A fix-up entry runs its phase in place and resets the gate, so the next gated object
        // evaluates it again and shows its status again.
        if (o.tipo == ObjetoProgramado::Tipo::Ajustes) {
            ExecutaAjustes(catalogo_.faseAjustes(o.nome));
            gate.clear();
            aberto = true;
            continue;
        }
        // A gate is evaluated once, when it differs from the previous object's: st shows its
        // status and closes it when VersaoAteh rejects the base; an empty version is always open.
        if (o.versao != gate) {
            gate = o.versao;
            aberto = gate.isEmpty() || st(gate);
        }
        if (aberto) CriaObjeto(o);
    }
}

void AtualizacaoBanco::ExecutaAjustes(const FaseAjustes& fase)
{
    using A = AjusteDados;
    // A gate's status is shown once for each run of fix-ups under it; "ignora" closes the run.
    std::optional<std::pair<A::Portao, QString>> gate;
    bool aberto = true;
    for (const auto& a : fase.ajustes) {
        // Status entries only show their text, whatever the gate.
        if (a.tipo == A::Tipo::Status) {
            saida_.status(a.sql);
            continue;
        }
        // The gate is the pair of kind and version: three fix-ups under (Ateh, X) check st once,
        // and a fourth under (Antes, X) checks again.
        if (!gate || gate->first != a.portao || gate->second != a.versao) {
            gate = std::pair{a.portao, a.versao};
            aberto = portaoAberto(a);
        }
        // A failed fix-up whose mode is Ignora closes the rest of its gate's run; under any other
        // mode the run goes on, and Para has already thrown in executaAjuste.
        if (aberto && condicaoAtendida(a) && !executaAjuste(a) && a.falha == A::Falha::Ignora) aberto = false;
    }
}

bool AtualizacaoBanco::portaoAberto(const AjusteDados& a)
{
    switch (a.portao) {
    case AjusteDados::Portao::Ateh:
        // Ateh opens when st accepts the version, showing its status; Antes opens only for bases
        // before the version, silently; any other kind is open.
        return st(a.versao);
    case AjusteDados::Portao::Antes:
        return VersaoAntes(versaoBase_, a.versao);
    default:
        return true;
    }
}

bool AtualizacaoBanco::condicaoAtendida(const AjusteDados& a)
{
    switch (a.condicao) {
    case AjusteDados::Condicao::SemObjeto:
        // SemObjeto runs only when no object of that name exists; SemLinhas runs the target query
        // on tQry1 and proceeds only when it returns no rows.
        return !existeObjeto(a.alvo);
    case AjusteDados::Condicao::SemLinhas:
        AbreSql(a.alvo, &BaseDados::Instancia().tQry1);
        return BaseDados::Instancia().tQry1.vazio();
    default:
        return true;
    }
}

bool AtualizacaoBanco::executaAjuste(const AjusteDados& a)
{
    const bool apaga = a.tipo == AjusteDados::Tipo::ApagaCampo;
    const QString sql = apaga ? QString() : PreencheAjuste(a.sql);
    if (!a.marca.isEmpty()) {
        // Done while the database still has the version this run started from: a resumed run.
        if (FlagDb(a.marca, Sentinela()) == versaoBase_) return true;
        // Statement and mark commit together, so the mark is set exactly when the statement took
        // effect; errors here propagate whatever the failure mode.
        Transacao transacao;
        ExecSql(sql, true);
        FlagDb(a.marca, versaoBase_);
        transacao.confirma();
        return true;
    }
    // Only ErroPdv is caught: Para rethrows and ends the run, Avisa warns, and both Avisa and
    // Ignora report false to ExecutaAjustes.
    try {
        if (apaga)
            ApagaCampo(a.tabela, {a.coluna});
        else
            ExecSql(sql, true);
        return true;
    } catch (const ErroPdv&) {
        if (a.falha == AjusteDados::Falha::Para) throw;
        if (a.falha == AjusteDados::Falha::Avisa)
            saida_.aviso(QStringLiteral("Falha ao efetivar atualizações gerais."));
        return false;
    }
}

void AtualizacaoBanco::apagaMarcasAjustes()
{
    QStringList marcas;
    for (const QString& m : catalogo_.marcasAjustes()) marcas << QuotedStr(m);
    // Runs once VERSAO is written, deleting every catalogue mark in one statement; an empty list
    // sends nothing.
    if (!marcas.isEmpty())
        ExecSql(QStringLiteral("DELETE FROM flags_in WHERE codigo IN ( ") +
                    marcas.join(QStringLiteral(" , ")) + QStringLiteral(" )"),
                true);
}

bool AtualizacaoBanco::st(const QString& versao)
{
    // Shows the status only when the gate opens.
    if (!VersaoAteh(versaoBase_, versao)) return false;
    saida_.status(QStringLiteral("Efetivando ajustes anterior a versão ") + versao + QStringLiteral(" ..."));
    return true;
}

bool AtualizacaoBanco::existeObjeto(const QString& nome)
{
    DataSet& q = BaseDados::Instancia().tQry1;
    AbreSql(QStringLiteral("SELECT name FROM sysobjects WHERE name = ") + QuotedStr(nome), &q);
    // Searches every object type by exact name, then confirms the returned name
    // case-insensitively.
    return !q.vazio() &&
           q.campo(QStringLiteral("name")).texto().trimmed().toUpper() == nome.trimmed().toUpper();
}

bool AtualizacaoBanco::atualizaVersaoModulo(const QString& flag, const QString& valor)
{
    // Writes the flag only when its stored value differs, and reports the change so Atualiza can
    // list the module.
    if (FlagDb(flag, Sentinela()) == valor) return false;
    FlagDb(flag, valor);
    return true;
}

void AtualizacaoBanco::execDiversos()
{
    // Early fix-ups, new tables, the phase's tables and the second new tables come before the
    // structure changes, which defer changes to columns the lists have not yet added.
    ExecutaAjustes(catalogo_.faseAjustes(QStringLiteral("execDiversos")));
    novasTabelas();
    CriaTabelas(catalogo_.faseTabelas(QStringLiteral("execDiversos")));
    novasTabelas2();
    AlteraEstruturaTabelas();
}

void AtualizacaoBanco::novasTabelas()
{
    CriaTabelas(catalogo_.faseTabelas(QStringLiteral("novasTabelas")));
}

void AtualizacaoBanco::novasTabelas2()
{
    CriaTabelas(catalogo_.faseTabelas(QStringLiteral("novasTabelas2")));
}

void AtualizacaoBanco::AlteraEstruturaTabelas()
{
    saida_.status(QStringLiteral("Efetivando alterações gerais em tabelas..."));
    ExecutaEstrutura(catalogo_.faseEstrutura(QStringLiteral("AlteraEstruturaTabelas")), true);
}

void AtualizacaoBanco::AtualizaStored()
{
    CriaObjetos(catalogo_.faseObjetos(QStringLiteral("AtualizaStored")));
}

void AtualizacaoBanco::AtualizaStored2()
{
    // The LarguraCodigoAdmc change runs before the second object phase, under the phase's own
    // version gate when it has one.
    ExecutaEstrutura(catalogo_.faseEstrutura(QStringLiteral("LarguraCodigoAdmc")));
    CriaObjetos(catalogo_.faseObjetos(QStringLiteral("AtualizaStored2")));
}

void AtualizacaoBanco::execDiversosFinal()
{
    ExecutaAjustes(catalogo_.faseAjustes(QStringLiteral("execDiversosFinal")));
}

void AtualizacaoBanco::AtuTabelasOnLine()
{
    // The reachability test stands for the system's connected-state query too: without it the
    // tables are not updated, and the window says so.
    FonteOnLine* fonte = saida_.internetDisponivel() ? saida_.fonteOnLine() : nullptr;
    if (!fonte) {
        saida_.tabelasOnLine(QStringLiteral("Tabelas Internas não atualizada."), Vermelho);
        return;
    }
    saida_.status(QStringLiteral("Atualizando regras de tabelas on-line 1/2..."));
    // Old copies go first, so only files received in this run are unpacked and loaded.
    const QString pasta = fonte->pasta();
    for (const char* nome : {"Regras_w.zip", "Regra_w1.ini", "Regra_w2.ini"})
        QFile::remove(pasta + QLatin1StringView(nome));
    recebeOnLine(*fonte, QStringLiteral("Regras_w.zip"));
    fonte->descompacta(QStringLiteral("Regras_w.zip"));
    // A rules table the database refuses keeps its rows; the run goes on.
    CarregaRegras(pasta + QStringLiteral("Regra_w1.ini"), QStringLiteral("fc_regraw1"));
    CarregaRegras(pasta + QStringLiteral("Regra_w2.ini"), QStringLiteral("fc_regraw2"));

    saida_.status(QStringLiteral("Atualizando regras de tabelas on-line 2/2..."));
    QFile::remove(pasta + QStringLiteral("IBPTax.csv"));
    recebeOnLine(*fonte, QStringLiteral("IBPTax.csv"));
    CarregaIbpt(pasta + QStringLiteral("IBPTax.csv"));
    saida_.tabelasOnLine(QStringLiteral("Tabelas Internas atualizada!"), Azul);
}

void AtualizacaoBanco::recebeOnLine(FonteOnLine& fonte, const QString& nome)
{
    // Without the file the run ends here, silently after the message: VERSAO keeps its value, so
    // the next run tries again.
    if (!fonte.conecta()) Erro(QStringLiteral("Não foi possível acessar conteúdo on-line."));
    bool recebido = false;
    {
        // Disconnects however recebe ends, a throw included.
        const AoSair desconecta([&fonte] { fonte.desconecta(); });
        try {
            recebido = fonte.recebe(nome);
        } catch (const ErroPdv&) {
            // The source told the user which file failed.
        }
    }
    if (!recebido) Erro(QStringLiteral("Falha ao receber conteúdo on-line."));
}

void AtualizacaoBanco::CriaTabela(const TabelaExigida& tabela)
{
    const bool recria = !tabela.versaoRecriacao.isEmpty();
    // A table with a recreation version is dropped and rebuilt only when st accepts that version;
    // without one it is created only when missing.
    if (recria && !st(tabela.versaoRecriacao)) return;
    // The table with its keys, indexes, defaults and constraints, or nothing: a table left without
    // its keys would never get them, since later runs find it and skip it.
    Transacao transacao;
    if (recria) {
        ProcessaTable(tabela.nome);
        // The table is dropped when its name appears in the cache; the cache is read again below,
        // so the creation batch then runs.
        if (camposTabela_.contains(tabela.nome.toUpper()))
            executaLote({QStringLiteral("DROP TABLE ") + tabela.nome});
    }
    saida_.status(QStringLiteral("Criando ") + tabela.nome + QStringLiteral("..."));
    const QStringList lote = LoteCriacaoTabela(tabela);
    ProcessaTable(tabela.nome);
    // Nothing is sent when the table already exists, and the transaction commits with no change.
    if (!tabelaExiste(tabela.nome)) executaLote(lote);
    transacao.confirma();
}

void AtualizacaoBanco::CriaTabelas(const FaseTabelas& fase)
{
    for (const auto& entrada : fase.entradas) {
        if (const auto* tabela = std::get_if<TabelaExigida>(&entrada)) {
            CriaTabela(*tabela);
            continue;
        }
        const auto& obsoleta = std::get<TabelaObsoleta>(entrada);
        saida_.status(obsoleta.status);
        ProcessaTable(obsoleta.nome);
        // An obsolete table is dropped when the cache found any column of it.
        if (!camposTabela_.isEmpty()) executaLote({QStringLiteral("DROP TABLE ") + obsoleta.nome});
    }
}

void AtualizacaoBanco::ExecutaEstrutura(const FaseEstrutura& fase, bool adiaSemColuna)
{
    // A phase with a version runs only when st accepts it.
    if (!fase.versao.isEmpty() && !st(fase.versao)) return;
    using T = InstrucaoEstrutura::Tipo;
    for (const auto& i : fase.instrucoes) {
        if (i.tipo == T::NaColuna || i.tipo == T::SeFaltaColuna) {
            ProcessaTable(i.tabela);
            // The column lists may still add the column: changing it before that would fail, or be
            // undone when the list adds it with its old declaration.
            if (adiaSemColuna && !colunaExiste(i.tabela, i.coluna)) {
                adiadas_.append(i);
                continue;
            }
        }
        executaInstrucao(i);
    }
}

void AtualizacaoBanco::ExecutaAdiadas()
{
    // The member is emptied first; each deferred change reads its table's cache again, since the
    // column lists may have changed it.
    const QList<InstrucaoEstrutura> adiadas = std::exchange(adiadas_, {});
    if (!adiadas.isEmpty()) saida_.status(QStringLiteral("Efetivando alterações gerais em tabelas..."));
    for (const auto& i : adiadas) {
        ProcessaTable(i.tabela);
        executaInstrucao(i);
    }
}

void AtualizacaoBanco::executaInstrucao(const InstrucaoEstrutura& i)
{
    using T = InstrucaoEstrutura::Tipo;
    switch (i.tipo) {
    case T::Sql:
    case T::NaColuna:
        ExecSql(i.sql, i.levantaErro);
        break;
    case T::SeFaltaColuna:
        // The cache was read for the table just before.
        if (!colunaExiste(i.tabela, i.coluna + u'|' + i.tipoColuna)) ExecSql(i.sql, i.levantaErro);
        break;
    case T::ApagaCampos:
        ApagaCampo(i.tabela, i.colunas);
        break;
    }
}

void AtualizacaoBanco::CriaCampos(const ListaCampos& lista)
{
    // A list with versaoAntes applies only to bases before that version.
    if (!lista.versaoAntes.isEmpty() && !VersaoAntes(versaoBase_, lista.versaoAntes)) return;
    for (const auto& campo : lista.campos) {
        // The complement depends on the branch and its tax setting; its statements run in
        // CriaCampo's transaction.
        const QString complemento = ComplementoValor(campo, IdEstabelecimento, FiscoEnquadrado);
        const bool criado =
            CriaCampo(campo.tabela, campo.coluna, campo.tipo, campo.tamanho, complemento, campo.sufixo);
        // A field's message shows only when this run created its column.
        if (criado && !campo.mensagem.isEmpty()) saida_.aviso(campo.mensagem);
    }
}

} // namespace pdv
