#pragma once
// The station's calls to the traceability service: the classification of the recorded side (or
// sides) once a recording is committed, the rescue weight on a DIF terminal in mode 2, and the
// quality asked of the automatic grading API when a record is loaded.
//
// The sends do not wait for the service: the recording writes them to the queue in its own
// transaction (korva_mat.integracao_fila), and the queue's sender, on a thread and connection of
// its own, takes them from there (traceability/TrabalhadorFila.h). While sends have been owed for
// long the tool bar says so ("Rastreabilidade: N envios pendentes"); nothing stops the line.
//
// The grading query is asked while reading, since the reading needs its answer: each builds its
// own client and frees it when it ends. It shows its own failures and cancels the reading or
// recording that asked; an API that does not answer several readings in a row is left alone for
// a while (the default quality at once, the operator told once), then asked again.

#include <QDate>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace korva::data {
class Connection;
}
namespace korva::traceability {
class TFMXEcoTrace;
class TrabalhadorFila;
struct SituacaoFila;
}  // namespace korva::traceability

namespace korva::station {

struct ContextoEstacao;

class Rastreabilidade {
  public:
    // Sets the recording's hooks: the sends after the commit and the grading query after a load.
    explicit Rastreabilidade(ContextoEstacao& ctx);

    ~Rastreabilidade();

    // How the queue's sender opens its connection: asked when the sender starts.
    using FabricaConexao = std::function<std::unique_ptr<data::Connection>()>;
    void setFabricaConexao(std::function<FabricaConexao()> fabrica) { fabrica_ = std::move(fabrica); }
    // Started when the screen is shown with the service registered; stopped when it closes (a
    // send under way stays owed).
    void iniciarRemetente();
    void pararRemetente();
    traceability::TrabalhadorFila* remetente() const { return remetente_.get(); }

    // Written to the queue in the recording's transaction: side 1, and side 2 as well when the
    // band is "B" or "AB".
    void EnviaClassificacaoEcotrace(const QString& banda);
    // Only in classification mode 2 on a DIF terminal.
    void EnviaPesoResgateEcotrace(double idRegistroAbate, double idLoteAbate);
    // Selects the quality of the grade the API answers, or the default quality when it answers
    // nothing. A failure is shown and cancels the calling command (data::Abort).
    void ConsultaQualidadeAutomatica(const QString& sequencia, int lado, const QDate& dataAbate);

  private:
    bool registrado() const;
    // In the run, when the service is registered.
    void enfileirarNaGravacao();
    // One send of the run under way, written to the queue; its id kept for the strip.
    void enfileirar(const char* operacao, qint64 idRegistroAbate, const QString& identificador,
                    const QString& corpo);
    void mostrarSituacao(const traceability::SituacaoFila& situacao);
    // Whether the grading API is being left alone after failures; and the count kept.
    bool graduacaoSuspensa() const;
    void contarGraduacao(bool respondeu);
    // vSequencia, the side of vBanda and the slaughter date of the screen.
    void consultaQualidadeDoRegistro();

    // The credential record of the API (0: the one named ECOTRACE) and a client bound to the
    // session's connection, for the company.
    std::unique_ptr<traceability::TFMXEcoTrace> novoCliente(int idApi);
    void qualidadePadrao();
    void qualidadeDaResposta(const QString& resposta);
    // Opens the quality list when closed and chooses the row whose column holds the value.
    bool escolheQualidade(const QString& coluna, const QVariant& valor);

    ContextoEstacao& ctx_;
    std::function<FabricaConexao()> fabrica_;
    std::unique_ptr<traceability::TrabalhadorFila> remetente_;
    // The queue rows the run under way wrote; watched once it commits.
    std::vector<qint64> idsDaGravacao_;
    // What the sender's reports call on the screen's thread; emptied when this object goes, so
    // a report still queued then calls nothing.
    std::shared_ptr<std::function<void(int)>> aoMudarEnvio_;

    int falhasGraduacao_ = 0;
    std::chrono::steady_clock::time_point graduacaoSuspensaAte_;
    bool graduacaoAvisada_ = false;
};

}  // namespace korva::station
