#pragma once
// The credential record of an external API: the company's CNPJ and the account, base URL,
// host and port of the API's registry row. It is read once, when it is created, and lives only
// as long as the request that needs it.

#include "VinculoBanco.h"

#include <QString>

namespace korva::traceability {

class TFMXAutenticacao {
  public:
    // idApi 0: the API registered under nomeApi; any other id: that API (the name is not used).
    // The named binding raises "Atenção! URL não informada na API ECOTRACE" when the API has
    // no URL; the connection binding goes on with empty values.
    TFMXAutenticacao(const QString& dbName, int codigoEmpresa, const QString& nomeApi, int idApi);
    TFMXAutenticacao(data::Connection& conexao, int codigoEmpresa, const QString& nomeApi, int idApi);
    // The binding a client holds (either kind).
    TFMXAutenticacao(const VinculoBanco& vinculo, int codigoEmpresa, const QString& nomeApi, int idApi);

    QString CNPJ;
    QString EMAIL;
    QString SENHA;  // never logged
    QString BASEURL;
    QString HOST;
    QString PORTA;

    const QString& DBNAME() const { return vinculo_.nomeBanco(); }
    data::Connection* SQLCONNECTION() const { return vinculo_.conexaoDBX(); }
    bool IsDBX() const { return vinculo_.isDBX(); }

  private:
    void ler(int codigoEmpresa, const QString& nomeApi, int idApi);

    VinculoBanco vinculo_;
};

// The CGC as stored, without its "/", "-" and "." marks.
QString limpaCNPJ(const QString& cgc);

// Host and port of a base URL: what follows the first "//" up to the first ":" is the host,
// and up to 10 characters after it the port (a path after the port stays with it).
struct HostPorta {
    QString host;
    QString porta;
};
HostPorta separaHostPorta(const QString& url);

}  // namespace korva::traceability
