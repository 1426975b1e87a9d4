#pragma once
// The carcass weighing of a classified half: which weighing of the lot it takes (first come,
// first served, oldest first), and the classification written back to that weighing with its
// weight class and, for breeds under control, the record's slaughter nomenclature.

#include <QVariant>

namespace korva::data {
class Query;
}

namespace korva::station {

struct ContextoEstacao;
class Identificacao;

class Pesagem {
  public:
    Pesagem(ContextoEstacao& ctx, Identificacao& identificacao);

    // Links the record in edit to the oldest free weighing of its lot. Drops the record (after
    // its notice) when the weighing belongs to a DIF of another workstation, when the band is not
    // weighed yet, or, in classification mode 2, when there is no weighing.
    void vincular();
    // Writes the record's classification into its weighing (ID_CARCACA_PESAGEM not 0).
    void atualizar();

  private:
    // Closes the record, shows the notice and cancels the post.
    [[noreturn]] void descartar(const QString& texto);
    // The statement's parameters of a weighing free for this record and band.
    void parametrosLivre(data::Query& q);
    // The weighings the record may take, oldest first.
    QVariantList candidatas();
    // Claims the first of the weighings ids that no other run claimed and no record took, read
    // into q; false when there is none.
    bool reivindicar(data::Query& q, const QVariantList& ids);
    // Drops the record (after its notice) when the weighing in q belongs to a DIF of another
    // workstation or the record's band is not weighed yet.
    void conferir(data::Query& q);
    // Where addresses are not chosen here: the address the scale gave the record's band.
    void tomarEndereco(data::Query& q);
    // The weighing this run claimed into q, locked for its update once the scale's write on it
    // ended (waited for within a bound, then the run is refused); false when it no longer exists.
    bool lerPesagem(data::Query& q, const QVariant& id);

    ContextoEstacao& ctx_;
    Identificacao& identificacao_;
    double classificacaoPesagem_ = 0;  // weight class of the weighing linked in this run
};

}  // namespace korva::station
