#pragma once
// The recording command and what it shares with the reading paths: the audit row and the
// automatic quality pre-selection.

#include "station/contexto/PerguntaDestino.h"

#include <QString>

#include <optional>

namespace korva::station {

struct ContextoEstacao;

class Gravacao {
  public:
    explicit Gravacao(ContextoEstacao& ctx);

    // The one recording command: "<F9> &Grava e Imprime", F9, the command codes and the reading
    // paths all come here.
    void B_GravaClick();
    // The audit row of a recording attempt (also of a badge not found). Written only when the
    // configuration's ativa_log_auditoria is 0; commits on its own and never fails.
    void GravaLogAuditoria(const QString& cracha, const QString& idLote, const QString& idRegistro);
    // Moves the quality list to the record's automatic classification.
    void CarregaClassificacaoAutomatica();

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
    void depoisDoRegistro(bool recusado);
    // After the runs: the panels; once committed, the sends, the chamber and the labels; then
    // the screen made ready for the next badge.
    void concluir(Desfecho desfecho);
    void imprimirEtiquetas();
    void prepararProximaLeitura();
    // The run's occurrence notes stored for the record, each note leaving the list as it goes.
    void gravarOcorrencias();

    ContextoEstacao& ctx_;
    // The panels asked for by the record's apply inside the recording's transaction: read at its
    // end instead, so that the record's lock is held for the writes only and the panels never
    // show a run that then rolls back.
    bool paineisPendentes_ = false;
    // The server's refusal of the record's update in the apply under way.
    std::optional<QString> recusa_;
};

}  // namespace korva::station
