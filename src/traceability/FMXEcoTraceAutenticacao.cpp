// The three token requests of the traceability client. None keeps its token: every attempt of
// every operation asks again, reading the credentials from the registry each time.

#include "Erros.h"
#include "FMXAutenticacao.h"
#include "FMXEcoTrace.h"
#include "JsonErro.h"
#include "JsonValor.h"
#include "TextosEcoTrace.h"

namespace korva::traceability {

namespace {

const QString kEcotrace = QStringLiteral("ECOTRACE");
const QString kCaminhoAutenticacao = QStringLiteral("/Ecotrace/Autenticacao");

// The body holds the password in plain text, which is why error texts that might quote it go
// through mascaraSenha before they are logged or raised.
QByteArray corpoAutenticacao(const TFMXAutenticacao& credenciais) {
    JsonValor o = JsonValor::objeto();
    o.adiciona(QStringLiteral("cnpj"), JsonValor::texto(credenciais.CNPJ));
    o.adiciona(QStringLiteral("email"), JsonValor::texto(credenciais.EMAIL));
    o.adiciona(QStringLiteral("password"), JsonValor::texto(credenciais.SENHA));
    return o.json().toUtf8();
}

// The headers of both traceability token requests.
void preparaPedidoDeToken(ClienteHttpClassico& http) {
    http.limpaCabecalhos();
    http.adicionaCabecalho("Cache-Control", "no-cache");
    http.adicionaCabecalho("Content-Type", "application/json");
}

// Raises ErroJson when the answer is not a JSON object or has no "token" member.
QString tokenDaResposta(const QString& resposta) {
    return JsonValor::lerObjeto(resposta).membro(QStringLiteral("token")).comoTexto();
}

}  // namespace

// Unlike the other two, this one logs a failed request and tries again, then reports failure with
// an empty token. Reading the credentials and reading the token lie outside the try, so failures
// there still reach the caller.
QString TFMXEcoTrace::AutenticacaoEcoTraceMETODO() {
    preparaPedidoDeToken(http_);
    const TFMXAutenticacao credenciais(vinculo_, codigoEmpresa_, kEcotrace, 0);
    const QByteArray corpo = corpoAutenticacao(credenciais);

    QString resposta;
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        try {
            resposta = http_.post(credenciais.BASEURL + kCaminhoAutenticacao, corpo);
            break;
        } catch (const std::exception& e) {
            // The log row gets a fixed sentence in place of the request body, which keeps the
            // password out of it; the error text is masked for the same reason.
            GravaLogEcotrace(
                QStringLiteral("Não foi possível autenticar o serviço. Verifique as credenciais "
                               "cadastradas. "),
                montaJSONErroAutenticacao(mascaraSenha(trocaSocketError(mensagemDe(e)), credenciais.SENHA)));
        }
    }
    if (resposta.isEmpty())
        return QString();
    return tokenDaResposta(resposta);
}

QString TFMXEcoTrace::AutenticacaoExceptionEcoTraceMETODO() {
    preparaPedidoDeToken(http_);
    // With id 0 the account is found by the name, whatever idApi_ holds.
    const TFMXAutenticacao credenciais(vinculo_, codigoEmpresa_, kEcotrace, 0);
    const QByteArray corpo = corpoAutenticacao(credenciais);
    const QString falhou = QStringLiteral("Autenticação falhou: ");
    try {
        const QString resposta = http_.post(credenciais.BASEURL + kCaminhoAutenticacao, corpo);
        // An empty answer gives an empty token without raising. An unreadable one raises inside
        // this try, so the last handler adds the prefix and masks it.
        return resposta.isEmpty() ? QString() : tokenDaResposta(resposta);
    } catch (const ErroStatusHttp& e) {
        const QString texto = QString::fromUtf8(e.corpo());
        // The prefixed body is the fallback. An "error" member replaces it whole, prefix included,
        // and wins over "message": with "error" x and "message" y the text is just x.
        QString mensagem = falhou + texto;
        try {
            const JsonValor o = JsonValor::lerObjeto(texto);
            if (o.contem(QStringLiteral("error")))
                mensagem = o.membro(QStringLiteral("error")).comoTexto();
            else if (o.contem(QStringLiteral("message")))
                mensagem = o.membro(QStringLiteral("message")).comoTexto();
        } catch (const ErroJson&) {
            // not JSON: the body itself
        }
        // A service may quote the request, password and all, in its error answer.
        throw ErroEcoTrace(mascaraSenha(mensagem, credenciais.SENHA));
    } catch (const std::exception& e) {
        // Takes transport failures and token answers that cannot be read. The exception raised by
        // the handler above does not come here, because handlers of the same try do not catch each
        // other's.
        throw ErroEcoTrace(mascaraSenha(falhou + trocaSocketError(mensagemDe(e)), credenciais.SENHA));
    }
}

// Uses the registry row of idApi_ and sends e-mail and password only, without the CNPJ. The status
// has to be checked here, because this client returns it with the answer.
QString TFMXEcoTrace::AutenticacaoExceptionEcoTraceMETODO_IA() {
    rest_.reinicia();
    const TFMXAutenticacao credenciais(vinculo_, codigoEmpresa_, kEcotrace, idApi_);
    JsonValor o = JsonValor::objeto();
    o.adiciona(QStringLiteral("email"), JsonValor::texto(credenciais.EMAIL));
    o.adiciona(QStringLiteral("password"), JsonValor::texto(credenciais.SENHA));
    rest_.setBaseUrl(credenciais.BASEURL);
    rest_.setRecurso(QStringLiteral("/auth/get-token"));
    rest_.setMetodo(MetodoHttp::Post);
    rest_.setCorpo(o.json().toUtf8(), "application/json");
    const RespostaHttp resposta = rest_.executa();
    const QString conteudo = QString::fromUtf8(resposta.corpo);
    if (resposta.status != 200) {
        const QString inicio =
            QStringLiteral("Autenticação falhou. Código: %1 Mensagem: ").arg(resposta.status);
        if (conteudo.isEmpty())
            throw ErroEcoTrace(inicio + QStringLiteral(" Erro desconhecido"));
        QString mensagem;
        try {
            mensagem = JsonValor::lerObjeto(conteudo).membro(QStringLiteral("message")).comoTexto();
        } catch (const ErroJson& e) {
            // An error answer that is not JSON, or has no "message", ends here. It is raised again
            // as ErroJson, with the password masked but without the status prefix.
            throw ErroJson(mascaraSenha(e.mensagem(), credenciais.SENHA));
        }
        throw ErroEcoTrace(mascaraSenha(inicio + mensagem, credenciais.SENHA));
    }
    return tokenDaResposta(conteudo);
}

}  // namespace korva::traceability
