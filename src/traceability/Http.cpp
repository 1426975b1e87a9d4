#include "Http.h"

#include <curl/curl.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

namespace korva::traceability {

namespace {

using Relogio = std::chrono::steady_clock;

struct Transferencia {
    RespostaHttp resposta;
    int tempoLeituraMs = 0;
    int tempoTotalMs = 0;
    Relogio::time_point inicio = Relogio::now();
    Relogio::time_point ultimoMovimento = Relogio::now();
    curl_off_t recebido = 0;
    curl_off_t enviado = 0;
    bool conectado = false;
};

// Any byte in either direction restarts the read time-out.
void movimento(Transferencia* t) {
    t->ultimoMovimento = Relogio::now();
}

size_t recebeCorpo(char* dados, size_t tamanho, size_t n, void* usuario) {
    auto* t = static_cast<Transferencia*>(usuario);
    t->resposta.corpo.append(dados, qsizetype(tamanho * n));
    movimento(t);
    return tamanho * n;
}

size_t recebeCabecalho(char* dados, size_t tamanho, size_t n, void* usuario) {
    auto* t = static_cast<Transferencia*>(usuario);
    const QByteArray linha = QByteArray(dados, qsizetype(tamanho * n)).trimmed();
    // The last status line wins (an interim "100 Continue" comes before the real one).
    if (linha.startsWith("HTTP/"))
        t->resposta.linhaStatus = QString::fromLatin1(linha);
    movimento(t);
    return tamanho * n;
}

// Only notes movement (the body going out); the time-out itself is checked by the loop in
// executaHttp, which wakes often enough to keep it close to the configured value.
int acompanhaProgresso(void* usuario, curl_off_t, curl_off_t recebido, curl_off_t, curl_off_t enviado) {
    auto* t = static_cast<Transferencia*>(usuario);
    if (recebido != t->recebido || enviado != t->enviado) {
        t->recebido = recebido;
        t->enviado = enviado;
        movimento(t);
    }
    return 0;
}

// The connection is up and the request is about to go: the read time-out counts from here.
int conexaoPronta(void* usuario, char*, char*, int, int) {
    auto* t = static_cast<Transferencia*>(usuario);
    t->conectado = true;
    movimento(t);
    return CURL_PREREQFUNC_OK;
}

bool falhaDeConexao(CURLcode codigo) {
    switch (codigo) {
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_OPERATION_TIMEDOUT:  // only the connect time-out is set
            return true;
        default:
            return false;
    }
}

long long decorridoMs(Relogio::time_point desde) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Relogio::now() - desde).count();
}

// The read time-out or the total time ran out: the text of the failure, or empty while neither has.
QString tempoEsgotado(const Transferencia& t) {
    if (t.tempoTotalMs > 0 && decorridoMs(t.inicio) > t.tempoTotalMs) {
        // Still connecting: the server was not reached in time, as a connect time-out says.
        if (!t.conectado)
            return QStringLiteral("Socket Error # %1 Connection timed out after %2 milliseconds")
                .arg(ETIMEDOUT)
                .arg(decorridoMs(t.inicio));
        return QStringLiteral("Read timed out.");
    }
    if (t.conectado && t.tempoLeituraMs > 0 && decorridoMs(t.ultimoMovimento) > t.tempoLeituraMs)
        return QStringLiteral("Read timed out.");
    return {};
}

QString textoDoErro(CURLcode codigo, const char* detalhe, long errno_) {
    const QString texto = QString::fromUtf8(*detalhe ? detalhe : curl_easy_strerror(codigo));
    if (falhaDeConexao(codigo))
        return QStringLiteral("Socket Error # %1 %2").arg(errno_).arg(texto);
    return texto;
}

struct LiberaCurl {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct LiberaMulti {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct LiberaLista {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

RespostaHttp executaHttp(const RequisicaoHttp& requisicao) {
    // libcurl sets itself up on the first handle; later versions do so thread-safely.
    std::unique_ptr<CURL, LiberaCurl> curl(curl_easy_init());
    if (!curl)
        throw ErroTransporte(QStringLiteral("Não foi possível iniciar o cliente HTTP."));
    CURL* c = curl.get();

    Transferencia t;
    t.tempoLeituraMs = requisicao.tempoLeituraMs;
    t.tempoTotalMs = requisicao.tempoTotalMs;
    char detalhe[CURL_ERROR_SIZE] = {};

    std::unique_ptr<curl_slist, LiberaLista> lista;
    auto acrescenta = [&lista](const QByteArray& linha) {
        curl_slist* nova = curl_slist_append(lista.get(), linha.constData());
        if (!nova)
            throw ErroTransporte(QStringLiteral("Sem memória para os cabeçalhos HTTP."));
        (void)lista.release();
        lista.reset(nova);
    };
    for (const auto& [nome, valor] : requisicao.cabecalhos)
        acrescenta(nome + ": " + valor);
    acrescenta("Expect:");  // no 100-continue round trip

    const QByteArray url = requisicao.url.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // The registry speaks HTTP; nothing else is followed or fetched.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, lista.get());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detalhe);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, recebeCorpo);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, recebeCabecalho);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, acompanhaProgresso);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, conexaoPronta);
    curl_easy_setopt(c, CURLOPT_PREREQDATA, &t);
    if (requisicao.tempoConexaoMs > 0)
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(requisicao.tempoConexaoMs));
    if (requisicao.metodo == MetodoHttp::Post) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(requisicao.corpo.size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, requisicao.corpo.constData());
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }

    // The multi interface instead of curl_easy_perform: the loop below wakes at least every
    // 50 ms, so the read time-out and the total time fire close to their values (libcurl's
    // progress callback alone runs too seldom for that). libcurl's own CURLOPT_TIMEOUT_MS is
    // not used for the total: its failure cannot be told from a connect time-out.
    std::unique_ptr<CURLM, LiberaMulti> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), c) != CURLM_OK)
        throw ErroTransporte(QStringLiteral("Não foi possível iniciar o cliente HTTP."));
    struct Retira {  // the easy handle leaves the multi handle before either is freed
        CURLM* m;
        CURL* c;
        ~Retira() { curl_multi_remove_handle(m, c); }
    } retira{multi.get(), c};

    constexpr int esperaMs = 50;
    int ativos = 1;
    t.inicio = Relogio::now();
    for (;;) {
        const CURLMcode mc = curl_multi_perform(multi.get(), &ativos);
        if (mc != CURLM_OK)
            throw ErroTransporte(QString::fromUtf8(curl_multi_strerror(mc)));
        if (ativos == 0)
            break;
        if (requisicao.interromper && requisicao.interromper->load())
            throw EnvioInterrompido();
        if (const QString esgotado = tempoEsgotado(t); !esgotado.isEmpty())
            throw ErroTransporte(esgotado);
        const CURLMcode mp = curl_multi_poll(multi.get(), nullptr, 0, esperaMs, nullptr);
        if (mp != CURLM_OK)
            throw ErroTransporte(QString::fromUtf8(curl_multi_strerror(mp)));
    }

    CURLcode codigo = CURLE_OK;
    int restantes = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi.get(), &restantes)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == c)
            codigo = msg->data.result;
    }
    if (codigo != CURLE_OK) {
        long errno_ = 0;
        curl_easy_getinfo(c, CURLINFO_OS_ERRNO, &errno_);
        throw ErroTransporte(textoDoErro(codigo, detalhe, errno_));
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &t.resposta.status);
    return t.resposta;
}

}  // namespace korva::traceability
