#pragma once
// TCF_Global_Form7: the base of every dialog of the module (the message box and the search
// dialogs aside). It gives them the common look and the common keyboard behaviour:
//
// - key preview: every key pressed in a control of the window, or in the open drop-down of one
//   of its lists, reaches FormKeyDown, then (for characters and Enter) FormKeyPress, before the
//   control sees it;
// - Enter moves to the next control in tab order and is swallowed; in a grid (a QTableView) it
//   moves to the next column, wrapping to the first on the same row, and is passed on;
// - a white tool bar across the top (ToolBar1) where descendants put their buttons, and the
//   client area (Corpo) below it where they lay out their controls.
//
// Descendants override FormKeyDown/FormKeyPress for their own keys and call the base
// FormKeyPress at the end of theirs, so Enter keeps working.

#include "data/FieldDef.h"

#include <QDialog>
#include <QStringList>

class QKeyEvent;
class QToolBar;
class QToolButton;

namespace korva::data {
class ClientDataSet;
}

namespace korva::forms {

// The empty set of write-back flags (a default ProviderFlags is in-update and in-where).
inline constexpr data::ProviderFlags SemFlags{false, false, false};

class TCF_Global_Form7 : public QDialog {
    Q_OBJECT

  public:
    explicit TCF_Global_Form7(QWidget* parent = nullptr);
    ~TCF_Global_Form7() override;

    QToolBar* ToolBar1() const { return toolBar_; }
    // The area under the tool bar; descendants give it a layout and their controls.
    QWidget* Corpo() const { return corpo_; }

    // A tool bar button in the common size (26 high, at least 70 wide), appended to ToolBar1.
    QToolButton* adicionarBotao(const QString& nome, const QString& texto, const QString& dica = {});

    // For each named field: write-back flags <- flags, and not required. SemFlags keeps a field
    // out of the UPDATE. A name the dataset does not have is an error once its fields are
    // known (flags given before the first open are kept by name).
    static void SetFlagField(data::ClientDataSet& dataSet, const QStringList& nomes,
                             data::ProviderFlags flags);
    // The key field gets in-update, in-where and in-key; every other field loses in-where (it
    // stays writable but no longer locates the row). Needs the dataset's fields (after open).
    static void SetFlagKey(data::ClientDataSet& dataSet, const QString& nomeChave);

  protected:
    // Key preview. Answer true to swallow the key (the control never sees it).
    virtual bool FormKeyDown(QKeyEvent* event);
    // Character keys and Enter, after FormKeyDown let them pass. The base handles Enter (not in
    // an open drop-down, where Enter chooses the entry).
    virtual bool FormKeyPress(QKeyEvent* event);
    // The key being previewed was typed in an open drop-down of the window's lists.
    bool teclaEmLista() const { return teclaEmLista_; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QToolBar* toolBar_;
    QWidget* corpo_;
    bool filtrando_ = false;
    bool teclaEmLista_ = false;
};

// Whether the key is Enter (main keyboard or keypad).
bool teclaEnter(const QKeyEvent* event);

}  // namespace korva::forms
