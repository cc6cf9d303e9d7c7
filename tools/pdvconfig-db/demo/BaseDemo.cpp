#include "demo/BaseDemo.h"

#include "config/Cript.h"
#include "core/AoSair.h"
#include "data/Consultas.h"
#include "data/sql/SqlTexto.h"
#include "schema/atualizacao/AtualizacaoBanco.h"
#include "schema/atualizacao/CriadorBase.h"

#include <QDate>

namespace pdv::demo {

namespace {

// SQL Server takes at most 1000 rows in one VALUES list.
constexpr int LinhasPorInsert = 500;

QString texto(const QString& valor)
{
    return valor.isEmpty() ? QStringLiteral("NULL") : QuotedStr(valor);
}

QString centavos(qint64 valor)
{
    return QStringLiteral("%1.%2").arg(valor / 100).arg(valor % 100, 2, 10, QChar(u'0'));
}

QString data(int diasAtras)
{
    return DataSql(0, QDateTime(QDate::currentDate().addDays(-diasAtras), QTime()));
}

void insere(const QString& tabela, const QString& colunas, const QList<QStringList>& linhas)
{
    for (qsizetype inicio = 0; inicio < linhas.size(); inicio += LinhasPorInsert) {
        QStringList valores;
        for (const QStringList& linha : linhas.mid(inicio, LinhasPorInsert))
            valores << u'(' + linha.join(QStringLiteral(", ")) + u')';
        ExecSql(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                    .arg(tabela, colunas, valores.join(QStringLiteral(",\n"))),
                true);
    }
}

// The branch columns the demo's old database already has (added before the data goes in).
const QStringList ColunasEnderecoFilial = {
    QStringLiteral("ENDERECO"), QStringLiteral("NUMERO"), QStringLiteral("BAIRRO"),
    QStringLiteral("COMPLEM"),  QStringLiteral("CIDADE"), QStringLiteral("CEP"),
    QStringLiteral("FONE"),     QStringLiteral("EMAIL"),  QStringLiteral("INSCEST"),
    QStringLiteral("FANTASIA"), QStringLiteral("INSCM"),
};
// The NFC-e certificate each branch was bound to, type and name.
const QStringList ColunasCertificadoFilial = {QStringLiteral("CERT_TIPO"), QStringLiteral("CERT_NFCE")};

// The tax and NFC-e columns come with the update, which fills their defaults.
void insereFiliais(const DadosDemo& d)
{
    QList<QStringList> linhas;
    for (const FilialDemo& f : d.filiais)
        linhas.append({QString::number(f.codigo), texto(f.nome), texto(f.cnpj), texto(f.endereco),
                       QString::number(f.numero), texto(f.bairro), texto(f.complemento),
                       QString::number(f.cidade), texto(f.cep), texto(f.fone), texto(f.email),
                       texto(f.inscEstadual), texto(f.fantasia), texto(f.inscMunicipal)});
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString& certificado = d.filiais[i].certificado;
        linhas[i] << texto(certificado.isEmpty() ? QString() : QStringLiteral("A1")) << texto(certificado);
    }
    insere(QStringLiteral("FILIAIS"),
           QStringLiteral("CODIGO, NOME, CNPJ, ") + ColunasEnderecoFilial.join(QStringLiteral(", ")) +
               QStringLiteral(", ") + ColunasCertificadoFilial.join(QStringLiteral(", ")),
           linhas);
}

void insereCadastrosAuxiliares(const DadosDemo& d, const QList<UsuarioDemo>& usuarios)
{
    QList<QStringList> linhas;
    for (const CidadeDemo& c : d.cidades)
        linhas.append({QString::number(c.codigo), texto(c.nome), QString::number(c.ibge), texto(c.uf)});
    insere(QStringLiteral("CIDADES"), QStringLiteral("CODIGO, NOME, IBGE, UF"), linhas);

    linhas.clear();
    for (const AliquotaDemo& a : d.aliquotas)
        linhas.append({QString::number(a.codigo), texto(a.nome), centavos(a.valorCentesimos),
                       texto(QStringLiteral("SP")), QStringLiteral("12.00")});
    insere(QStringLiteral("ALIQUOTA"), QStringLiteral("CODIGO, NOME, VALOR, UF, INTERUF"), linhas);

    linhas.clear();
    for (const GrupoDemo& g : d.grupos) linhas.append({QString::number(g.codigo), texto(g.nome)});
    insere(QStringLiteral("GRUPO"), QStringLiteral("CODIGO, NOME"), linhas);

    linhas.clear();
    for (const SubgrupoDemo& s : d.subgrupos)
        linhas.append({QString::number(s.codigo), texto(s.nome), QString::number(s.grupo)});
    insere(QStringLiteral("SUBGRUPO"), QStringLiteral("CODIGO, NOME, GRUPO"), linhas);

    linhas.clear();
    for (const UsuarioDemo& u : usuarios)
        linhas.append({QString::number(u.codigo), texto(u.nome), QuotedStrSegredo(DireitosArmazenados(u))});
    insere(QStringLiteral("USUARIO"), QStringLiteral("CODIGO, NOME, COD1"), linhas);
}

// The columns whose value the update would have given old rows (TIPO, PROMOCSINC, IAT, MULTIPLO)
// get it here: at this version the update no longer adds them.
void insereProdutos(const DadosDemo& d)
{
    QList<QStringList> produtos, codigos;
    for (const ProdutoDemo& p : d.produtos) {
        produtos.append({QString::number(p.codigo), texto(p.nome), QString::number(p.subgrupo), texto(p.un),
                         centavos(p.custoCentavos), centavos(p.lucroCentesimos), centavos(p.vendaCentavos),
                         texto(p.balanca ? QStringLiteral("S") : QStringLiteral("N")),
                         p.balanca ? QStringLiteral("5") : QStringLiteral("NULL"),
                         QString::number(p.aliquota), data(p.codigo % 400), QStringLiteral("1"),
                         texto(QStringLiteral("T")), texto(p.cst), texto(p.ncm), texto(QStringLiteral("00")),
                         texto(QStringLiteral("1")), texto(QStringLiteral("T")), QStringLiteral("0")});
        for (const QString& ean : p.codigosBarras) codigos.append({QString::number(p.codigo), texto(ean)});
    }
    insere(QStringLiteral("ESTOQUE"),
           QStringLiteral("CODIGO, NOME, SUBGRUPO, UN, CUSTO, LUCRO, VENDA, BALANCA, BALANCAVAL, ALIQUOTA, "
                          "CADASTRO, USERATU, IPPT, CST, CODNCM, TIPO, PROMOCSINC, IAT, MULTIPLO"),
           produtos);
    insere(QStringLiteral("ESTCOD"), QStringLiteral("CODIGO, EAN"), codigos);
}

// CIDADE and ESTADO are the old text columns the update drops; MUNICIPIO is the city's code.
void insereClientes(const DadosDemo& d)
{
    QList<QStringList> linhas;
    for (const ClienteDemo& c : d.clientes) {
        const CidadeDemo& cidade = d.cidade(c.cidade);
        linhas.append({QString::number(c.codigo), texto(c.nome), texto(c.fantasia), texto(c.documento),
                       texto(c.endereco), QString::number(c.numero), texto(c.complemento), texto(c.bairro),
                       texto(cidade.nome), texto(cidade.uf), QString::number(cidade.codigo), texto(c.cep),
                       texto(c.fone1), texto(c.fone2), texto(c.email), centavos(c.limiteCentavos),
                       data(c.diasDesdeCadastro), QStringLiteral("1")});
    }
    insere(
        QStringLiteral("CLIENTE"),
        QStringLiteral("CODIGO, NOME, FANTASIA, CPFCGC, ENDERECO, NUMERO, COMPLEM, BAIRRO, CIDADE, ESTADO, "
                       "MUNICIPIO, CEP, FONE1, FONE2, EMAIL, LIMITE, CADASTRO, CODUSER"),
        linhas);
}

} // namespace

