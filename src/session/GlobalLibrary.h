#pragma once
// The session object: the module's one database connection and the set-up that runs each time
// it connects (role, session formats, company).

#include "data/Connection.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace korva::session {

class ConnectionSettingsText;

class TGlobal_Library : public QObject {
  public:
    TGlobal_Library();
    ~TGlobal_Library() override;

    // Every statement of the module runs here.
    data::Connection DBXConnection;
    // A second connection the module keeps closed and never uses.
    data::Connection SQLconectionThreads;

    // Takes the host's settings in full (absent keys become empty; no "DEFAULT COMPANY" line
    // removes the parameter) and opens the connection, running the session set-up.
    void conectar(const ConnectionSettingsText& settings);

    // The "DEFAULT COMPANY" connection parameter, re-applied on every connect.
    const std::optional<QString>& defaultCompany() const { return defaultCompany_; }

    // Makes the company current (the host's SetEmpresa) and keeps it for the session: a
    // connection opened again by itself after its link broke comes back with it (an open by the
    // host starts again from "DEFAULT COMPANY").
    void definirEmpresa(double empresa);

    // Opens another connection to the same database as the same login, with the same session
    // set-up (role, formats, the company current now), for work on a thread of its own (the
    // traceability queue's sender). The function keeps copies of what it needs, so it may be
    // called on any thread, and after this object is gone. The connections show the name given
    // in pg_stat_activity (application_name).
    using FabricaConexao = std::function<std::unique_ptr<data::Connection>()>;
    FabricaConexao fabricaDeConexoes(const QString& nomeAplicacao) const;

  private:
    void configurarSessao(data::Connection& connection);

    std::optional<QString> defaultCompany_;
    std::optional<double> empresaDefinida_;  // by SetEmpresa, after connecting
    QString rolePassword_;                   // never logged or shown
};

// Makes the company current for the database session (the host's SetEmpresa).
void definirEmpresa(data::Connection& connection, double empresa);

// The role KORVA_USER, identified by its password: answers the server's challenge; true when the
// session is now KORVA_USER.
bool entrarNoPapel(data::Connection& connection, const QString& rolePassword);

// The set-up of a connection of the module's other than the session's (the traceability queue's
// senders): the role KORVA_USER when a role password is given (a wrong one fails the open), the
// session formats, and the company when one is given.
void prepararSessao(data::Connection& connection, const QString& rolePassword, std::optional<double> empresa);

}  // namespace korva::session
