#pragma once
// Reports in tests: an embedded database with the branch table, the user and branch of the
// page header, and the report output replaced by one that lays the report out and keeps it.

#include "config/Globais.h"
#include "config/IniFile.h"
#include "config/tConfig.h"
#include "data/BaseDados.h"
#include "data/dataset/DataSet.h"
#include "forms/relatorios/MotorRelatorio.h"
#include "support/AmbienteTeste.h"
#include "support/BackendRoteirizado.h"
#include "support/ConfigTeste.h"

#include <functional>
#include <memory>

namespace pdv::teste {

// What the output saw of a report when it was asked to show or print it.
struct SaidaVista {
    bool visualizar = false;
    QString titulo;
    int indiceImpressora = -1;
    LayoutRelatorio layout;
};

class AmbienteRelatorio : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        base = std::make_unique<BaseDados>();
        base->dbConnect.defineStringConexao(QStringLiteral("Provider=SQLite;Data Source=") +
                                            caminho(QStringLiteral("pdv.db")));
        base->dbConnect.abre(ArquivoBase::CriaSeFaltar);
        executa(QStringLiteral("CREATE TABLE filiais (codigo INT, fantasia VARCHAR(60))"));
        executa(QStringLiteral("INSERT INTO filiais VALUES (1, 'Loja Centro')"));
        executa(QStringLiteral("INSERT INTO filiais VALUES (2, 'Loja Shopping')"));
        IdEstabelecimento = 1;
        CodUsuario = 1;
        NomeUsuario = QStringLiteral("ADMIN");
        anterior = DefineSaidaRelatorio([this](TQuickRep& r, bool visualizar) {
            // Laid out first: the page events name the report.
            LayoutRelatorio layout = r.Pagina();
            saidas.push_back({visualizar, r.titulo, r.indiceImpressora, std::move(layout)});
            if (aoSair) aoSair(r, saidas.back());
        });
    }
    void TearDown() override
    {
        DefineSaidaRelatorio(std::move(anterior));
        base.reset();
        AmbienteTeste::TearDown();
    }

    void executa(const QString& sql) { base->dbConnect.backend().executa(sql, 600); }

    static void defineCorZebra(const QString& cor)
    {
        tConfig::Carrega(IniFile::deConteudo(ConfigIni({{QStringLiteral("CORZEBRARELAT"), cor}})),
                         QStringLiteral("/rede/online/"));
    }

    std::unique_ptr<BaseDados> base;
    std::vector<SaidaVista> saidas;
    // Runs inside the output, while the report still exists.
    std::function<void(TQuickRep&, const SaidaVista&)> aoSair;
    SaidaRelatorio anterior;
};

} // namespace pdv::teste
