/*
 * Runs the real screen inside the process and plays the operator. The constructor prepares the
 * environment before connecting the session, abrir builds the screen and wraps its send hook, ler
 * hands over a badge code, and gravar presses F9 and reads what the hook noted. Meanwhile a timer
 * answers modal boxes and keeps their text for mensagens. It all depends on the Qt event loop, and
 * abrir must come before reading, recording or choosing an address, since these work on the open
 * screen.
 */
#include "EstacaoBancada.h"

#include "data/ClientDataSet.h"
#include "data/DataSet.h"
#include "forms/DBEdit.h"
#include "forms/Mensagem7.h"
#include "session/ConnectionSettingsText.h"
#include "station/contexto/Contexto.h"
#include "station/dados/DadosEstacao.h"
#include "station/leitura/Identificacao.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <stdexcept>

namespace korva::bench {

namespace {

using station::TF_ClassificacaoFinal;

QString textoDaCaixa(QWidget* caixa) {
    if (auto* box = qobject_cast<QMessageBox*>(caixa))
        return box->text();
    auto* box = qobject_cast<forms::TF_Mensagem7*>(caixa);
    if (!box)
        return caixa->windowTitle();
    // The first shown, non-empty label wins. isVisibleTo(box) asks about the label relative to its
    // box, so the answer does not depend on the box itself being on screen.
    for (QLabel* rotulo : {box->Panel1, box->lblMensagem2, box->lblMensagem})
        if (rotulo->isVisibleTo(box) && !rotulo->text().isEmpty())
            return rotulo->text();
    return box->windowTitle();
}

// The condition is tested before the deadline, so one that already holds returns true without
// running any events. The short sleep keeps the wait from spinning.
bool esperar(const std::function<bool()>& condicao, int ms) {
    const QDeadlineTimer prazo(ms);
    while (!condicao()) {
        if (prazo.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// The application has no focus widget while none of its windows is active; the screen's own
// remembered focus child then takes the keys, or failing that the screen itself.
QWidget* alvoDoTeclado(TF_ClassificacaoFinal& t) {
    if (QWidget* w = QApplication::focusWidget())
        return w;
    return t.focusWidget() ? t.focusWidget() : &t;
}

}  // namespace

EstacaoBancada::EstacaoBancada(const QString& estacao) {
    if (!dir_.isValid())
        throw std::runtime_error("sem pasta temporária");
    qputenv("ClientName", estacao.toUtf8());
    qputenv("TMPDIR", QFile::encodeName(dir_.filePath(QStringLiteral("tmp"))));
    // No sound file: the station beeps, which offscreen is nothing.
    qputenv("KORVA_SOM_OK", QFile::encodeName(dir_.filePath(QStringLiteral("sem-som.wav"))));
    qputenv("KORVA_SOM_ERRO", QFile::encodeName(dir_.filePath(QStringLiteral("sem-som.wav"))));
    // Labels are off on the bench plant; should one print, it lands in a file here.
    const QString portas = dir_.filePath(QStringLiteral("portas.ini"));
    QFile ini(portas);
    if (!ini.open(QIODevice::WriteOnly))
        throw std::runtime_error("portas.ini: " + ini.errorString().toStdString());
    ini.write("LPT1=" + QFile::encodeName(dir_.filePath(QStringLiteral("lpt1"))) +
              "\nLPT2=" + QFile::encodeName(dir_.filePath(QStringLiteral("lpt2"))) + "\n");
    // Closed, and so written out, before the variable below points to it.
    ini.close();
    qputenv("KORVA_PORTAS", QFile::encodeName(portas));

    const QByteArray banco = qgetenv("PGDATABASE");
    const QByteArray senhaPapel = qgetenv("KORVA_ROLE_PASSWORD");
    if (banco.isEmpty() || senhaPapel.isEmpty())
        throw std::runtime_error(
            "PGDATABASE e KORVA_ROLE_PASSWORD (a senha do papel da carga) são necessárias");
    sessao_ = std::make_unique<session::TGlobal_Library>();
    sessao_->conectar(session::ConnectionSettingsText::parse(
        "SERVER NAME=dbname=" + banco + "\r\nROLE PASSWORD=" + senhaPapel + "\r\nDEFAULT COMPANY=1\r\n"));

    // The timer also fires in the nested event loop of a modal box. That is how a box opened
    // during a key press gets answered while the sender of the key is still waiting.
    vigia_.setInterval(10);
    QObject::connect(&vigia_, &QTimer::timeout, [this] { vigiarCaixas(); });
    vigia_.start();
}

EstacaoBancada::~EstacaoBancada() {
    // Closes the screen while the session it was built on is still alive.
    fechar();
}

void EstacaoBancada::vigiarCaixas() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // The text is taken before the box is answered. One box is handled per tick, so a box under it
    // waits for the next.
    mensagens_ << textoDaCaixa(modal);
    if (auto* box = qobject_cast<forms::TF_Mensagem7*>(modal))
        box->SpeedButton1->click();
    else
        modal->close();
}

QStringList EstacaoBancada::mensagens() {
    QStringList vistas;
    vistas.swap(mensagens_);
    return vistas;
}

TF_ClassificacaoFinal& EstacaoBancada::abrir() {
    fechar();
    tela_ = std::make_unique<TF_ClassificacaoFinal>(*sessao_);
    tela_->show();
    tela_->activateWindow();
    // Leaving Criada does not mean that the screen is ready, so callers check pronta() afterwards.
    if (!esperar([&] { return tela_->estado() != TF_ClassificacaoFinal::Estado::Criada; }, 60000))
        throw std::runtime_error("a tela não terminou de abrir em 60 s");
    // "<F4> Impressão Automática" off: a reading stops once the record is loaded, F9 records.
    tela_->CheckBoxEtiqueta->setChecked(false);
    // The commit of a recording is the moment the traceability send would start.
    station::GanchosGravacao& ganchos = tela_->contexto().ganchos;
    // The hook belongs to this screen's context, so it is wrapped again on each opening. The
    // original is called last, which leaves the send's statements and time out of the figures up
    // to the commit.
    auto envia = ganchos.EnviaEcotrace;
    ganchos.EnviaEcotrace = [this, envia] {
        commit_ = Relogio::now();
        comandosCommit_ = comandosEnviados();
        bancoCommit_ = msEmComandos();
        commitou_ = true;
        envia();
    };
    return *tela_;
}

bool EstacaoBancada::pronta() const {
    return tela_ && tela_->estado() == TF_ClassificacaoFinal::Estado::Pronta;
}

void EstacaoBancada::fechar() {
    if (!tela_)
        return;
    // close() comes first so that the screen's close handling runs on a complete object.
    tela_->close();
    tela_.reset();
}

void EstacaoBancada::ocioso(int ms) {
    const QDeadlineTimer prazo(ms);
    // Runs at least once, even for 0 ms. processEvents returns as soon as nothing is pending,
    // hence the sleep and the loop until the deadline.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, std::max<qint64>(1, prazo.remainingTime()));
        if (!prazo.hasExpired())
            QThread::msleep(1);
    } while (!prazo.hasExpired());
}

void EstacaoBancada::escolherEndereco(int id) {
    TF_ClassificacaoFinal& t = *tela_;
    t.EditCracha->setFocus();
    esperar([&] { return t.EditCracha->hasFocus(); }, 2000);
    // Id 6 is typed as XF116. The target is looked up again for Return, in case typing moved the
    // focus.
    QTest::keyClicks(alvoDoTeclado(t), QStringLiteral("XF11%1").arg(id));
    QTest::keyClick(alvoDoTeclado(t), Qt::Key_Return);
    t.EditCracha->setFocus();
    esperar([&] { return t.EditCracha->hasFocus(); }, 2000);
    // The address field is the only sign that the choice took effect; if it is empty the benchmark
    // stops here.
    if (t.DBEditEnderecamento->text().isEmpty())
        throw std::runtime_error("o endereço " + std::to_string(id) + " não foi escolhido");
}

bool EstacaoBancada::ler(const QString& codigo) {
    TF_ClassificacaoFinal& t = *tela_;
    if (t.focusWidget() != t.EditCracha)
        t.EditCracha->setFocus();
    // Enters where a reader's packet would, without a serial port, and only a record left in Edit
    // counts as read.
    t.identificacao().pacoteRecebido(codigo);
    // Shown: the repaint the reading asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    data::ClientDataSet& r = t.dados().cds_Registro;
    return r.isActive() && !r.isEmpty() && r.state() == data::DataSetState::Edit;
}

QVariant EstacaoBancada::idRegistro() {
    data::ClientDataSet& r = tela_->dados().cds_Registro;
    return r.isActive() && !r.isEmpty() ? r.fieldByName(QStringLiteral("ID_REGISTRO_ABATE")).value()
                                        : QVariant();
}

TemposGravacao EstacaoBancada::gravar() {
    TF_ClassificacaoFinal& t = *tela_;
    // Cleared first, so that the commit of an earlier recording is not taken for this one.
    commitou_ = false;
    QWidget* alvo = alvoDoTeclado(t);
    // The counters run for the whole process, so differences are used: 500 before, 512 at the
    // commit and 515 after give 12 and 15. The key's target and these readings come before the
    // clock starts.
    const std::uint64_t comandos = comandosEnviados();
    const double banco = msEmComandos();
    const Relogio::time_point inicio = Relogio::now();
    // Returns once the key has been handled. The wrapped hook runs during this call, so commitou_
    // and the commit figures are set by the next line.
    QTest::keyClick(alvo, Qt::Key_F9);
    const Relogio::time_point fim = Relogio::now();
    TemposGravacao tempos;
    tempos.gravou = commitou_;
    tempos.atePronta = msDesde(inicio, fim);
    tempos.comandos = comandosEnviados() - comandos;
    tempos.banco = msEmComandos() - banco;
    // Without a commit these fields stay 0, so check gravou before using them.
    if (commitou_) {
        tempos.ateCommit = msDesde(inicio, commit_);
        tempos.comandosAteCommit = comandosCommit_ - comandos;
        tempos.bancoAteCommit = bancoCommit_ - banco;
    }
    return tempos;
}

}  // namespace korva::bench
