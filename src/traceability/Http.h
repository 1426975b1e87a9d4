#pragma once
// One HTTP exchange over libcurl, synchronous, with the failures told apart the way the
// traceability client needs them: the service answered with an error status, or the exchange
// itself failed (and then whether the server could not be reached at all).
//
// Certificates of https addresses are always verified (libcurl's default; never turned off).

#include "Erros.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>

namespace korva::traceability {

enum class MetodoHttp { Get, Post };

using CabecalhosHttp = QList<QPair<QByteArray, QByteArray>>;

struct RequisicaoHttp {
    MetodoHttp metodo = MetodoHttp::Get;
    QString url;
    CabecalhosHttp cabecalhos;
    QByteArray corpo;        // POST only
    int tempoConexaoMs = 0;  // 0: the library's default
    int tempoLeituraMs = 0;  // longest wait for data once connected; 0: no limit
    // Longest the whole exchange may take, from the start (connection included) to the last
    // byte of the answer; 0: no limit. A server that keeps the read time-out from firing by
    // sending a byte now and then is cut here.
    int tempoTotalMs = 0;
    // Set by another thread to give up at once (a sender stopping); null: never.
    const std::atomic<bool>* interromper = nullptr;
};

struct RespostaHttp {
    long status = 0;
    QString linhaStatus;  // "HTTP/1.1 404 Not Found"
    QByteArray corpo;
};

// The exchange failed. A server that could not be reached (refused, unknown host, no answer
// to the connection within the time-out) gives a text with "Socket Error" in it, as the
// system's messages expect; a read time-out, or the total time running out once connected,
// gives "Read timed out."; anything else the transport's own text.
class ErroTransporte : public ErroEcoTrace {
  public:
    using ErroEcoTrace::ErroEcoTrace;
};

// The exchange was given up because the caller asked (RequisicaoHttp::interromper).
class EnvioInterrompido : public ErroTransporte {
  public:
    EnvioInterrompido() : ErroTransporte(QStringLiteral("Envio interrompido.")) {}
};

// Answers every status; raises ErroTransporte when there was no complete answer.
RespostaHttp executaHttp(const RequisicaoHttp& requisicao);

}  // namespace korva::traceability
