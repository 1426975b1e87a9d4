#include "LeitorCracha.h"

#include "ConfiguraLeitorDialog.h"
#include "Identificacao.h"
#include "VerificaSenhaDialog.h"
#include "forms/Protegido.h"
#include "labels/AvisoLeitor.h"
#include "labels/LeitorPacotes.h"
#include "labels/PortaLeitor.h"
#include "station/codigos/FiltroTeclas.h"
#include "station/contexto/Contexto.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>

namespace korva::station {

namespace {

void pintarCampo(QLineEdit* campo, const QColor& fundo, const QColor& texto, int tamanhoFonte) {
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, fundo);
    p.setColor(QPalette::Text, texto);
    campo->setPalette(p);
    QFont f = campo->font();
    f.setPointSize(tamanhoFonte);
    campo->setFont(f);
}

const QColor kCinza(0xC0, 0xC0, 0xC0);
constexpr int kMenorFonte = 8;

// The largest point size, up to `maximo`, at which the text fits the field's width (the badge
// field's notice would be cut at its own size).
int tamanhoQueCabe(const QLineEdit* campo, const QString& texto, int maximo) {
    const int largura = campo->contentsRect().width() - 8;  // the text's own margins
    QFont f = campo->font();
    for (int tamanho = maximo; tamanho > kMenorFonte; --tamanho) {
        f.setPointSize(tamanho);
        if (QFontMetrics(f).horizontalAdvance(texto) <= largura)
            return tamanho;
    }
    return kMenorFonte;
}

}  // namespace

LeitorCracha::LeitorCracha(ContextoEstacao& ctx, Identificacao& identificacao,
                           std::function<bool()> capturando)
    : ctx_(ctx),
      identificacao_(identificacao),
      capturando_(std::move(capturando)),
      porta_(std::make_unique<labels::PortaSerial>()),
      leitor_(new labels::LeitorPacotes(this)) {
    // Queued: a reading may wait in a box, and the port must be free to report what arrives
    // meanwhile (it does not report again while its own report is still running).
    connect(
        leitor_, &labels::LeitorPacotes::pacoteRecebido, this,
        [this](const QString& pacote) { pacoteRecebido(pacote); }, Qt::QueuedConnection);
    ControlesTela& c = ctx_.c;
    c.EditCracha->installEventFilter(this);
    // The badge field is upper case, whatever the keyboard sends.
    connect(c.EditCracha, &QLineEdit::textEdited, this, [campo = c.EditCracha](const QString& texto) {
        if (texto != texto.toUpper()) {
            const int cursor = campo->cursorPosition();
            campo->setText(texto.toUpper());
            campo->setCursorPosition(cursor);
        }
    });
    c.TimerLeitorUSB->setSingleShot(false);
    connect(c.TimerLeitorUSB, &QTimer::timeout, this,
            forms::protegido(&ctx_.janela, [this] { TimerLeitorUSBTimer(); }));
    connect(c.CheckBoxManual, &QCheckBox::clicked, this,
            forms::protegido(&ctx_.janela, [this] { CheckBoxManualClick(false); }));
    connect(c.CheckBoxEtiqueta, &QCheckBox::clicked, this,
            forms::protegido(&ctx_.janela, [this] { CheckBoxManualClick(true); }));
    connect(c.B_Porta, &QToolButton::clicked, this,
            forms::protegido(&ctx_.janela, [this] { B_PortaClick(); }));
    portaFechou();
}

LeitorCracha::~LeitorCracha() = default;

void LeitorCracha::ConfiguraLeitor() {
    if (ctx_.parametroPeriferico.TipoLeitor == QLatin1String("S")) {
        // Packets end at a carriage return, whatever the workstation's end string says.
        const bool aberta =
            labels::abrirPortaLeitor(porta_.get(), leitor_, ctx_.parametroPeriferico, &ctx_.janela,
                                     [this] { leitor_->setFim(QStringLiteral("\r")); });
        if (aberta)
            portaAbriu();
        else
            portaFechou();
    }
    AjustaCampoCracha();
}

void LeitorCracha::pacoteRecebido(const QString& pacote) {
    // The port opens in the middle of the show step, which may still wait for the operator (the
    // printer port question): what arrives meanwhile waits for its end.
    switch (ctx_.prontidao.etapa) {
        case Prontidao::Etapa::Abrindo:
            retidos_.push_back(pacote);
            return;
        case Prontidao::Etapa::Pronta:
            identificacao_.pacoteRecebido(pacote);
            return;
        default:
            // A reading may record, and a screen that did not open cannot.
            ctx_.exigir(Prontidao::Requisito::Tela);
            return;
    }
}

void LeitorCracha::lerRetidos() {
    if (retidos_.empty())
        return;
    std::deque<QString> lidos;
    lidos.swap(retidos_);
    if (!ctx_.exigir(Prontidao::Requisito::Tela))
        return;
    for (const QString& pacote : lidos)
        identificacao_.pacoteRecebido(pacote);
}

void LeitorCracha::portaAbriu() {
    porta_->clear(QSerialPort::AllDirections);
    leitor_->limpar();
    ctx_.c.ComLed1->setToolTip(QStringLiteral("Leitor Ativado"));
    ctx_.c.ComLed1->setStyleSheet(QStringLiteral("background-color: #00c000; border-radius: 9px;"));
}

void LeitorCracha::portaFechou() {
    ctx_.c.ComLed1->setToolTip(QStringLiteral("Leitor Desativado"));
    ctx_.c.ComLed1->setStyleSheet(QStringLiteral("background-color: #404040; border-radius: 9px;"));
}

