#pragma once
// TF_VerificaSenha ("Login"): a database user name and its password, proven by opening a test
// connection to the station's database with them. The station asks for it before it lets the
// operator type badge numbers by hand; the caller then checks, for the user named here, the
// employee's right to do so.
//
//   TF_VerificaSenha dialogo(conexao, this);
//   dialogo.exec();
//   if (dialogo.Conectou) ... dialogo.Usuario->text() ...
//
// The test connection is its own: no login prompt and none of the session set-up (no role, no
// formats, no company). It lives as long as the dialog. The password goes into it for the open
// only and is never kept, logged or shown.
//
// Keys: Enter with both fields filled runs "&OK"; Enter in Usuario with Senha empty moves to
// Senha; otherwise Enter moves to the next control as in every window of the module. Esc runs
// "&Cancela".

#include "data/Connection.h"
#include "forms/GlobalForm7.h"

class QLabel;
class QLineEdit;

namespace korva::station {

class TF_VerificaSenha : public forms::TCF_Global_Form7 {
    Q_OBJECT

  public:
    // The server comes from the main connection's settings, the preset user from its session
    // (empty when the main connection cannot tell).
    explicit TF_VerificaSenha(data::Connection& principal, QWidget* owner = nullptr);
    ~TF_VerificaSenha() override;

    QLabel* lblTitulo;
    QLabel* lblUsuario;
    QLabel* lblSenha;
    QLineEdit* Usuario;  // upper case
    QLineEdit* Senha;    // lower case, masked
    QToolButton* B_Ok;
    QToolButton* B_Cancelar;

    // Whether the last "&OK" opened the test connection with the pair given. False on show.
    bool Conectou = false;

    // The dialog's own connection: open after a successful "&OK" until the dialog is freed.
    // Its settings never hold the password after an attempt.
    const data::Connection& conexaoTeste() const { return conexaoTeste_; }

  protected:
    bool FormKeyDown(QKeyEvent* event) override;
    bool FormKeyPress(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

    void FormShow();
    void B_OkClick();
    void B_CancelarClick();

  private:
    void centralizarNoDono();

    QString servidor_;
    QString usuarioSessao_;
    data::Connection conexaoTeste_;
};

}  // namespace korva::station
