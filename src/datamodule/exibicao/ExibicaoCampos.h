#pragma once
// How the data module's fields show their stored values: number formats and code-to-text tables,
// read from one data file (exibicao.txt) and walked by one engine. The same text is given for
// display and for editing.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace pdv {

class ExibicaoCampo {
public:
    enum class Formato { Nenhum, Dinheiro, Casas, Quantidade, Taxa, Percentual, Absoluto, Zeros, Mes };
    enum class Outros { ComoGravado, EntreAspas, Vazio, Lido, Texto };
    enum class Regra {
        Nenhuma,
        Aliquota,
        Tributo,
        CodigoETexto,
        Documento,
        MovimentoCaixa,
        MovimentoEstoque
    };

    struct Codigo {
        QString codigo; // with ";": matches a read code that occurs inside it
        QString texto;
    };

    QString nome;
    QStringList campos; // "Modelo.CAMPO"
    Formato formato = Formato::Nenhum;
    int casas = 0;
    bool aparar = true;
    bool maiusculas = false;
    int primeiros = 0; // 0: the whole code
    std::vector<Codigo> codigos;
    Outros outros = Outros::ComoGravado;
    QString textoOutros;
    Regra regra = Regra::Nenhuma;

    // The text shown for a stored value. The tax-regime handler stops the current operation with
    // a warning for a code outside its table.
    QString texto(const QVariant& valor) const;

private:
    QString formatado(const QVariant& valor) const;
    QString codificado(const QString& gravado) const;
    const QString* textoDoCodigo(const QString& lido) const;
    QString outro(const QString& gravado, const QString& lido) const;
};

class CatalogoExibicao {
public:
    // The program's catalogue, read once from the compiled-in file.
    static const CatalogoExibicao& Padrao();
    // ErroPdv naming the line when the text is not a valid catalogue.
    static CatalogoExibicao Le(const QString& texto);

    // The handler of a model's field ("tReceber", "POSICAO"; any case); null when it has none.
    const ExibicaoCampo* doCampo(QStringView modelo, QStringView campo) const;
    const std::vector<ExibicaoCampo>& handlers() const { return handlers_; }

private:
    std::vector<ExibicaoCampo> handlers_;
    QHash<QString, int> porCampo_; // "TRECEBER.POSICAO" -> index
};

} // namespace pdv
