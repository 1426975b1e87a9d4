#pragma once
// The two HTTP clients of the traceability client.
//
// ClienteHttpClassico talks to the traceability API: 1000 ms to connect, 1000 ms of silence and
// 3000 ms in all at most, custom headers replaced before every request, and a method that stays
// as the last request or an operation left it. An answer with an error status raises
// ErroStatusHttp.
//
// ClienteRest talks to the grading API: a base URL and a resource joined with one "/", an
// optional bearer token, 3 s to connect and 5 s in all, and every status answered to the caller.
//
// The totals bound what a reading can wait for the service (docs/traceability.md, "When the
// service misbehaves"): the station calls it on the operator's thread, between the badge and
// the screen being ready for the next one. Each client starts with its own limits; the station
// may give it others read from korva.conf ([rastreabilidade], docs/configuration.md).

#include "Http.h"

namespace korva::traceability {

// What one request may wait: to connect, in silence, and in all.
struct PrazosHttp {
    int conexaoMs;
    int leituraMs;
    int totalMs;
    bool operator==(const PrazosHttp&) const = default;
};

// The service answered with a status outside 2xx. The message is the status line.
class ErroStatusHttp : public ErroEcoTrace {
  public:
    ErroStatusHttp(const RespostaHttp& resposta);
    long status() const { return status_; }
    const QByteArray& corpo() const { return corpo_; }

  private:
    long status_;
    QByteArray corpo_;
};

class ClienteHttpClassico {
  public:
    static constexpr int kTempoConexaoMs = 1000;
    static constexpr int kTempoLeituraMs = 1000;
    static constexpr int kTempoTotalMs = 3000;
    static constexpr PrazosHttp kPrazos{kTempoConexaoMs, kTempoLeituraMs, kTempoTotalMs};

    const PrazosHttp& prazos() const { return prazos_; }
    void setPrazos(const PrazosHttp& prazos) { prazos_ = prazos; }

    // A flag another thread sets to cut the request under way short (EnvioInterrompido).
    void setInterromper(const std::atomic<bool>* interromper) { interromper_ = interromper; }

    void limpaCabecalhos() { cabecalhos_.clear(); }
    void adicionaCabecalho(const QByteArray& nome, const QByteArray& valor) {
        cabecalhos_.append({nome, valor});
    }

    MetodoHttp metodo() const { return metodo_; }
    void setMetodo(MetodoHttp m) { metodo_ = m; }

    // Both answer the body as text (UTF-8).
    QString get(const QString& url);
    QString post(const QString& url, const QByteArray& corpo);

  private:
    QString executa(RequisicaoHttp requisicao);

    CabecalhosHttp cabecalhos_;
    MetodoHttp metodo_ = MetodoHttp::Get;
    PrazosHttp prazos_ = kPrazos;
    const std::atomic<bool>* interromper_ = nullptr;
};

class ClienteRest {
  public:
    // Waits of the REST client. The module sets none; a REST client's usual defaults (a minute
    // to connect and a minute of silence) would hold the line for minutes at every badge while
    // the grading API hangs, so these are ours: 3 s to connect and 5 s for the whole exchange
    // (the silence limit is the same 5 s, so the total is what cuts).
    static constexpr int kTempoConexaoMs = 3000;
    static constexpr int kTempoLeituraMs = 5000;
    static constexpr int kTempoTotalMs = 5000;
    static constexpr PrazosHttp kPrazos{kTempoConexaoMs, kTempoLeituraMs, kTempoTotalMs};

    const PrazosHttp& prazos() const { return prazos_; }
    void setPrazos(const PrazosHttp& prazos) { prazos_ = prazos; }

    void reinicia();  // back to its defaults: no URL, resource, token or body; the limits stay

    void setBaseUrl(const QString& url) { baseUrl_ = url; }
    void setRecurso(const QString& recurso) { recurso_ = recurso; }
    void setMetodo(MetodoHttp m) { metodo_ = m; }
    void setTokenPortador(const QString& token) { token_ = token; }
    void setCorpo(const QByteArray& corpo, const QByteArray& tipo) {
        corpo_ = corpo;
        tipoCorpo_ = tipo;
    }

    // The base URL and the resource joined with exactly one "/".
    QString url() const;
    RespostaHttp executa();

  private:
    QString baseUrl_;
    QString recurso_;
    MetodoHttp metodo_ = MetodoHttp::Get;
    QString token_;
    QByteArray corpo_;
    QByteArray tipoCorpo_;
    PrazosHttp prazos_ = kPrazos;
};

}  // namespace korva::traceability
