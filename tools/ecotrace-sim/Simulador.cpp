/*
 * Runs an HTTP server inside the process that records the requests it gets and answers them from a
 * queued script or, without one, from the simulated service's own state. httplib's threads enter
 * through atende, which lets controla take the control addresses first, then records the request,
 * takes a matching script and answers. mutexServidor covers starting, stopping and pausing; mutex
 * covers the requests, scripts, grades and stop flag. Code that needs both takes mutexServidor
 * first, since the opposite order could deadlock. Stopping raises the flag, wakes the slow answers
 * and only then joins the server thread.
 */
#include "Simulador.h"

#include "Respostas.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

namespace korva::ecotrace_sim {

namespace {

using json = nlohmann::ordered_json;

// The sizes are compared first because this form of std::equal reads b for as long as a lasts.
bool mesmoNome(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

struct RoteiroPendente {
    std::string caminho;
    Roteiro roteiro;
    int restantes = 0;
};

}  // namespace

std::string RequisicaoRecebida::cabecalho(const std::string& nome) const {
    for (const auto& [n, v] : cabecalhos) {
        if (mesmoNome(n, nome))
            return v;
    }
    return {};
}

int RequisicaoRecebida::quantosCabecalhos(const std::string& nome) const {
    return int(std::count_if(cabecalhos.begin(), cabecalhos.end(),
                             [&](const auto& c) { return mesmoNome(c.first, nome); }));
}

// A status of 0 would make atende ignore the body and type given here and send the normal answer.
Roteiro Roteiro::erro(int status, std::string corpo, std::string tipo) {
    Roteiro r;
    r.status = status;
    r.corpo = std::move(corpo);
    r.tipoConteudo = std::move(tipo);
    return r;
}

Roteiro Roteiro::lento(int atrasoMs) {
    Roteiro r;
    r.atrasoMs = atrasoMs;
    return r;
}

Roteiro Roteiro::fechar() {
    Roteiro r;
    r.fecharConexao = true;
    return r;
}

Roteiro Roteiro::gotejar(int intervaloMs) {
    Roteiro r;
    r.gotejarMs = intervaloMs;
    return r;
}

Roteiro Roteiro::naoJson() {
    return erro(200, "<html><body><h1>Servi\xC3\xA7o indispon\xC3\xADvel</h1></body></html>", "text/html");
}

Roteiro Roteiro::vazio() {
    return erro(200, "", "application/json");
}

struct Simulador::Impl {
    // Guards the fields from here to eco, except pausando, which belongs to mutexServidor. Mutable
    // so that const readers such as listaJson can lock it.
    mutable std::mutex mutex;
    std::condition_variable parada;  // wakes slow answers when the server stops
    bool parando = false;
    bool pausando = false;  // a pause asked for over HTTP is under way
    EstadoServico estado;
    std::vector<RequisicaoRecebida> recebidas;
    // Not reset when the list is cleared, so a late answer cannot mark the wrong request: after 5
    // requests and a clear, the next one is number 6.
    long long recebidasAteAgora = 0;
    std::deque<RoteiroPendente> roteiros;
    bool eco = false;

    // Start, stop and pause go through this one mutex: the server, its thread, the pause
    // thread and the flags below. It is never held while a request is answered, so stopping
    // (which waits for the answers under way) cannot wait for itself.
    std::mutex mutexServidor;
    std::string host = "127.0.0.1";
    int porta = 0;
    bool ativo = false;  // started and not stopped by the owner: a pause may come back
    std::unique_ptr<httplib::Server> servidor;
    std::thread thread;
    std::thread controle;  // pauses asked for over HTTP

