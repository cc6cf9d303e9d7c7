/*
 * Gives each test a fresh BaseDados whose connection goes through a BackendRoteirizado. The
 * backend appends each call to chamadas, and tests script answers through the backend pointer,
 * which the connection owns.
 */
#pragma once
// A shared connection whose backend is scripted, for the query helpers.

#include "data/BaseDados.h"
#include "support/AmbienteTeste.h"
#include "support/BackendRoteirizado.h"

namespace pdv::teste {

class ComBaseRoteirizada : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        base = std::make_unique<BaseDados>();
        auto b = std::make_unique<BackendRoteirizado>(&chamadas);
        backend = b.get();
        base->dbConnect.usaBackend(std::move(b));
    }
    void TearDown() override
    {
        base.reset();
        AmbienteTeste::TearDown();
    }

    std::vector<BackendRoteirizado::Chamada> chamadas;
    BackendRoteirizado* backend = nullptr;
    std::unique_ptr<BaseDados> base;
};

} // namespace pdv::teste
