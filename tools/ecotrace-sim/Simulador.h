#pragma once
// A loopback stand-in for the traceability service (EcoTrace) and its automatic grading API.
//
// It answers what the module's client sends: the token requests ("/Ecotrace/Autenticacao",
// "/auth/get-token"), the operations under "/Ecotrace/<resource>" and the grading query
// "/api/v1/carcass-grading/sequential". It records every request it receives, and failures
// can be scripted per path: an error status with any body, an answer that comes too late, an
// answer dripped one byte at a time, a connection closed in the middle of the answer, an answer
// that is not JSON, or no listening at all (connections refused) for a while.
//
// Tests start it in-process on a free port; the ecotrace-sim program runs it for the demo and
// offers the same scripting over HTTP under "/_sim/".

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korva::ecotrace_sim {

// The account the service accepts (the demo plant's by default).
struct Conta {
    std::string cnpj = "47382615000193";
    std::string email = "classificacao@santarosa.example";
    std::string senha = "demo-ecotrace";
};

struct RequisicaoRecebida {
    std::string metodo;
    std::string caminho;
    std::string consulta;  // the raw query string, without "?"
    std::string corpo;
    std::vector<std::pair<std::string, std::string>> cabecalhos;
    // The status of the answer given whole; 0 while none was (still under way, cut short by the
    // server stopping, or a connection closed after the head).
    int status = 0;
    long long numero = 0;  // the order received, from 1

    // The first header of that name (any letter case); empty when absent.
    std::string cabecalho(const std::string& nome) const;
    int quantosCabecalhos(const std::string& nome) const;
};

// A scripted answer for the next requests to a path.
struct Roteiro {
    int status = 0;  // 0: the service's normal answer (after the delay)
    std::string corpo;
    std::string tipoConteudo = "application/json";
    int atrasoMs = 0;            // waits this long before answering
    bool fecharConexao = false;  // sends the head of an answer and closes before its body
    // Sends the head at once, then the body one byte every gotejarMs (0: all at once): a server
    // that never falls silent long enough for a read time-out, yet never ends.
    int gotejarMs = 0;

    static Roteiro erro(int status, std::string corpo, std::string tipo = "application/json");
    static Roteiro lento(int atrasoMs);
    static Roteiro fechar();
    static Roteiro gotejar(int intervaloMs);  // the normal answer, dripped
    static Roteiro naoJson();                 // 200 with an HTML page
    static Roteiro vazio();                   // 200 with an empty body
};

struct Classificacao {
    int gradingId = 0;
    std::string gradingName;
};

class Simulador {
  public:
    explicit Simulador(Conta conta = {});
    ~Simulador();
    Simulador(const Simulador&) = delete;
    Simulador& operator=(const Simulador&) = delete;

    // Starts listening (port 0: a free one) and answers on a thread of its own. Returns the
    // port. Throws std::runtime_error when the port cannot be taken.
    int iniciar(const std::string& host = "127.0.0.1", int porta = 0);
    void parar();
    // Stops listening, so that connections are refused, until retomar().
    void pausar();
    void retomar();
    // A pause asked for over POST /_sim/pausa is under way (it ends by listening again, or,
    // when the port was taken meanwhile, by staying stopped until retomar()).
    bool emPausa() const;

    int porta() const;
    std::string urlBase() const;  // "http://127.0.0.1:<port>"

    // The next `vezes` requests to the path ("*": any path) get this answer.
    void programa(const std::string& caminho, Roteiro roteiro, int vezes = 1);
    void limpaRoteiros();

    // The grade answered for a sequence and side (otherwise a fixed rule, see Respostas.h).
    void defineClassificacao(int sequencia, int lado, Classificacao classificacao);

    std::vector<RequisicaoRecebida> requisicoes() const;
    std::vector<RequisicaoRecebida> requisicoes(const std::string& caminho) const;
    void limpaRequisicoes();

    // The requests as JSON text, with passwords masked (what the control address shows).
    std::string requisicoesJson() const;

    // Prints one line per request to standard output (the program does; tests do not).
    void setEcoNoConsole(bool ligado);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// An unused loopback port (nothing listens there once this returns).
int portaLivre();

}  // namespace korva::ecotrace_sim
