/*
 * Gives the station's actions their readiness check, their messages and the slaughter date taken
 * from the screen's date field. The message methods wrap their box in a closure and pass it to
 * mostrarOuReter, which runs it at once or, while a MensagensRetidas is holding, appends it to
 * that holder's list. soltar() puts the previous holder back and sends the kept closures through
 * mostrarOuReter again. Holders share the one retidas_ pointer, so nested ones have to be released
 * innermost first.
 */
#include "Contexto.h"

#include "forms/ControleMensagem.h"
#include "forms/Mensagem7.h"
#include "labels/ImprimeEtq.h"

#include <QLabel>
#include <QPointer>

#include <QDateEdit>
#include <QWidget>

namespace korva::station {

ContextoEstacao::ContextoEstacao(QWidget& janela_, ControlesTela& c_, data::Connection& conexao_,
                                 forms::ControleMensagem& mensagens_, DadosEstacao& dados_)
    : janela(janela_),
      c(c_),
      conexao(conexao_),
      mensagens(mensagens_),
      dados(dados_),
      esperas(Esperas::daEstacao()) {}

// Defined here, where ImprimeEtq.h is included: the unique_ptr member needs the complete
// TImprimeEtqClass to delete it, and the header only declares that class.
ContextoEstacao::~ContextoEstacao() = default;

QDate ContextoEstacao::dataAbate() const {
    return c.cxDateEditDataAbate->date();
}

bool ContextoEstacao::exigir(Prontidao::Requisito requisito) {
    QString falta;
    switch (requisito) {
        case Prontidao::Requisito::Parametros:
            // Having read the parameters is not enough: a closed screen fails this check even with
            // parametrosLidos still true.
            if (prontidao.parametrosLidos && prontidao.etapa != Prontidao::Etapa::Fechada)
                return true;
            falta = QStringLiteral("os parâmetros da estação não foram carregados");
            break;
        case Prontidao::Requisito::Etiquetas:
            if (vImpressaoEtq)
                return true;
            falta = QStringLiteral("a impressão de etiquetas não foi preparada");
            break;
        case Prontidao::Requisito::Tela:
            if (prontidao.etapa == Prontidao::Etapa::Pronta)
                return true;
            falta = QStringLiteral("a abertura da tela não foi concluída");
            break;
    }
    aviso(QStringLiteral("Estação não iniciada: ") + falta +
          QStringLiteral(". Feche e abra a tela novamente."));
    return false;
}

QString ContextoEstacao::textoDataAbate() const {
    return dataAbate().toString(QStringLiteral("dd/MM/yyyy"));
}

void ContextoEstacao::mostrarOuReter(std::function<void()> mostrar) {
    if (retidas_)
        retidas_->push_back(std::move(mostrar));
    else
        mostrar();
}

void ContextoEstacao::aviso(const QString& texto, int tamanhoFonte) {
    mostrarOuReter([this, texto, tamanhoFonte] { mensagens.aviso(&janela, texto, tamanhoFonte, true); });
}

void ContextoEstacao::avisoAteOk(const QString& texto) {
    mostrarOuReter([this, texto] { mensagens.aviso(&janela, texto, 0, false); });
}

void ContextoEstacao::avisoAteOkMarcando(const QString& texto, const QList<QWidget*>& campos) {
    // A held message may run after a field is destroyed. A QPointer turns null then, where a raw
    // pointer would dangle.
    QList<QPointer<QWidget>> marcados;
    for (QWidget* campo : campos)
        marcados << QPointer<QWidget>(campo);
    mostrarOuReter([this, texto, marcados] {
        QList<QString> estilos;
        for (const QPointer<QWidget>& campo : marcados) {
            // A destroyed field still adds an empty entry, which keeps estilos[i] paired with
            // marcados[i]: with the second of three fields gone, index 2 still restores the third.
            estilos << (campo ? campo->styleSheet() : QString());
            if (!campo)
                continue;
            campo->setProperty("faltando", true);
            campo->setStyleSheet(QStringLiteral("background-color: #ffc4c4; color: black;"));
        }
        mensagens.aviso(&janela, texto, 0, false);
        for (int i = 0; i < marcados.size(); ++i) {
            if (!marcados[i])
                continue;
            // Setting an invalid QVariant removes the dynamic property altogether.
            marcados[i]->setProperty("faltando", QVariant());
            marcados[i]->setStyleSheet(estilos[i]);
        }
    });
}

void ContextoEstacao::MostraMensagem(const QString& texto, int tamanhoFonte) {
    mostrarOuReter([this, texto, tamanhoFonte] { mensagens.MostraMensagem(&janela, texto, tamanhoFonte); });
}

void ContextoEstacao::avisoQuebrado(const QString& texto) {
    mostrarOuReter([this, texto] { mensagens.avisoQuebrado(&janela, texto); });
}

void ContextoEstacao::avisoGrande(const QString& texto, int tamanhoFonte) {
    mostrarOuReter([this, texto, tamanhoFonte] {
        forms::TF_Mensagem7 box(&janela);
        box.PlayerErro = mensagens.som;
        box.Panel1->hide();
        box.lblMensagem->setFixedHeight(104);
        box.lblMensagem->show();
        QFont f = box.lblMensagem->font();
        f.setPointSize(tamanhoFonte);
        box.lblMensagem->setFont(f);
        box.lblMensagem->setText(texto);
        mensagens.Timer2().start();
        mensagens.exibir(box);
    });
}

void ContextoEstacao::focar(QWidget* controle) {
    if (controle && controle->isVisible() && controle->isEnabled())
        controle->setFocus(Qt::OtherFocusReason);
}

MensagensRetidas::MensagensRetidas(ContextoEstacao& ctx) : ctx_(ctx), anteriores_(ctx.retidas_) {
    ctx_.retidas_ = &retidas_;
}

MensagensRetidas::~MensagensRetidas() {
    if (solto_)
        return;
    // Destructors are noexcept by default, so an exception leaving this one would end the program.
    try {
        soltar();
    } catch (...) {
        // A box that cannot show must not hide the failure already passing through.
    }
}

void MensagensRetidas::soltar() {
    // Set before anything is shown, so the destructor does not release a second time if a box
    // throws.
    solto_ = true;
    // The pointer goes back before the loop runs. When an inner holder with two messages is
    // released inside an outer one, both are appended to the outer list and no box opens yet.
    ctx_.retidas_ = anteriores_;
    auto retidas = std::move(retidas_);
    retidas_.clear();
    for (auto& mostrar : retidas)
        ctx_.mostrarOuReter(std::move(mostrar));
}

}  // namespace korva::station
