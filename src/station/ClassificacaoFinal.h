/*
 * Declares a dialog that borrows the session object by reference, so the session has to outlive
 * it.
 */
#pragma once
// The final classification screen.

#include <QDialog>

namespace korva::session {
class TGlobal_Library;
}

namespace korva::station {

class TF_ClassificacaoFinal : public QDialog {
  public:
    explicit TF_ClassificacaoFinal(session::TGlobal_Library& session, QWidget* parent = nullptr);
    ~TF_ClassificacaoFinal() override;

  private:
    session::TGlobal_Library& session_;
};

}  // namespace korva::station
