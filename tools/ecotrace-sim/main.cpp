// korva-ecotrace-sim: the loopback traceability service for the demo.
//
//   korva-ecotrace-sim [--host 127.0.0.1] [--port 8089 (0: any free port)] [--cnpj N] [--email E] [--senha S]
//   [--quiet]
//
// Prints one line per request received (passwords masked) until it is stopped (Ctrl+C or
// SIGTERM), then the number of requests per method and path.
// Scripting over HTTP, on the same port:
//   GET    /_sim/requisicoes        the requests received, as JSON, each with its answer's status
//   DELETE /_sim/requisicoes        forgets them
//   POST   /_sim/roteiro            {"caminho":"/Ecotrace/EnviaClassificacaoAbate","vezes":3,
//                                    "status":500,"corpo":"{\"error\":\"...\"}","tipo_conteudo":"...",
//                                    "atraso_ms":1500,"fechar":false,"gotejar_ms":0}
//   DELETE /_sim/roteiro            drops the scripts
//   POST   /_sim/classificacao      {"sequencia":12,"lado":1,"gradingId":40,"gradingName":"UNIFORME"}
//   POST   /_sim/pausa              {"ms":5000}: refuses connections for that long

#include "Simulador.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>

namespace {
const char* const kUso =
    "uso: korva-ecotrace-sim [--host H] [--port N] [--cnpj N] [--email E] [--senha S] [--quiet]\n"
    "Serviço de rastreabilidade simulado (EcoTrace) no endereço local; --port 0 escolhe uma porta livre.\n"
    "Escreve uma linha por requisição recebida; GET /_sim/requisicoes devolve as requisições em JSON.\n";
}  // namespace

int main(int argc, char** argv) {
    korva::ecotrace_sim::Conta conta;
    std::string host = "127.0.0.1";
    int porta = 8089;
    bool eco = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto valor = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "korva-ecotrace-sim: falta o valor de " << a << '\n';
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--host")
            host = valor();
        else if (a == "--port" || a == "--porta")
            porta = std::atoi(valor().c_str());
        else if (a == "--cnpj")
            conta.cnpj = valor();
        else if (a == "--email")
            conta.email = valor();
        else if (a == "--senha")
            conta.senha = valor();
        else if (a == "--quiet")
            eco = false;
        else if (a == "--help" || a == "-h") {
            std::cout << kUso;
            return 0;
        } else {
            std::cerr << kUso;
            return 2;
        }
    }

    // Wait for the stop signal on this thread; the server's threads never see it.
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGINT);
    sigaddset(&sinais, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);

    korva::ecotrace_sim::Simulador simulador(conta);
    simulador.setEcoNoConsole(eco);
    try {
        simulador.iniciar(host, porta);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    std::cout << "korva-ecotrace-sim: ouvindo em " << simulador.urlBase() << std::endl;
    int sinal = 0;
    sigwait(&sinais, &sinal);
    simulador.parar();
    // What was received, per method and path, for whoever started the simulator.
    std::map<std::string, int> porCaminho;
    const auto recebidas = simulador.requisicoes();
    for (const auto& r : recebidas)
        ++porCaminho[r.metodo + " " + r.caminho];
    std::cout << "korva-ecotrace-sim: " << recebidas.size() << " requisições recebidas\n";
    for (const auto& [caminho, quantas] : porCaminho)
        std::cout << "  " << quantas << "  " << caminho << '\n';
    std::cout.flush();
    return 0;
}
