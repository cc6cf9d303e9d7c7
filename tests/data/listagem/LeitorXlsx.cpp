/*
 * Reads a workbook back from its zip archive, one part at a time through parte, which reopens the
 * file on each call and returns an empty array on any failure. The constructor needs the sheet,
 * workbook and styles parts. It parses the shared strings before the sheet, because leFolha
 * replaces each "s" cell's index with the matching string. The first sheet's name comes from the
 * workbook part. leEstilos builds estilos_ in cellXfs order, so a cell's s attribute is an index
 * into it. valido_ is set only after every parse; when a part is missing the test fails and the
 * reader keeps empty maps.
 */
#include "LeitorXlsx.h"

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <zip.h>

namespace pdv::teste {

namespace {

QString atributo(const QXmlStreamReader& x, const char* nome)
{
    return x.attributes().value(QLatin1String(nome)).toString();
}

// The text of an <si> or <is> element: its <t> pieces joined.
QString textoRico(QXmlStreamReader& x)
{
    // The opening element's name is kept so the loop stops at its own end tag. Runs such as <r>
    // are passed over and only their <t> text is kept: <si><r><t>Ana </t></r><r><t>&
    // Cia</t></r></si> gives "Ana & Cia".
    const QString fim = x.name().toString();
    QString texto;
    while (!x.atEnd()) {
        x.readNext();
        // readElementText consumes the text up to </t>, so the end-tag test below never sees a t
        // element.
        if (x.isStartElement() && x.name() == u"t") texto += x.readElementText();
        if (x.isEndElement() && x.name() == fim) break;
    }
    return texto;
}

} // namespace

LeitorXlsx::LeitorXlsx(const QString& arquivo) : arquivo_(arquivo)
{
    // Only sheet1 is read, the first sheet.
    const QByteArray folha = parte(QStringLiteral("xl/worksheets/sheet1.xml"));
    const QByteArray livro = parte(QStringLiteral("xl/workbook.xml"));
    const QByteArray estilos = parte(QStringLiteral("xl/styles.xml"));
    // The shared strings part is not required, since a workbook written with inline strings has
    // none.
    if (folha.isEmpty() || livro.isEmpty() || estilos.isEmpty()) {
        ADD_FAILURE() << "não é uma pasta de trabalho legível: " << arquivo.toStdString();
        return;
    }
    QStringList compartilhados;
    // With no data the reader reports an error, which makes atEnd true, so the list stays empty.
    QXmlStreamReader sst(parte(QStringLiteral("xl/sharedStrings.xml"))); // absent when strings are inline
    while (!sst.atEnd())
        if (sst.readNext() == QXmlStreamReader::StartElement && sst.name() == u"si")
            compartilhados << textoRico(sst);

    // Once nomeFolha_ is set, later <sheet> elements are skipped.
    QXmlStreamReader x(livro);
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"sheet" && nomeFolha_.isEmpty())
            nomeFolha_ = atributo(x, "name");
    leEstilos(estilos);
    leFolha(folha, compartilhados);
    valido_ = true;
}

QByteArray LeitorXlsx::parte(const QString& nome) const
{
    int erro = 0;
    // encodeName turns the path into the local 8-bit file name encoding that the C library
    // expects.
    zip_t* z = zip_open(QFile::encodeName(arquivo_).constData(), ZIP_RDONLY, &erro);
    if (!z) return {};
    QByteArray dados;
    zip_stat_t st;
    const QByteArray n = nome.toUtf8();
    if (zip_stat(z, n.constData(), 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, n.constData(), 0)) {
            // The buffer is sized from the uncompressed size that zip_stat reports. A short read
            // clears it, so the caller sees the same empty result as a missing entry.
            dados.resize(qsizetype(st.size));
            if (zip_fread(f, dados.data(), st.size) != zip_int64_t(st.size)) dados.clear();
            zip_fclose(f);
        }
    }
    zip_close(z);
    return dados;
}

void LeitorXlsx::leFolha(const QByteArray& xml, const QStringList& compartilhados)
{
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        // <col min="2" max="4" width="30"/> gives columns 2, 3 and 4 a width of 30.
        if (x.name() == u"col") {
            for (int c = atributo(x, "min").toInt(); c <= atributo(x, "max").toInt(); ++c)
                larguras_[c] = atributo(x, "width").toDouble();
        } else if (x.name() == u"row") {
            // A row without ht is not stored, so altura returns 0 for a row of default height.
            if (!atributo(x, "ht").isEmpty())
                alturas_[atributo(x, "r").toInt()] = atributo(x, "ht").toDouble();
        } else if (x.name() == u"mergeCell") {
            mesclas_ << atributo(x, "ref");
        } else if (x.name() == u"c") {
            const QString ref = atributo(x, "r");
            // A missing s attribute gives style 0, the first cellXfs entry.
            Celula c{atributo(x, "t"), {}, atributo(x, "s").toInt()};
            // Reads the cell's children up to </c>. A self-closing <c/> ends at its own end
            // element and leaves valor empty.
            while (!x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && x.name() == u"v") c.valor = x.readElementText();
                if (x.isStartElement() && x.name() == u"is") c.valor = textoRico(x);
                if (x.isEndElement() && x.name() == u"c") break;
            }
            // A missing t attribute means a number. A cell with no value keeps an empty type,
            // which marks it blank.
            if (c.tipo.isEmpty() && !c.valor.isEmpty()) c.tipo = QStringLiteral("n");
            // value() returns an empty string for an index outside the list instead of failing.
            // "3" gives the fourth <si>.
            if (c.tipo == u"s") c.valor = compartilhados.value(c.valor.toInt());
            celulas_[ref] = c;
        }
    }
}

