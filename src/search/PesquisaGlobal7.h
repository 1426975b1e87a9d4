#pragma once
// TF_PesquisaGlobal7: the lookup dialog. The caller hands it a query; the operator narrows the
// rows with one condition on any column, sorts by clicking a title, and picks a row. One instance
// (F_PesquisaGlobal7) lives from module load to LibExit.

#include "BasePesquisa.h"

namespace korva::search {

class TF_PesquisaGlobal7 : public BasePesquisa {
    Q_OBJECT

  public:
    explicit TF_PesquisaGlobal7(data::Connection& conexao, QWidget* parent = nullptr);
    ~TF_PesquisaGlobal7() override;

    // Modal. The value of column ResultField (from 1) of the row current when the operator
    // accepts; null when the operator cancels or the result is empty. DefaultField and
    // DefaultOperator (from 1) are the column and operator offered first; OrderField, when given,
    // orders the rows. A failure of the first open leaves with the error.
    QVariant Open(const QString& sql, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField = {});

    forms::DBGrid* DBGrid1;

  protected:
    void B_LocalizaClick() override;
    void DBGrid1TitleClick(int coluna);
    void showEvent(QShowEvent* event) override;
};

}  // namespace korva::search
