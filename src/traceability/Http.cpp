#include "Http.h"

#include <curl/curl.h>

#include <chrono>
#include <cstring>
#include <memory>

namespace korva::traceability {

namespace {

using Relogio = std::chrono::steady_clock;

struct Transferencia {
    RespostaHttp resposta;
    int tempoLeituraMs = 0;
    Relogio::time_point ultimoMovimento = Relogio::now();
    curl_off_t recebido = 0;
    curl_off_t enviado = 0;
    bool conectado = false;
    bool leituraExpirou = false;
};

size_t recebeCorpo(char* dados, size_t tamanho, size_t n, void* usuario) {
    auto* t = static_cast<Transferencia*>(usuario);
    t->resposta.corpo.append(dados, qsizetype(tamanho * n));
    return tamanho * n;
}

size_t recebeCabecalho(char* dados, size_t tamanho, size_t n, void* usuario) {
    auto* t = static_cast<Transferencia*>(usuario);
    const QByteArray linha = QByteArray(dados, qsizetype(tamanho * n)).trimmed();
    // The last status line wins (an interim "100 Continue" comes before the real one).
    if (linha.startsWith("HTTP/"))
        t->resposta.linhaStatus = QString::fromLatin1(linha);
    return tamanho * n;
}

// The read time-out: the connection is up and nothing has moved for longer than allowed.
int acompanhaProgresso(void* usuario, curl_off_t, curl_off_t recebido, curl_off_t, curl_off_t enviado) {
    auto* t = static_cast<Transferencia*>(usuario);
    const Relogio::time_point agora = Relogio::now();
    if (!t->conectado || recebido != t->recebido || enviado != t->enviado) {
        t->recebido = recebido;
        t->enviado = enviado;
        t->ultimoMovimento = agora;
        return 0;
    }
    if (t->tempoLeituraMs > 0 &&
        std::chrono::duration_cast<std::chrono::milliseconds>(agora - t->ultimoMovimento).count() >
            t->tempoLeituraMs) {
        t->leituraExpirou = true;
        return 1;  // aborts the transfer
    }
    return 0;
}

// The connection is up and the request is about to go: the read time-out counts from here.
int conexaoPronta(void* usuario, char*, char*, int, int) {
    auto* t = static_cast<Transferencia*>(usuario);
    t->conectado = true;
    t->ultimoMovimento = Relogio::now();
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

QString textoDoErro(CURLcode codigo, const char* detalhe, long errno_, bool leituraExpirou) {
    if (codigo == CURLE_ABORTED_BY_CALLBACK && leituraExpirou)
        return QStringLiteral("Read timed out.");
    const QString texto = QString::fromUtf8(*detalhe ? detalhe : curl_easy_strerror(codigo));
    if (falhaDeConexao(codigo))
        return QStringLiteral("Socket Error # %1 %2").arg(errno_).arg(texto);
    return texto;
}

struct LiberaCurl {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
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

    const CURLcode codigo = curl_easy_perform(c);
    if (codigo != CURLE_OK) {
        long errno_ = 0;
        curl_easy_getinfo(c, CURLINFO_OS_ERRNO, &errno_);
        throw ErroTransporte(textoDoErro(codigo, detalhe, errno_, t.leituraExpirou));
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &t.resposta.status);
    return t.resposta;
}

}  // namespace korva::traceability
