/*
 * Holds every parameter of the catalogue in one process-wide state, filled by Carrega and read
 * through typed getters. Carrega walks CatalogoConfig and reads each key from the file. It
 * converts each value according to its catalogue entry (blank default, digits only, digit set) and
 * stores the result under the upper-case key. Each getter checks the key and type against the
 * catalogue before reading. Nothing is stored before Carrega, so the getters then see an invalid
 * QVariant, which each one turns into its type's zero.
 */
#include "config/tConfig.h"

#include "config/CatalogoConfig.h"
#include "config/Config.h"
#include "config/Encerramento.h"
#include "config/IniFile.h"
#include "config/Parametros.h"
#include "core/Caixas.h"
#include "core/Conversoes.h"
#include "core/Excecoes.h"

#include <QHash>
#include <QVariant>

#include <stdexcept>

namespace pdv {

namespace {

struct Estado {
    // Valor parameters are stored as the raw qint64 of their Currency, and Cor parameters as a
    // Cor.
    QHash<QString, QVariant> valores; // by upper-case key
    QString pathImagens;
    bool notaSeguraConfigurada = false;
    QString seriesForaNFCe;
};

Estado& estado()
{
    static Estado e;
    return e;
}

const QHash<QString, TipoParametro>& tiposPorChave()
{
    // Built once, on first use, from the catalogue; keys are upper-cased so a lookup works in any
    // letter case.
    static const QHash<QString, TipoParametro> tipos = [] {
        QHash<QString, TipoParametro> t;
        for (const DefinicaoParametro& d : CatalogoConfig())
            t.insert(QString::fromLatin1(d.chave).toUpper(), d.tipo);
        return t;
    }();
    return tipos;
}

QVariant valorGuardado(QStringView chave, TipoParametro tipo)
{
    const QString nome = chave.toString().toUpper();
    const auto t = tiposPorChave().constFind(nome);
    // A wrong type is refused too, so reading a Valor key through Inteiro raises instead of
    // misreading the stored variant.
    if (t == tiposPorChave().constEnd() || *t != tipo)
        throw std::logic_error("tConfig: parâmetro desconhecido ou de outro tipo: " + nome.toStdString());
    return estado().valores.value(nome);
}

QVariant converte(const DefinicaoParametro& d, QString texto)
{
    const QString chave = QString::fromLatin1(d.chave);
    // The catalogue's default replaces a blank value before any other step, so the default also
    // goes through the digit filter and the conversion.
    if (d.vazioVale && texto.trimmed().isEmpty()) texto = QString::fromLatin1(d.vazioVale);
    if (d.soDigitos) texto = soNumero(texto);
    switch (d.tipo) {
    case TipoParametro::Booleano:
        return ParametroBooleano(texto);
    case TipoParametro::Inteiro:
        if (d.conjuntoDigitos) return ParametroConjuntoDigitos(texto, QString::fromLatin1(d.conjuntoDigitos));
        return ParametroInteiro(chave, texto);
    case TipoParametro::Valor:
        return QVariant::fromValue(ParametroValor(chave, texto).bruto());
    case TipoParametro::Texto:
        return texto;
    case TipoParametro::Cor:
        return QVariant::fromValue(ParametroCor(chave, texto));
    }
    return {};
}

// This is the value stored for a parameter whose condition is false, and it matches what the
// getters return before any load.
QVariant zero(TipoParametro tipo)
{
    switch (tipo) {
    case TipoParametro::Booleano:
        return false;
    case TipoParametro::Inteiro:
        return 0;
    case TipoParametro::Valor:
        return QVariant::fromValue(qint64(0));
    case TipoParametro::Texto:
        return QString();
    case TipoParametro::Cor:
        return QVariant::fromValue(Branco);
    }
    return {};
}

} // namespace

void tConfig::Carrega()
{
    const QString pathOnLine = PathOnLineConfigurado();
    if (pathOnLine.isEmpty()) {
        CaixaInformacao(QStringLiteral("PathOnLine não configurado.\nAplicação será encerrada."));
        PedeEncerramento();
        Abortar();
    }
    Carrega(IniFile(CaminhoConfigIni()), pathOnLine);
}

void tConfig::Carrega(const IniFile& config, const QString& pathOnLine)
{
    // Cleared first so that no value or path from an earlier load survives.
    Limpa();
    Estado& e = estado();
    for (const DefinicaoParametro& d : CatalogoConfig()) {
        const QString nome = QString::fromLatin1(d.chave).toUpper();
        // A parameter with no condition is always read. One whose condition says no is stored as
        // its type's zero, and the file is not read for it.
        const bool lido = !d.condicao || d.condicao();
        e.valores.insert(nome, lido ? converte(d, LeConfig(config, nome)) : zero(d.tipo));
    }
    e.pathImagens = ComBarraFinal(pathOnLine) + QStringLiteral("img/");
    // Both texts must be non-blank. These reads go through the store, so this step must come after
    // the loop.
    e.notaSeguraConfigurada =
        !Texto(u"EmailNotaSegura").trimmed().isEmpty() && !Texto(u"SenhaNotaSegura").trimmed().isEmpty();

    // Runs once all values are in place. When both are on, lote is switched off in the store and
    // the user is told.
    if (Booleano(u"Est_GradeCor") && Booleano(u"EST_LOTE")) {
        e.valores.insert(QStringLiteral("EST_LOTE"), false);
        CaixaInformacao(
            QStringLiteral("Não é permitido o recurso compartilhado do controle de estoque por "
                           "Grade/Cor e Lote.\n\nO gerenciamento de estoque por lote segue desativado."));
    }
}

void tConfig::Limpa()
{
    estado() = Estado{};
}

bool tConfig::Booleano(QStringView chave)
{
    return valorGuardado(chave, TipoParametro::Booleano).toBool();
}

int tConfig::Inteiro(QStringView chave)
{
    return valorGuardado(chave, TipoParametro::Inteiro).toInt();
}

Currency tConfig::Valor(QStringView chave)
{
    return Currency::deBruto(valorGuardado(chave, TipoParametro::Valor).toLongLong());
}

QString tConfig::Texto(QStringView chave)
{
    return valorGuardado(chave, TipoParametro::Texto).toString();
}

Cor tConfig::CorZebraRelat()
{
    const QVariant cor = valorGuardado(u"CORZEBRARELAT", TipoParametro::Cor);
    // An invalid variant, as before any load, reads as white.
    return cor.isValid() ? cor.value<Cor>() : Branco;
}

QString tConfig::PathImagens()
{
    return estado().pathImagens;
}

bool tConfig::NotaSeguraConfigurada()
{
    return estado().notaSeguraConfigurada;
}

int tConfig::IdEstabelecimento()
{
    // Reads the file directly instead of the store, so a change to config.ini shows without a
    // reload. A bad value raises an error naming IDESTABELECIMENTO.
    return ParametroInteiro(QStringLiteral("IDESTABELECIMENTO"),
                            LeConfig(QStringLiteral("IDESTABELECIMENTO")));
}

void tConfig::DefineSeriesForaNFCe(const QString& series)
{
    // "1;2" gives "0;1;2;0". An empty list gives "0;;0", then "0;0". "1;" gives "0;1;;0", then
    // "0;1;0".
    QString lista = QStringLiteral("0;") + series + QStringLiteral(";0");
    estado().seriesForaNFCe = lista.replace(QStringLiteral(";;"), QStringLiteral(";"));
}

QString tConfig::SeriesForaNFCe()
{
    return estado().seriesForaNFCe;
}

} // namespace pdv
