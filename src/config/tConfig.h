#pragma once
// The parameter store: loaded once at start-up from the scrambled CONFIG section of config.ini
// and read by key name afterwards. Before the load every parameter reads as its type's zero.

#include "core/Cor.h"
#include "core/Currency.h"

#include <QString>
#include <QStringView>

namespace pdv {

class IniFile;

class tConfig {
public:
    tConfig() = delete;

    // Loads every parameter from PathSistema + "config.ini". Without an on-line folder it tells
    // the user, asks the application to terminate and ends with the silent-abort signal.
    static void Carrega();
    // The same load from an already read file, with the on-line folder given.
    static void Carrega(const IniFile& config, const QString& pathOnLine);
    // Back to the state before any load.
    static void Limpa();

    // Values by key name (any letter case). A name that is not a parameter of the store is a
    // programming error and raises.
    static bool Booleano(QStringView chave);
    static int Inteiro(QStringView chave);
    static Currency Valor(QStringView chave);
    static QString Texto(QStringView chave);
    static Cor CorZebraRelat();

    static QString PathImagens();
    static bool NotaSeguraConfigurada();

    // Read from config.ini on every call.
    static int IdEstabelecimento();

    // NFC-e series handled outside the NFC-e flow: stored as "0;" + s + ";0", ";;" then made ";".
    static void DefineSeriesForaNFCe(const QString& series);
    static QString SeriesForaNFCe();
};

} // namespace pdv
