#include "VinculoBanco.h"

#include "Erros.h"

namespace korva::traceability {

VinculoBanco::VinculoBanco(const VinculoBanco& outro)
    : conexao_(outro.conexao_), nome_(outro.nome_), isDBX_(outro.isDBX_) {}

VinculoBanco& VinculoBanco::operator=(const VinculoBanco& outro) {
    if (this != &outro) {
        conexao_ = outro.conexao_;
        nome_ = outro.nome_;
        isDBX_ = outro.isDBX_;
        propria_.reset();
    }
    return *this;
}

VinculoBanco::~VinculoBanco() = default;

bool VinculoBanco::setConexao(data::Connection* conexao) {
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
    return true;
}

data::Connection& VinculoBanco::conexao() {
    if (conexao_)
        return *conexao_;
    if (nome_.isEmpty())
        throw ErroEcoTrace(QStringLiteral("Conexão com o banco de dados não informada."));
    if (!propria_) {
        auto c = std::make_unique<data::Connection>();
        data::ConnectionSettings s;
        s.server = nome_;  // a service name or a connection string, as the session's SERVER NAME
        c->setSettings(s);
        c->open();
        propria_ = std::move(c);
    }
    return *propria_;
}

}  // namespace korva::traceability
