#pragma once
// How a traceability object reaches the database: through an open connection (the session's,
// the way the module always works) or through a database given by name. Setting one clears
// the other.
//
// The named binding opens one connection of its own when a statement first needs it, with
// nothing but the name: a pg_service.conf service or a libpq connection string, so it connects
// as the user (and password, or .pgpass entry) that the name gives, and without the station's
// session set-up (no SET ROLE korva_user, no session formats, no default company), which needs
// the role password only the station's login has. Copies of a binding (the credential reads and
// the resource directory copy their client's) share that one connection; it closes when the
// last holder lets go of it.

#include "data/Connection.h"

#include <QString>

#include <memory>

namespace korva::traceability {

class VinculoBanco {
  public:
    VinculoBanco() = default;
    // Copies share the named binding's connection.
    VinculoBanco(const VinculoBanco& outro) = default;
    VinculoBanco& operator=(const VinculoBanco& outro) = default;
    ~VinculoBanco();

    // Each answers whether the binding changed (setting the same value again changes nothing).
    bool setConexao(data::Connection* conexao);
    bool setNomeBanco(const QString& nome);

    data::Connection* conexaoDBX() const { return conexao_; }
    const QString& nomeBanco() const { return nome_; }
    bool isDBX() const { return isDBX_; }
    bool vazio() const { return conexao_ == nullptr && nome_.isEmpty(); }

    // The connection statements run on. Throws when there is no binding, or when the named
    // database cannot be opened.
    data::Connection& conexao();

    // Whether two bindings use the same named connection (for the tests).
    bool compartilhaConexao(const VinculoBanco& outro) const {
        return propria_ && propria_ == outro.propria_;
    }

  private:
    data::Connection* conexao_ = nullptr;
    QString nome_;
    bool isDBX_ = false;
    // The named binding's connection, made with the binding and opened on first use.
    std::shared_ptr<data::Connection> propria_;
};

}  // namespace korva::traceability
