#pragma once
// The rules the slaughter record passes before it is posted: the screen's descriptions turned
// into ids, the checks that refuse an incomplete or inconsistent classification, the anomaly rows
// of the age and chronology findings, the weighing link, the record's columns and the chamber's
// remaining room. A refusal shows its message and cancels the post (data::Abort); a drop also
// closes the record, so the badge must be read again.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

namespace korva::station {

struct ContextoEstacao;
class Pesagem;

class Regras {
  public:
    Regras(ContextoEstacao& ctx, Pesagem& pesagem);

    // Run by the recording inside its transaction, right before it posts cds_Registro.
    void cds_RegistroBeforePost();

  private:
    // Ids of one run, as the lookups answer them (null: not found), and the database user and
    // time that band B records.
    struct Valores {
        QVariant qualidade, especie, tipificacao, tipificacaoCarcaca, idade;
        QString usuario;
        QDateTime agora;
    };
    // Runs `tentativa` until it answers true, for the other-station wait at most; false when it
    // ran out.
    bool tentar(const std::function<bool()>& tentativa);
    // Locks the record for the run; drops it when another station classified the band meanwhile.
    // A record another station's run holds for long is told, and the post cancelled.
    void reservarRegistro();
    // Locks the address for the run, so that its room is counted after any other run storing
    // there has ended.
    void reservarEndereco(const QVariant& endereco);
    Valores buscarValores();
    void especiePadrao(Valores& v);
    void conferirCompleto(const Valores& v);
    void conferirDocumentoIdade(const Valores& v);
    void conferirIdadeGenero(const Valores& v);
    void conferirCronologia(const Valores& v);
    void gravarColunas(const Valores& v);
    void conferirCapacidadeCamara();

    // desclassifica of the destination's reason; null without a row.
    QVariant motivoDesclassifica(const QString& motivo);
    void gravarAnomalia(const QString& motivo);
    // The age panel is shown and the band chosen differs from the record's.
    bool idadeAlterada(const Valores& v);
    // Closes the record, shows the notice (auto-close) and cancels the post.
    [[noreturn]] void descartar(const QString& texto);

    ContextoEstacao& ctx_;
    Pesagem& pesagem_;
};

}  // namespace korva::station
