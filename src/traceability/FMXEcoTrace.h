#pragma once
// The client of the traceability service (EcoTrace) and of its automatic grading API.
//
// One object per use: create it, set the company code, the API id when another API's
// resources are wanted, then the binding, then Identificador; run one operation; free it.
// Every address and credential comes from the database's integration registry; every answer
// and every failed attempt leaves a row in the integration log. Nothing is kept between
// calls: each attempt asks for a new token.

#include "ClientesHttp.h"
#include "Integracao.h"
#include "VinculoBanco.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

namespace korva::data {
class DataSet;
}

namespace korva::traceability {

class TFMXRecursosAPI;
class TabelaMapaJSON;
struct ContextoLog;
struct EnvioFila;

// One attempt of a queued send: delivered, or why not.
struct ResultadoEnvioFila {
    bool entregue = false;
    QString erro;
};

class TFMXEcoTrace {
  public:
    // Neither value is kept: every address comes from the registry.
    TFMXEcoTrace(const QString& baseUrl = QString(), int porta = 0);
    ~TFMXEcoTrace();
    TFMXEcoTrace(const TFMXEcoTrace&) = delete;
    TFMXEcoTrace& operator=(const TFMXEcoTrace&) = delete;

    // ---- binding; a new value replaces the resource directory, which reads IdApiIntegracao
    //      at that moment (so set the id first)
    data::Connection* SQLConexao() const { return vinculo_.conexaoDBX(); }
    void setSQLConexao(data::Connection* conexao);
    const QString& DataBaseNameLog() const { return vinculo_.nomeBanco(); }
    void setDataBaseNameLog(const QString& nome);
    bool IsDBX() const { return vinculo_.isDBX(); }

    int CodigoEmpresaAutenticacao() const { return codigoEmpresa_; }
    void setCodigoEmpresaAutenticacao(int v) { codigoEmpresa_ = v; }
    int IdApiIntegracao() const { return idApi_; }
    void setIdApiIntegracao(int v) { idApi_ = v; }
    const QString& Identificador() const { return identificador_; }
    void setIdentificador(const QString& v) { identificador_ = v; }
    const QString& SeqCodBarras() const { return seqCodBarras_; }
    void setSeqCodBarras(const QString& v) { seqCodBarras_ = v; }
    const QString& BandaCodBarras() const { return bandaCodBarras_; }
    void setBandaCodBarras(const QString& v) { bandaCodBarras_ = v; }
    const QString& LoteCodBarras() const { return loteCodBarras_; }
    void setLoteCodBarras(const QString& v) { loteCodBarras_ = v; }
    const QString& MSGRetorno() const { return msgRetorno_; }
    void setMSGRetorno(const QString& v) { msgRetorno_ = v; }

    // What a request may wait: the traceability API's (token and sends), the grading API's.
    void setPrazos(const PrazosHttp& classico, const PrazosHttp& graduacao) {
        http_.setPrazos(classico);
        rest_.setPrazos(graduacao);
    }

    // A flag another thread sets to cut a send under way short (a sender stopping).
    void setInterromper(const std::atomic<bool>* interromper) {
        interromper_ = interromper;
        http_.setInterromper(interromper);
    }

    // The resource directory of the current binding (null before any binding).
    TFMXRecursosAPI* recursos() const { return recursos_.get(); }

    // ---- token requests
    // Up to 3 attempts, each failure logged; empty when no token was obtained.
    QString AutenticacaoEcoTraceMETODO();
    // One attempt; raises with the service's or the transport's message.
    QString AutenticacaoExceptionEcoTraceMETODO();
    // The grading API's token (registry row IdApiIntegracao); one attempt; raises.
    QString AutenticacaoExceptionEcoTraceMETODO_IA();

    // ---- operations; true when an answer was received and logged
    bool EnviaClassificaoAbateEcotraceMETODO(data::DataSet* dataSet);
    bool AtualizaPesoResgateEcotraceMETODO(data::DataSet* dataSet);
    bool AtualizaPesoEcotraceMETODO(data::DataSet* dataSet);
    bool CancelaPesoEcotraceMETODO(data::DataSet* dataSet);
    bool CancelaPesoMortoEcotraceMETODO();
    bool EnviaCorrelacionamentoAbateEcotraceMETODO(data::DataSet* dataSet);
    bool SolicitaCodigoBarrasEcotraceMETODO(data::DataSet* dataSet);
    bool EscalaAbateEcotraceMETODO(data::DataSet* escala, data::DataSet* notasFiscais);
    bool ConsultaSequencialMETODO_IA(const QDate& dataAbate, const QString& sequencia, int lado,
                                     QString& resposta);

    // ---- a queued send (FilaIntegracao.h): one attempt, with a new token, its log row as the
    //      operation's own attempts write it, and the queue row's outcome in the same statement
    //      (delivered; or owed again in esperaMs). Set the company and a connection binding
    //      first. A database failure raises; so does a send cut short by the interrupt flag,
    //      and then nothing is written.
    ResultadoEnvioFila EnviaPendenteMETODO(const EnvioFila& envio, qint64 esperaMs);

  private:
    using Token = std::function<QString()>;
    using Envio = std::function<void(const QString& token, const QString& texto)>;

    void GravaLogEcotrace(const QString& envio, const QString& resposta);
    ContextoLog contextoLog() const;
    TFMXRecursosAPI& diretorio();
    void trocaDiretorio();

    // Records the kind, looks the resource up and takes its address.
    void despacha(TIntegracao tipo, QString (TFMXRecursosAPI::*busca)());
    void ExecutaRequisicao(const QString& token, const QString& texto);
    void ExecutaRequisicaoREST(const QString& token, const QString& consulta);
    void GravaCarcacaPesagemEcotrace(const QString& resposta, int idCarcacaPesagem);

    // Up to 3 attempts of token, dispatch and send; each logged. The last failure's message
    // goes to ultimoErro when asked for.
    bool tentativas(const QString& envio, const Token& token, const Envio& envia,
                    std::exception_ptr* ultimoErro = nullptr);
    bool operacaoDeUmaLinha(data::DataSet* dataSet, const TabelaMapaJSON& mapa, TIntegracao tipo,
                            QString (TFMXRecursosAPI::*busca)(), const QString& textoSemJson,
                            const QString& mensagemSemJson);
    Envio envioClassico(TIntegracao tipo, QString (TFMXRecursosAPI::*busca)());

    VinculoBanco vinculo_;
    std::unique_ptr<TFMXRecursosAPI> recursos_;
    int codigoEmpresa_ = 0;
    int idApi_ = 0;
    QString identificador_;
    QString seqCodBarras_;
    QString bandaCodBarras_;
    QString loteCodBarras_;
    QString msgRetorno_;

    TIntegracao tipo_ = TIntegracao::tiCorrelacionamento;
    QString endereco_;
    ClienteHttpClassico http_;
    ClienteRest rest_;
    const std::atomic<bool>* interromper_ = nullptr;
};

}  // namespace korva::traceability
