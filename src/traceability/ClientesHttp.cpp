/*
 * Turns each client's stored settings into one RequisicaoHttp and hands it to executaHttp. The
 * classic client raises on a status outside 2xx and returns the body as text; the REST client
 * returns the whole answer and leaves the status to its caller.
 */
#include "ClientesHttp.h"

namespace korva::traceability {

// Without a status line the message is built from the number, such as "HTTP 503".
ErroStatusHttp::ErroStatusHttp(const RespostaHttp& resposta)
    : ErroEcoTrace(resposta.linhaStatus.isEmpty() ? QStringLiteral("HTTP %1").arg(resposta.status)
                                                  : resposta.linhaStatus),
      status_(resposta.status),
      corpo_(resposta.corpo) {}

QString ClienteHttpClassico::get(const QString& url) {
    RequisicaoHttp r;
    r.metodo = MetodoHttp::Get;
    r.url = url;
    // Recorded before the request goes out, so it stays even when the request raises.
    metodo_ = MetodoHttp::Get;
    return executa(std::move(r));
}

QString ClienteHttpClassico::post(const QString& url, const QByteArray& corpo) {
    RequisicaoHttp r;
    r.metodo = MetodoHttp::Post;
    r.url = url;
    r.corpo = corpo;
    metodo_ = MetodoHttp::Post;
    return executa(std::move(r));
}

QString ClienteHttpClassico::executa(RequisicaoHttp requisicao) {
    requisicao.cabecalhos = cabecalhos_;
    requisicao.tempoConexaoMs = prazos_.conexaoMs;
    requisicao.tempoLeituraMs = prazos_.leituraMs;
    requisicao.tempoTotalMs = prazos_.totalMs;
    requisicao.interromper = interromper_;
    const RespostaHttp resposta = executaHttp(requisicao);
    if (resposta.status < 200 || resposta.status > 299)
        throw ErroStatusHttp(resposta);
    return QString::fromUtf8(resposta.corpo);
}

// Assigning a fresh client also resets the limits, hence the copy kept aside.
void ClienteRest::reinicia() {
    const PrazosHttp prazos = prazos_;
    *this = ClienteRest();
    prazos_ = prazos;
}

// "base/" and "//recurso" give "base/recurso"; an empty resource leaves "base/".
QString ClienteRest::url() const {
    QString base = baseUrl_;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QString recurso = recurso_;
    while (recurso.startsWith(QLatin1Char('/')))
        recurso.remove(0, 1);
    return base + QLatin1Char('/') + recurso;
}

RespostaHttp ClienteRest::executa() {
    RequisicaoHttp r;
    r.metodo = metodo_;
    r.url = url();
    r.tempoConexaoMs = prazos_.conexaoMs;
    r.tempoLeituraMs = prazos_.leituraMs;
    r.tempoTotalMs = prazos_.totalMs;
    if (!token_.isEmpty())
        r.cabecalhos.append({"Authorization", "Bearer " + token_.toUtf8()});
    // A body left from an earlier POST is not sent with another method.
    if (metodo_ == MetodoHttp::Post) {
        if (!tipoCorpo_.isEmpty())
            r.cabecalhos.append({"Content-Type", tipoCorpo_});
        r.corpo = corpo_;
    }
    return executaHttp(r);
}

}  // namespace korva::traceability