void LeitorCracha::AjustaCampoCracha() {
    ControlesTela& c = ctx_.c;
    c.CheckBoxManual->setEnabled(true);
    c.EditCracha->setMinimumHeight(0);
    pintarCampo(c.EditCracha, Qt::white, Qt::black, 35);
    c.B_Porta->setEnabled(false);
    const bool manual = c.CheckBoxManual->isChecked();
    if (ctx_.parametroPeriferico.TerminalSemPortaSerial != 0 && !manual) {
        const QString aviso = QStringLiteral("Terminal sem porta Serial. Permitido apenas Leitura Manual.");
        c.EditCracha->setFixedHeight(62);
        pintarCampo(c.EditCracha, kCinza, Qt::red, tamanhoQueCabe(c.EditCracha, aviso, 20));
        c.EditCracha->setText(aviso);
        c.EditCracha->setCursorPosition(0);
        c.EditCracha->setReadOnly(false);
        return;
    }
    c.EditCracha->setFixedHeight(62);
    if (manual) {
        c.EditCracha->setReadOnly(false);
        c.EditCracha->clear();
    } else if (ctx_.parametroPeriferico.TipoLeitor != QLatin1String("S")) {
        pintarCampo(c.EditCracha, kCinza, Qt::black, 35);
        c.EditCracha->setReadOnly(false);
        c.EditCracha->clear();
        ContextoEstacao::focar(c.EditCracha);
    } else {
        c.EditCracha->clear();
        pintarCampo(c.EditCracha, kCinza, Qt::black, 35);
        c.EditCracha->setReadOnly(true);
        ContextoEstacao::focar(c.EditCracha);
        c.B_Porta->setEnabled(true);
    }
}

void LeitorCracha::CheckBoxManualClick(bool peloF4) {
    ControlesTela& c = ctx_.c;
    if (peloF4 && ctx_.parametros.CONFIRMAR_GENERO_CLAS_FINAL == 1)
        ctx_.aviso(QStringLiteral("Atenção Confimar Gênero na classificação está ativo é necessário bipar e "
                                  "etiqueta, confirmar o gênero e acionar o F9"),
                   8);
    if (c.CheckBoxManual->isEnabled()) {
        if (c.CheckBoxManual->isChecked() && ctx_.parametros.solicitaSenha() == 1) {
            // A badge read while the supervisor logs in waits for the login to end.
            Ocupado ocupado(ctx_);
            TF_VerificaSenha login(ctx_.conexao, &ctx_.janela);
            login.exec();
            if (!login.Conectou) {
                desligarManual();
            } else if (identificacao_.F_PermiteDigitacaoManual(login.Usuario->text())) {
                AjustaCampoCracha();
            } else {
                ctx_.avisoGrande(QStringLiteral("\nUsuário sem permissão para digitação manual de Crachá! "
                                                "\nVerifique as permissões no cadastro de funcionário!"),
                                 18);
                desligarManual();
            }
        } else {
            AjustaCampoCracha();
        }
    }
    ContextoEstacao::focar(c.EditCracha);
}

void LeitorCracha::desligarManual() {
    // As unticking the box by hand: the field takes the look of the reading mode again.
    ctx_.c.CheckBoxManual->setChecked(false);
    AjustaCampoCracha();
}

void LeitorCracha::B_PortaClick() {
    if (!ctx_.c.B_Porta->isEnabled())
        return;
    try {
        labels::fecharPortaLeitor(*porta_);
        portaFechou();
        TF_ConfiguraLeitor dialogo(*porta_, &ctx_.janela);
        dialogo.exec();
        leitor_->setDispositivo(porta_.get());
        leitor_->setFim(QStringLiteral("\r"));
        if (porta_->open(QIODevice::ReadWrite))
            portaAbriu();
    } catch (const std::exception&) {
        // The reader stays as it is; the operator can try again.
    }
}

void LeitorCracha::fechar() {
    labels::fecharPortaLeitor(*porta_);
    portaFechou();
}

void LeitorCracha::TimerLeitorUSBTimer() {
    ControlesTela& c = ctx_.c;
    c.TimerLeitorUSB->stop();
    if (c.CheckBoxManual->isChecked() || ctx_.parametroPeriferico.TipoLeitor == QLatin1String("S"))
        return;
    if (ctx_.parametros.CONFIRMAR_GENERO_CLAS_FINAL == 0)
        c.EditCracha->clear();
}

bool LeitorCracha::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ctx_.c.EditCracha || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* tecla = static_cast<QKeyEvent*>(event);
    ControlesTela& c = ctx_.c;
    const bool manual = c.CheckBoxManual->isChecked();
    if (!manual && !c.TimerLeitorUSB->isActive())
        c.TimerLeitorUSB->start();
    const bool ctrl = tecla->modifiers().testFlag(Qt::ControlModifier);
    if (ctrl && tecla->key() == Qt::Key_V && !manual &&
        ctx_.parametroPeriferico.TipoLeitor == QLatin1String("L")) {
        // A keyboard reader types the badge: nothing may be pasted in its place.
        QClipboard* area = QApplication::clipboard();
        if (area->mimeData() && area->mimeData()->hasText())
            area->clear();
        return true;
    }
    return !teclaPassaNoCracha(tecla->key(), tecla->text(), ctrl, capturando_());
}

}  // namespace korva::station
