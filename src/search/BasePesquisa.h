#pragma once
// What the two search dialogs share: the tool bar (B_OK, B_Cancela, B_Localiza, the hidden
// B_Tabela), the search panel (column, operator, value, case mode), the grid, the two context
// menus with their keys, and the result dataset cdsMain on the main connection with the
// statement kept as lines.
//
// Keys: F3 searches; Enter accepts, except in the search text, where it searches and then
// focuses the grid; Esc cancels.

#include "SqlPesquisa.h"
#include "data/ClientDataSet.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;
class QVBoxLayout;

namespace korva::forms {
class DBGrid;
}

namespace korva::search {

enum class pgStyle { pgSingle, pgWordSearch };

class BasePesquisa : public QDialog {
    Q_OBJECT

  public:
    explicit BasePesquisa(data::Connection& conexao, QWidget* parent = nullptr);
    ~BasePesquisa() override;

    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localiza;
    QToolButton* B_Tabela;
    QWidget* pnlPesquisa;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    QMenu* PopupMenu1;
    QAction* Pesquisar1;  // "&Localizar" (F3)
    QAction* OK1;         // "OK" (Enter)
    QAction* Cancela1;    // "Cancela" (Esc)
    QMenu* PopupMenu2;
    QAction* Localizar1;  // "Localizar" (Enter in the search text)

    data::ClientDataSet cdsMain;
    // The statement as it will run next.
    const QStringList& sql() const { return sql_; }

  protected:
    virtual void B_LocalizaClick() = 0;
    void B_OKClick() { accept(); }
    void B_CancelaClick() { reject(); }
    void Localizar1Click();
    void Word_SearchChange();
    void mostrarLocaliza(bool mostrar);

    // Places the grid under the search panel (derived dialogs make their own grid).
    void colocarGrade(forms::DBGrid* grade, QWidget* extra = nullptr);
    forms::DBGrid* grade() const { return grade_; }
    QVBoxLayout* corpo() const { return corpo_; }
    // Closes cdsMain and opens it again on the statement, then sets which columns show.
    void abrirMain();
    // Every column of the grid shows except ROWID columns and those colunaOculta names: the
    // dialogs live as long as the module, and what one Open hid must not stay hidden in the next.
    void ocultarColunas();
    virtual bool colunaOculta(int campo) const;
    ModoCaixa modoCaixa() const;
    // The WHERE line for the panel's column, operator, value and case mode.
    QString linhaDaPesquisa() const;
    // Fills ComboBox1 with the result's column names.
    void preencherColunas();
    // Selects item n-1 when there is one.
    static void selecionar(QComboBox* combo, const QVariant& n);

    QStringList sql_;
    int tag_ = 0;  // 1 in word-search style

    // Closes cdsMain when an Open ends, however it ends: the result is not kept between searches.
    class FechaAoSair {
      public:
        explicit FechaAoSair(data::ClientDataSet& cds) : cds_(cds) {}
        ~FechaAoSair() { cds_.close(); }
        FechaAoSair(const FechaAoSair&) = delete;
        FechaAoSair& operator=(const FechaAoSair&) = delete;

      private:
        data::ClientDataSet& cds_;
    };

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    forms::DBGrid* grade_ = nullptr;
    QAction* acaoLocaliza_ = nullptr;
    QVBoxLayout* corpo_;
};

// The busy cursor for as long as it lives.
class CursorOcupado {
  public:
    CursorOcupado();
    ~CursorOcupado();
    CursorOcupado(const CursorOcupado&) = delete;
    CursorOcupado& operator=(const CursorOcupado&) = delete;
};

}  // namespace korva::search
