#pragma once
// A scratch database whose integration registry points at a simulator of the traceability
// service started in-process on a free loopback port.

#include "Simulador.h"
#include "data/Query.h"
#include "support/TestDatabase.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace korva::traceability::test {

struct LinhaLog {
    int idRecurso = 0;
    int chave = 0;
    QString dataHoraTexto;
    QString identificador;
    QString situacao;
    QString envio;
    QVariant retorno;  // null when the answer was not JSON
    QString mensagem;
};

class EcoTraceTest : public korva::test::DatabaseTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Points every registry address (both APIs) at this base URL.
    void apontaRegistro(const QString& base);
    QString urlBase() const { return QString::fromStdString(sim_.urlBase()); }

    std::vector<LinhaLog> logs();
    // An open query on the test's connection.
    std::unique_ptr<data::Query> consulta(const QString& sql);
    // The bodies received at a path, in order (UTF-8 decoded).
    QStringList corpos(const std::string& caminho) const;
    // Sends owed in the traceability queue.
    int devidos();

    ecotrace_sim::Simulador sim_;
};

}  // namespace korva::traceability::test
