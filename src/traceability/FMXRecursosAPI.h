#pragma once
// The resource directory of an API: the address of each operation, looked up by its fixed
// resource name in the integration registry. It remembers the id of the resource it found
// last, which keys the log rows.

#include "VinculoBanco.h"

#include <QString>

#include <memory>

namespace korva::data {
class Query;
}

namespace korva::traceability {

class TFMXRecursosAPI {
  public:
    // Only builds the lookup statement; nothing is read until the first lookup.
    TFMXRecursosAPI(const QString& dbName, const QString& nomeApi, int idApi);
    TFMXRecursosAPI(data::Connection& conexao, const QString& nomeApi, int idApi);
    TFMXRecursosAPI(const VinculoBanco& vinculo, const QString& nomeApi, int idApi);
    ~TFMXRecursosAPI();
    TFMXRecursosAPI(const TFMXRecursosAPI&) = delete;
    TFMXRecursosAPI& operator=(const TFMXRecursosAPI&) = delete;

    const QString& NOMEAPI() const { return nomeApi_; }
    const QString& DBNAME() const { return vinculo_.nomeBanco(); }
    data::Connection* SQLConnection() const { return vinculo_.conexaoDBX(); }
    bool IsDBX() const { return vinculo_.isDBX(); }
    int ULTIMOIDINTEGRACAO() const { return ultimoId_; }

    // Each answers the resource's address, trimmed, and raises
    // "<name> , Recurso não encontrado/não cadastrado" when it is not registered.
    QString EnviaCorrelacionamentoAbate();
    QString EnviaClassificacaoAbate();
    QString SolicitaCodigoBarras();
    QString AtualizaPesoResgate();
    QString EscalaAbate();
    QString CancelaPeso();
    QString CancelaPesoMorto();
    QString AtualizaPeso();
    QString ConsultaSequencialIA();

    QString busca(const QString& nomeRecurso);

    const QString& textoConsulta() const { return sql_; }

  private:
    VinculoBanco vinculo_;
    QString nomeApi_;
    QString sql_;
    std::unique_ptr<data::Query> consulta_;
    int ultimoId_ = 0;
};

// The lookup statement: the API name enters as a string literal with its quotes doubled, the
// id as a decimal number. Id 0 finds the resource through the API's name, any other id
// through the id.
QString textoConsultaRecurso(const QString& nomeApi, int idApi);

}  // namespace korva::traceability
