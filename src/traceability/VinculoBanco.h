#pragma once
// How a traceability object reaches the database: through an open connection (the session's,
// the way the module always works) or through a database given by name, which the object
// then opens on its own connection when it first needs it. Setting one clears the other.

#include "data/Connection.h"

#include <QString>

#include <memory>

namespace korva::traceability {

class VinculoBanco {
  public:
    VinculoBanco() = default;
    // Copies the binding, never the private connection: each holder opens its own.
    VinculoBanco(const VinculoBanco& outro);
    VinculoBanco& operator=(const VinculoBanco& outro);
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

  private:
    data::Connection* conexao_ = nullptr;
    QString nome_;
    bool isDBX_ = false;
    std::unique_ptr<data::Connection> propria_;
};

}  // namespace korva::traceability
