/*
 * Reads the schema catalogue texts (tables, base tables, added fields, field complements,
 * structure changes, programmed objects and data adjustments) into lists of phases, and looks
 * entries up by name. LeRegistrosCatalogo turns a text into records, each with its word, its
 * fields and its line. Each `formatos` hash gives every record word the number of fields the code
 * then reads, as fk reads fields 0 to 5. Each reader files a record under the last phase or list
 * record before it, and Validacao checks what each field means, throwing an ErroPdv that names the
 * file and line. Padrao reads every file once, in a fixed order, into one shared catalogue.
 */
#include "schema/catalogo/CatalogoEsquema.h"

#include "core/Excecoes.h"
#include "core/LinhasDeDados.h"
#include "schema/catalogo/LeitorCatalogo.h"

#include <QRegularExpression>

namespace pdv {

namespace {

// An empty text gives an empty list, where split would give one empty string; nomes relies on this
// to reject an empty list.
QStringList lista(const QString& texto)
{
    return texto.isEmpty() ? QStringList() : texto.split(u',');
}

// Builds the error but does not throw it; callers throw it, so that the compiler sees the throw at
// the call site.
ErroPdv erroEm(const QString& arquivo, const RegistroCatalogo& r, const QString& motivo)
{
    return LinhasDeDados::ErroNaLinha(arquivo, r.linha, motivo);
}

// What a record means is checked as it is read, so that a mistake in the catalogue stops the
// program's own tests instead of becoming a statement that fails at a station.
class Validacao {
public:
    // Holds references to the file name and the record, so each Validacao is made inside the loop
    // body and lives no longer than its record.
    Validacao(const QString& arquivo, const RegistroCatalogo& r) : arquivo_(arquivo), r_(r) {}

    // A letter or "_" first, then letters, digits or "_", ASCII only: "codigo_1" passes, while
    // "1a", "a-b" and "" fail. The text is returned so the call can sit inside an initializer.
    const QString& nome(const QString& texto, const char* oQue) const
    {
        static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (!identificador.match(texto).hasMatch())
            falha(QStringLiteral("%1 \"%2\" não é um nome válido.").arg(QLatin1StringView(oQue), texto));
        return texto;
    }

    // Blanks are not trimmed, so "a,b" passes but "a, b" fails on " b".
    QStringList nomes(const QString& texto, const char* oQue) const
    {
        const QStringList l = lista(texto);
        if (l.isEmpty()) falha(QStringLiteral("lista de %1 vazia.").arg(QLatin1StringView(oQue)));
        for (const QString& n : l) nome(n, oQue);
        return l;
    }

    // Case-insensitive. "varchar(20)", "INT" and "numeric(10,2)" pass, while "varchar",
    // "varchar(max)" and "numeric(10, 2)" fail.
    const QString& tipo(const QString& texto) const
    {
        static const QRegularExpression forma(
            QStringLiteral("^(?:(?:int|bigint|smallint|tinyint|bit|smalldatetime|datetime|text|ntext|real|"
                           "float|money)|(?:char|varchar|nchar|nvarchar)\\(\\d+\\)|(?:numeric|decimal)"
                           "\\(\\d+(?:,\\d+)?\\))$"),
            QRegularExpression::CaseInsensitiveOption);
        if (!forma.match(texto).hasMatch()) falha(QStringLiteral("tipo \"%1\" inválido.").arg(texto));
        return texto;
    }

    // A piece of T-SQL copied into a statement: one expression, never a second statement.
    const QString& trecho(const QString& texto, bool vazioAceito) const
    {
        // Parenthesis depth. The scan stops when the depth first drops below zero, so ")(" is
        // rejected even though it would end at zero.
        int nivel = 0;
        for (QChar c : texto) {
            nivel += c == u'(' ? 1 : c == u')' ? -1 : 0;
            if (nivel < 0) break;
        }
        if ((!vazioAceito && texto.trimmed().isEmpty()) || nivel != 0 || texto.contains(u';') ||
            texto.contains(QStringLiteral("--")) || texto.contains(QStringLiteral("/*")))
            falha(QStringLiteral("trecho SQL \"%1\" inválido.").arg(texto));
        return texto;
    }

