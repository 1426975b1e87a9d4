#pragma once
// What the module holds from load to LibExit, and what each entry point does with it.

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QApplication;
class QWidget;

namespace korva::session {
class TGlobal_Library;
}
namespace korva::station {
class TF_ClassificacaoFinal;
}
namespace korva::search {
class TF_PesquisaGlobal7;
class TF_PesquisaGlobal7Report;
}  // namespace korva::search

namespace korva::module {

class Modulo {
  public:
    using Relogio = std::function<QDateTime()>;

    // Start-up at load: the session object (its connection closed) and, when the process already
    // has a QApplication, the two search dialogs (else DBSyncXE creates them with the application).
    Modulo();
    ~Modulo();
    Modulo(const Modulo&) = delete;
    Modulo& operator=(const Modulo&) = delete;

    // Makes sure an application object exists, takes the settings text and connects.
    void DBSyncXE(const char* settingsText);
    void SetEmpresa(double empresa);
    // Modal: the server clock check, then the screen until the operator closes it.
    // Non-modal: shows a new screen and returns at once.
    void Ex_F_ClassificacaoFinal(bool modal);
    // Frees the load-time objects in order, clearing each reference before freeing.
    void LibExit();

    session::TGlobal_Library* Global_Library() const { return globalLibrary_.get(); }
    station::TF_ClassificacaoFinal* F_ClassificacaoFinal() const;
    search::TF_PesquisaGlobal7* F_PesquisaGlobal7() const { return pesquisaGlobal7_.get(); }
    search::TF_PesquisaGlobal7Report* F_PesquisaGlobal7Report() const { return pesquisaGlobal7Report_.get(); }

    // The workstation's clock; tests set their own.
    void setRelogioLocal(Relogio relogio) { relogioLocal_ = std::move(relogio); }

    // Called with the name of each load-time object as it is freed (tests watch the order).
    std::function<void(const char*)> aoLiberar;

  private:
    void garantirAplicacao();
    void criarPesquisas();
    template <class Dialogo>
    void liberarPesquisa(std::unique_ptr<Dialogo>& referencia, const char* nome);
    session::TGlobal_Library& sessao();

    std::unique_ptr<session::TGlobal_Library> globalLibrary_;
    std::unique_ptr<search::TF_PesquisaGlobal7> pesquisaGlobal7_;
    std::unique_ptr<search::TF_PesquisaGlobal7Report> pesquisaGlobal7Report_;
    bool pesquisasCriadas_ = false;  // once: LibExit does not bring them back
    QPointer<station::TF_ClassificacaoFinal> classificacaoFinal_;
    std::vector<QPointer<station::TF_ClassificacaoFinal>> telasNaoModais_;
    std::unique_ptr<QApplication> aplicacaoPropria_;  // only when the host has none
    Relogio relogioLocal_ = [] { return QDateTime::currentDateTime(); };
};

}  // namespace korva::module
