/*
 * Turns the outcome of each recording into one status line, its background colour and a count for
 * the day. Two hooks in the shared context feed it: one stores the latest outcome and counts it,
 * the other stores the number of sends owed. A single method then redraws everything from those
 * stored fields.
 */
#include "FaixaSituacao.h"

#include "station/contexto/ControlesTela.h"

#include <QFrame>
#include <QLabel>

namespace korva::station {

namespace {

// Background of the strip per outcome: recorded, not recorded, cancelled.
const char* const kFundoGravada = "#d9f2d9";
const char* const kFundoRecusada = "#f6cfcb";
const char* const kFundoCancelada = "#fbe7b5";

QString textoEtiquetas(DesfechoMeia::Etiquetas e) {
    switch (e) {
        case DesfechoMeia::Etiquetas::Impressas:
            return QStringLiteral("Etiquetas impressas");
        case DesfechoMeia::Etiquetas::Falharam:
            return QStringLiteral("ETIQUETAS NÃO IMPRESSAS");
        case DesfechoMeia::Etiquetas::NaoImprime:
            break;
    }
    return QStringLiteral("Sem etiqueta nesta estação");
}

}  // namespace

FaixaSituacao::FaixaSituacao(ContextoEstacao& ctx) : ctx_(ctx) {
    // The hooks keep a pointer to this object, so they must not be called once it is destroyed.
    ctx_.ganchos.AoConcluir = [this](const DesfechoMeia& meia) { concluida(meia); };
    ctx_.ganchos.AoMudarEnvio = [this](int devidos) { envio(devidos); };
    mostrar();
}

void FaixaSituacao::concluida(const DesfechoMeia& meia) {
    ultima_ = meia;
    if (meia.gravacao == DesfechoMeia::Gravacao::Gravada) {
        const QDate hoje = QDate::currentDate();
        // dia_ starts as a null date, so the first recording also takes this branch and sets the
        // day being counted.
        if (hoje != dia_) {
            dia_ = hoje;
            meiasHoje_ = 0;
        }
        // Band AB counts as two halves: one AB and two recordings of another band give 2 + 1 + 1 =
        // 4.
        meiasHoje_ += meia.banda == QLatin1String("AB") ? 2 : 1;
    }
    mostrar();
}

void FaixaSituacao::envio(int devidos) {
    envioDevido_ = devidos;
    // The number is kept even without a redraw. After a refusal or a cancellation the line does
    // not mention sends, so it need not change.
    if (ultima_ && ultima_->gravacao == DesfechoMeia::Gravacao::Gravada)
        mostrar();
}

void FaixaSituacao::mostrar() {
    ControlesTela& c = ctx_.c;
    // Past midnight the old count must not show as today's; dia_ itself moves on at the next
    // recording.
    if (dia_ != QDate::currentDate())
        meiasHoje_ = 0;
    c.lblContagem->setText(QStringLiteral("Hoje nesta estação: %1 meias").arg(meiasHoje_));
    if (!ultima_) {
        c.lblSituacao->setText(QStringLiteral("Nenhuma meia carcaça gravada nesta abertura"));
        c.pnlSituacao->setStyleSheet(QString());
        return;
    }
    const DesfechoMeia& m = *ultima_;
    const QString meia =
        QStringLiteral("%1 %2  %3").arg(m.cracha, m.banda, m.hora.toString(QStringLiteral("HH:mm:ss")));
    QString desfecho;
    const char* fundo = kFundoGravada;
    switch (m.gravacao) {
        case DesfechoMeia::Gravacao::Gravada: {
            QStringList partes{QStringLiteral("Gravada"), textoEtiquetas(m.etiquetas)};
            // A negative number adds no third part, so the line ends with the labels.
            if (envioDevido_ == 0)
                partes << QStringLiteral("Rastreabilidade enviada");
            else if (envioDevido_ > 0)
                partes << QStringLiteral("Rastreabilidade pendente");
            desfecho = partes.join(QStringLiteral(" · "));
            break;
        }
        case DesfechoMeia::Gravacao::Recusada:
            desfecho = QStringLiteral("NÃO GRAVADA (recusada)");
            fundo = kFundoRecusada;
            break;
        case DesfechoMeia::Gravacao::Cancelada:
            desfecho = QStringLiteral("NÃO GRAVADA (cancelada)");
            fundo = kFundoCancelada;
            break;
    }
    c.lblSituacao->setText(meia + QStringLiteral("  —  ") + desfecho);
    // The selector limits the background to the strip's own frame, so the labels inside do not
    // take the rule.
    c.pnlSituacao->setStyleSheet(
        QStringLiteral("QFrame#pnlSituacao { background-color: %1; }").arg(QLatin1String(fundo)));
}

}  // namespace korva::station