QString DireitosArmazenados(const UsuarioDemo& usuario)
{
    // A nine-character prefix, then the entries the login and the rights window read.
    const QString direitos =
        QStringLiteral("0000=0000;SENHA=%1;USERINATIVO=N;SUPVND=%2;")
            .arg(usuario.senha, usuario.supervisor ? QStringLiteral("S") : QStringLiteral("N"));
    return Cript(direitos, 1, 0);
}

void CriaBaseDemo(const DadosDemo& dados, const QList<UsuarioDemo>& usuarios, SaidaAtualizacao& saida)
{
    CriaBaseDados(VersaoEstruturaDemo, saida);
    // The customers' city codes (CLIENTE.MUNICIPIO, a column of this version) point into CIDADES; the
    // update creates the table only when it is missing, so it keeps these rows.
    AtualizacaoBanco atualizacao(saida);
    atualizacao.CriaTabela(CatalogoEsquema::Padrao().tabela(QStringLiteral("CIDADES")));
    // The branches' address and certificate columns, as the update would add them: this shop filled
    // them in long ago, so the station shows its branch from the first start on, and its NFC-e
    // certificates once the update is done.
    for (const ListaCampos& lista : CatalogoEsquema::Padrao().campos)
        for (const CampoAdicionado& c : lista.campos)
            if (c.tabela == u"FILIAIS" && c.complemento.isEmpty() &&
                (ColunasEnderecoFilial.contains(c.coluna) || ColunasCertificadoFilial.contains(c.coluna)))
                atualizacao.CriaCampo(c.tabela, c.coluna, c.tipo, c.tamanho, c.complemento, c.sufixo);
    saida.status(Sentinela());

    saida.status(QStringLiteral("Gravando os dados de demonstração..."));
    AoSair fechaStatus([&saida] { saida.status(Sentinela()); });
    Transacao transacao;
    insereFiliais(dados);
    insereCadastrosAuxiliares(dados, usuarios);
    insereProdutos(dados);
    insereClientes(dados);
    transacao.confirma();
}

} // namespace pdv::demo