    // The match is exact and case-sensitive: "CASCADE" passes and "cascade" fails.
    const QString& umDe(const QString& texto, std::initializer_list<const char*> aceitos,
                        const char* oQue) const
    {
        for (const char* a : aceitos)
            if (texto == QLatin1StringView(a)) return texto;
        falha(QStringLiteral("%1 \"%2\" desconhecido.").arg(QLatin1StringView(oQue), texto));
    }

    // Either empty or digits joined by single dots: "", "9.6" and "8.1.1" pass, while "9." and
    // "v9" fail.
    const QString& versao(const QString& texto) const
    {
        static const QRegularExpression forma(QStringLiteral("^(\\d+(\\.\\d+)*)?$"));
        if (!forma.match(texto).hasMatch()) falha(QStringLiteral("versão \"%1\" inválida.").arg(texto));
        return texto;
    }

    // Declared noreturn, so umDe needs no return after its last falha.
    [[noreturn]] void falha(const QString& motivo) const { throw erroEm(arquivo_, r_, motivo); }

private:
    const QString& arquivo_;
    const RegistroCatalogo& r_;
};

// Builds the constraint of an fk, default, pk, unique or index record. The last branch treats
// every word other than pk or unique as an index.
RestricaoExigida restricao(const QString& arquivo, const RegistroCatalogo& r)
{
    using T = RestricaoExigida::Tipo;
    const Validacao v(arquivo, r);
    RestricaoExigida d;
    d.nome = r.campos.at(0);
    // Only a pk may leave its name empty; an unnamed unique, index, default or fk fails.
    if (!d.nome.isEmpty() || r.tipo != u"pk") v.nome(d.nome, "restrição");
    if (r.tipo == u"fk") {
        d.tipo = T::Estrangeira;
        d.colunas = v.nomes(r.campos.at(1), "colunas");
        d.tabelaReferida = v.nome(r.campos.at(2), "tabela");
        d.colunasReferidas = v.nomes(r.campos.at(3), "colunas referidas");
        // Column counts must agree: "a,b" referring to "x" fails with 2 against 1.
        if (d.colunas.size() != d.colunasReferidas.size())
            v.falha(QStringLiteral("a chave estrangeira tem %1 coluna(s) e refere %2.")
                        .arg(d.colunas.size())
                        .arg(d.colunasReferidas.size()));
        // The empty action is accepted and means that none was written.
        static const auto acoes = {"", "CASCADE", "NO ACTION", "SET NULL", "SET DEFAULT"};
        d.aoAtualizar = v.umDe(r.campos.at(4), acoes, "ação");
        d.aoExcluir = v.umDe(r.campos.at(5), acoes, "ação");
    } else if (r.tipo == u"default") {
        d.tipo = T::Padrao;
        // A default covers exactly one column, and its value must be a non-empty expression.
        d.colunas = {v.nome(r.campos.at(1), "coluna")};
        d.valor = v.trecho(r.campos.at(2), false);
    } else {
        // pk, unique and index share one layout: name, clustering (empty, CLUSTERED or
        // NONCLUSTERED), then columns.
        d.tipo = r.tipo == u"pk" ? T::ChavePrimaria : r.tipo == u"unique" ? T::Unica : T::Indice;
        d.agrupamento = v.umDe(r.campos.at(1), {"", "CLUSTERED", "NONCLUSTERED"}, "agrupamento");
        d.colunas = v.nomes(r.campos.at(2), "colunas");
    }
    return d;
}

} // namespace

// Only text and ntext count, in any letter case; varchar and nvarchar do not.
bool TabelaExigida::temColunaTexto() const
{
    for (const auto& c : colunas)
        if (c.tipo.compare(u"text", Qt::CaseInsensitive) == 0 ||
            c.tipo.compare(u"ntext", Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Case-insensitive, so "Codigo" matches "CODIGO". The repeated-column check and the constraint
// column check both rely on this.
bool TabelaExigida::temColuna(const QString& nome) const
{
    for (const auto& c : colunas)
        if (c.nome.compare(nome, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A "fase" record opens a phase and a "tabela" record makes its table current. "col" and
// constraint records attach to the current table, while "obsoleta" or a new phase clears it, so a
// column after those records fails.
QList<FaseTabelas> LeTabelas(const QString& texto, const QString& arquivo)
{
    static const QHash<QString, int> formatos = {
        {QStringLiteral("fase"), 1},    {QStringLiteral("tabela"), 2}, {QStringLiteral("col"), 3},
        {QStringLiteral("pk"), 3},      {QStringLiteral("unique"), 3}, {QStringLiteral("index"), 3},
        {QStringLiteral("default"), 3}, {QStringLiteral("fk"), 6},     {QStringLiteral("obsoleta"), 2},
    };
    QList<FaseTabelas> fases;
    // This points into entradas.last(). It is re-pointed or cleared each time entradas or fases
    // grows, because growing a QList can move its elements.
    TabelaExigida* atual = nullptr;
    for (const auto& r : LeRegistrosCatalogo(texto, arquivo, formatos)) {
        if (r.tipo == u"fase") {
            fases.append(FaseTabelas{r.campos.at(0), {}});
            atual = nullptr;
            continue;
        }
        // Every record other than "fase" needs a phase before it.
        if (fases.isEmpty()) throw erroEm(arquivo, r, QStringLiteral("registro antes da primeira fase."));
        auto& entradas = fases.last().entradas;
        const Validacao v(arquivo, r);
        if (r.tipo == u"tabela") {
            entradas.append(
                TabelaExigida{v.nome(r.campos.at(0), "tabela"), v.versao(r.campos.at(1)), {}, {}});
            atual = &std::get<TabelaExigida>(entradas.last());
        } else if (r.tipo == u"obsoleta") {
            entradas.append(TabelaObsoleta{v.nome(r.campos.at(0), "tabela"), r.campos.at(1)});
            atual = nullptr;
        } else if (!atual) {
            throw erroEm(arquivo, r, QStringLiteral("registro fora de uma tabela."));
        } else if (r.tipo == u"col") {
            // Checked before appending, so "Codigo" after "CODIGO" in the same table fails.
            if (atual->temColuna(r.campos.at(0)))
                v.falha(QStringLiteral("coluna %1 repetida em %2.").arg(r.campos.at(0), atual->nome));
            atual->colunas.append(ColunaExigida{v.nome(r.campos.at(0), "coluna"), v.tipo(r.campos.at(1)),
                                                v.trecho(r.campos.at(2), true)});
        } else {
            // Constraint columns must already be declared above in the same table: a pk written
            // before its col records fails.
            RestricaoExigida d = restricao(arquivo, r);
            for (const auto& c : d.colunas)
                if (!atual->temColuna(c))
                    throw erroEm(arquivo, r,
                                 QStringLiteral("coluna %1 não existe em %2.").arg(c, atual->nome));
            atual->restricoes.append(std::move(d));
        }
    }
    return fases;
}

// A "lista" record opens a list and each "campo" record adds to the last one. The seven campo
// fields are table, column, type, size, expression, complement and message.
QList<ListaCampos> LeCampos(const QString& texto, const QString& arquivo)
{
    static const QHash<QString, int> formatos = {{QStringLiteral("lista"), 2}, {QStringLiteral("campo"), 7}};
    QList<ListaCampos> listas;
    for (const auto& r : LeRegistrosCatalogo(texto, arquivo, formatos)) {
        if (r.tipo == u"lista") {
            const QString& quando = r.campos.at(0);
            if (quando != u"antes" && quando != u"sempre")
                throw erroEm(arquivo, r, QStringLiteral("lista \"%1\" desconhecida.").arg(quando));
            // The second field is kept only for "antes"; a "sempre" list stores an empty one,
            // whatever is written there.
            listas.append(ListaCampos{quando == u"antes" ? r.campos.at(1) : QString(), {}});
            continue;
        }
        if (listas.isEmpty()) throw erroEm(arquivo, r, QStringLiteral("campo antes da primeira lista."));
        const QStringList& c = r.campos;
        const Validacao v(arquivo, r);
        v.nome(c.at(0), "tabela");
        v.nome(c.at(1), "coluna");
        // Type and size are checked joined but stored apart: "numeric" with "10,2" is checked as
        // "numeric(10,2)", and an empty size checks the type alone.
        v.tipo(c.at(3).isEmpty() ? c.at(2) : c.at(2) + u'(' + c.at(3) + u')');
        v.trecho(c.at(4), true);
        // The complement is empty, "f", or "=" followed by at least one character; "=" alone
        // fails.
        if (!c.at(5).isEmpty() && c.at(5) != u"f" && (!c.at(5).startsWith(u'=') || c.at(5).size() < 2))
            v.falha(QStringLiteral("complemento \"%1\" inválido.").arg(c.at(5)));
        QString mensagem = c.at(6);
        // A written "\n" in the message becomes a real line break.
        mensagem.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        listas.last().campos.append(
            CampoAdicionado{c.at(0), c.at(1), c.at(2), c.at(3), c.at(4), c.at(5), mensagem, {}});
    }
    return listas;
}

// Each record fills the seguimento of every field that has the same table and column, compared
// case-sensitively. That field must have complement "f" and no seguimento yet.
void AnexaComplementos(QList<ListaCampos>& listas, const QString& texto, const QString& arquivo)
{
    static const QHash<QString, int> formatos = {{QStringLiteral("complemento"), 3}};
    for (const auto& r : LeRegistrosCatalogo(texto, arquivo, formatos)) {
        const Validacao v(arquivo, r);
        if (r.campos.at(2).trimmed().isEmpty()) v.falha(QStringLiteral("complemento vazio."));
        // Matches are counted across all lists, so one record fills the field in every list that
        // has it.
        int achados = 0;
        for (auto& lista : listas)
            for (auto& c : lista.campos) {
                if (c.tabela != r.campos.at(0) || c.coluna != r.campos.at(1)) continue;
                if (c.complemento != u"f" || !c.seguimento.isEmpty())
                    v.falha(QStringLiteral("%1.%2 não espera complemento.").arg(c.tabela, c.coluna));
                c.seguimento = r.campos.at(2);
                ++achados;
            }
        if (achados == 0)
            v.falha(
                QStringLiteral("%1.%2 não está nas listas de campos.").arg(r.campos.at(0), r.campos.at(1)));
    }
    // After every record is applied, any "f" field still without a seguimento fails, naming the
    // file only, since no line is to blame.
    for (const auto& lista : listas)
        for (const auto& c : lista.campos)
            if (c.complemento == u"f" && c.seguimento.isEmpty())
                throw ErroPdv(
                    QStringLiteral("%1: falta o complemento de %2.%3.").arg(arquivo, c.tabela, c.coluna));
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
        const Validacao v(arquivo, r);
        if (r.tipo == u"fase") {
            fases.append(FaseEstrutura{r.campos.at(0), v.versao(r.campos.at(1)), {}});
            continue;
        }
        if (fases.isEmpty()) throw erroEm(arquivo, r, QStringLiteral("registro antes da primeira fase."));
        InstrucaoEstrutura i;
        // Only "raise" or "ignore" is accepted, and the result is true for "raise".
        const auto falha = [&](const QString& texto) {
            if (texto != u"raise" && texto != u"ignore")
                throw erroEm(arquivo, r, QStringLiteral("falha \"%1\" desconhecida.").arg(texto));
            return texto == u"raise";
        };
        if (r.tipo == u"sql") {
            i.levantaErro = falha(r.campos.at(0));
            i.sql = r.campos.at(1);
            if (i.sql.trimmed().isEmpty()) v.falha(QStringLiteral("instrução vazia."));
        } else if (r.tipo == u"sefalta" || r.tipo == u"coluna") {
            // Both name a column of the table's cache; "sefalta" also its type.
            const bool falta = r.tipo == u"sefalta";
            // Fields are read in order. "coluna" has table, column, failure and sql; "sefalta" has
            // a column type after the column, which shifts failure and sql along by one.
            int c = 0;
            i.tipo = falta ? T::SeFaltaColuna : T::NaColuna;
            i.tabela = v.nome(r.campos.at(c++), "tabela");
            i.coluna = v.nome(r.campos.at(c++), "coluna");
            // The column type is taken only for "sefalta" and only checked for being non-empty,
            // not against tipo().
            if (falta && (i.tipoColuna = r.campos.at(c++)).isEmpty()) v.falha(QStringLiteral("tipo vazio."));
            i.levantaErro = falha(r.campos.at(c++));
            i.sql = r.campos.at(c);
            if (i.sql.trimmed().isEmpty()) v.falha(QStringLiteral("instrução vazia."));
        } else {
            // Any other word here is "apaga": a table and a non-empty list of its columns.
            i.tipo = T::ApagaCampos;
            i.tabela = v.nome(r.campos.at(0), "tabela");
            i.colunas = v.nomes(r.campos.at(1), "colunas");
        }
        fases.last().instrucoes.append(std::move(i));
    }
    return fases;
}

// The phase name becomes part of each object's file path, so it is checked as a name too.
QList<FaseObjetos> LeObjetos(const QString& texto, const QString& arquivo)
{
    using T = ObjetoProgramado::Tipo;
    static const QHash<QString, T> tipos = {{QStringLiteral("procedimento"), T::Procedimento},
                                            {QStringLiteral("funcao"), T::Funcao},
                                            {QStringLiteral("gatilho"), T::Gatilho},
                                            {QStringLiteral("obsoleto"), T::Obsoleto}};
    static const QHash<QString, int> formatos = {
        {QStringLiteral("fase"), 1},    {QStringLiteral("procedimento"), 2}, {QStringLiteral("funcao"), 2},
        {QStringLiteral("gatilho"), 2}, {QStringLiteral("obsoleto"), 2},     {QStringLiteral("ajustes"), 1},
    };
    QList<FaseObjetos> fases;
    for (const auto& r : LeRegistrosCatalogo(texto, arquivo, formatos)) {
        const Validacao v(arquivo, r);
        if (r.tipo == u"fase") {
            fases.append(FaseObjetos{v.nome(r.campos.at(0), "fase"), {}});
            continue;
        }
        if (fases.isEmpty()) throw erroEm(arquivo, r, QStringLiteral("registro antes da primeira fase."));
        ObjetoProgramado o;
        if (r.tipo == u"ajustes") {
            o.tipo = T::Ajustes;
            o.nome = v.nome(r.campos.at(0), "grupo de ajustes");
            fases.last().objetos.append(std::move(o));
            continue;
        }
        // The four words in `tipos` are the only ones left here, since "fase" and "ajustes" were
        // handled above.
        o.tipo = tipos.value(r.tipo);
        o.nome = v.nome(r.campos.at(0), "objeto");
        o.versao = v.versao(r.campos.at(1));
        // Obsolete objects have no file. In phase "base", object "Foo" reads
        // "objetos/base/Foo.sql".
        if (o.tipo != T::Obsoleto)
            o.arquivo = QStringLiteral("objetos/%1/%2.sql").arg(fases.last().nome, o.nome);
        fases.last().objetos.append(std::move(o));
    }
    return fases;
}

// Each "sql" or "apaga" record carries a version gate, a condition with its target, and a failure
// mode. "status" records carry only their text.
QList<FaseAjustes> LeAjustes(const QString& texto, const QString& arquivo)
{
    using A = AjusteDados;
    static const QHash<QString, int> formatos = {
        {QStringLiteral("fase"), 1},
        {QStringLiteral("status"), 1},
        {QStringLiteral("sql"), 5},
        {QStringLiteral("apaga"), 5},
    };
    QList<FaseAjustes> fases;
    for (const auto& r : LeRegistrosCatalogo(texto, arquivo, formatos)) {
        const Validacao v(arquivo, r);
        if (r.tipo == u"fase") {
            fases.append(FaseAjustes{v.nome(r.campos.at(0), "fase"), {}});
            continue;
        }
        // Unlike the other readers, this one reports through Validacao, but the error is the same.
        if (fases.isEmpty()) v.falha(QStringLiteral("registro antes da primeira fase."));
        A a;
        if (r.tipo == u"status") {
            a.tipo = A::Tipo::Status;
            a.sql = r.campos.at(0);
            if (a.sql.trimmed().isEmpty()) v.falha(QStringLiteral("status vazio."));
            fases.last().ajustes.append(std::move(a));
            continue;
        }
        // "word argument": the word, and the argument after its first blank.
        const auto divide = [](const QString& campo) {
            const qsizetype branco = campo.indexOf(u' ');
            return std::pair{branco < 0 ? campo : campo.left(branco),
                             branco < 0 ? QString() : campo.mid(branco + 1).trimmed()};
        };
        const auto [portao, versao] = divide(r.campos.at(0));
        v.umDe(portao, {"", "st", "antes"}, "portão");
        a.portao = portao == u"st"      ? A::Portao::Ateh
                   : portao == u"antes" ? A::Portao::Antes
                                        : A::Portao::Sempre;
        a.versao = v.versao(versao);
        // The gate and the version go together. "st" or "antes" needs a version, and no gate needs
        // none, so " 9.6" fails.
        if ((a.portao == A::Portao::Sempre) != a.versao.isEmpty())
            v.falha(QStringLiteral("portão \"%1\" inválido.").arg(r.campos.at(0)));
        const auto [condicao, alvo] = divide(r.campos.at(1));
        v.umDe(condicao, {"", "semObjeto", "semLinhas"}, "condição");
        a.condicao = condicao == u"semObjeto"   ? A::Condicao::SemObjeto
                     : condicao == u"semLinhas" ? A::Condicao::SemLinhas
                                                : A::Condicao::Nenhuma;
        // The target is checked as a name only for semObjeto; a semLinhas target is kept as
        // written.
        a.alvo = a.condicao == A::Condicao::SemObjeto ? v.nome(alvo, "objeto") : alvo;
        if ((a.condicao == A::Condicao::Nenhuma) != a.alvo.isEmpty())
            v.falha(QStringLiteral("condição \"%1\" inválida.").arg(r.campos.at(1)));
        const QString& falha = v.umDe(r.campos.at(2), {"para", "avisa", "ignora"}, "falha");
        a.falha = falha == u"avisa"    ? A::Falha::Avisa
                  : falha == u"ignora" ? A::Falha::Ignora
                                       : A::Falha::Para;
        if (r.tipo == u"apaga") {
            a.tipo = A::Tipo::ApagaCampo;
            a.tabela = v.nome(r.campos.at(3), "tabela");
            a.coluna = v.nome(r.campos.at(4), "coluna");
        } else {
            // FLAGS_IN.CODIGO holds 20 characters.
            a.marca = r.campos.at(3);
            // A mark is optional. When present, it must be a valid name of at most 20 characters,
            // on an adjustment whose failure mode is "para".
            if (!a.marca.isEmpty() && (v.nome(a.marca, "marca").size() > 20 || a.falha != A::Falha::Para))
                v.falha(
                    QStringLiteral("marca \"%1\": até 20 caracteres, e só em ajuste que para.").arg(a.marca));
            a.sql = r.campos.at(4);
            if (a.sql.trimmed().isEmpty()) v.falha(QStringLiteral("instrução vazia."));
        }
        fases.last().ajustes.append(std::move(a));
    }
    return fases;
}

// Every type other than function or trigger, Obsoleto and Ajustes included, is labelled as a
// stored procedure.
QString ObjetoProgramado::status() const
{
    switch (tipo) {
    case Tipo::Funcao:
        return QStringLiteral("FUNCTION: ") + nome;
    case Tipo::Gatilho:
        return QStringLiteral("TRIGGER:  ") + nome;
    default:
        return QStringLiteral("StoredProcedure: ") + nome;
    }
}

// Functions give "IF" and triggers "TR"; every other type gives "P".
QString ObjetoProgramado::xtype() const
{
    return tipo == Tipo::Funcao    ? QStringLiteral("IF")
           : tipo == Tipo::Gatilho ? QStringLiteral("TR")
                                   : QStringLiteral("P");
}

QString ObjetoProgramado::palavraDrop() const
{
    return tipo == Tipo::Funcao    ? QStringLiteral("FUNCTION")
           : tipo == Tipo::Gatilho ? QStringLiteral("TRIGGER")
                                   : QStringLiteral("PROCEDURE");
}

// `tabelas` is searched before `base`, so a phase name found in both returns the one from
// `tabelas`.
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

// Searches `tabelas` only, never `base`, compares case-sensitively and returns the first match.
const TabelaExigida& CatalogoEsquema::tabela(const QString& nome) const
{
    for (const auto& fase : tabelas)
        for (const auto& entrada : fase.entradas)
            if (const auto* t = std::get_if<TabelaExigida>(&entrada); t && t->nome == nome) return *t;
    throw ErroPdv(QStringLiteral("Tabela %1 ausente do catálogo.").arg(nome));
}

const FaseObjetos& CatalogoEsquema::faseObjetos(const QString& nome) const
{
    for (const auto& f : objetos)
        if (f.nome == nome) return f;
    throw ErroPdv(QStringLiteral("Fase de objetos desconhecida: %1.").arg(nome));
}

// The name is compared case-insensitively and Obsoleto and Ajustes entries are skipped. The scan
// does not stop at a match, so a later entry with the same name wins.
const ObjetoProgramado& CatalogoEsquema::objeto(const QString& nome) const
{
    const ObjetoProgramado* achado = nullptr;
    for (const auto& fase : objetos)
        for (const auto& o : fase.objetos)
            if (o.tipo != ObjetoProgramado::Tipo::Obsoleto && o.tipo != ObjetoProgramado::Tipo::Ajustes &&
                o.nome.compare(nome, Qt::CaseInsensitive) == 0)
                achado = &o;
    if (!achado) throw ErroPdv(QStringLiteral("Objeto %1 ausente do catálogo.").arg(nome));
    return *achado;
}

const FaseAjustes& CatalogoEsquema::faseAjustes(const QString& nome) const
{
    for (const auto& f : ajustes)
        if (f.nome == nome) return f;
    throw ErroPdv(QStringLiteral("Grupo de ajustes desconhecido: %1.").arg(nome));
}

// Distinct marks, in the order they first appear.
QStringList CatalogoEsquema::marcasAjustes() const
{
    QStringList marcas;
    for (const auto& f : ajustes)
        for (const auto& a : f.ajustes)
            if (!a.marca.isEmpty() && !marcas.contains(a.marca)) marcas << a.marca;
    return marcas;
}

// Built on the first call, with C++ static initialization. If a catalogue error throws, the next
// call tries the whole build again.
const CatalogoEsquema& CatalogoEsquema::Padrao()
{
    static const CatalogoEsquema catalogo = [] {
        CatalogoEsquema c;
        c.tabelas = LeTabelas(TextoCatalogo(QStringLiteral("tabelas.txt")), QStringLiteral("tabelas.txt"));
        c.base = LeTabelas(TextoCatalogo(QStringLiteral("base.txt")), QStringLiteral("base.txt"));
        c.campos = LeCampos(TextoCatalogo(QStringLiteral("campos.txt")), QStringLiteral("campos.txt"));
        // Must come after LeCampos, because it fills in the fields that LeCampos read.
        AnexaComplementos(c.campos, TextoCatalogo(QStringLiteral("complementos.txt")),
                          QStringLiteral("complementos.txt"));
        c.estrutura =
            LeEstrutura(TextoCatalogo(QStringLiteral("alteracoes.txt")), QStringLiteral("alteracoes.txt"));
        c.objetos = LeObjetos(TextoCatalogo(QStringLiteral("objetos.txt")), QStringLiteral("objetos.txt"));
        c.ajustes = LeAjustes(TextoCatalogo(QStringLiteral("ajustes.txt")), QStringLiteral("ajustes.txt"));
        return c;
    }();
    return catalogo;
}

} // namespace pdv
