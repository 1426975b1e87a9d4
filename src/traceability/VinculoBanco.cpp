/*
 * Keeps one of two bindings, a borrowed connection or a named database, and gives statements the
 * connection to use, opening the named one on demand.
 */
#include "VinculoBanco.h"

#include "Erros.h"

namespace korva::traceability {

VinculoBanco::~VinculoBanco() = default;

bool VinculoBanco::setConexao(data::Connection* conexao) {
    // The flag counts too: setting null on a fresh binding is a change, because it was not yet
    // bound by connection.
    if (conexao == conexao_ && isDBX_)
        return false;
    conexao_ = conexao;
    nome_.clear();
    isDBX_ = true;
    propria_.reset();
    return true;
}

bool VinculoBanco::setNomeBanco(const QString& nome) {
    if (nome == nome_ && !isDBX_)
        return false;
    nome_ = nome;
    conexao_ = nullptr;
    isDBX_ = false;
    propria_.reset();
    if (!nome_.isEmpty()) {
        propria_ = std::make_shared<data::Connection>();
        data::ConnectionSettings s;
        s.server = nome_;  // a service name or a connection string, as the session's SERVER NAME
        propria_->setSettings(s);
    }
    return true;
}

data::Connection& VinculoBanco::conexao() {
    if (conexao_)
        return *conexao_;
    if (nome_.isEmpty())
        throw ErroEcoTrace(QStringLiteral("Conexão com o banco de dados não informada."));
    // Copies share this object, so the first one to need it opens it for them all.
    if (!propria_->isOpen())
        propria_->open();
    return *propria_;
}

}  // namespace korva::traceability
