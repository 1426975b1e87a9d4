// A send from the queue: the same request and log row as the operation's own attempts, one
// attempt at a time, the queue row updated by the statement that writes the log row.

#include "FMXEcoTrace.h"
#include "FMXRecursosAPI.h"
#include "FilaIntegracao.h"
#include "JsonErro.h"
#include "LogEcotrace.h"
#include "data/DatabaseError.h"

#include <QElapsedTimer>

#include <algorithm>

namespace korva::traceability {

namespace {

using R = TFMXRecursosAPI;

struct Operacao {
    TIntegracao tipo;
    QString (TFMXRecursosAPI::*busca)();
    // The log row of a send whose body could not be made.
    QString textoSemJson;
    QString mensagemSemJson;
};

std::optional<Operacao> operacao(const QString& nome) {
    if (nome == QLatin1String(kOperacaoClassificacao))
        return Operacao{TIntegracao::tiClassificacaoAbate, &R::EnviaClassificacaoAbate, QString(), QString()};
    if (nome == QLatin1String(kOperacaoPesoResgate))
        return Operacao{TIntegracao::tiPesoResgate, &R::AtualizaPesoResgate,
                        QStringLiteral("Problema com a geração do JSON em AtualizaPesoResgateMETODO"),
                        QStringLiteral("Não foi possível gerar o JSON em AtualizaPesoResgateMETODO.")};
    return std::nullopt;
}

}  // namespace

ResultadoEnvioFila TFMXEcoTrace::EnviaPendenteMETODO(const EnvioFila& envio, qint64 esperaMs) {
    identificador_ = envio.identificador;
    BaixaFila baixa;
    baixa.id = envio.id;
    // Due again one pause after the attempt began: by the time its sender has paused as long, it
    // is due, and the oldest send goes first again.
    QElapsedTimer tentativa;
    tentativa.start();
    const auto falha = [&](const QString& erro, const QString& resposta) {
        baixa.erro = erro;
        baixa.esperaMs = std::max<qint64>(0, esperaMs - tentativa.elapsed());
        GravaLogEcotraceComBaixa(vinculo_, contextoLog(), envio.corpo, resposta, baixa);
        return ResultadoEnvioFila{false, erro};
    };

    const std::optional<Operacao> op = operacao(envio.operacao);
    if (!op)
        return falha(QStringLiteral("Operação desconhecida: ") + envio.operacao, QString());
    try {
        // A resource missing from the registry stops here, before anything is sent; like the
        // operation's own call, it leaves no log row.
        (diretorio().*op->busca)();
    } catch (const data::DatabaseError&) {
        throw;
    } catch (const std::exception& e) {
        return falha(mensagemDe(e), QString());
    }
    if (envio.corpo.isEmpty()) {
        // As the operation does with a body it cannot make: its log row, and nothing sent.
        baixa.entregue = true;
        GravaLogEcotraceComBaixa(vinculo_, contextoLog(), op->textoSemJson,
                                 MontaJSONErro(op->mensagemSemJson), baixa);
        return {true, QString()};
    }
    try {
        http_.setMetodo(MetodoHttp::Post);
        const QString token = AutenticacaoExceptionEcoTraceMETODO();
        despacha(op->tipo, op->busca);
        ExecutaRequisicao(token, envio.corpo);
    } catch (const data::DatabaseError&) {
        throw;
    } catch (const std::exception& e) {
        if (interromper_ && interromper_->load())
            throw;
        const QString erro = mensagemDe(e);
        return falha(erro, MontaJSONErro(erro));
    }
    baixa.entregue = true;
    GravaLogEcotraceComBaixa(vinculo_, contextoLog(), envio.corpo, msgRetorno_, baixa);
    return {true, QString()};
}

}  // namespace korva::traceability
