/*
 * Gives station tests a complete environment: a database, a connected session, printers that are
 * files in a temporary folder, and a driver that answers modal windows. SetUp points the
 * environment variables at that folder before connecting, and TearDown puts them back. Tests then
 * open the screen, type into whatever has the focus, and read the collected messages. A serial
 * reader is simulated on request with a pair of linked pseudo-terminals.
 */
#include "EstacaoFixture.h"

#include "forms/Mensagem7.h"
#include "session/ConnectionSettingsText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>

namespace korva::station::test {

namespace {
// SetUp saves and TearDown restores by position in this list, so a variable that a test helper
// sets must be listed here or it leaks into later tests.
const char* const kVariaveis[] = {"ClientName",     "TMPDIR",       "KORVA_SOM_OK",
                                  "KORVA_SOM_ERRO", "KORVA_PORTAS", "KORVA_CONF"};
}

// The condition is tested before the deadline, so one that already holds succeeds even with a wait
// of 0. Events are processed between tests, without which the windows and timers being waited for
// would never advance.
bool esperar(const std::function<bool()>& condicao, int ms) {
    const QDeadlineTimer prazo(ms);
    while (!condicao()) {
        if (prazo.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Still null if nothing takes the focus in time, so callers must be ready for that.
QWidget* foco() {
    esperar([] { return QApplication::focusWidget() != nullptr; });
    return QApplication::focusWidget();
}

void digitar(const QString& texto) {
    for (QChar ch : texto) {
        // Asked again for every character, because a key can move the focus to another widget.
        QWidget* w = foco();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, ch.toLatin1());
    }
}

void enter() {
    QTest::keyClick(foco(), Qt::Key_Return);
}

// The order matters: an ordinary message box gives its text, any other foreign window its title,
// and the station's own box the first label in use. Visibility is asked relative to the box, so it
// doesn't depend on the box itself being on screen.
QString textoDaCaixa(QWidget* caixa) {
    if (auto* erro = qobject_cast<QMessageBox*>(caixa))
        return erro->text();
    auto* box = qobject_cast<forms::TF_Mensagem7*>(caixa);
    if (!box)
        return caixa->windowTitle();
    if (box->Panel1->isVisibleTo(box) && !box->Panel1->text().isEmpty())
        return box->Panel1->text();
    // A question or a wrapped notice.
    if (box->lblMensagem2->isVisibleTo(box))
        return box->lblMensagem2->text();
    return box->lblMensagem->text();
}

void EstacaoTest::SetUp() {
    DatabaseTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
    for (const char* v : kVariaveis)
        ambienteAntes_ << qgetenv(v);
    qputenv("ClientName", "ESTACAOTESTE");
    qputenv("TMPDIR", QFile::encodeName(dir_.filePath(QStringLiteral("tmp"))));
    qputenv("KORVA_SOM_OK", QFile::encodeName(dir_.filePath(QStringLiteral("sem-som.wav"))));
    qputenv("KORVA_SOM_ERRO", QFile::encodeName(dir_.filePath(QStringLiteral("sem-som.wav"))));
    // The printers are files of the test's folder (the reader's port is added when used).
    escreverPortas({});

    sessao_ = std::make_unique<session::TGlobal_Library>();
    const QByteArray texto = QStringLiteral("SERVER NAME=%1\r\nROLE PASSWORD=%2\r\nDEFAULT COMPANY=1\r\n")
                                 .arg(database_->settings().server, korva::test::testRolePassword())
                                 .toUtf8();
    sessao_->conectar(session::ConnectionSettingsText::parse(texto));

    // The default answer clicks SpeedButton1 or closes the window. The driver looks responder up
    // at each call, so a test can replace it at any time after SetUp.
    responder = [this](QWidget* janela) {
        if (auto* box = qobject_cast<forms::TF_Mensagem7*>(janela))
            box->SpeedButton1->click();
        else
            janela->close();
    };
    driver_ = std::make_unique<korva::test::ModalDriver>([this](QWidget* janela) {
        // The text is read before answering, since the answer may close the window.
        mensagens_ << textoDaCaixa(janela);
        responder(janela);
    });
}

// The screen goes first because it uses the session, and the driver is still there to answer any
// question raised by closing it.
void EstacaoTest::TearDown() {
    fecharTela();
    driver_.reset();
    sessao_.reset();
    if (socat_.state() != QProcess::NotRunning) {
        socat_.terminate();
        socat_.waitForFinished(5000);
    }
    int i = 0;
    for (const char* v : kVariaveis) {
        const QByteArray antes = ambienteAntes_.value(i++);
        // qgetenv gives an empty value both for an unset variable and for one set to nothing, so
        // both end up unset.
        if (antes.isEmpty())
            qunsetenv(v);
        else
            qputenv(v, antes);
    }
    DatabaseTest::TearDown();
}

TF_ClassificacaoFinal& EstacaoTest::abrirTela() {
    tela_ = std::make_unique<TF_ClassificacaoFinal>(*sessao_);
    tela_->show();
    tela_->activateWindow();
    // Returns once the screen has left its initial state, so a test doesn't act on it too early.
    // The reference is valid until fecharTela().
    EXPECT_TRUE(esperar([&] { return tela_->estado() != TF_ClassificacaoFinal::Estado::Criada; }));
    return *tela_;
}

void EstacaoTest::fecharTela() {
    if (!tela_)
        return;
    tela_->close();
    tela_.reset();
}

QString EstacaoTest::impressora(int n) const {
    return dir_.filePath(QStringLiteral("lpt%1").arg(n));
}

// Opening for writing empties the file, so each call replaces the whole list. The two printers are
// written every time, and only the lines in outras vary.
void EstacaoTest::escreverPortas(const QByteArray& outras) {
    const QString ini = dir_.filePath(QStringLiteral("portas.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("LPT1=" + QFile::encodeName(impressora(1)) + "\nLPT2=" + QFile::encodeName(impressora(2)) + "\n" +
            outras);
    f.close();
    qputenv("KORVA_PORTAS", QFile::encodeName(ini));
}

void EstacaoTest::escreverConf(const QByteArray& texto) {
    const QString conf = dir_.filePath(QStringLiteral("korva.conf"));
    QFile f(conf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto);
    f.close();
    qputenv("KORVA_CONF", QFile::encodeName(conf));
}

// socat joins two pseudo-terminals: the station opens "leitor" as COM7, and the test writes to
// "linha".
void EstacaoTest::usarLeitorSerial() {
    escreverPortas("COM7=" + QFile::encodeName(dir_.filePath(QStringLiteral("leitor"))) + "\n");
    socat_.start(QStringLiteral("socat"),
                 {QStringLiteral("pty,raw,echo=0,link=") + dir_.filePath(QStringLiteral("leitor")),
                  QStringLiteral("pty,raw,echo=0,link=") + dir_.filePath(QStringLiteral("linha"))});
    ASSERT_TRUE(socat_.waitForStarted(5000)) << socat_.errorString().toStdString();
    // A started process has not necessarily created its links yet, so both are waited for.
    ASSERT_TRUE(esperar([&] {
        return QFile::exists(dir_.filePath(QStringLiteral("leitor"))) &&
               QFile::exists(dir_.filePath(QStringLiteral("linha")));
    }));
    // Packets are framed by character 2 in front and character 13 behind.
    exec(QStringLiteral(
        "UPDATE korva_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = 'COM7', "
        "string_inicio_leitor = chr(2), string_fim_leitor = chr(13) WHERE estacao = 'ESTACAOTESTE'"));
}

// The bytes go out as given, so the caller supplies the framing characters too. Unbuffered, they
// leave at the write.
void EstacaoTest::enviarPacote(const QByteArray& bytes) {
    QFile linha(dir_.filePath(QStringLiteral("linha")));
    ASSERT_TRUE(linha.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    linha.write(bytes);
}

// The day comes from the server, so it agrees with the server's current_date even if the test's
// clock differs. Negative values give past days.
QString EstacaoTest::dataTexto(int dias) {
    return scalar(QStringLiteral("SELECT to_char(current_date + %1, 'DD/MM/YYYY')").arg(dias)).toString();
}

// Badge, then the date as eight digits without slashes, then the side, with no separators.
QString EstacaoTest::codigo(const QString& cracha, int dias, const QString& banda) {
    return cracha + dataTexto(dias).remove(QLatin1Char('/')) + banda;
}

}  // namespace korva::station::test
