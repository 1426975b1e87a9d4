#pragma once
// The station's calls to the traceability service: the classification of the recorded side (or
// sides) once a recording is committed, the rescue weight on a DIF terminal in mode 2, and the
// quality asked of the automatic grading API when a record is loaded.
//
// Each call builds its own client and credential record and frees them when it ends; nothing is
// kept between calls. The sends stand on what is already committed: their failures to reach the
// service are only logged by the client, while a resource missing from the registry or a
// database error reaches the station's default error box. The grading query shows its own
// failures and cancels the reading or recording that asked for it.

#include <QDate>
#include <QString>

#include <memory>

namespace korva::traceability {
class TFMXEcoTrace;
}

namespace korva::station {

struct ContextoEstacao;

class Rastreabilidade {
  public:
    // Sets the recording's hooks: the sends after the commit and the grading query after a load.
    explicit Rastreabilidade(ContextoEstacao& ctx);

    // Side 1, and side 2 as well when the band is "B" or "AB".
    void EnviaClassificacaoEcotrace(const QString& banda);
    // Only in classification mode 2 on a DIF terminal.
    void EnviaPesoResgateEcotrace(double idRegistroAbate, double idLoteAbate);
    // Selects the quality of the grade the API answers, or the default quality when it answers
    // nothing. A failure is shown and cancels the calling command (data::Abort).
    void ConsultaQualidadeAutomatica(const QString& sequencia, int lado, const QDate& dataAbate);

  private:
    // After the commit, when the service is registered.
    void enviaAposGravar();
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
};

}  // namespace korva::station
