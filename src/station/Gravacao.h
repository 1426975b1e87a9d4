#pragma once
// The recording command and what it shares with the reading paths: the audit row and the
// automatic quality pre-selection.

#include "PerguntaDestino.h"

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
    // The reading to record, band and split-mode checks, loading, audit row, badge and date.
    // False when the command stops there.
    bool conferirLeitura();
    void auditarRegistroAtual();
    // Automatic classification present, DIF flags, address checks, species lock. False when
    // the command stops there.
    bool conferirAntesDeGravar();
    // The transaction, the post, commit or rollback (asking the chamber destination question
    // between runs), then the sends, the labels and the screen made ready.
    void gravar();
    // One run in one transaction. Its messages are shown after it ended; a run that needs the
    // operator's answer to the destination question is rolled back and answers that question.
    std::optional<PerguntaDestino> executarTransacao();
    void prepararProximaLeitura();

    // Events of cds_Registro.
    void cds_RegistroAfterPost();
    void cds_RegistroAfterApplyUpdates();
    void cds_RegistroReconcileError(const QString& texto);
    // The run's occurrence notes stored for the record, each note leaving the list as it goes.
    void gravarOcorrencias();

    ContextoEstacao& ctx_;
    // The panels asked for by the record's apply inside the recording's transaction: read at its
    // end instead, so that the record's lock is held for the writes only and the panels never
    // show a run that then rolls back.
    bool paineisPendentes_ = false;
};

}  // namespace korva::station
