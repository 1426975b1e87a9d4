#pragma once
// TF_ClassificacaoFinalLayout ("Selecione o Layout para Impressão de Etiquetas"): the layout, the
// number of copies and, with two printers, the port of a blank label. F3 in the layout field (or
// the button beside it) searches the active layouts.

#include "forms/SingleForm7.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace korva::data {
class Connection;
}

namespace korva::station {

class TF_ClassificacaoFinalLayout : public forms::TCF_Single_Form7 {
    Q_OBJECT

  public:
    explicit TF_ClassificacaoFinalLayout(data::Connection& conexao, QWidget* parent = nullptr);

    QLineEdit* edtLayout;      // "LayOut", a whole number
    QToolButton* btnPesquisa;  // the search beside it
    QLabel* lblDescricao;      // the layout's description ("- " at first)
    QSpinBox* edtQtde;         // "Qtd. Etiquetas", 0 to 100, 2 at first
    QLabel* lblPorta;
    QComboBox* cmbPorta;  // shown only when it has entries
    QToolButton* B_OK;    // "&OK"

    // Adds a port to the list (and shows it).
    void adicionarPorta(const QString& porta);
    // The layout field as a number (0 when empty).
    int layout() const;
    // The exit check of the layout field; false (after its message) when the layout is unknown
    // or inactive.
    bool conferirLayout();

  protected:
    bool FormKeyDown(QKeyEvent* event) override;

  private:
    void pesquisar();
    void B_OKClick();

    data::Connection& conexao_;
};

}  // namespace korva::station
