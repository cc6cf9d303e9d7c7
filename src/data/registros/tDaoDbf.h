#pragma once
// Access to the station's local dBASE tables (the off-line copies such as FILIAIS.DBF), read
// with shapelib from the off-line folder: PathSistema + "off/", or the folder that config.ini
// names in section OUTROS, key PastaOffLine.

#include <QString>
#include <QVariant>

#include <memory>

namespace pdv {

class tDaoDbf {
public:
    tDaoDbf();
    ~tDaoDbf();
    tDaoDbf(const tDaoDbf&) = delete;
    tDaoDbf& operator=(const tDaoDbf&) = delete;

    // The off-line folder as configured now, with a final "/".
    static QString PastaTabelas();
    const QString& Pasta() const { return pasta_; }

    // Closes the table in use and opens `nome` in the folder (the file name's letter case does
    // not matter). A missing or unreadable file raises ErroPdv naming it.
    void AbreTabela(const QString& nome);
    void FechaTabela();
    bool Ativa() const;
    const QString& Tabela() const { return tabela_; }
    int NumeroRegistros() const;

    // Moves to the first record, not deleted, whose field equals `valor` (numeric fields compare
    // as numbers, the others as trimmed text); false leaves the current record as it was.
    bool Localiza(const QString& campo, const QVariant& valor);
    int RegistroAtual() const { return registro_; }
    bool TemCampo(const QString& campo) const;

    // Values of the current record. A field the table lacks raises ErroPdv.
    QString Texto(const QString& campo) const;
    // The integer rule: trimmed, empty is 0, otherwise a whole number or ErroConversao.
    int Inteiro(const QString& campo) const;

private:
    int indice(const QString& campo) const;
    QString decodifica(const char* bytes) const;

    struct Estado;
    std::unique_ptr<Estado> e_;
    QString pasta_;
    QString tabela_;
    int registro_ = -1;
};

} // namespace pdv
