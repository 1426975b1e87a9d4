#pragma once
// The recording command: from F9 (or a reading that records at once) to the next badge.

#include "station/codigos/Leitura.h"
#include "station/contexto/DesfechoMeia.h"
#include "station/contexto/PerguntaDestino.h"

#include <QString>

#include <optional>

namespace korva::data {
class Transaction;
}

namespace korva::station {

struct ContextoEstacao;
class Comandos;
class Identificacao;
class LeitorCracha;
class Regras;

class Gravacao {
  public:
    Gravacao(ContextoEstacao& ctx, Identificacao& identificacao, LeitorCracha& leitor, Comandos& comandos,
             Regras& regras);

    // The one recording command: "<F9> &Grava e Imprime", F9, the command codes and the reading
    // paths all come here.
    void B_GravaClick();

  private:
    // How a recording ended.
    enum class Desfecho {
        Gravada,    // committed
        Recusada,   // a check or the database refused it, and said why
        Declinada,  // the operator declined the chamber destination question
    };
    // One run in its transaction: how it ended, or the question it was rolled back to ask.
    struct Execucao {
        Desfecho desfecho = Desfecho::Recusada;
        std::optional<PerguntaDestino> pergunta;
    };

    // The reading to record, band and split-mode checks, loading, audit row, badge and date.
    // False when the command stops there.
    bool conferirLeitura();
    // The reading the record on screen was loaded by, or the code now in the badge field (then
    // carregar: it loads its record first); none when there is nothing to record.
    std::optional<CrachaLido> leituraAGravar(bool& carregar);
    // The band read against the station's method (per band or whole carcass).
    bool conferirBanda(const CrachaLido& leitura);
    // The reading's record loaded and put in edit; false (after its message) when not found.
    bool carregarLeitura(const CrachaLido& leitura);
    // The label's date must be the screen's slaughter date.
    bool conferirDataEtiqueta(const CrachaLido& leitura);
    void auditarRegistroAtual();
    // Automatic classification present, DIF flags, address checks, species lock. False when
    // the command stops there.
    bool conferirAntesDeGravar();
    // The address typed on screen: blocked, capacity, species. False after the check's message.
    bool conferirEndereco(const QString& descricao);
    // The runs, asking the chamber destination question between two runs when one needs it.
    Desfecho gravar();
    // The question a rolled-back run needs; false when the operator declined it (or the chamber
    // kept changing while it was answered).
    bool perguntarEntreExecucoes(const PerguntaDestino& pergunta, int volta);
    // One run in one transaction. Its messages are shown after it ended; a run that needs the
    // operator's answer to the destination question is rolled back and returns that question.
    Execucao executarTransacao();
    // Inside the run: the rules, the post, the record's update and what follows it (address on
    // screen, occurrence notes), then the chamber destination check. False when the server
    // refused the update (the operator is told); a rule's refusal raises data::Abort, the
    // destination check PerguntaPendente.
    bool aplicarRegistro();
    // The record's last changes sent, and the commit.
    void confirmar(data::Transaction& transacao);
    // The record's pending update sent; false when the server refused it (the operator is told,
    // and the refused change has left the cache).
    bool enviarRegistro();
    void depoisDoRegistro(bool recusado);
    // After the runs: the panels; once committed, the sends, the chamber and the labels; then
    // the screen made ready for the next badge.
    void concluir(Desfecho desfecho);
    DesfechoMeia::Etiquetas imprimirEtiquetas();
    void prepararProximaLeitura();
    // The run's occurrence notes stored for the record, each note leaving the list as it goes.
    void gravarOcorrencias();

    ContextoEstacao& ctx_;
    Identificacao& identificacao_;
    LeitorCracha& leitor_;
    Comandos& comandos_;
    Regras& regras_;
    // The panels asked for by the record's apply inside the recording's transaction: read at its
    // end instead, so that the record's lock is held for the writes only and the panels never
    // show a run that then rolls back.
    bool paineisPendentes_ = false;
    // The server's refusal of the record's update in the apply under way.
    std::optional<QString> recusa_;
};

}  // namespace korva::station
