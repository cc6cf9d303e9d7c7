#pragma once
// The start-up window as the sequence sees it in tests: what it was told, copies done by hand,
// and an update assistant that runs what the test gives it.

#include "config/Globais.h"
#include "startup/sequencia/TelaInicio.h"

#include <QFile>

#include <functional>

namespace pdv::teste {

class TelaGravada : public TelaInicio {
public:
    QStringList status, copias, linhas;
    int atualizacoes = 0;
    std::function<void()> aoAtualizar;

    void Status(const QString& texto) override { status << texto; }
    void Anime(int) override {}
    void cp(const QString& arquivo) override
    {
        copias << arquivo;
        QFile::remove(PathSistema + arquivo);
        QFile::copy(PathOnLine + arquivo, PathSistema + arquivo);
    }
    void LimpaFilial() override { linhas.clear(); }
    void MostraFilial(const QStringList& l) override { linhas = l; }
    QStringList impressorasInstaladas() override { return {}; }
    void AbreAtualizacao() override
    {
        ++atualizacoes;
        if (aoAtualizar) aoAtualizar();
    }
};

} // namespace pdv::teste
