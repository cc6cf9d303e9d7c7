#include "schema/atualizacao/TabelasOnLine.h"

#include "core/ArquivoExterno.h"
#include "core/CodigoWindows.h"
#include "core/Conversoes.h"
#include "core/Excecoes.h"
#include "core/Formatos.h"
#include "core/LinhasDeDados.h"
#include "data/Consultas.h"
#include "data/sql/SqlTexto.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

namespace pdv {

namespace {

// The file's lines: UTF-8 when the whole file is valid UTF-8, else the Windows code page the
// suite's older files are written in. A last line end adds no empty line.
QStringList LinhasDoArquivo(const QString& arquivo)
{
    const LeituraExterna leitura = LeArquivoExterno(arquivo, TamanhoMaximoArquivoOnLine);
    if (leitura.situacao != LeituraExterna::Situacao::Lido)
        throw ErroPdv(QStringLiteral("Não foi possível ler %1: %2")
                          .arg(arquivo, DescreveLeitura(leitura, TamanhoMaximoArquivoOnLine)));
    QStringList linhas = DeUtf8OuWindows1252(leitura.conteudo).split(u'\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    for (QString& l : linhas)
        if (l.endsWith(u'\r')) l.chop(1);
    return linhas;
}

// A rate of the IBPT file: "." is its decimal separator, whatever the locale.
Currency AliquotaIbpt(const QString& campo)
{
    const QString texto = QString(campo).replace(u'.', Formatos.separadorDecimal).trimmed();
    if (texto.isEmpty()) throw ErroConversao(QStringLiteral("'' não é um valor numérico válido."));
    return StrToCurr2(texto);
}

} // namespace

std::optional<LinhaIbpt> LeLinhaIbpt(const QString& linha)
{
    const QStringList campos = (linha.trimmed() + u';').split(u';');
    // An empty code is no number either.
    if (campos.at(0).trimmed().isEmpty())
        throw ErroConversao(QStringLiteral("'' não é um valor inteiro válido."));
    // Eight digits with leading zeros; a negative code or one of nine digits or more does not fit.
    const int codigo = StrToInt2(campos.at(0));
    const QString ncm = QString::number(codigo).rightJustified(8, u'0');
    if (codigo < 0 || ncm.size() != 8) return std::nullopt;
    if (campos.size() < 6)
        throw ErroConversao(
            QStringLiteral("a linha tem %1 campos, e são precisos 6.").arg(campos.size() - 1));
    return LinhaIbpt{ncm, campos.at(3).trimmed().left(50), AliquotaIbpt(campos.at(4)),
                     AliquotaIbpt(campos.at(5))};
}

bool CarregaRegras(const QString& arquivo, const QString& tabela)
{
    const QStringList linhas = LinhasDoArquivo(arquivo);
    try {
        Transacao transacao;
        ExecSql(QStringLiteral(" TRUNCATE TABLE ") + tabela + u' ', true);
        for (const QString& linha : linhas) {
            const QString conteudo = linha.trimmed();
            if (conteudo.isEmpty()) continue;
            ExecSql(QStringLiteral(" INSERT INTO ") + tabela + QStringLiteral(" ( conteudo ) VALUES ( ") +
                        QuotedStr(conteudo) + QStringLiteral(" ) "),
                    true);
        }
        transacao.confirma();
        return true;
    } catch (const ErroPdv&) {
        return false;
    }
}

void CarregaIbpt(const QString& arquivo)
{
    // Every line is read before the table is touched; a code given twice keeps its last line, as
    // deleting the code before inserting each line would.
    const QStringList linhas = LinhasDoArquivo(arquivo);
    QList<LinhaIbpt> linhasTabela;
    QHash<QString, qsizetype> posicao;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        std::optional<LinhaIbpt> l;
        try {
            l = LeLinhaIbpt(linhas.at(i));
        } catch (const ErroConversao& e) {
            throw LinhasDeDados::ErroNaLinha(arquivo, int(i + 1), e.texto());
        }
        if (!l) continue;
        if (const auto p = posicao.constFind(l->ncm); p != posicao.cend())
            linhasTabela[*p] = std::move(*l);
        else {
            posicao.insert(l->ncm, linhasTabela.size());
            linhasTabela.append(std::move(*l));
        }
    }
    Transacao transacao;
    ExecSql(QStringLiteral("TRUNCATE TABLE ibpt_ncm"), true);
    // Many rows per statement (SQL Server takes up to 1,000): a round trip and a parse for each
    // block instead of for each row.
    constexpr qsizetype PorInstrucao = 1000;
    for (qsizetype inicio = 0; inicio < linhasTabela.size(); inicio += PorInstrucao) {
        QString sql = QStringLiteral("INSERT INTO ibpt_ncm (ncm,descricao,aliqnac,aliqimp) VALUES ");
        for (qsizetype i = inicio; i < std::min(linhasTabela.size(), inicio + PorInstrucao); ++i) {
            const LinhaIbpt& l = linhasTabela.at(i);
            if (i > inicio) sql += u',';
            sql += u'(' + QuotedStr(l.ncm) + u',' + QuotedStr(l.descricao) + u',' +
                   ValorSqlDecimal(l.aliquotaNacional) + u',' + ValorSqlDecimal(l.aliquotaImportados) + u')';
        }
        ExecSql(sql, true);
    }
    transacao.confirma();
}

} // namespace pdv
