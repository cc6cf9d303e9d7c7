#include "forms/relatorios/ExpressaoRelatorio.h"

#include "core/Formatos.h"
#include "data/dataset/DataSet.h"

#include <cmath>
#include <limits>

namespace pdv {

namespace {

// Recursive descent over the text; any error leaves `falhou` set.
class Avaliador {
public:
    Avaliador(const QString& texto, DataSet* dados, int primeira, int ultima)
        : t_(texto), dados_(dados), primeira_(primeira), ultima_(ultima)
    {
    }

    QVariant avalia()
    {
        QVariant v = soma();
        espacos();
        if (p_ != t_.size()) falhou_ = true;
        return falhou_ ? QVariant() : v;
    }

private:
    void espacos()
    {
        while (p_ < t_.size() && t_.at(p_).isSpace()) ++p_;
    }
    bool aceita(QChar c)
    {
        espacos();
        if (p_ < t_.size() && t_.at(p_) == c) {
            ++p_;
            return true;
        }
        return false;
    }
    static bool ehNumero(const QVariant& v)
    {
        return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong ||
               v.typeId() == QMetaType::Int;
    }

    QVariant soma()
    {
        QVariant a = produto();
        for (;;) {
            if (aceita(u'+')) {
                const QVariant b = produto();
                if (ehNumero(a) && ehNumero(b))
                    a = a.toDouble() + b.toDouble();
                else
                    a = a.toString() + b.toString();
            } else if (aceita(u'-')) {
                a = a.toDouble() - produto().toDouble();
            } else {
                return a;
            }
        }
    }
    QVariant produto()
    {
        QVariant a = fator();
        for (;;) {
            if (aceita(u'*')) {
                a = a.toDouble() * fator().toDouble();
            } else if (aceita(u'/')) {
                const double b = fator().toDouble();
                a = b == 0 ? 0.0 : a.toDouble() / b;
            } else {
                return a;
            }
        }
    }
    QVariant fator()
    {
        espacos();
        if (p_ >= t_.size()) {
            falhou_ = true;
            return {};
        }
        const QChar c = t_.at(p_);
        if (aceita(u'(')) {
            QVariant v = soma();
            if (!aceita(u')')) falhou_ = true;
            return v;
        }
        if (aceita(u'-')) return -fator().toDouble();
        if (c == u'\'') return literal();
        if (c.isDigit()) return numero();
        if (c.isLetter() || c == u'_') return nome();
        falhou_ = true;
        return {};
    }
    QVariant literal()
    {
        QString r;
        ++p_;
        while (p_ < t_.size()) {
            const QChar c = t_.at(p_++);
            if (c != u'\'') {
                r += c;
            } else if (p_ < t_.size() && t_.at(p_) == u'\'') {
                r += c;
                ++p_;
            } else {
                return r;
            }
        }
        falhou_ = true;
        return {};
    }
    QVariant numero()
    {
        const qsizetype inicio = p_;
        while (p_ < t_.size() && (t_.at(p_).isDigit() || t_.at(p_) == u'.')) ++p_;
        bool ok = false;
        const double v = t_.mid(inicio, p_ - inicio).toDouble(&ok);
        if (!ok) falhou_ = true;
        return v;
    }
    QVariant nome()
    {
        const qsizetype inicio = p_;
        while (p_ < t_.size() && (t_.at(p_).isLetterOrNumber() || t_.at(p_) == u'_' || t_.at(p_) == u'.'))
            ++p_;
        QString n = t_.mid(inicio, p_ - inicio);
        // "TABELA.CAMPO" names the field.
        if (n.contains(u'.')) n = n.section(u'.', -1);
        if (aceita(u'(')) {
            QString argumento;
            espacos();
            const qsizetype a = p_;
            while (p_ < t_.size() && t_.at(p_) != u')') ++p_;
            argumento = t_.mid(a, p_ - a).trimmed();
            if (!aceita(u')')) {
                falhou_ = true;
                return {};
            }
            return agrega(n.toUpper(), argumento);
        }
        const Campo* campo = dados_ ? dados_->achaCampo(n) : nullptr;
        if (!campo) {
            falhou_ = true;
            return {};
        }
        return valorDe(*campo, campo->valor());
    }
    static QVariant valorDe(const Campo& campo, const QVariant& v)
    {
        switch (campo.tipo) {
        case Campo::Tipo::Inteiro:
            return v.isNull() ? QVariant(0.0) : QVariant(v.toDouble());
        case Campo::Tipo::Numero:
        case Campo::Tipo::Moeda:
            return v.toDouble();
        default:
            return v.toString();
        }
    }
    QVariant agrega(const QString& funcao, const QString& argumento)
    {
        if (!dados_) {
            falhou_ = true;
            return {};
        }
        QString n = argumento;
        if (n.contains(u'.')) n = n.section(u'.', -1);
        const Campo* campo = dados_->achaCampo(n);
        const int ultima = std::min(ultima_, dados_->numeroLinhas() - 1);
        if (funcao == u"COUNT") return double(std::max(0, ultima - primeira_ + 1));
        if (!campo) {
            falhou_ = true;
            return {};
        }
        double soma = 0;
        double menor = std::numeric_limits<double>::max();
        double maior = std::numeric_limits<double>::lowest();
        int contados = 0;
        for (int i = primeira_; i <= ultima; ++i) {
            const QVariant v = dados_->valorNaLinha(*campo, i);
            if (v.isNull()) continue;
            const double d = v.toDouble();
            soma += d;
            menor = std::min(menor, d);
            maior = std::max(maior, d);
            ++contados;
        }
        if (funcao == u"SUM") return soma;
        if (funcao == u"AVG" || funcao == u"AVERAGE") return contados ? soma / contados : 0.0;
        if (funcao == u"MIN") return contados ? menor : 0.0;
        if (funcao == u"MAX") return contados ? maior : 0.0;
        falhou_ = true;
        return {};
    }

