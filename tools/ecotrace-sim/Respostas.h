#pragma once
// The service's side of every address: what it answers to a request, given its account, the
// tokens it has issued and the grades it was told. No sockets here.

#include "Simulador.h"

#include <map>
#include <set>
#include <string>

namespace korva::ecotrace_sim {

struct Resposta {
    int status = 200;
    std::string corpo;
    std::string tipoConteudo = "application/json";
};

struct EstadoServico {
    Conta conta;
    std::set<std::string> tokensEcotrace;   // from /Ecotrace/Autenticacao (x-access-token)
    std::set<std::string> tokensGraduacao;  // from /auth/get-token (Bearer)
    std::map<std::pair<int, int>, Classificacao> classificacoes;
    unsigned long proximoToken = 1;
};

// The service's normal answer.
Resposta responde(const RequisicaoRecebida& requisicao, EstadoServico& estado);

// The grade of a sequence and side when none was told: gradingId 10, 20, 30, 40 or 50
// (AUSENTE, ESCASSA, MEDIANA, UNIFORME, EXCESSIVA, as the demo plant's qualities) by
// (sequence + side) mod 5.
Classificacao classificacaoPadrao(int sequencia, int lado);

// The value of one parameter of a raw query string (percent-decoding "+" and "%XX"); empty
// when absent.
std::string parametroConsulta(const std::string& consulta, const std::string& nome);

// A body with the value of every "password" member replaced by "***" (for what is shown).
std::string mascaraSenha(const std::string& corpo);

}  // namespace korva::ecotrace_sim
