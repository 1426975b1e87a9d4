#pragma once
// From a badge code read at the station to the slaughter record to classify: the serial reader's
// packets, the keyboard (or keyboard-like USB reader) path, loading the record with the species
// of its lot, the band order check, and the small questions the recording asks about a record.

#include <QString>
#include <QVariant>

#include <deque>
#include <functional>

namespace korva::station {

struct ContextoEstacao;
struct CodigoValor;
struct CrachaLido;
struct Leitura;
struct ComandoLido;
class Ocorrencias;

class Identificacao {
  public:
    // gravar: the recording command, for a reading that records at once; executarComando: a
    // command code read by the reader.
    Identificacao(ContextoEstacao& ctx, Ocorrencias& ocorrencias, std::function<void()> gravar,
                  std::function<void(const ComandoLido&)> executarComando);

    // One packet of the serial reader (the text between its start string and CR). Packets that
    // arrive while the station is busy (a reading, a command or the recording waiting in a box)
    // wait and are read, in order, as soon as it is free.
    void pacoteRecebido(const QString& pacote);
    // Enter in the badge field.
    void lerDoTeclado();

    // The one way a record is loaded, whatever read the badge (reader, keyboard, the recording
    // itself): the record of the reading into cds_Registro, the occurrence list, the species of
    // its lot, the animal's own age band and the automatic quality. The reading is kept as the
    // one the recording records.
    void carregarRegistro(const CrachaLido& leitura);
    // Per-band rules and edit mode after a record was found; false (after the message) on error.
    bool prepararEdicao();
    void CarregaEspeciesLote();
    // Raises the band-order message when the band read now breaks the order.
    void ValidaOrdemBandas();
    // The species is chosen at this station; sets the species label.
    bool F_InformaGenero();
    // False (after its notice) when a band of the record is classified and the species differs.
    bool F_ValidaTrocaEspecie(const QVariant& especie, const QVariant& idRegistro);
    bool F_RacaControlaClassificacao(const QVariant& idRaca);
    bool F_PermiteDigitacaoManual(const QString& usuario);

  private:
    // Decodes the packet and acts on what it is.
    void lerPacoteSerial(const QString& pacote);
    // A badge packet read while the badge field has the focus: the record loaded and its label
    // date checked; false when the reading stopped there (the packet's value code, if it is
    // one, is then not applied).
    bool lerCrachaDoLeitor(const Leitura& leitura);
    void executarCodigoValor(const CodigoValor& codigo);
    void lerPendentes();
    // Moves the quality list to the record's automatic classification (mode 1), or asks the
    // grading API for it (mode 2).
    void CarregaClassificacaoAutomatica();

    ContextoEstacao& ctx_;
    Ocorrencias& ocorrencias_;
    std::function<void()> gravar_;
    std::function<void(const ComandoLido&)> executarComando_;
    std::deque<QString> pendentes_;
    bool leituraAgendada_ = false;
};

}  // namespace korva::station