    void liga();     // takes mutexServidor
    void desliga();  // takes mutexServidor
    // The caller holds mutexServidor; locking it again here would deadlock.
    void ligaTravado();
    void pausa(int ms);
    void atende(const httplib::Request& req, httplib::Response& res);
    bool controla(const httplib::Request& req, httplib::Response& res);
    std::optional<Roteiro> proximoRoteiro(const std::string& caminho);
    bool espera(int ms);  // false when the server stops meanwhile
    void respondida(long long numero, int status);
    std::string listaJson() const;
};

void Simulador::Impl::liga() {
    std::lock_guard trava(mutexServidor);
    ligaTravado();
}

// Binds on the caller's thread, so a port that is taken throws here, and stores the server only
// once bound, so a failure leaves servidor null.
void Simulador::Impl::ligaTravado() {
    if (servidor)
        return;
    // A client that gave up (a scripted slow answer) must not kill the process that hosts the
    // simulator when the late answer is written to its closed socket.
    std::signal(SIGPIPE, SIG_IGN);
    auto s = std::make_unique<httplib::Server>();
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { atende(req, res); };
    s->Get(".*", handler);
    s->Post(".*", handler);
    s->Put(".*", handler);
    s->Delete(".*", handler);
    // 8 MiB (8,388,608 bytes); httplib refuses a larger body before atende sees it, so such a
    // request is not recorded.
    s->set_payload_max_length(8 * 1024 * 1024);
    // With port 0 the port found is kept in porta, so a later resume takes the second branch and
    // listens on the same one: 0 becomes, say, 45123, and retomar binds 45123 again.
    const bool ligado = porta == 0 ? (porta = s->bind_to_any_port(host)) > 0 : s->bind_to_port(host, porta);
    if (!ligado)
        throw std::runtime_error("ecotrace-sim: não foi possível ouvir em " + host + ":" +
                                 std::to_string(porta));
    {
        // Cleared before the thread starts: left true from the last stop, it would make espera
        // fail at once and cut delayed answers short.
        std::lock_guard lock(mutex);
        parando = false;
    }
    servidor = std::move(s);
    httplib::Server* srv = servidor.get();
    auto terminou = std::make_shared<std::atomic<bool>>(false);
    thread = std::thread([srv, terminou] {
        srv->listen_after_bind();
        *terminou = true;
    });
    // stop() does nothing to a server that is not listening yet, which would leave the thread
    // listening for ever: return only once it listens (connections queue in the backlog
    // meanwhile anyway).
    while (!srv->is_running() && !*terminou)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// When already stopped, s is null and t not joinable, so both steps are skipped. Otherwise the
// server object lives in s until the thread that uses it has been joined.
void Simulador::Impl::desliga() {
    std::unique_ptr<httplib::Server> s;
    std::thread t;
    {
        std::lock_guard trava(mutexServidor);
        {
            std::lock_guard lock(mutex);
            // Set under the mutex that espera waits with, so a waiter cannot test the flag and
            // then miss the wake-up.
            parando = true;
        }
        parada.notify_all();
        s = std::move(servidor);
        t = std::move(thread);
        if (s)
            s->stop();  // closes the listening socket at once
    }
    // Waiting for the answers under way happens outside the lock: one of them may be a pause
    // asking for it.
    if (t.joinable())
        t.join();
}

// Returns without waiting and leaves the work to another thread, since the caller is a server
// thread that desliga would wait for. A pause asked for during another, or after parar, is
// ignored.
void Simulador::Impl::pausa(int ms) {
    std::lock_guard trava(mutexServidor);
    if (pausando || !ativo)
        return;
    // Assigning over a joinable thread ends the process. The join cannot block on mutexServidor:
    // that thread clears pausando as its last step under the lock.
    if (controle.joinable())
        controle.join();  // the previous pause has ended
    pausando = true;
    controle = std::thread([this, ms] {
        // Lets the answer to the pause request go out before the listener closes.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        desliga();
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        // Locked only after the sleep, so emPausa and porta can answer during the pause. A parar
        // called meanwhile has cleared ativo, and then nothing listens again.
        std::lock_guard travaThread(mutexServidor);
        // An exception must not leave the thread (that ends the process): a port taken
        // meanwhile leaves the simulator stopped, and says so.
        try {
            if (ativo)
                ligaTravado();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ecotrace-sim: a pausa não voltou a ouvir: %s\n", e.what());
        }
        pausando = false;
    });
}

// A request cleared from the list meanwhile is not found, and nothing is marked.
void Simulador::Impl::respondida(long long numero, int status) {
    std::lock_guard lock(mutex);
    for (auto it = recebidas.rbegin(); it != recebidas.rend(); ++it) {
        if (it->numero == numero) {
            it->status = status;
            return;
        }
    }
}

bool Simulador::Impl::espera(int ms) {
    std::unique_lock lock(mutex);
    // wait_for gives the flag's value at the end, so this is true after the full time and false on
    // a stop, even one from before the call. The mutex is free during the wait.
    return !parada.wait_for(lock, std::chrono::milliseconds(ms), [this] { return parando; });
}

// The oldest matching script wins, even when a later one names the path exactly: with "*" queued
// for 2 uses and then "/auth/get-token" for 1, two requests to that path use up "*" and the third
// gets its own.
std::optional<Roteiro> Simulador::Impl::proximoRoteiro(const std::string& caminho) {
    std::lock_guard lock(mutex);
    for (auto it = roteiros.begin(); it != roteiros.end(); ++it) {
        if (it->caminho == "*" || it->caminho == caminho) {
            Roteiro r = it->roteiro;
            if (--it->restantes <= 0)
                roteiros.erase(it);
            return r;
        }
    }
    return std::nullopt;
}

// Headers go into an object keyed by name, so of a repeated one only the last value is shown;
// quantosCabecalhos counts them.
std::string Simulador::Impl::listaJson() const {
    json lista = json::array();
    std::lock_guard lock(mutex);
    for (const RequisicaoRecebida& r : recebidas) {
        json cabecalhos = json::object();
        for (const auto& [n, v] : r.cabecalhos)
            cabecalhos[n] = v;
        lista.push_back(json{{"metodo", r.metodo},
                             {"caminho", r.caminho},
                             {"consulta", r.consulta},
                             {"corpo", mascaraSenha(r.corpo)},
                             {"cabecalhos", cabecalhos},
                             {"status", r.status}});
    }
    return lista.dump(2);
}

// The scripting addresses of the program: requests, scripts, grades, pauses.
bool Simulador::Impl::controla(const httplib::Request& req, httplib::Response& res) {
    const std::string& p = req.path;
    if (p.rfind("/_sim/", 0) != 0)
        return false;
    // An object even without a body, because value() throws on anything else; an empty POST thus
    // takes the defaults, such as 5000 ms for a pause.
    json corpo = json::object();
    if (!req.body.empty()) {
        try {
            corpo = json::parse(req.body);
        } catch (const json::exception&) {
            res.status = 400;
            res.set_content(R"({"erro":"JSON inválido"})", "application/json");
            return true;
        }
    }
    res.set_content(R"({"ok":true})", "application/json");
    if (p == "/_sim/requisicoes" && req.method == "GET") {
        res.set_content(listaJson(), "application/json");
    } else if (p == "/_sim/requisicoes" && req.method == "DELETE") {
        std::lock_guard lock(mutex);
        recebidas.clear();
    } else if (p == "/_sim/roteiro" && req.method == "POST") {
        Roteiro r;
        r.status = corpo.value("status", 0);
        r.corpo = corpo.value("corpo", std::string());
        r.tipoConteudo = corpo.value("tipo_conteudo", std::string("application/json"));
        r.atrasoMs = corpo.value("atraso_ms", 0);
        r.fecharConexao = corpo.value("fechar", false);
        r.gotejarMs = std::max(0, corpo.value("gotejar_ms", 0));
        std::lock_guard lock(mutex);
        roteiros.push_back({corpo.value("caminho", std::string("*")), r, corpo.value("vezes", 1)});
    } else if (p == "/_sim/roteiro" && req.method == "DELETE") {
        std::lock_guard lock(mutex);
        roteiros.clear();
    } else if (p == "/_sim/classificacao" && req.method == "POST") {
        std::lock_guard lock(mutex);
        estado.classificacoes[{corpo.value("sequencia", 0), corpo.value("lado", 0)}] =
            Classificacao{corpo.value("gradingId", 0), corpo.value("gradingName", std::string())};
    } else if (p == "/_sim/pausa" && req.method == "POST") {
        // Answered first; then the listener goes away for a while (connections refused).
        pausa(std::max(0, corpo.value("ms", 5000)));
    } else {
        res.status = 404;
        res.set_content(R"({"erro":"endereço de controle desconhecido"})", "application/json");
    }
    return true;
}

void Simulador::Impl::atende(const httplib::Request& req, httplib::Response& res) {
    // Control requests are neither recorded nor matched to scripts, so a "*" script cannot swallow
    // the DELETE that clears it.
    if (controla(req, res))
        return;
    RequisicaoRecebida r;
    r.metodo = req.method;
    r.caminho = req.path;
    // The query is cut from target, as path comes without it: "/a?x=1&y=2" gives "x=1&y=2".
    const size_t interrogacao = req.target.find('?');
    r.consulta = interrogacao == std::string::npos ? std::string() : req.target.substr(interrogacao + 1);
    r.corpo = req.body;
    for (const auto& [n, v] : req.headers) {
        if (n != "REMOTE_ADDR" && n != "REMOTE_PORT" && n != "LOCAL_ADDR" && n != "LOCAL_PORT")
            r.cabecalhos.emplace_back(n, v);
    }
    {
        // Recorded before the answer, so a request delayed or cut off is listed too, with status
        // 0.
        std::lock_guard lock(mutex);
        r.numero = ++recebidasAteAgora;
        recebidas.push_back(r);
        if (eco)
            std::cout << r.metodo << ' ' << req.target << ' ' << mascaraSenha(r.corpo) << std::endl;
    }

    const std::optional<Roteiro> roteiro = proximoRoteiro(r.caminho);
    if (roteiro && roteiro->atrasoMs > 0 && !espera(roteiro->atrasoMs))
        return;
    if (roteiro && roteiro->fecharConexao) {
        // The head promises a body that never comes: the client sees the connection drop.
        res.set_content_provider(64, "application/json",
                                 [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    Resposta resposta;
    if (roteiro && roteiro->status != 0) {
        resposta = Resposta{roteiro->status, roteiro->corpo, roteiro->tipoConteudo};
    } else {
        std::lock_guard lock(mutex);
        resposta = responde(r, estado);
    }
    res.status = resposta.status;
    if (roteiro && roteiro->gotejarMs > 0 && !resposta.corpo.empty()) {
        // The length is announced; each byte waits its turn. A client that gave up makes the
        // next write fail, which ends the answer (and so does the server stopping).
        const int intervalo = roteiro->gotejarMs;
        // Shared because httplib calls the provider after atende has returned.
        auto corpo = std::make_shared<std::string>(std::move(resposta.corpo));
        res.set_content_provider(corpo->size(), resposta.tipoConteudo,
                                 [this, corpo, intervalo, numero = r.numero, status = resposta.status](
                                     size_t posicao, size_t, httplib::DataSink& sink) {
                                     // posicao counts the bytes already sent. The first goes at
                                     // once, so 20 bytes at 500 ms take 19 waits, 9.5 s.
                                     if (posicao > 0 && !espera(intervalo))
                                         return false;
                                     if (!sink.write(corpo->data() + posicao, 1))
                                         return false;
                                     if (posicao + 1 == corpo->size())
                                         respondida(numero, status);
                                     return true;
                                 });
        return;
    }
    res.set_content(resposta.corpo, resposta.tipoConteudo.c_str());
    // Marked before httplib sends the answer, so a client holding it already finds the status in
    // the list.
    respondida(r.numero, resposta.status);
}

Simulador::Simulador(Conta conta) : impl_(std::make_unique<Impl>()) {
    impl_->estado.conta = std::move(conta);
}

// The threads use impl_, so they are joined before it is destroyed.
Simulador::~Simulador() {
    parar();
}

// Stops any earlier run first; its requests and scripts are kept. ativo is set only after the port
// is taken, so a failed start permits no pause.
int Simulador::iniciar(const std::string& host, int porta) {
    parar();
    std::lock_guard trava(impl_->mutexServidor);
    impl_->host = host;
    impl_->porta = porta;
    impl_->ligaTravado();
    impl_->ativo = true;
    return impl_->porta;
}

// The pause thread is joined outside the lock, since it takes mutexServidor itself, and before
// desliga, so it cannot be halfway through a restart when the server is stopped. This waits out
// the rest of a pause under way.
void Simulador::parar() {
    std::thread controle;
    {
        std::lock_guard trava(impl_->mutexServidor);
        impl_->ativo = false;  // a pause under way does not listen again
        controle = std::move(impl_->controle);
    }
    if (controle.joinable())
        controle.join();
    impl_->desliga();
}

// Leaves ativo and porta alone, so retomar comes back on the same port.
void Simulador::pausar() {
    impl_->desliga();
}

void Simulador::retomar() {
    impl_->liga();  // nothing to do when it listens
}

bool Simulador::emPausa() const {
    std::lock_guard trava(impl_->mutexServidor);
    return impl_->pausando;
}

int Simulador::porta() const {
    std::lock_guard trava(impl_->mutexServidor);
    return impl_->porta;
}

std::string Simulador::urlBase() const {
    return "http://" + impl_->host + ":" + std::to_string(impl_->porta);
}

void Simulador::programa(const std::string& caminho, Roteiro roteiro, int vezes) {
    std::lock_guard lock(impl_->mutex);
    impl_->roteiros.push_back({caminho, std::move(roteiro), vezes});
}

void Simulador::limpaRoteiros() {
    std::lock_guard lock(impl_->mutex);
    impl_->roteiros.clear();
}

void Simulador::defineClassificacao(int sequencia, int lado, Classificacao classificacao) {
    std::lock_guard lock(impl_->mutex);
    impl_->estado.classificacoes[{sequencia, lado}] = std::move(classificacao);
}

std::vector<RequisicaoRecebida> Simulador::requisicoes() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->recebidas;
}

std::vector<RequisicaoRecebida> Simulador::requisicoes(const std::string& caminho) const {
    std::vector<RequisicaoRecebida> r;
    std::lock_guard lock(impl_->mutex);
    std::copy_if(impl_->recebidas.begin(), impl_->recebidas.end(), std::back_inserter(r),
                 [&](const RequisicaoRecebida& x) { return x.caminho == caminho; });
    return r;
}

void Simulador::limpaRequisicoes() {
    std::lock_guard lock(impl_->mutex);
    impl_->recebidas.clear();
}

std::string Simulador::requisicoesJson() const {
    return impl_->listaJson();
}

void Simulador::setEcoNoConsole(bool ligado) {
    std::lock_guard lock(impl_->mutex);
    impl_->eco = ligado;
}

// Binding to port 0 makes the kernel choose; getsockname then tells which port it was. Nothing
// holds the port after close, so another process may take it before the caller does.
int portaLivre() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        throw std::runtime_error("ecotrace-sim: socket() falhou");
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    endereco.sin_port = 0;
    socklen_t tamanho = sizeof endereco;
    int porta = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho) == 0)
        porta = ntohs(endereco.sin_port);
    ::close(s);
    if (porta == 0)
        throw std::runtime_error("ecotrace-sim: nenhuma porta livre");
    return porta;
}

}  // namespace korva::ecotrace_sim
