#pragma once
// The real station, offscreen, as the benchmarks drive it: a workstation's environment (name,
// private temporary folder, port map, no sound), the session connected as the host connects it
// (PGDATABASE, KORVA_ROLE_PASSWORD), the screen opened and shown, badges read through the serial
// reader's packet path and F9 pressed on the keyboard. Message boxes are answered and kept: a
// benchmark step that showed one has failed.

#include "Bancada.h"

#include "session/GlobalLibrary.h"
#include "station/tela/ClassificacaoFinal.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariant>

#include <memory>

namespace korva::bench {

struct TemposGravacao {
    bool gravou = false;   // the run committed
    double ateCommit = 0;  // F9 to the commit (ms)
    double atePronta = 0;  // F9 to the screen ready for the next badge (ms)
    std::uint64_t comandosAteCommit = 0;
    std::uint64_t comandos = 0;
    double bancoAteCommit = 0;  // of which waiting on statements (ms)
    double banco = 0;
};

class EstacaoBancada {
  public:
    explicit EstacaoBancada(const QString& estacao);
    ~EstacaoBancada();
    EstacaoBancada(const EstacaoBancada&) = delete;
    EstacaoBancada& operator=(const EstacaoBancada&) = delete;

    // Creates the screen and shows it, returning once its show step ended.
    station::TF_ClassificacaoFinal& abrir();
    void fechar();
    station::TF_ClassificacaoFinal* tela() { return tela_.get(); }
    // The session's connection, the one every statement of the module goes through.
    data::Connection& conexao() { return sessao_->DBXConnection; }
    bool pronta() const;

    // The address every recording takes, chosen as the operator does (XF11 and its id).
    void escolherEndereco(int id);
    // One reader packet (badge code); true when the record was loaded for editing.
    bool ler(const QString& codigo);
    // F9 on the loaded record.
    TemposGravacao gravar();
    QVariant idRegistro();

    // Runs the event loop for a while (the station's timers fire here).
    static void ocioso(int ms);
    // The boxes shown since the last call, emptied.
    QStringList mensagens();

  private:
    void vigiarCaixas();

    QTemporaryDir dir_;
    std::unique_ptr<session::TGlobal_Library> sessao_;
    std::unique_ptr<station::TF_ClassificacaoFinal> tela_;
    QTimer vigia_;
    QStringList mensagens_;
    Relogio::time_point commit_;
    std::uint64_t comandosCommit_ = 0;
    double bancoCommit_ = 0;
    bool commitou_ = false;
};

}  // namespace korva::bench
