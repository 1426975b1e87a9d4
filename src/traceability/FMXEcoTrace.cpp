/*
 * Carries one request from binding to log row. An operation gives tentativas a body, a token
 * function and a send function; the send function calls despacha for the kind and address and then
 * one of the two request methods, which leaves the answer in msgRetorno_ for the log. The steps
 * pass their results through members, so despacha must run before the send, and one object cannot
 * run two operations at the same time.
 */
#include "FMXEcoTrace.h"

#include "FMXAutenticacao.h"
#include "FMXRecursosAPI.h"
#include "JsonErro.h"
#include "JsonValor.h"
#include "LogEcotrace.h"
#include "TextosEcoTrace.h"

namespace korva::traceability {

TFMXEcoTrace::TFMXEcoTrace(const QString&, int) {}

// Defined here, where TFMXRecursosAPI is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
TFMXEcoTrace::~TFMXEcoTrace() = default;

void TFMXEcoTrace::setSQLConexao(data::Connection* conexao) {
    if (vinculo_.setConexao(conexao))
        trocaDiretorio();
}

void TFMXEcoTrace::setDataBaseNameLog(const QString& nome) {
    if (vinculo_.setNomeBanco(nome))
        trocaDiretorio();
}

void TFMXEcoTrace::trocaDiretorio() {
    recursos_ = std::make_unique<TFMXRecursosAPI>(vinculo_, QStringLiteral("ECOTRACE"), idApi_);
}

// Operations reach the directory through here, so a client without a binding raises a readable
// error instead of using a null pointer.
TFMXRecursosAPI& TFMXEcoTrace::diretorio() {
    if (!recursos_)
        throw ErroEcoTrace(QStringLiteral("Conexão com o banco de dados não informada."));
    return *recursos_;
}

ContextoLog TFMXEcoTrace::contextoLog() const {
    ContextoLog c;
    // The id is 0 while there is no directory, so a context can be built even before a binding is
    // set.
    c.idIntegracao = recursos_ ? recursos_->ULTIMOIDINTEGRACAO() : 0;
    c.tipo = tipo_;
    c.isDBX = vinculo_.isDBX();
    c.identificador = identificador_;
    c.seqCodBarras = seqCodBarras_;
    c.bandaCodBarras = bandaCodBarras_;
    c.loteCodBarras = loteCodBarras_;
    return c;
}

void TFMXEcoTrace::GravaLogEcotrace(const QString& envio, const QString& resposta) {
    traceability::GravaLogEcotrace(vinculo_, contextoLog(), envio, resposta);
}

void TFMXEcoTrace::despacha(TIntegracao tipo, QString (TFMXRecursosAPI::*busca)()) {
    // The kind is set before the lookup, so if the lookup raises, the log row of that failure
    // already carries the new kind.
    tipo_ = tipo;
    endereco_ = (diretorio().*busca)();
}

void TFMXEcoTrace::ExecutaRequisicao(const QString& token, const QString& texto) {
    http_.limpaCabecalhos();
    http_.adicionaCabecalho("Cache-Control", "no-cache");
    http_.adicionaCabecalho("Content-type", "application/json");
    http_.adicionaCabecalho("x-access-token", token.toUtf8());
    QString mensagem;
    try {
        // A GET carries the text as the query string after "?", any other method as a UTF-8 body.
        if (http_.metodo() == MetodoHttp::Get)
            msgRetorno_ = http_.get(endereco_ + QLatin1Char('?') + texto);
        else
            msgRetorno_ = http_.post(endereco_, texto.toUtf8());
        return;
    } catch (const ErroStatusHttp& e) {
        mensagem = mensagemDoCorpoDeErro(QString::fromUtf8(e.corpo()));
    } catch (const ErroTransporte& e) {
        mensagem = trocaSocketError(e.mensagem());
    }
    // Reached only after one of the two handled failures; other exception types pass through
    // unchanged. tipo_ must be current here, since it decides whether the operator's notice is put
    // in front.
    if (tipo_ == TIntegracao::tiEscalaAbate)
        mensagem = QStringLiteral(
                       "Não foi possível fechar a Escala de Abate porque houve falha na comunicação! "
                       "Por favor, contacte o Setor de TI!\r") +
                   mensagem;
    throw ErroEcoTrace(mensagem);
}

void TFMXEcoTrace::ExecutaRequisicaoREST(const QString& token, const QString& consulta) {
    rest_.reinicia();
    const TFMXAutenticacao credenciais(vinculo_, codigoEmpresa_, QStringLiteral("ECOTRACE"), idApi_);
    rest_.setBaseUrl(credenciais.BASEURL);
    rest_.setTokenPortador(token);
    rest_.setMetodo(MetodoHttp::Get);
    rest_.setRecurso(endereco_ + QLatin1Char('?') + consulta);
    const RespostaHttp resposta = rest_.executa();
    const QString conteudo = QString::fromUtf8(resposta.corpo);
    // Only 200 counts as success; a 201 or 204 raises too.
    if (resposta.status != 200) {
        const QString inicio = QStringLiteral("O Serviço (%1) falhou. Código: %2 Mensagem: ")
                                   .arg(endereco_)
                                   .arg(resposta.status);
        if (conteudo.isEmpty())
            throw ErroEcoTrace(inicio + QStringLiteral("Erro desconhecido"));
        // An error answer that is not JSON fails here with the reader's own text.
        throw ErroEcoTrace(inicio +
                           JsonValor::lerObjeto(conteudo).membro(QStringLiteral("message")).comoTexto());
    }
    msgRetorno_ = conteudo;
}

// The token request is inside the try, so its failure uses up an attempt just as a failed send
// does. If the token fails first, the send fails next and the third attempt works, the log gets
// three rows and the result is true.
bool TFMXEcoTrace::tentativas(const QString& envio, const Token& token, const Envio& envia,
                              std::exception_ptr* ultimoErro) {
    std::exception_ptr ultimo;
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        try {
            const QString tk = token();
            envia(tk, envio);
            GravaLogEcotrace(envio, msgRetorno_);
            return true;
        } catch (const std::exception& e) {
            GravaLogEcotrace(envio, MontaJSONErro(mensagemDe(e)));
            // Keeps the exception with its own type after the handler ends, so that a caller can
            // raise it again.
            ultimo = std::current_exception();
        }
    }
    if (ultimoErro)
        *ultimoErro = ultimo;
    return false;
}

// The function holds this, so it must not outlive the client. It looks the address up again on
// each attempt.
TFMXEcoTrace::Envio TFMXEcoTrace::envioClassico(TIntegracao tipo, QString (TFMXRecursosAPI::*busca)()) {
    return [this, tipo, busca](const QString& token, const QString& texto) {
        despacha(tipo, busca);
        ExecutaRequisicao(token, texto);
    };
}

}  // namespace korva::traceability
