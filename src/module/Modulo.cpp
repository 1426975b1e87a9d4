#include "Modulo.h"

#include "RelogioServidor.h"
#include "search/PesquisaGlobal7.h"
#include "search/PesquisaGlobal7Report.h"
#include "session/ConnectionSettingsText.h"
#include "session/Consultas.h"
#include "session/GlobalLibrary.h"
#include "station/tela/ClassificacaoFinal.h"

#include <QApplication>
#include <QMessageBox>

#include <stdexcept>

namespace korva::module {

namespace {
// A C host has no Qt application: the module makes its own, with arguments that outlive it.
int gArgc = 1;
char gArgv0[] = "korva_classificacao";
char* gArgv[] = {gArgv0, nullptr};
}  // namespace

Modulo::Modulo() : globalLibrary_(std::make_unique<session::TGlobal_Library>()) {
    if (QApplication::instance())
        criarPesquisas();
}

Modulo::~Modulo() {
    LibExit();
}

station::TF_ClassificacaoFinal* Modulo::F_ClassificacaoFinal() const {
    return classificacaoFinal_.data();
}

void Modulo::garantirAplicacao() {
    if (!QApplication::instance())
        aplicacaoPropria_ = std::make_unique<QApplication>(gArgc, gArgv);
    criarPesquisas();
}

void Modulo::criarPesquisas() {
    // Widgets need the application object; a host without one gets them from DBSyncXE.
    if (pesquisasCriadas_ || !globalLibrary_)
        return;
    pesquisasCriadas_ = true;
    pesquisaGlobal7_ = std::make_unique<search::TF_PesquisaGlobal7>(globalLibrary_->DBXConnection);
    pesquisaGlobal7Report_ =
        std::make_unique<search::TF_PesquisaGlobal7Report>(globalLibrary_->DBXConnection);
}

session::TGlobal_Library& Modulo::sessao() {
    if (!globalLibrary_)
        throw std::runtime_error("O módulo já foi finalizado (LibExit).");
    return *globalLibrary_;
}

void Modulo::DBSyncXE(const char* settingsText) {
    garantirAplicacao();
    const session::ConnectionSettingsText settings =
        session::ConnectionSettingsText::parse(QByteArray(settingsText ? settingsText : ""));
    sessao().conectar(settings);
}

void Modulo::SetEmpresa(double empresa) {
    sessao().definirEmpresa(empresa);
}

void Modulo::Ex_F_ClassificacaoFinal(bool modal) {
    garantirAplicacao();
    auto* tela = new station::TF_ClassificacaoFinal(sessao());
    classificacaoFinal_ = tela;
    if (!modal) {
        // Closing only hides it; it lives until LibExit or the next screen replaces it on screen.
        telasNaoModais_.emplace_back(tela);
        tela->show();
        return;
    }
    std::unique_ptr<station::TF_ClassificacaoFinal> dona(tela);
    const QDateTime servidor = session::F_DataServidor(sessao().DBXConnection);
    if (!relogioCompativel(servidor, relogioLocal_())) {
        QMessageBox::warning(nullptr, QString(),
                             QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                             QMessageBox::Ok);
        return;
    }
    tela->exec();
}

template <class Dialogo>
void Modulo::liberarPesquisa(std::unique_ptr<Dialogo>& referencia, const char* nome) {
    if (!referencia)
        return;
    auto objeto = std::move(referencia);  // the reference is empty before the object goes
    if (QApplication::instance())
        objeto.reset();
    else
        (void)objeto.release();  // a host that unloads after its application is gone: widgets cannot be freed
    if (aoLiberar)
        aoLiberar(nome);
}

void Modulo::LibExit() {
    // Screens left from non-modal calls use the session's connection: they go first.
    for (QPointer<station::TF_ClassificacaoFinal>& tela : telasNaoModais_)
        delete tela.data();
    telasNaoModais_.clear();
    liberarPesquisa(pesquisaGlobal7_, "F_PesquisaGlobal7");
    liberarPesquisa(pesquisaGlobal7Report_, "F_PesquisaGlobal7Report");
    if (globalLibrary_) {
        auto objeto = std::move(globalLibrary_);  // the reference is empty before the object goes
        objeto.reset();
        if (aoLiberar)
            aoLiberar("Global_Library");
    }
}

}  // namespace korva::module
