/*
 * Gives the station's parts one place to read the slaughter date, show messages over the station's
 * window and move the focus. The date is read from the date control at each call, so a change on
 * the screen counts at once. Most messages go straight to the message service; avisoGrande builds
 * its own box and hands it over.
 */
#include "Contexto.h"

#include "forms/ControleMensagem.h"
#include "forms/Mensagem7.h"
#include "labels/ImprimeEtq.h"

#include <QLabel>

#include <QDateEdit>
#include <QWidget>

namespace korva::station {

ContextoEstacao::ContextoEstacao(QWidget& janela_, ControlesTela& c_, data::Connection& conexao_,
                                 forms::ControleMensagem& mensagens_, DadosEstacao& dados_)
    : janela(janela_), c(c_), conexao(conexao_), mensagens(mensagens_), dados(dados_) {}

ContextoEstacao::~ContextoEstacao() = default;

QDate ContextoEstacao::dataAbate() const {
    return c.cxDateEditDataAbate->date();
}

QString ContextoEstacao::textoDataAbate() const {
    return dataAbate().toString(QStringLiteral("dd/MM/yyyy"));
}

void ContextoEstacao::aviso(const QString& texto, int tamanhoFonte) {
    mensagens.aviso(&janela, texto, tamanhoFonte, true);
}

void ContextoEstacao::MostraMensagem(const QString& texto, int tamanhoFonte) {
    mensagens.MostraMensagem(&janela, texto, tamanhoFonte);
}

void ContextoEstacao::avisoQuebrado(const QString& texto) {
    mensagens.avisoQuebrado(&janela, texto);
}

void ContextoEstacao::avisoGrande(const QString& texto, int tamanhoFonte) {
    forms::TF_Mensagem7 box(&janela);
    box.PlayerErro = mensagens.som;
    box.Panel1->hide();
    box.lblMensagem->setFixedHeight(104);
    box.lblMensagem->show();
    // Starting from the label's own font keeps its family and weight; only the size changes.
    QFont f = box.lblMensagem->font();
    f.setPointSize(tamanhoFonte);
    box.lblMensagem->setFont(f);
    box.lblMensagem->setText(texto);
    mensagens.Timer2().start();
    mensagens.exibir(box);
}

void ContextoEstacao::focar(QWidget* controle) {
    // Qt would give a hidden control the focus later, once it is shown, so such requests are
    // dropped, as are null and disabled controls.
    if (controle && controle->isVisible() && controle->isEnabled())
        controle->setFocus(Qt::OtherFocusReason);
}

}  // namespace korva::station
