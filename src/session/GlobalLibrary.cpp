#include "GlobalLibrary.h"

#include "ConnectionSettingsText.h"
#include "DesafioPapel.h"
#include "data/DatabaseError.h"
#include "data/Query.h"

namespace korva::session {

namespace {
constexpr int kIteracoesMaximas = 1000000;
}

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

void TGlobal_Library::definirEmpresa(double empresa) {
    session::definirEmpresa(DBXConnection, empresa);
    empresaDefinida_ = empresa;
}

void TGlobal_Library::configurarSessao(data::Connection& connection) {
    // 1. The role KORVA_USER, identified by its password. The login is no member of it: the
    //    server makes the session KORVA_USER only for a right answer to a single-use challenge,
    //    so the password itself never leaves the workstation.
    if (!entrarNoPapel(connection, rolePassword_))
        throw data::DatabaseError(QStringLiteral("Senha do papel KORVA_USER inválida ou não informada."),
                                  QStringLiteral("28P01"));
    // 2. Session formats.
    data::Query q(connection);
    q.setSql(QStringLiteral("SELECT korva.set_nls_parameters()"));
    q.execSql();
    // 3. The company of "DEFAULT COMPANY"; when the link broke and the connection is opened again
    //    by itself, the one the host had set since, so the session goes on as it was.
    if (!connection.reconnecting())
        empresaDefinida_.reset();
    q.setSql(QStringLiteral("SELECT korva.pkg_korva_set_empresa(:empresa)"));
    q.param("empresa").setFloat(empresaDefinida_ ? *empresaDefinida_ : companyFromText(defaultCompany_));
    q.execSql();
}

TGlobal_Library::FabricaConexao TGlobal_Library::fabricaDeConexoes(const QString& nomeAplicacao) const {
    data::ConnectionSettings settings = DBXConnection.settings();
    settings.applicationName = nomeAplicacao;
    const QString rolePassword = rolePassword_;
    const double empresa = empresaDefinida_ ? *empresaDefinida_ : companyFromText(defaultCompany_);
    return [settings, rolePassword, empresa] {
        auto connection = std::make_unique<data::Connection>();
        connection->setSettings(settings);
        connection->setAfterConnect(
            [rolePassword, empresa](data::Connection& c) { prepararSessao(c, rolePassword, empresa); });
        connection->open();
        return connection;
    };
}

void prepararSessao(data::Connection& connection, const QString& rolePassword,
                    std::optional<double> empresa) {
    if (!rolePassword.isEmpty() && !entrarNoPapel(connection, rolePassword))
        throw data::DatabaseError(QStringLiteral("Senha do papel KORVA_USER inválida ou não informada."),
                                  QStringLiteral("28P01"));
    data::Query q(connection);
    q.setSql(QStringLiteral("SELECT korva.set_nls_parameters()"));
    q.execSql();
    if (empresa)
        definirEmpresa(connection, *empresa);
}

bool entrarNoPapel(data::Connection& connection, const QString& rolePassword) {
    if (rolePassword.isEmpty())
        return false;
    data::Query q(connection);
    q.sql() << "SELECT sal, iteracoes, desafio FROM korva.papel_desafio('korva_user')";
    q.openExpectOneRow();
    const int iteracoes = q.fieldByName(QStringLiteral("iteracoes")).asInteger();
    // The count comes from the database; an absurd one must not hang the connect.
    if (iteracoes < 1 || iteracoes > kIteracoesMaximas)
        return false;
    const QByteArray resposta = respostaDesafioPapel(
        rolePassword, QByteArray::fromHex(q.fieldByName(QStringLiteral("sal")).asString().toLatin1()),
        iteracoes, QByteArray::fromHex(q.fieldByName(QStringLiteral("desafio")).asString().toLatin1()));
    q.close();
    q.setSql(QStringLiteral("SELECT korva.papel_entrar('korva_user', :resposta)"));
    q.param("resposta").setText(QString::fromLatin1(resposta.toHex()));
    return q.queryValue().toBool();
}

void definirEmpresa(data::Connection& connection, double empresa) {
    data::Query q(connection);
    q.sql() << "SELECT korva.pkg_korva_set_empresa(:empresa)";
    q.param("empresa").setFloat(empresa);
    q.execSql();
}

}  // namespace korva::session
