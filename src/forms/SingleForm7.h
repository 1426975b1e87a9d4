#pragma once
// TCF_Single_Form7: the single-record window. To the base dialog it adds the exit button B_Sair
// ("&Sair", first on the tool bar) and the window's context menu Main_PopupMenu:
//
//   Localizar "Localizar" (F9)  -- hidden: no window of this module gives it an action
//   LimparFiltro "Limpar Filtro" (F10)  -- hidden, likewise
//   separator
//   Sair1 "&Sair" (Ctrl+F4)  -- as a click on B_Sair
//
// The short-cuts are live while the window is active; descendants may change them (and the
// captions) through the public members.

#include "GlobalForm7.h"

class QAction;
class QMenu;

namespace korva::forms {

class TCF_Single_Form7 : public TCF_Global_Form7 {
    Q_OBJECT

  public:
    explicit TCF_Single_Form7(QWidget* parent = nullptr);
    ~TCF_Single_Form7() override;

    QToolButton* B_Sair;
    QMenu* Main_PopupMenu;
    QAction* Localizar;
    QAction* LimparFiltro;
    QAction* Sair1;

  protected:
    // Closes the window.
    virtual void B_SairClick();
    // As a click on the exit button.
    void Sair1Click();
};

}  // namespace korva::forms
