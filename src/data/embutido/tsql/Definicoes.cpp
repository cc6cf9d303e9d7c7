/*
 * Reads the column definitions and constraint clauses of a T-SQL table definition from its tokens
 * and applies them to a TabelaNoBanco. leColuna and leRestricao only parse, keeping the original
 * text of defaults, checks and references. acrescentaColuna adds a parsed column to the table.
 * aplicaRestricao checks a constraint against the table and catalogue, updates the table and
 * appends the SQLite statements and catalogue rows to run. Syntax problems are reported through
 * erroSintaxe at the offending token, and broken rules through FalhaSqlServer with SQL Server's
 * message.
 */
#include "data/embutido/tsql/Definicoes.h"

#include "data/embutido/tsql/PalavrasChave.h"

#include "data/embutido/tsql/ChaveEstrangeira.h"
#include "data/embutido/tsql/Esquema.h"
#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/MensagensSqlServer.h"
#include "data/embutido/tsql/TipoDeclarado.h"

namespace pdv::tsql {

namespace {

// One operand after DEFAULT: ( ... ), a literal, a signed number, NULL or a function call.
size_t fimDoPadrao(const Tokens& t, size_t i, size_t ate)
{
    // Returns the index just past the operand. For DEFAULT (0) that is the token after ")", for
    // DEFAULT -1 the token after 1, and for DEFAULT getdate() the token after its ")". A sign with
    // nothing after it counts as a token by itself.
    if (i >= ate) erroSintaxe(t, i);
    if (t[i].ehSimbolo(u"(")) {
        const size_t f = fechaParenteses(t, i);
        if (f == Nenhum || f >= ate) erroSintaxe(t, i);
        return f + 1;
    }
    if ((t[i].ehSimbolo(u"-") || t[i].ehSimbolo(u"+")) && i + 1 < ate) return i + 2;
    if (t[i].ehNome() && i + 1 < ate && t[i + 1].ehSimbolo(u"(")) {
        const size_t f = fechaParenteses(t, i + 1);
        if (f == Nenhum || f >= ate) erroSintaxe(t, i);
        return f + 1;
    }
    return i + 1;
}

// ( a [ASC|DESC], b ) at `i`; advances past it.
QStringList leChaves(const Tokens& t, size_t& i, size_t ate)
{
    if (i >= ate || !t[i].ehSimbolo(u"(")) erroSintaxe(t, i);
    const size_t f = fechaParenteses(t, i);
    if (f == Nenhum || f >= ate) erroSintaxe(t, i);
    QStringList chaves;
    // Each item must start with a name, and a DESC after it appends "(-)". So (Codigo DESC, Nome)
    // gives ["Codigo(-)", "Nome"], while ASC or any other token after the name is ignored.
    for (const auto& [de, fim] : separaVirgulas(t, i + 1, f)) {
        if (de >= fim || !t[de].ehNome()) erroSintaxe(t, de);
        QString c = t[de].texto;
        if (de + 1 < fim && t[de + 1].ehPalavra(u"DESC")) c += QStringLiteral("(-)");
        chaves << c;
    }
    i = f + 1;
    return chaves;
}

void leAgrupamento(const Tokens& t, size_t& i, size_t ate, RestricaoDeclarada& r)
{
    // Without either word, clusteredExplicito stays false and aplicaRestricao chooses the
    // clustering.
    if (i < ate && (t[i].ehPalavra(u"CLUSTERED") || t[i].ehPalavra(u"NONCLUSTERED"))) {
        r.clusteredExplicito = true;
        r.clustered = t[i].ehPalavra(u"CLUSTERED");
        ++i;
    }
}

// After REFERENCES table: the optional ( columns ) and ON DELETE / ON UPDATE rules; advances past them.
void leReferencia(const Tokens& t, size_t& i, size_t ate, RestricaoDeclarada& r)
{
    if (i < ate && t[i].ehSimbolo(u"(")) {
        const size_t f = fechaParenteses(t, i);
        if (f == Nenhum || f >= ate) erroSintaxe(t, i);
        for (const auto& [de, fim] : separaVirgulas(t, i + 1, f)) {
            if (de + 1 != fim || !t[de].ehNome()) erroSintaxe(t, de);
            r.colunasReferidas << t[de].texto;
        }
        i = f + 1;
    }
    while (i + 1 < ate && t[i].ehPalavra(u"ON") &&
           (t[i + 1].ehPalavra(u"DELETE") || t[i + 1].ehPalavra(u"UPDATE"))) {
        QString& regra = t[i + 1].ehPalavra(u"DELETE") ? r.aoExcluir : r.aoAtualizar;
        i += 2;
        QStringList palavras;
        while (i < ate && (t[i].ehPalavra(u"CASCADE") || t[i].ehPalavra(u"NO") || t[i].ehPalavra(u"ACTION") ||
                           t[i].ehPalavra(u"SET") || t[i].ehPalavra(u"NULL") || t[i].ehPalavra(u"DEFAULT")))
            palavras << t[i++].texto.toUpper();
        // The rule is the upper-cased words joined by blanks, so ON DELETE SET NULL gives "SET
        // NULL". With no recognised word the rule is empty, and a repeated ON DELETE or ON UPDATE
        // overwrites the earlier one.
        regra = palavras.join(u' ');
    }
    // NOT FOR REPLICATION changes nothing here.
    if (i + 2 < ate && t[i].ehPalavra(u"NOT") && t[i + 1].ehPalavra(u"FOR") &&
        t[i + 2].ehPalavra(u"REPLICATION"))
        i += 3;
}

} // namespace

// Tells whether the element at i opens a table-level constraint rather than a column. A DEFAULT
// clause counts only when it follows CONSTRAINT name.
bool inicioDeRestricao(const Tokens& t, size_t i)
{
    return i < t.size() &&
           (t[i].ehPalavra(u"CONSTRAINT") || t[i].ehPalavra(u"PRIMARY") || t[i].ehPalavra(u"UNIQUE") ||
            t[i].ehPalavra(u"FOREIGN") || t[i].ehPalavra(u"CHECK"));
}

RestricaoDeclarada leRestricao(const Tokens& t, size_t de, size_t ate, const QString& fonte)
{
    RestricaoDeclarada r;
    size_t i = de;
    // The name is optional, and aplicaRestricao gives an unnamed constraint an automatic one.
    if (i < ate && t[i].ehPalavra(u"CONSTRAINT")) {
        ++i;
        if (i >= ate || !t[i].ehNome()) erroSintaxe(t, i);
        r.nome = t[i++].texto;
    }
    if (i + 1 < ate && t[i].ehPalavra(u"PRIMARY") && t[i + 1].ehPalavra(u"KEY")) {
        r.tipo = RestricaoDeclarada::Primaria;
        i += 2;
        leAgrupamento(t, i, ate, r);
        r.colunas = leChaves(t, i, ate);
    } else if (i < ate && t[i].ehPalavra(u"UNIQUE")) {
        r.tipo = RestricaoDeclarada::Unica;
        ++i;
        leAgrupamento(t, i, ate, r);
        r.colunas = leChaves(t, i, ate);
    } else if (i + 1 < ate && t[i].ehPalavra(u"FOREIGN") && t[i + 1].ehPalavra(u"KEY")) {
        r.tipo = RestricaoDeclarada::Estrangeira;
        i += 2;
        r.colunas = leChaves(t, i, ate);
        if (i >= ate || !t[i].ehPalavra(u"REFERENCES")) erroSintaxe(t, i);
        ++i;
        r.referencia = leNome(t, i);
        if (r.referencia.isEmpty()) erroSintaxe(t, i);
        leReferencia(t, i, ate, r);
        if (i < ate) erroSintaxe(t, i);
        // The foreign key's text covers the whole clause from de, name included, and any token
        // left after its rules is an error.
        r.texto = textoOriginal(fonte, t, de, ate);
        return r;
    } else if (i < ate && t[i].ehPalavra(u"CHECK")) {
        r.tipo = RestricaoDeclarada::Verificacao;
        // A CHECK is not parsed: its whole clause, from de to ate, is kept as text.
        r.texto = textoOriginal(fonte, t, de, ate);
        return r;
    } else if (i < ate && t[i].ehPalavra(u"DEFAULT")) {
        r.tipo = RestricaoDeclarada::Padrao;
        const size_t fim = fimDoPadrao(t, i + 1, ate);
        r.texto = textoOriginal(fonte, t, i + 1, fim);
        i = fim;
        // DEFAULT x FOR Coluna names the column the default belongs to. Without FOR, colunas stays
        // empty, which aplicaRestricao refuses.
        if (i < ate && t[i].ehPalavra(u"FOR")) {
            ++i;
            if (i >= ate || !t[i].ehNome()) erroSintaxe(t, i);
            r.colunas << t[i++].texto;
        }
        if (i < ate && t[i].ehPalavra(u"WITH") && i + 1 < ate && t[i + 1].ehPalavra(u"VALUES")) i += 2;
        if (i < ate) erroSintaxe(t, i);
        return r;
    } else {
        erroSintaxe(t, i);
    }
    // WITH ( options ) and ON [filegroup] after a key: storage details.
    if (i < ate && t[i].ehPalavra(u"WITH") && i + 1 < ate && t[i + 1].ehSimbolo(u"(")) {
        const size_t f = fechaParenteses(t, i + 1);
        // A WITH ( that is never closed swallows the rest of the clause.
        i = f == Nenhum ? ate : f + 1;
    }
    // ON followed by a name is taken as a filegroup and skipped.
    if (i + 1 < ate && t[i].ehPalavra(u"ON") && t[i + 1].ehNome()) i += 2;
    if (i < ate) erroSintaxe(t, i);
    return r;
}

ColunaDeclarada leColuna(const Tokens& t, size_t de, size_t ate, const QString& fonte)
{
    ColunaDeclarada d;
    size_t i = de;
    if (i >= ate || !t[i].ehNome()) erroSintaxe(t, i);
    d.coluna.nome = t[i++].texto;
    const size_t inicioTipo = i;
    int nivel = 0;
    // The type runs up to the first type-ending word outside parentheses, so the comma in
    // DECIMAL(10, 2) stays inside it. An empty type is an error.
    while (i < ate && !(nivel == 0 && EhPalavraDe(t[i], ClassePalavra::FimDoTipo))) {
        if (t[i].ehSimbolo(u"(")) ++nivel;
        if (t[i].ehSimbolo(u")")) --nivel;
        ++i;
    }
    if (i == inicioTipo) erroSintaxe(t, i);
    d.coluna.tipo = textoOriginal(fonte, t, inicioTipo, i);
    while (i < ate) {
        if (t[i].ehPalavra(u"NULL")) {
            d.coluna.nula = true;
            ++i;
        } else if (t[i].ehPalavra(u"NOT") && i + 1 < ate && t[i + 1].ehPalavra(u"NULL")) {
            d.coluna.nula = false;
            i += 2;
        } else if (t[i].ehPalavra(u"COLLATE") && i + 1 < ate) {
            i += 2;
        } else if (t[i].ehPalavra(u"ROWGUIDCOL") || t[i].ehPalavra(u"SPARSE")) {
            ++i;
        } else if (t[i].ehPalavra(u"IDENTITY")) {
            // SQL Server also takes IDENTITY after the nullability: it belongs to the type.
            size_t fim = i + 1;
            if (fim < ate && t[fim].ehSimbolo(u"(")) {
                const size_t f = fechaParenteses(t, fim);
                if (f == Nenhum || f >= ate) erroSintaxe(t, fim);
                fim = f + 1;
            }
            // The IDENTITY clause is appended to the type text, so "int" with IDENTITY(1,1)
            // becomes "int IDENTITY(1,1)".
            d.coluna.tipo += u' ' + textoOriginal(fonte, t, i, fim);
            i = fim;
        } else {
            // [CONSTRAINT name] DEFAULT x | PRIMARY KEY | UNIQUE | REFERENCES t(c) | CHECK (...)
            RestricaoDeclarada r;
            if (t[i].ehPalavra(u"CONSTRAINT")) {
                if (i + 1 >= ate || !t[i + 1].ehNome()) erroSintaxe(t, i + 1);
                r.nome = t[i + 1].texto;
                i += 2;
            }
            if (i >= ate) erroSintaxe(t, i);
            if (t[i].ehPalavra(u"DEFAULT")) {
                r.tipo = RestricaoDeclarada::Padrao;
                const size_t fim = fimDoPadrao(t, i + 1, ate);
                r.texto = textoOriginal(fonte, t, i + 1, fim);
                i = fim;
            } else if (t[i].ehPalavra(u"PRIMARY") && i + 1 < ate && t[i + 1].ehPalavra(u"KEY")) {
                r.tipo = RestricaoDeclarada::Primaria;
                i += 2;
                leAgrupamento(t, i, ate, r);
                // A primary key makes the column NOT NULL, whatever was said before it.
                d.coluna.nula = false;
            } else if (t[i].ehPalavra(u"UNIQUE")) {
                r.tipo = RestricaoDeclarada::Unica;
                ++i;
                leAgrupamento(t, i, ate, r);
            } else if (t[i].ehPalavra(u"REFERENCES")) {
                r.tipo = RestricaoDeclarada::Estrangeira;
                const size_t inicio = i;
                ++i;
                r.referencia = leNome(t, i);
                leReferencia(t, i, ate, r);
                // The text runs from REFERENCES to the end of its rules.
                r.texto = textoOriginal(fonte, t, inicio, i);
            } else if (t[i].ehPalavra(u"CHECK") && i + 1 < ate && t[i + 1].ehSimbolo(u"(")) {
                r.tipo = RestricaoDeclarada::Verificacao;
                const size_t f = fechaParenteses(t, i + 1);
                // A CHECK without its closing parenthesis takes the rest of the column's tokens.
                const size_t fim = f == Nenhum ? ate : f + 1;
                r.texto = textoOriginal(fonte, t, i, fim);
                i = fim;
            } else {
                erroSintaxe(t, i);
            }
            // Every inline constraint applies to this column alone, so it gets the column's name
            // as its only key.
            r.colunas << d.coluna.nome;
            d.restricoes.push_back(r);
        }
    }
    return d;
}

ColunaDeclarada acrescentaColuna(TabelaNoBanco& tabela, const Tokens& t, size_t de, size_t ate,
                                 const QString& fonte)
{
    ColunaDeclarada d = leColuna(t, de, ate, fonte);
    // A column whose name the table already has is refused before anything is added to the table.
    if (tabela.coluna(d.coluna.nome))
        FalhaSqlServer(MensagemSqlServer::ColunaRepetida, d.coluna.nome, tabela.nome);
    (void)TipoDeclarado::le(d.coluna.tipo);
    tabela.colunas.push_back(d.coluna);
    return d;
}

bool aplicaRestricao(TabelaNoBanco& tabela, RestricaoDeclarada r, const Catalogo& catalogo, QStringList& sql,
                     const std::vector<QString>& nomesNovos)
{
    // This array is indexed by r.tipo, so the enumerators must keep the order primary, unique,
    // foreign, check, default. Only a default's automatic name includes its column.
    static const char* prefixos[] = {"PK", "UQ", "FK", "CK", "DF"};
    if (r.nome.isEmpty())
        r.nome =
            Esquema::nomeAutomatico(QString::fromLatin1(prefixos[r.tipo]), tabela.nome,
                                    r.tipo == RestricaoDeclarada::Padrao ? r.colunas.value(0) : QString());
    // The name must be new both in the catalogue and among the caller's nomesNovos, compared
    // case-insensitively.
    if (catalogo.objeto(r.nome)) FalhaSqlServer(MensagemSqlServer::RestricaoJaExiste, r.nome);
    for (const QString& n : nomesNovos)
        if (n.compare(r.nome, Qt::CaseInsensitive) == 0)
            FalhaSqlServer(MensagemSqlServer::RestricaoJaExiste, r.nome);
    for (const QString& chave : r.colunas) {
        QString c = chave;
        // Descending keys carry "(-)", which is dropped before the column is looked up.
        if (c.endsWith(QStringLiteral("(-)"))) c.chop(3);
        if (!tabela.coluna(c)) FalhaSqlServer(MensagemSqlServer::ColunaInexistente, c);
    }

    switch (r.tipo) {
    case RestricaoDeclarada::Primaria:
    case RestricaoDeclarada::Unica: {
        const bool primaria = r.tipo == RestricaoDeclarada::Primaria;
        if (primaria) {
            // A table keeps at most one primary key, and its columns must not be nullable.
            for (const IndiceNoBanco& i : tabela.indices)
                if (i.primaria) FalhaSqlServer(MensagemSqlServer::ChavePrimariaRepetida, tabela.nome);
            for (const QString& c : r.colunas)
                if (tabela.coluna(c)->nula)
                    FalhaSqlServer(MensagemSqlServer::ChavePrimariaEmColunaNula, tabela.nome);
        }
        if (tabela.indice(r.nome)) FalhaSqlServer(MensagemSqlServer::IndiceJaExiste, r.nome, tabela.nome);
        IndiceNoBanco i;
        i.nome = r.nome;
        i.chaves = r.colunas;
        i.unico = true;
        i.primaria = primaria;
        i.restricao = true;
        bool jaHaClustered = false;
        // jaHaClustered is computed before the new index joins the list. So a PRIMARY KEY without
        // the keyword, on a table that already has a clustered UNIQUE index, ends up nonclustered,
        // and a UNIQUE without the keyword is never clustered.
        for (const IndiceNoBanco& x : tabela.indices) jaHaClustered = jaHaClustered || x.clustered;
        // SQL Server clusters a primary key unless told otherwise (or another index already is).
        i.clustered = r.clusteredExplicito ? r.clustered : (primaria && !jaHaClustered);
        tabela.indices.push_back(i);
        // Three statements are appended in this order: the SQLite index, its catalogue row, and
        // the constraint's object row, typed PK or UQ with the keys joined by ", ".
        sql << Esquema::criaIndice(tabela.nome, i) << Esquema::registraIndice(tabela.nome, i)
            << Esquema::registraObjeto({r.nome,
                                        primaria ? QStringLiteral("PK") : QStringLiteral("UQ"),
                                        tabela.nome,
                                        {},
                                        r.colunas.join(QStringLiteral(", "))});
        return false;
    }
    case RestricaoDeclarada::Estrangeira: {
        // A self-reference is checked against the table as it is being built, with what has been
        // applied to it so far, not against the catalogue.
        const bool propria = r.referencia.compare(tabela.nome, Qt::CaseInsensitive) == 0;
        const std::optional<TabelaNoBanco> referida =
            propria ? std::optional<TabelaNoBanco>(tabela) : catalogo.tabela(r.referencia);
        if (!referida) FalhaSqlServer(MensagemSqlServer::ReferenciaATabelaInexistente, r.nome, r.referencia);
        ChaveEstrangeira chave{r.nome,      tabela.nome,  referida->nome, r.colunas, r.colunasReferidas,
                               r.aoExcluir, r.aoAtualizar};
        // Without its columns, a reference names the primary key.
        if (chave.colunasReferidas.isEmpty())
            for (const IndiceNoBanco& i : referida->indices)
                if (i.primaria)
                    for (const QString& k : i.chaves)
                        chave.colunasReferidas << (k.endsWith(u"(-)") ? k.chopped(3) : k);
        // When the referred table has no primary key and no columns were given, colunasReferidas
        // stays empty and a key with columns is refused here.
        if (chave.colunasReferidas.size() != chave.colunas.size())
            FalhaSqlServer(MensagemSqlServer::ReferenciaSemChave, referida->nome, r.nome);
        for (QString& c : chave.colunasReferidas) {
            const ColunaNoBanco* coluna = referida->coluna(c);
            if (!coluna)
                FalhaSqlServer(MensagemSqlServer::ReferenciaAColunaInexistente, r.nome, c, referida->nome);
            // Referred names take the spelling declared in the referred table.
            c = coluna->nome;
        }
        // The object row records the first local column and the constraint's original text.
        // VerificaLinhasDaChave's statements come before the key's own, and only when
        // verificaExistentes is set.
        const ObjetoNoBanco objeto{r.nome, QStringLiteral("F"), tabela.nome, r.colunas.value(0), r.texto};
        sql << Esquema::registraObjeto(objeto);
        if (r.verificaExistentes) sql << VerificaLinhasDaChave(chave);
        sql << CriaChaveEstrangeira(chave);
        tabela.estrangeiras.push_back(objeto);
        return false;
    }
    case RestricaoDeclarada::Verificacao:
        // A CHECK yields only its catalogue row, which keeps the first column, if any, and the
        // condition's text as written.
        sql << Esquema::registraObjeto(
            {r.nome, QStringLiteral("C"), tabela.nome, r.colunas.value(0), r.texto});
        return false;
    case RestricaoDeclarada::Padrao: {
        // A default belongs to exactly one column, and a table-level DEFAULT without FOR has none.
        if (r.colunas.size() != 1) erroSintaxe({}, 0);
        if (tabela.padrao(r.colunas[0])) FalhaSqlServer(MensagemSqlServer::PadraoRepetido);
        // The row names the column as declared and holds the default's text as
        // Esquema::semParenteses returns it.
        const ObjetoNoBanco d{r.nome, QStringLiteral("D"), tabela.nome, tabela.coluna(r.colunas[0])->nome,
                              Esquema::semParenteses(r.texto)};
        // Written with the table's other catalogue rows by Esquema::registraColunas.
        tabela.padroes.push_back(d);
        // This is the only case that returns true: the table's padroes changed and nothing was
        // appended to sql.
        return true;
    }
    }
    return false;
}

} // namespace pdv::tsql