    const QString t_;
    DataSet* dados_;
    int primeira_;
    int ultima_;
    qsizetype p_ = 0;
    bool falhou_ = false;
};

} // namespace

QVariant AvaliaExpressao(const QString& expressao, DataSet* dados, int primeira, int ultima)
{
    return Avaliador(expressao, dados, primeira, ultima).avalia();
}

QString FormataMascara(const QString& mascara, double valor)
{
    const QString numero = mascara.section(u';', 0, 0);
    int decimais = 0;
    const qsizetype ponto = numero.indexOf(u'.');
    if (ponto >= 0)
        for (qsizetype i = ponto + 1; i < numero.size() && (numero.at(i) == u'0' || numero.at(i) == u'#');
             ++i)
            ++decimais;
    const bool milhar = numero.left(ponto >= 0 ? ponto : numero.size()).contains(u',');
    if (numero.isEmpty() && valor == std::floor(valor) && std::abs(valor) < 1e15)
        return QString::number(qint64(valor));
    QString texto =
        numero.isEmpty() ? QString::number(valor, 'g', 15) : QString::number(valor, 'f', decimais);
    // A negative value that rounds to zero prints without its sign.
    if (texto.startsWith(u'-') && texto.count(u'0') + texto.count(u'.') == texto.size() - 1)
        texto.remove(0, 1);
    const bool negativo = texto.startsWith(u'-');
    if (negativo) texto.remove(0, 1);
    QString inteira = texto.section(u'.', 0, 0);
    const QString fracao = texto.contains(u'.') ? texto.section(u'.', 1) : QString();
    if (milhar)
        for (qsizetype k = inteira.size() - 3; k > 0; k -= 3) inteira.insert(k, Formatos.separadorMilhar);
    QString r = negativo ? QStringLiteral("-") : QString();
    r += inteira;
    if (!fracao.isEmpty()) r += Formatos.separadorDecimal + fracao;
    return r;
}

} // namespace pdv
