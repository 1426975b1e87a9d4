#include "GlobalLibrary.h"

#include "ConnectionSettingsText.h"
#include "data/DatabaseError.h"
#include "data/Query.h"

namespace korva::session {

TGlobal_Library::TGlobal_Library() {
    SQLconectionThreads.close();
    DBXConnection.setAfterConnect([this](data::Connection& c) { configurarSessao(c); });
}

TGlobal_Library::~TGlobal_Library() {
    DBXConnection.close();
}

void TGlobal_Library::conectar(const ConnectionSettingsText& settings) {
    data::ConnectionSettings s = DBXConnection.settings();
    s.server = settings.valueOrEmpty(kServerName);
    s.user = settings.valueOrEmpty(kUserName);
    s.password = settings.valueOrEmpty(kPassword);
    DBXConnection.setSettings(s);
    const std::optional<QString> company = settings.value(kDefaultCompany);
    defaultCompany_ = (company && !company->isEmpty()) ? company : std::nullopt;
    rolePassword_ = settings.valueOrEmpty(kRolePassword);
    DBXConnection.open();
}

void TGlobal_Library::configurarSessao(data::Connection& connection) {
    data::Query q(connection);
    // 1. The role KORVA_USER, identified by its password. PostgreSQL cannot tie a password to
    //    SET ROLE, so the database checks it first.
    q.sql() << "SELECT korva.verificar_senha_papel('korva_user', :senha) AS valida";
    q.param("senha").setText(rolePassword_);
    if (!q.queryValue().toBool())
        throw data::DatabaseError(QStringLiteral("Senha do papel KORVA_USER inválida ou não informada."),
                                  QStringLiteral("28P01"));
    q.setSql(QStringLiteral("SET ROLE korva_user"));
    q.execSql();
    // 2. Session formats.
    q.setSql(QStringLiteral("SELECT korva.set_nls_parameters()"));
    q.execSql();
    // 3. The company of "DEFAULT COMPANY".
    q.setSql(QStringLiteral("SELECT korva.pkg_korva_set_empresa(:empresa)"));
    q.param("empresa").setFloat(companyFromText(defaultCompany_));
    q.execSql();
}

void definirEmpresa(data::Connection& connection, double empresa) {
    data::Query q(connection);
    q.sql() << "SELECT korva.pkg_korva_set_empresa(:empresa)";
    q.param("empresa").setFloat(empresa);
    q.execSql();
}

}  // namespace korva::session
