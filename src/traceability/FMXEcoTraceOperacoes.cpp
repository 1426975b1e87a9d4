// The nine operations of the traceability client. Each one is the shared attempt loop with
// its own resource, body and particulars.

#include "DataSetJson.h"
#include "FMXEcoTrace.h"
#include "FMXRecursosAPI.h"
#include "JsonErro.h"
#include "data/DataSet.h"

namespace korva::traceability {

namespace {

using R = TFMXRecursosAPI;

const QString kSemJsonPeso = QStringLiteral("Problema com a geração do JSON em AtualizaPesoResgateMETODO");
const QString kMensagemSemJsonPeso =
    QStringLiteral("Não foi possível gerar o JSON em AtualizaPesoResgateMETODO.");

}  // namespace

// Sends one request per row. It does not go back to the first row, so the caller chooses where to
// start, and the dataset ends after its last row. The result is true when at least one row got
// through: with three rows and one refused three times it is still true, and only the log shows
// the refusal. A row that does not convert raises and ends the run, with the earlier rows already
// sent.
bool TFMXEcoTrace::EnviaClassificaoAbateEcotraceMETODO(data::DataSet* dataSet) {
    diretorio().EnviaClassificacaoAbate();  // a missing resource stops here, before anything is sent
    http_.setMetodo(MetodoHttp::Post);
    if (!dataSet)
        return false;
    const TabelaMapaJSON& mapa = mapasJSON().MAPA_CLASSIFICACAO_ABATE;
    const Token token = [this] { return AutenticacaoExceptionEcoTraceMETODO(); };
    const Envio envio = envioClassico(TIntegracao::tiClassificacaoAbate, &R::EnviaClassificacaoAbate);
    bool algumaAceita = false;
    // From the current row to the last, each with three attempts of its own.
    while (!dataSet->eof()) {
        const QString corpo = DataSetParaJSONObjeto(dataSet, mapa);
        if (tentativas(corpo, token, envio))
            algumaAceita = true;
        dataSet->next();
    }
    return algumaAceita;
}

// Looks the resource up first, so a missing one raises before a body is built or a token asked
// for. A null dataset is not an error here: it gives an empty body, which is logged and answered
// with false.
bool TFMXEcoTrace::operacaoDeUmaLinha(data::DataSet* dataSet, const TabelaMapaJSON& mapa, TIntegracao tipo,
                                      QString (TFMXRecursosAPI::*busca)(), const QString& textoSemJson,
                                      const QString& mensagemSemJson) {
    (diretorio().*busca)();
    const QString corpo = DataSetParaJSONObjeto(dataSet, mapa);
    if (corpo.isEmpty()) {
        GravaLogEcotrace(textoSemJson, MontaJSONErro(mensagemSemJson));
        return false;
    }
    // POST: the token request right before leaves the client on it.
    return tentativas(
        corpo, [this] { return AutenticacaoExceptionEcoTraceMETODO(); }, envioClassico(tipo, busca));
}

bool TFMXEcoTrace::AtualizaPesoResgateEcotraceMETODO(data::DataSet* dataSet) {
    // Only the current row goes, whatever else the dataset holds.
    return operacaoDeUmaLinha(dataSet, mapasJSON().MAPA_PESO_RESGATE, TIntegracao::tiPesoResgate,
                              &R::AtualizaPesoResgate, kSemJsonPeso, kMensagemSemJsonPeso);
}

// Sends the current row only, through the same path as the rescue weight but with its own table
// and address.
bool TFMXEcoTrace::AtualizaPesoEcotraceMETODO(data::DataSet* dataSet) {
    return operacaoDeUmaLinha(dataSet, mapasJSON().MAPA_ATUALIZA_PESO, TIntegracao::tiAtualizaPeso,
                              &R::AtualizaPeso, kSemJsonPeso, kMensagemSemJsonPeso);
}

bool TFMXEcoTrace::CancelaPesoEcotraceMETODO(data::DataSet* dataSet) {
    diretorio().CancelaPeso();
    http_.setMetodo(MetodoHttp::Post);
    // Must come before last(), which would otherwise be called on a null pointer. The caller's
    // dataset stays on its last row afterwards.
    if (!dataSet)
        return false;
    dataSet->last();  // the last row, not the current one
    const QString corpo = DataSetParaJSONObjeto(dataSet, mapasJSON().MAPA_CANCELA_PESO);
    return tentativas(
        corpo, [this] { return AutenticacaoExceptionEcoTraceMETODO(); },
        envioClassico(TIntegracao::tiCancelaPeso, &R::CancelaPeso));
}

// Takes no dataset and sends an empty body. The token request has its own three attempts and logs
// its failures, but the send itself is made once, outside tentativas.
bool TFMXEcoTrace::CancelaPesoMortoEcotraceMETODO() {
    diretorio().CancelaPesoMorto();
    http_.setMetodo(MetodoHttp::Post);
    const QString token = AutenticacaoEcoTraceMETODO();
    if (token.isEmpty()) {
        GravaLogEcotrace(QStringLiteral("Problema com a geração do Token"), msgRetorno_);
        return false;
    }
    // The answer is kept but not logged; a failure reaches the caller.
    despacha(TIntegracao::tiCancelaPesoMorto, &R::CancelaPesoMorto);
    ExecutaRequisicao(token, QString());
    return true;
}

// Fails in two ways that a caller must both handle: trouble while preparing the body is logged and
// gives false, while a send that fails three times raises.
bool TFMXEcoTrace::EnviaCorrelacionamentoAbateEcotraceMETODO(data::DataSet* dataSet) {
    const QString textoSemJson =
        QStringLiteral("Problema com a geração do JSON em EnviaCorrelacionamentoAbateMETODO");
    QString corpo;
    // The resource lookup is inside the try, unlike in the other operations, so a missing resource
    // or binding also becomes a log row and false.
    try {
        diretorio().EnviaCorrelacionamentoAbate();
        http_.setMetodo(MetodoHttp::Post);
        corpo = DataSetParaJSONObjeto(dataSet, mapasJSON().MAPA_CORRELACIONAMENTO);
    } catch (const std::exception& e) {
        GravaLogEcotrace(textoSemJson, montaJSONErroSucessoTexto(mensagemDe(e)));
        return false;
    }
    if (corpo.isEmpty()) {
        GravaLogEcotrace(textoSemJson,
                         montaJSONErroSucessoTexto(QStringLiteral(
                             "Não foi possível gerar o JSON em EnviaCorrelacionamentoAbateMETODO.")));
        return false;
    }
    std::exception_ptr ultimo;
    if (tentativas(
            corpo, [this] { return AutenticacaoExceptionEcoTraceMETODO(); },
            envioClassico(TIntegracao::tiCorrelacionamento, &R::EnviaCorrelacionamentoAbate), &ultimo))
        return true;
    // ultimo cannot be null here: tentativas answers false only after three failures, and each of
    // them stores its exception.
    std::rethrow_exception(ultimo);  // this operation hands its last failure to the caller
}

// Starts at the first row wherever the dataset stands, and asks for one bar code per row. The
// result is true once any row has had its answer stored and logged.
bool TFMXEcoTrace::SolicitaCodigoBarrasEcotraceMETODO(data::DataSet* dataSet) {
    if (!dataSet)
        return false;
    bool algumaResposta = false;
    dataSet->first();
    while (!dataSet->eof()) {
        QString objeto;
        // A row that does not convert ends the whole run, not just that row; the result then
        // reflects the rows before it.
        try {
            objeto = DataSetParaJSONObjeto(dataSet, mapasJSON().MAPA_CODIGO_BARRAS);
        } catch (const std::exception& e) {
            GravaLogEcotrace(
                QStringLiteral("Ocorreu uma exceção na rotina de \"SolicitaCodigoBarrasEcotraceMETODO\". "),
                MontaJSONErro(mensagemDe(e)));
            return algumaResposta;
        }
        // The loop is written out instead of using tentativas because the answer must also be
        // stored between the send and its log row.
        for (int tentativa = 0; tentativa < 3; ++tentativa) {
            QString consulta;
            QString resposta;
            try {
                const QString token = AutenticacaoExceptionEcoTraceMETODO();
                // Must follow the token request, which posts and leaves the client on POST; set
                // earlier, the query would go out as a body.
                http_.setMetodo(MetodoHttp::Get);
                const ParametrosCodigoBarras p = MontaParametrosCodigoBarras(objeto);
                consulta = p.consulta;
                // contextoLog copies these three parts into the log row, so they are set before
                // the send and describe a failed request as well.
                seqCodBarras_ = p.seqCodBarras;
                bandaCodBarras_ = p.bandaCodBarras;
                loteCodBarras_ = p.loteCodBarras;
                despacha(TIntegracao::tiCodigoDeBarra, &R::SolicitaCodigoBarras);
                ExecutaRequisicao(token, consulta);
                resposta = msgRetorno_;
                // Uses the id of the current row, so the dataset must not move before this. If
                // storing fails, the attempt counts as failed and the bar code is requested again.
                GravaCarcacaPesagemEcotrace(
                    resposta, dataSet->fieldByName(QStringLiteral("ID_CARCACA_PESAGEM")).asInteger());
                GravaLogEcotrace(consulta, resposta);
                algumaResposta = true;
                break;
            } catch (const std::exception& e) {
                // resposta is filled only once the service has answered. The row therefore shows
                // the answer when a later step failed, and otherwise the query, which is still
                // empty if the token request was what failed.
                GravaLogEcotrace(resposta.isEmpty() ? consulta : resposta, MontaJSONErro(mensagemDe(e)));
            }
        }
        dataSet->next();
    }
    return algumaResposta;
}

// All schedule rows travel in one body, so the schedule is accepted or refused as a whole. An
// empty schedule is logged and never sent. The kind passed on here is what makes ExecutaRequisicao
// put the operator's notice in front of a failure.
bool TFMXEcoTrace::EscalaAbateEcotraceMETODO(data::DataSet* escala, data::DataSet* notasFiscais) {
    diretorio().EscalaAbate();
    const QString corpo = montaJsonEscalaAbate(escala, notasFiscais);
    if (corpo.isEmpty()) {
        GravaLogEcotrace(
            QStringLiteral("Problema com a geração do JSON em EscalaAbateEcotraceMETODO"),
            MontaJSONErro(QStringLiteral("Não foi possível gerar o JSON em EscalaAbateEcotraceMETODO.")));
        return false;
    }
    http_.setMetodo(MetodoHttp::Post);
    return tentativas(
        corpo, [this] { return AutenticacaoExceptionEcoTraceMETODO(); },
        envioClassico(TIntegracao::tiEscalaAbate, &R::EscalaAbate));
}

bool TFMXEcoTrace::ConsultaSequencialMETODO_IA(const QDate& dataAbate, const QString& sequencia, int lado,
                                               QString& resposta) {
    diretorio().ConsultaSequencialIA();
    // Cleared before the attempts, so a failed query cannot leave the caller with an older answer.
    resposta.clear();
    // Sequence 12 and side 1 give "sequenceNr=12&sideNr=1&slaughterDt=" and then the date, with
    // month and day always in two digits.
    const QString consulta = QStringLiteral("sequenceNr=") + sequencia + QStringLiteral("&sideNr=") +
                             QString::number(lado) + QStringLiteral("&slaughterDt=") +
                             dataAbate.toString(QStringLiteral("yyyy-MM-dd"));
    // Both the token and the query go through the REST client, so this send function replaces
    // envioClassico. The address is looked up in each attempt, before the request that uses it.
    const bool ok = tentativas(
        consulta, [this] { return AutenticacaoExceptionEcoTraceMETODO_IA(); },
        [this](const QString& token, const QString& texto) {
            despacha(TIntegracao::tiConsultaSequencialIA, &R::ConsultaSequencialIA);
            ExecutaRequisicaoREST(token, texto);
        });
    if (ok)
        resposta = msgRetorno_;
    return ok;
}

}  // namespace korva::traceability
