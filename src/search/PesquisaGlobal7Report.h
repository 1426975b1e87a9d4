#pragma once
// TF_PesquisaGlobal7Report: the multi-selection search dialog. The caller fills
// parametrosPesquisa (and ResultField) and calls Open, which answers a list of texts: the result
// column of the chosen row, or of every ticked row in multi-selection mode; no list when the
// operator cancels or anything fails. Acceptance, cancellation and failure reset the parameters.
// One instance (F_PesquisaGlobal7Report) lives from module load to LibExit.
//
// Multi-selection mode: the query's first column is SEL (0 or 1), ticked in memory only. An
// active/inactive column (nomeCampoAtivo, or ATIVO when the query's text mentions it) adds the
// "Ativos"/"Inativos" boxes; inactive rows are drawn in red.

#include "BasePesquisa.h"

#include <QStringList>
#include <QVariant>

#include <optional>

class QCheckBox;

namespace korva::search {

struct TParametrosPesquisa {
    QString Sql;
    QVariant DefaultField = 2;
    QVariant DefaultOperator = 3;  // "Contendo"
    QString nomeCampoAtivo;
    bool utilizaMultiplasSelecao = false;
    // Reset with the rest; the dialog does not read them.
    QVariant ResultField = 1;
    pgStyle Style = pgStyle::pgWordSearch;
};

class TF_PesquisaGlobal7Report : public BasePesquisa {
    Q_OBJECT

  public:
    explicit TF_PesquisaGlobal7Report(data::Connection& conexao, QWidget* parent = nullptr);
    ~TF_PesquisaGlobal7Report() override;

    std::optional<QStringList> Open();

    TParametrosPesquisa parametrosPesquisa;
    // The result column, from 0 among the caller's columns (SEL not counted).
    int ResultField = 0;
    bool vAtualizandoCheck = false;

    QWidget* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QWidget* pnlMultiplasSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;
    forms::DBGrid* cxGrid1DBTableView1;

    static constexpr int kColunasDados = 9;

  protected:
    void B_LocalizaClick() override;
    void done(int resultado) override;
    void showEvent(QShowEvent* event) override;
    bool colunaOculta(int campo) const override;  // the active column

  private:
    void reset();
    void montarSql();
    void ligarGrade();
    void cxGrid1DBTableView1DblClick();
    void marcarTodos(int modo);  // 1 tick, 0 untick, -1 invert
    void FormShow();
    QColor corDaLinha(int linha) const;
    // The result's column of that name (any case), or -1.
    int campo(const QString& nome) const;

    bool painelAtivo_ = false;
    bool falhaNaAbertura_ = false;  // the first search, run from showEvent, failed
    QString campoAtivo_;            // the active column as the result names it (nomeCampoAtivo if absent)
};

}  // namespace korva::search
