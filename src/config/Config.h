#pragma once
// The station's configuration files: config.ini (section CONFIG scrambled, OUTROS plain),
// off/offlib.ini (the off-line user cache) and any plain INI file, plus the folder rules.

#include <QString>

namespace pdv {

class IniFile;

// `pasta` with a final "/" (an empty text stays empty).
QString ComBarraFinal(const QString& pasta);
// The installation folder: PATHSISTEMA when set, else the executable's folder.
QString PastaSistemaPadrao();
// The temporary folder: TEMP, else TMPDIR, else /tmp.
QString PastaTempPadrao();
// PathSistema + "config.ini" (the default installation folder before start-up sets PathSistema).
QString CaminhoConfigIni();

// The stored (scrambled) form of a CONFIG key.
QString ChaveConfigArmazenada(const QString& nome);
// One CONFIG parameter, descrambled; empty when the file or the key is missing. Never writes.
QString LeConfig(const QString& chave);
QString LeConfig(const IniFile& config, const QString& chave);
// Sets one CONFIG parameter in `config`, scrambled as LeConfig reads it; the file changes on `salva`.
void EscreveConfig(IniFile& config, const QString& chave, const QString& valor);

// Reads (empty `valor`) or writes one key of a plain INI file; returns the value read, or
// empty after a write. A file that holds secrets (ArquivoGuardaSegredos) is created 0600.
QString LeIni(const QString& caminho, const QString& secao, const QString& chave, const QString& valor = {});

// Reads (empty `valor`) or writes one entry of off/offlib.ini; returns the plain value read.
QString LeOffLib(const QString& nome, const QString& valor = {});
// Sets one entry of an off-line user cache being built, as LeOffLib writes it; changes on `salva`.
void EscreveOffLib(IniFile& offLib, const QString& nome, const QString& valor);

// The on-line folder: OUTROS/PathOnLine of config.ini when it names an existing folder,
// else the environment variable PATHONLINE; with a final "/", or empty when neither is set.
QString PathOnLineConfigurado();

// The CNPJ of the establishment that holds the installation (OUTROS/CnpjEstabelecimento of
// config.ini), when it is written nn.nnn.nnn/nnnn-nn; otherwise empty.
QString CnpjEstabelecimentoConfigurado();

} // namespace pdv