void LeitorXlsx::leEstilos(const QByteArray& xml)
{
    // Fonts, fills and borders are gathered in document order. Each <xf> in cellXfs then looks up
    // its fontId, fillId and borderId in them, so these sections must come before cellXfs. secao
    // is cleared at each section's end tag, which keeps the <xf> of other sections out.
    QHash<int, QString> formatos;
    struct Fonte {
        QString nome, tamanho;
    };
    std::vector<Fonte> fontes;
    std::vector<QString> fundos;
    std::vector<std::pair<QString, QString>> bordas;
    QXmlStreamReader x(xml);
    QString secao;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement() && (x.name() == u"fonts" || x.name() == u"fills" || x.name() == u"borders" ||
                                 x.name() == u"cellXfs"))
            secao.clear();
        if (!x.isStartElement()) continue;
        const QString n = x.name().toString();
        if (n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs") {
            secao = n;
        } else if (n == u"numFmt") {
            // Built-in format ids such as 0 have no numFmt entry, so their formato stays empty.
            formatos[atributo(x, "numFmtId").toInt()] = atributo(x, "formatCode");
        } else if (secao == u"fonts") {
            if (n == u"font") fontes.push_back({});
            // name and sz belong to the font pushed last.
            if (n == u"name") fontes.back().nome = atributo(x, "val");
            if (n == u"sz") fontes.back().tamanho = atributo(x, "val");
        } else if (secao == u"fills") {
            if (n == u"fill") fundos.emplace_back();
            if (n == u"fgColor") fundos.back() = atributo(x, "rgb");
        } else if (secao == u"borders") {
            if (n == u"border") bordas.emplace_back();
            // Only the left side's style is kept. The color comes from the first side that gives
            // one.
            if (n == u"left" && !atributo(x, "style").isEmpty()) bordas.back().first = atributo(x, "style");
            if (n == u"color" && bordas.back().second.isEmpty()) bordas.back().second = atributo(x, "rgb");
        } else if (secao == u"cellXfs" && n == u"xf") {
            Estilo e;
            // A missing id reads as 0, the first entry. An id past the end keeps the empty
            // defaults.
            const auto fonte = size_t(atributo(x, "fontId").toInt());
            if (fonte < fontes.size()) {
                e.fonte = fontes[fonte].nome;
                e.tamanhoFonte = fontes[fonte].tamanho;
            }
            const auto fundo = size_t(atributo(x, "fillId").toInt());
            if (fundo < fundos.size()) e.fundo = fundos[fundo];
            const auto borda = size_t(atributo(x, "borderId").toInt());
            if (borda < bordas.size()) std::tie(e.bordas, e.corBordas) = bordas[borda];
            e.formato = formatos.value(atributo(x, "numFmtId").toInt());
            // The style is pushed before its children are read, so back() below refers to this xf.
            estilos_.push_back(e);
            // A self-closing <xf/> reports its end element at once, so no sibling is consumed.
            while (!x.atEnd()) { // an <alignment> child, when present
                x.readNext();
                if (x.isStartElement() && x.name() == u"alignment") {
                    estilos_.back().alinhamentoH = atributo(x, "horizontal");
                    estilos_.back().alinhamentoV = atributo(x, "vertical");
                }
                if (x.isEndElement() && x.name() == u"xf") break;
            }
        }
    }
}

LeitorXlsx::Estilo LeitorXlsx::estilo(const QString& ref) const
{
    // A reference that is not in the map gives a default Celula with style 0. The result is then
    // the first cellXfs entry, or an empty Estilo when there is none.
    const auto i = size_t(celulas_.value(ref).estilo);
    return i < estilos_.size() ? estilos_[i] : Estilo{};
}

int LeitorXlsx::ultimaLinha() const
{
    int ultima = 0;
    for (auto i = celulas_.constBegin(); i != celulas_.constEnd(); ++i) {
        const QString& ref = i.key();
        qsizetype p = 0;
        while (p < ref.size() && ref.at(p).isLetter()) ++p;
        ultima = std::max(ultima, ref.mid(p).toInt());
    }
    return ultima;
}

} // namespace pdv::teste
