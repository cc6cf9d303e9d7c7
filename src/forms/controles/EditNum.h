#pragma once
// Number box with cash-register typing: the first digit after entering starts a new number,
// integer digits are inserted and decimal digits overwrite; the value is kept as Currency.

#include "core/Currency.h"
#include "forms/controles/EditBase.h"

namespace pdv {

class TEditNum : public TEditBase {
    Q_OBJECT
    Q_PROPERTY(int Decimais READ Decimais WRITE setDecimais)
    Q_PROPERTY(bool Percentual READ Percentual WRITE setPercentual)
    Q_PROPERTY(bool Negativo READ Negativo WRITE setNegativo)
    Q_PROPERTY(QString Moeda READ Moeda WRITE setMoeda)
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)
public:
    explicit TEditNum(QWidget* parent = nullptr);

    // Assigning only stores; AtualizaValor also shows.
    Currency Valor() const { return valor_; }
    void setValor(Currency v) { valor_ = v; }
    // Stores and shows `v`, then keeps the value shown (rounded to Decimais).
    void AtualizaValor(Currency v);

    int Decimais() const { return decimais_; }
    void setDecimais(int v);
    bool Percentual() const { return percentual_; }
    void setPercentual(bool v);
    bool Negativo() const { return negativo_; }
    void setNegativo(bool v) { negativo_ = v; }
    // When not 0: the most characters the integer part may have, its minus sign included.
    Currency MaxValor() const { return maxValor_; }
    void setMaxValor(Currency v) { maxValor_ = v; }
    QString Moeda() const { return moeda_; }
    void setMoeda(const QString& v) { moeda_ = v; }

    // These hide QLineEdit's: the limit takes part in the typing rules only, so that a long value
    // set by the program is never cut (Qt's own limit would cut it).
    int maxLength() const { return maxLength_; }
    void setMaxLength(int v) { maxLength_ = v; }

    // The text of a value out of the box: thousands separators, Decimais decimals, "%" when Percentual.
    QString TextoExibido(Currency v) const;

    QSize sizeHint() const override;

protected:
    void DoEnter() override;
    void DoExit() override;
    bool KeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void KeyPress(QChar& key) override;

private:
    QString trabalho() const;
    int cursor() const;
    void mostra(const QString& trabalho);
    void posiciona(int c);
    void apagaAdiante();
    void separador();
    void retrocesso();
    void sinal(QChar key);
    void digito(QChar key);

    Currency valor_;
    int decimais_;
    bool percentual_ = false;
    bool negativo_ = false;
    Currency maxValor_;
    QString moeda_;
    int maxLength_ = 14;
    bool novaDigitacao_ = false;
};

} // namespace pdv
