#pragma once
// The recording command and what it shares with the reading paths: the audit row and the
// automatic quality pre-selection.

#include <QString>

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
    // Steps 1-7 of the command: guard, band, split-mode checks, loading, audit row, badge and
    // date. False when the command stops there.
    bool conferirLeitura();
    void auditarRegistroAtual();
    // Steps 8-11: automatic classification present, DIF flags, address checks, species lock.
    // False when the command stops there.
    bool conferirAntesDeGravar();
    // Steps 12-14: the transaction, the post, commit or rollback, the screen made ready.
    void gravar();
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
