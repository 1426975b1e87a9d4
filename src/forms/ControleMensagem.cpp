#include "ControleMensagem.h"

#include "Mensagem7.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace korva::forms {

namespace {

std::unique_ptr<TF_Mensagem7> novaCaixa(QWidget* dono, const SomErro& som) {
    auto box = std::make_unique<TF_Mensagem7>(dono);
    box->PlayerErro = som;
    return box;
}

}  // namespace

ControleMensagem::ControleMensagem() {
    timer2_.setObjectName(QStringLiteral("Timer2"));
    timer2_.setSingleShot(true);
    timer2_.setInterval(kIntervaloAutoFechar);
    QObject::connect(&timer2_, &QTimer::timeout, [this] { Timer2Timer(); });
}

ControleMensagem::~ControleMensagem() = default;

void ControleMensagem::Timer2Timer() {
    timer2_.stop();
    if (TF_Mensagem7* box = atual_.data(); box && box->isVisible())
        box->SpeedButton1->click();
}

int ControleMensagem::exibir(TF_Mensagem7& box) {
    struct Referencia {
        QPointer<TF_Mensagem7>& ref;
        ~Referencia() { ref.clear(); }
    } referencia{atual_};
    atual_ = &box;
    return box.exec();
}

void ControleMensagem::aviso(QWidget* dono, const QString& texto, int tamanhoFonte, bool autoFechar) {
    auto box = novaCaixa(dono, som);
    box->Panel1->setText(texto);
    if (tamanhoFonte > 0) {
        QFont f = box->Panel1->font();
        f.setPointSize(tamanhoFonte);
        box->Panel1->setFont(f);
    }
    if (autoFechar)
        timer2_.start();
    exibir(*box);
}

void ControleMensagem::MostraMensagem(QWidget* dono, const QString& texto, int tamanhoFonte) noexcept {
    try {
        timer2_.stop();
        auto box = novaCaixa(dono, som);
        box->Panel1->hide();
        box->lblMensagem->setFixedHeight(104);
        box->lblMensagem->show();
        QFont f = box->lblMensagem->font();
        if (tamanhoFonte > 0)
            f.setPointSize(tamanhoFonte);
        box->lblMensagem->setFont(f);
        box->lblMensagem->setText(texto);
        exibir(*box);
    } catch (...) {
        // The message is what failed; there is nothing further to tell the operator with.
    }
}

namespace {

// The text word-wrapped in the second label, the main caption empty.
std::unique_ptr<TF_Mensagem7> caixaQuebrada(QWidget* dono, const SomErro& som, const QString& texto) {
    auto box = novaCaixa(dono, som);
    box->Panel1->setText(QString());
    box->lblMensagem2->setWordWrap(true);
    box->lblMensagem2->setText(texto);
    box->lblMensagem2->show();
    box->ComboBox1->hide();
    return box;
}

}  // namespace

bool ControleMensagem::confirmar(QWidget* dono, const QString& pergunta) {
    // A notice's timer would answer "&OK" for an operator who never saw the question.
    timer2_.stop();
    auto box = caixaQuebrada(dono, som, pergunta);
    box->btnCancelar->show();
    exibir(*box);
    return box->vConfirmado;
}

void ControleMensagem::avisoQuebrado(QWidget* dono, const QString& texto) {
    timer2_.stop();
    auto box = caixaQuebrada(dono, som, texto);
    exibir(*box);
}

QString ControleMensagem::escolherPorta(QWidget* dono) {
    timer2_.stop();  // the choice is the operator's, as with a confirmation
    auto box = novaCaixa(dono, som);
    // The trailing blanks move the centred caption clear of the list on its right.
    box->Panel1->setText(QStringLiteral("Selecione a porta da Impressora                    "));
    box->ComboBox1->show();
    exibir(*box);
    return box->ComboBox1->currentText();
}

}  // namespace korva::forms
