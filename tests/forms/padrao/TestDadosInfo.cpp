/*
 * Tests the per-form file of remembered control values: where its path comes from, when a form
 * cannot be built, and how the values round-trip. GuardarDadosInfo writes one name=value line per
 * control, and PegarDadosInfo reads them back. FormCompleto builds one control of each kind under
 * fixed object names. The ValoresLembrados fixture sets the temporary folder and CNPJ so that a
 * form named FormInfo uses info.inf. Writing from one FormCompleto and reading into a second shows
 * the values survive across separate form instances.
 */
#include "forms/controles/AlignEdit.h"
#include "forms/controles/EditCGC.h"
#include "forms/controles/EditCPF.h"
#include "forms/controles/EditCPFCGC.h"
#include "forms/controles/EditDate.h"
#include "forms/controles/EditNum.h"
#include "forms/padrao/FormTeste.h"
#include "forms/padrao/Panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>

#include <memory>

namespace pdv {
namespace {

using ArquivoInfo = teste::AmbienteTeste;

TEST_F(ArquivoInfo, CaminhoPelaPastaTemporariaCnpjENomeDoForm)
{
    PathTempSistema = pasta.path() + QStringLiteral("/temp/");
    CnpjEstabelecimento = QStringLiteral("12.345.678/0001-90");
    // The file name is the form name trimmed, with a leading Form dropped regardless of case, then
    // lowercased and given .inf, so '  FORMPedido ' gives pedido.inf. The folder is the CNPJ
    // without its punctuation.
    const struct {
        const char* form;
        const char* arquivo;
    } casos[] = {
        {"FormLogin", "login.inf"},
        {"FormConsulta", "consulta.inf"},
        {"  FORMPedido ", "pedido.inf"},
        {"Cadastro", "cadastro.inf"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.form);
        teste::TFormTeste f{QString::fromLatin1(c.form)};
        EXPECT_EQ(f.arquivoInfo(),
                  PathTempSistema + QStringLiteral("12345678000190/") + QString::fromLatin1(c.arquivo));
    }
    // Building the form is enough to create the folder.
    EXPECT_TRUE(QDir(PathTempSistema + QStringLiteral("12345678000190")).exists());
    // An alphanumeric CNPJ keeps its letters in the folder's name.
    CnpjEstabelecimento = QStringLiteral("12.ABC.345/01DE-35");
    EXPECT_EQ(teste::TFormTeste{u"FormLogin"_qs}.arquivoInfo(),
              PathTempSistema + QStringLiteral("12ABC34501DE35/login.inf"));
}

TEST_F(ArquivoInfo, PastaQueNaoPodeSerCriadaImpedeACriacaoDoForm)
{
    // The temporary path names an existing regular file, so no folder can be made under it and the
    // constructor throws.
    PathTempSistema = escreveArquivo(QStringLiteral("arquivo"), "x") + u'/';
    CnpjEstabelecimento = QStringLiteral("12.345.678/0001-90");
    EXPECT_THROW(teste::TFormTeste{QStringLiteral("FormLogin")}, ErroPdv);
}

TEST_F(ArquivoInfo, SemPastaTemporariaNaoHaArquivo)
{
    // With no temporary folder there is no path. Saving then writes nothing, and loading must not
    // throw.
    PathTempSistema.clear();
    teste::TFormTeste f{QStringLiteral("FormLogin")};
    EXPECT_TRUE(f.arquivoInfo().isEmpty());
    f.GuardarDadosInfo();
    EXPECT_NO_THROW(f.PegarDadosInfo());
}

// One control of every kind the file knows, in a form named FormInfo.
struct FormCompleto {
    explicit FormCompleto(const QString& nomeForm = QStringLiteral("FormInfo"))
        : form(std::make_unique<teste::TFormTeste>(nomeForm))
    {
        // Each control becomes a child of the form in this order, which is the order of the lines
        // written later.
        auto cria = [this](auto* c, const char* objeto) {
            c->setParent(form.get());
            c->setObjectName(QString::fromLatin1(objeto));
            return c;
        };
        doc = cria(new TEditCPFCGC, "edtDoc");
        valor = cria(new TEditNum, "edtValor");
        data = cria(new TEditDate, "edtData");
        dataVazia = cria(new TEditDate, "edtDataVazia");
        codigo = cria(new TAlignEdit, "edtCodigo");
        painel = cria(new TPanel, "edtPainel");
        rotulo = cria(new QLabel, "edtRotulo");
        nome = cria(new QLineEdit, "edtNome");
        cnpj = cria(new TEditCGC, "edtCnpj");
        tipo = cria(new QComboBox, "boxTipo");
        tipo->addItems({QStringLiteral("1 - Um"), QStringLiteral("2 - Dois")});
        // cmbOutro gets no line in the file, while boxTipo and EDTMarca do.
        naoGuardado = cria(new QComboBox, "cmbOutro");
        naoGuardado->addItems({QStringLiteral("X"), QStringLiteral("Y")});
        marca = cria(new QCheckBox, "EDTMarca");
        memo = cria(new QPlainTextEdit, "edtMemo");
        senha = cria(new QLineEdit, "edtSenha");
        senha->setEchoMode(QLineEdit::Password);
    }
    std::unique_ptr<teste::TFormTeste> form;
    TEditCPFCGC* doc;
    TEditNum* valor;
    TEditDate* data;
    TEditDate* dataVazia;
    TAlignEdit* codigo;
    TPanel* painel;
    QLabel* rotulo;
    QLineEdit* nome;
    TEditCGC* cnpj;
    QComboBox* tipo;
    QComboBox* naoGuardado;
    QCheckBox* marca;
    QPlainTextEdit* memo;
    QLineEdit* senha;
};

class ValoresLembrados : public teste::AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        PathTempSistema = pasta.path() + QStringLiteral("/temp/");
        CnpjEstabelecimento = QStringLiteral("12.345.678/0001-90");
    }
    QString arquivo() const { return PathTempSistema + QStringLiteral("12345678000190/info.inf"); }
    QByteArray conteudo() const
    {
        QFile f(arquivo());
        // A missing file reads as empty, so a failed write shows up as a content mismatch rather
        // than an error.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ValoresLembrados, GravaUmaLinhaPorControleNaOrdemDoForm)
{
    FormCompleto a;
    a.doc->setText(QStringLiteral("12345678909"));
    a.valor->AtualizaValor(Currency::deDouble(1234.5));
    a.data->setText(QStringLiteral("05/06/2024"));
    a.codigo->setText(QStringLiteral("00042"));
    a.painel->setCaption(QStringLiteral(" Loja "));
    a.rotulo->setText(QStringLiteral("Rótulo"));
    a.nome->setText(QStringLiteral("A=B=C"));
    a.cnpj->setText(QStringLiteral("11.222.333/0001-81"));
    a.tipo->setCurrentIndex(1);
    a.marca->setChecked(true);
    a.memo->setPlainText(QStringLiteral("linha 1\nlinha 2"));
    a.senha->setText(QStringLiteral("segredo"));
    a.form->GuardarDadosInfo();
    // The number has a comma decimal, the panel keeps its spaces, the combo is stored by item text
    // and the check as 1. Everything after the first '=' is the value. The memo and the password
    // box get empty values despite their text.
    EXPECT_EQ(QString::fromUtf8(conteudo()), QStringLiteral("edtDoc=12345678909\n"
                                                            "edtValor=1234,5\n"
                                                            "edtData=05/06/2024\n"
                                                            "edtDataVazia=\n"
                                                            "edtCodigo=00042\n"
                                                            "edtPainel= Loja \n"
                                                            "edtRotulo=Rótulo\n"
                                                            "edtNome=A=B=C\n"
                                                            "edtCnpj=11.222.333/0001-81\n"
                                                            "boxTipo=2 - Dois\n"
                                                            "EDTMarca=1\n"
                                                            "edtMemo=\n"
                                                            "edtSenha=\n"));
    // Once the user bits are masked out, only the owner may read and write the file.
    EXPECT_EQ(QFile::permissions(arquivo()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    FormCompleto b;
    // The file holds an empty value for this box, so this date must end as the empty mask.
    b.dataVazia->setText(QStringLiteral("01/01/2020"));
    int cliques = 0;
    // Restoring the combo must emit activated exactly once, with the saved index 1.
    QObject::connect(b.tipo, &QComboBox::activated, [&](int i) {
        ++cliques;
        EXPECT_EQ(i, 1);
    });
    b.form->PegarDadosInfo();
    EXPECT_EQ(b.doc->text(), QStringLiteral("12345678909"));
    EXPECT_EQ(b.valor->Valor(), Currency::deDouble(1234.5));
    EXPECT_EQ(b.data->text(), QStringLiteral("05/06/2024"));
    EXPECT_EQ(b.dataVazia->text(), TEditDate::MascaraVazia);
    EXPECT_EQ(b.codigo->text(), QStringLiteral("00042"));
    EXPECT_EQ(b.painel->Caption(), QStringLiteral(" Loja "));
    EXPECT_EQ(b.rotulo->text(), QStringLiteral("Rótulo"));
    EXPECT_EQ(b.nome->text(), QStringLiteral("A=B=C"));
    EXPECT_EQ(b.cnpj->text(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(b.tipo->currentIndex(), 1);
    EXPECT_EQ(cliques, 1);
    EXPECT_TRUE(b.marca->isChecked());
}

// A half-typed masked box is kept with its blanks, which only TMaskEdit's own text() shows, and
// comes back as it was.
TEST_F(ValoresLembrados, MascaraIncompletaVoltaComOsBrancosNoLugar)
{
    // Every case uses the same object name, so the written line is always edtMascara= followed by
    // the text with its blanks as spaces.
    const struct {
        const char* tipo;
        TMaskEdit* (*cria)();
        const char* texto;
    } casos[] = {
        {"TEditCGC", []() -> TMaskEdit* { return new TEditCGC; }, "11.222.   /    -  "},
        {"TEditCPF", []() -> TMaskEdit* { return new TEditCPF; }, "123.456.   -  "},
        {"TEditDate", []() -> TMaskEdit* { return new TEditDate; }, "05/06/    "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        const QString texto = QString::fromLatin1(c.texto);
        auto novo = [&c](teste::TFormTeste& form) {
            TMaskEdit* edit = c.cria();
            edit->setParent(&form);
            edit->setObjectName(QStringLiteral("edtMascara"));
            return edit;
        };
        teste::TFormTeste a{QStringLiteral("FormInfo")};
        novo(a)->setText(texto);
        a.GuardarDadosInfo();
        EXPECT_EQ(QString::fromUtf8(conteudo()), QStringLiteral("edtMascara=") + texto + u'\n');

        teste::TFormTeste b{QStringLiteral("FormInfo")};
        TMaskEdit* lido = novo(b);
        b.PegarDadosInfo();
        EXPECT_EQ(lido->text(), texto);
    }
}

TEST_F(ValoresLembrados, LinhasSemIgualOuDeNomesDesconhecidosSaoPuladas)
{
    FormCompleto a;
    a.form->GuardarDadosInfo(); // creates the folder's file so the path exists
    // 'edtNome' has no '=' and is skipped, and edtSumido matches no control. edtnome matches
    // edtNome ignoring case and takes x=y, and EDTMARCA=0 unchecks. The trailing CR is dropped
    // from 7.
    escreveArquivo(QStringLiteral("temp/12345678000190/info.inf"),
                   "edtNome\nedtSumido=1\nedtnome=x=y\nEDTMARCA=0\nedtCodigo=7\r\n");
    FormCompleto b;
    b.marca->setChecked(true);
    b.form->PegarDadosInfo();
    EXPECT_EQ(b.nome->text(), QStringLiteral("x=y")); // names compared without case
    EXPECT_FALSE(b.marca->isChecked());
    EXPECT_EQ(b.codigo->text(), QStringLiteral("7"));
}

TEST_F(ValoresLembrados, ValorNumericoInvalidoPropaga)
{
    FormCompleto a;
    escreveArquivo(QStringLiteral("temp/12345678000190/info.inf"), "edtValor=abc\n");
    // TEditNum cannot take abc, and the conversion error reaches the caller.
    EXPECT_THROW(a.form->PegarDadosInfo(), ErroConversao);
}

TEST_F(ValoresLembrados, SemArquivoNadaMuda)
{
    FormCompleto a;
    a.nome->setText(QStringLiteral("fica"));
    // No file exists for this folder, so loading leaves the typed text.
    a.form->PegarDadosInfo();
    EXPECT_EQ(a.nome->text(), QStringLiteral("fica"));
}

} // namespace
} // namespace pdv
