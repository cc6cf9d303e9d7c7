#pragma once
// The suite's procedures, function and triggers run on a copy of the updated database, with
// GETDATE() fixed at 2019-03-05 10:20:30. Rows are seeded by each test with plain INSERTs.

#include "schema/AtualizacaoFixture.h"
#include "support/ConfigTeste.h"

#include <QVariant>

#include <vector>

namespace pdv::teste {

class ObjetosFixture : public AtualizacaoFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a batch; the rows its last statement changed.
    int exec(const QString& sql);
    // The rows of the first result set of a batch, values as the cursor gives them.
    std::vector<QList<QVariant>> linhas(const QString& sql);
    // Its column names, in order.
    QStringList colunasDe(const QString& sql);
    // The first value of the first row; invalid when there is no row.
    QVariant valor(const QString& sql);
    // SQL Server's message the batch fails with; "(aceito)" when it runs.
    QString erro(const QString& sql);
    // The named columns of every row of the batch's first result set, each as comoTexto writes it.
    std::vector<QStringList> colunasComoTexto(const QString& sql, const QStringList& nomes);
    // "(nulo)" for null, numbers with up to 12 significant digits, dates as "yyyy-MM-dd hh:mm",
    // texts without their padding.
    static QString comoTexto(const QVariant& v);

    // Loads these settings (name, value: "TRUE"...) and replaces every procedure, the function and
    // the triggers as an update run does, so that their texts follow the settings.
    void recria(const Parametros& parametros);
};

} // namespace pdv::teste
