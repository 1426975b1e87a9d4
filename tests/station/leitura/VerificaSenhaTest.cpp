// The supervisor login against real roles of the test cluster. The scratch database's route
// (TCP to localhost, as pg_virtualenv sets PGHOST) authenticates with scram-sha-256, so a wrong
// password really is refused by the server; the failing rows below would pass otherwise.
#include "session/Consultas.h"
#include "station/leitura/VerificaSenhaDialog.h"
#include "support/ModalDriver.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUuid>

#include <memory>
#include <ostream>

namespace korva::station {
namespace {

const QString senhaCerta = QStringLiteral("segredo123");
const QString naoCombinam = QString::fromUtf8("Senha e usuário não combinam !");

class VerificaSenhaTest : public test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        papel_ =
            QStringLiteral("SUPERVISOR_T") + QUuid::createUuid().toString(QUuid::Id128).left(12).toUpper();
        // The statement carries the password: keep it out of the server log whatever the cluster
        // is told to log, so the log test sees only what the dialog causes.
        exec(QStringLiteral("SET log_statement = 'none'"));
        exec(QStringLiteral("CREATE ROLE \"%1\" LOGIN PASSWORD '%2'").arg(papel_, senhaCerta));
    }
    void TearDown() override {
        try {
            exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(papel_));
        } catch (const std::exception&) {
            // The cluster is thrown away at the end of the run anyway.
        }
        DatabaseTest::TearDown();
    }

    static void mostrar(QWidget& janela) {
        janela.show();
        ativar(janela);
    }
    // Gives the keyboard back to the dialog (after an error box, for one).
    static void ativar(QWidget& janela) {
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }
    // Clears the preset name and types another one, as the operator would, lower-case.
    static void digitarUsuario(TF_VerificaSenha& dialogo, const QString& nome) {
        dialogo.Usuario->setFocus();
        dialogo.Usuario->clear();
        QTest::keyClicks(dialogo.Usuario, nome);
    }
    // Sessions the server has authenticated as the test role.
    int sessoesDoPapel() {
        return scalar(
                   QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = '%1'").arg(papel_))
            .toInt();
    }

    QString papel_;
};

// What an error box looked like when it was answered.
struct Caixas {
    QStringList vistas;
    test::ModalDriver driver{[this](QWidget* janela) {
        if (auto* caixa = qobject_cast<QMessageBox*>(janela))
            vistas << QStringLiteral("%1|%2|%3|%4")
                          .arg(caixa->windowTitle(), caixa->text())
                          .arg(int(caixa->icon()))
                          .arg(caixa->buttons().size());
        test::ModalDriver::pressButton(janela, QStringLiteral("OK"));
    }};
};
const QString caixaDeErro = QStringLiteral("Erro|%1|%2|1").arg(naoCombinam).arg(int(QMessageBox::Critical));

// One attempt: a name and a password typed, then "&OK" by Enter in Senha or by the button with
// the focus left in Usuario.
struct Tentativa {
    const char* nome;
    const char* usuario;  // "papel": the test role's name, typed in lower case
    const char* senha;
    bool pelaTecla;
    bool conecta;
};

void PrintTo(const Tentativa& t, std::ostream* os) {
    *os << t.nome;
}

class TentativaTest : public VerificaSenhaTest, public ::testing::WithParamInterface<Tentativa> {};

TEST_P(TentativaTest, ThePairIsProvenByTheServer) {
    const Tentativa& t = GetParam();
    const QString usuario =
        qstrcmp(t.usuario, "papel") == 0 ? papel_.toLower() : QString::fromUtf8(t.usuario);
    Caixas caixas;
    TF_VerificaSenha dialogo(connection_);
    mostrar(dialogo);
    if (t.pelaTecla) {
        digitarUsuario(dialogo, usuario);
        QTest::keyClick(dialogo.Usuario, Qt::Key_Return);  // Senha still empty: only moves there
        ASSERT_TRUE(dialogo.Senha->hasFocus());
        QTest::keyClicks(dialogo.Senha, QString::fromUtf8(t.senha));
        QTest::keyClick(dialogo.Senha, Qt::Key_Return);
    } else {
        dialogo.Senha->setFocus();
        QTest::keyClicks(dialogo.Senha, QString::fromUtf8(t.senha));
        digitarUsuario(dialogo, usuario);
        QTest::mouseClick(dialogo.B_Ok, Qt::LeftButton);
    }

    // Whatever happened, the password is not kept in the connection's settings.
    EXPECT_TRUE(dialogo.conexaoTeste().settings().password.isEmpty());
    if (t.conecta) {
        EXPECT_TRUE(caixas.vistas.isEmpty());
        EXPECT_TRUE(dialogo.Conectou);
        EXPECT_FALSE(dialogo.isVisible());
        EXPECT_EQ(dialogo.result(), QDialog::Accepted);
        EXPECT_EQ(dialogo.Usuario->text(), papel_);
        EXPECT_TRUE(dialogo.conexaoTeste().isOpen());
        EXPECT_EQ(dialogo.conexaoTeste().settings().user, papel_);
        EXPECT_EQ(dialogo.conexaoTeste().settings().server, connection_.settings().server);
        EXPECT_EQ(sessoesDoPapel(), 1);  // the server logged the role in, and keeps it while the dialog lives
        return;
    }
    EXPECT_EQ(caixas.vistas, QStringList{caixaDeErro});
    EXPECT_FALSE(dialogo.Conectou);
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_EQ(dialogo.focusWidget(), dialogo.Senha);
    EXPECT_FALSE(dialogo.conexaoTeste().isOpen());
    EXPECT_EQ(sessoesDoPapel(), 0);

    ativar(dialogo);
    QTest::keyClick(dialogo.Senha, Qt::Key_Escape);
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.result(), QDialog::Rejected);
    EXPECT_FALSE(dialogo.Conectou);
}

INSTANTIATE_TEST_SUITE_P(
    VerificaSenha, TentativaTest,
    ::testing::Values(Tentativa{"SenhaCerta", "papel", "segredo123", true, true},
                      // Typed with Caps Lock on: the field turns it into the lower-case password.
                      Tentativa{"SenhaEmMaiusculas", "papel", "SEGREDO123", true, true},
                      Tentativa{"SenhaCertaPeloBotao", "papel", "segredo123", false, true},
                      Tentativa{"SenhaErrada", "papel", "segredo124", true, false},
                      Tentativa{"SenhaErradaPeloBotao", "papel", "segredo124", false, false},
                      Tentativa{"UsuarioDesconhecido", "ninguem_com_esse_nome", "segredo123", true, false},
                      // Nothing typed proves nothing, whatever libpq could find elsewhere.
                      Tentativa{"SenhaVaziaPeloBotao", "papel", "", false, false}),
    [](const ::testing::TestParamInfo<Tentativa>& caso) { return std::string(caso.param.nome); });

TEST_F(VerificaSenhaTest, AfterAMismatchTheOperatorTriesAgainWithoutLimit) {
    Caixas caixas;
    TF_VerificaSenha dialogo(connection_);
    mostrar(dialogo);
    digitarUsuario(dialogo, papel_.toLower());
    for (const char* senha : {"errada1", "errada2", "segredo123"}) {
        ativar(dialogo);
        dialogo.Senha->setFocus();
        dialogo.Senha->clear();
        QTest::keyClicks(dialogo.Senha, senha);
        QTest::keyClick(dialogo.Senha, Qt::Key_Return);
    }
    EXPECT_EQ(caixas.vistas, QStringList({caixaDeErro, caixaDeErro}));
    EXPECT_TRUE(dialogo.Conectou);
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
}

// Letters typed arrive in the field's case.
struct Digitacao {
    const char* campo;
    const char* digitado;
    const char* esperado;
};

void PrintTo(const Digitacao& d, std::ostream* os) {
    *os << d.campo << " " << d.digitado;
}

class DigitacaoTest : public VerificaSenhaTest, public ::testing::WithParamInterface<Digitacao> {};

TEST_P(DigitacaoTest, LettersTakeTheFieldsCase) {
    const Digitacao& c = GetParam();
    TF_VerificaSenha dialogo(connection_);
    mostrar(dialogo);
    QLineEdit* campo = qstrcmp(c.campo, "Usuario") == 0 ? dialogo.Usuario : dialogo.Senha;
    campo->setFocus();
    campo->clear();
    QTest::keyClicks(campo, c.digitado);
    EXPECT_EQ(campo->text(), c.esperado);
    QTest::keyClick(campo, Qt::Key_Tab);  // leaving the field keeps it so
    EXPECT_EQ(campo->text(), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(VerificaSenha, DigitacaoTest,
                         ::testing::Values(Digitacao{"Usuario", "supervisor_t1", "SUPERVISOR_T1"},
                                           Digitacao{"Usuario", "Chefe Turno", "CHEFE TURNO"},
                                           Digitacao{"Senha", "SeGrEdO123", "segredo123"},
                                           Digitacao{"Senha", "ABC-xyz", "abc-xyz"}));

TEST_F(VerificaSenhaTest, UsuarioIsUpperCaseAgainWhenLeftAndSenhaIsMasked) {
    TF_VerificaSenha dialogo(connection_);
    mostrar(dialogo);
    dialogo.Usuario->setFocus();
    dialogo.Usuario->setText(QStringLiteral("chefe_turno"));
    dialogo.Senha->setFocus();
    EXPECT_EQ(dialogo.Usuario->text(), "CHEFE_TURNO");

    QTest::keyClicks(dialogo.Senha, "segredo");
    EXPECT_EQ(dialogo.Senha->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialogo.Senha->displayText().size(), 7);
    EXPECT_FALSE(dialogo.Senha->displayText().contains(QStringLiteral("segredo")));
}

TEST_F(VerificaSenhaTest, TheSessionUserIsPresetAndEnterOnAnEmptyPasswordOnlyMovesToSenha) {
    Caixas caixas;
    TF_VerificaSenha dialogo(connection_);
    mostrar(dialogo);
    EXPECT_EQ(dialogo.Usuario->text(), session::F_UsuarioBanco(connection_));
    EXPECT_FALSE(dialogo.Usuario->text().isEmpty());
    EXPECT_EQ(dialogo.focusWidget(), dialogo.Senha);
    EXPECT_FALSE(dialogo.Conectou);

    dialogo.Usuario->setFocus();
    QTest::keyClick(dialogo.Usuario, Qt::Key_Return);
    EXPECT_TRUE(dialogo.Senha->hasFocus());
    QTest::keyClicks(dialogo.Senha, "   ");  // blanks are no password to try either
    QTest::keyClick(dialogo.Senha, Qt::Key_Return);
    EXPECT_TRUE(caixas.vistas.isEmpty());
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_FALSE(dialogo.conexaoTeste().isOpen());
}

TEST_F(VerificaSenhaTest, WithoutASessionUserTheNameIsTypedAndTheServerStillComesFromTheMainConnection) {
    data::Connection fechada;  // the session cannot say who it is
    fechada.setSettings(database_->settings());
    TF_VerificaSenha dialogo(fechada);
    mostrar(dialogo);
    EXPECT_TRUE(dialogo.Usuario->text().isEmpty());
    EXPECT_NE(dialogo.focusWidget(), dialogo.Senha);

    digitarUsuario(dialogo, papel_.toLower());
    QTest::keyClick(dialogo.Usuario, Qt::Key_Return);
    QTest::keyClicks(dialogo.Senha, senhaCerta);
    QTest::keyClick(dialogo.Senha, Qt::Key_Return);
    EXPECT_TRUE(dialogo.Conectou);
    EXPECT_EQ(dialogo.conexaoTeste().settings().server, fechada.settings().server);
}

TEST_F(VerificaSenhaTest, CancelaAndEscCloseWithoutTrying) {
    for (bool pelaTecla : {true, false}) {
        TF_VerificaSenha dialogo(connection_);
        mostrar(dialogo);
        QTest::keyClicks(dialogo.Senha, senhaCerta);
        if (pelaTecla)
            QTest::keyClick(dialogo.Senha, Qt::Key_Escape);
        else
            QTest::mouseClick(dialogo.B_Cancelar, Qt::LeftButton);
        EXPECT_FALSE(dialogo.isVisible()) << pelaTecla;
        EXPECT_EQ(dialogo.result(), QDialog::Rejected) << pelaTecla;
        EXPECT_FALSE(dialogo.Conectou) << pelaTecla;
        EXPECT_FALSE(dialogo.conexaoTeste().isOpen()) << pelaTecla;
    }
}

TEST_F(VerificaSenhaTest, TheScreenOpensOverItsOwner) {
    QWidget dono;  // away from the screen's centre, where the base windows would go
    dono.setGeometry(0, 0, 500, 300);
    dono.show();
    TF_VerificaSenha dialogo(connection_, &dono);
    dialogo.show();
    EXPECT_LE((dialogo.frameGeometry().center() - dono.frameGeometry().center()).manhattanLength(), 2);

    EXPECT_EQ(dialogo.objectName(), "F_VerificaSenha");
    EXPECT_EQ(dialogo.windowTitle(), "Login");
    EXPECT_EQ(dialogo.lblTitulo->text(), QString::fromUtf8("Digite o nome do usuário e a senha"));
    EXPECT_EQ(dialogo.lblUsuario->text(), QString::fromUtf8("Usuário"));
    EXPECT_EQ(dialogo.lblSenha->text(), "Senha");
    QStringList botoes;
    for (QAction* acao : dialogo.ToolBar1()->actions())
        if (QWidget* b = dialogo.ToolBar1()->widgetForAction(acao))
            botoes << b->objectName() + "|" + qobject_cast<QToolButton*>(b)->text();
    EXPECT_EQ(botoes, QStringList({"B_Ok|&OK", "B_Cancelar|&Cancela"}));
}

TEST_F(VerificaSenhaTest, TheStationRunsItModallyReadsTheResultAndFreeingItEndsTheTestSession) {
    auto dialogo = std::make_unique<TF_VerificaSenha>(connection_);
    int respostas = 0;
    test::ModalDriver driver([&](QWidget* janela) {
        if (janela != dialogo.get() || respostas++ > 0) {
            janela->close();  // anything else (a mismatch box) ends the session: the checks below fail
            return;
        }
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
        digitarUsuario(*dialogo, papel_.toLower());
        QTest::keyClick(dialogo->Usuario, Qt::Key_Return);
        QTest::keyClicks(dialogo->Senha, senhaCerta);
        QTest::keyClick(dialogo->Senha, Qt::Key_Return);
    });
    EXPECT_EQ(dialogo->exec(), QDialog::Accepted);
    EXPECT_EQ(driver.seen(), QStringList{"Login"});
    EXPECT_TRUE(dialogo->Conectou);
    EXPECT_EQ(dialogo->Usuario->text(), papel_);
    EXPECT_EQ(sessoesDoPapel(), 1);

    dialogo.reset();
    // A closed client's backend ends asynchronously: wait for it to go (bounded).
    int sessoes = sessoesDoPapel();
    for (int i = 0; i < 100 && sessoes != 0; ++i) {
        QTest::qWait(50);
        sessoes = sessoesDoPapel();
    }
    EXPECT_EQ(sessoes, 0);
}

// The server's log, where this cluster writes it: the collector's file, or else the standard
// error every backend inherits from the server.
QString arquivoDeLog(data::Connection& conexao) {
    const data::ResultSet r = conexao.execute(
        QStringLiteral("SELECT current_setting('data_directory'), pg_current_logfile(), pg_backend_pid()"));
    const QString coletor = r.rows[0][1].toString();
    if (!coletor.isEmpty())
        return coletor.startsWith('/') ? coletor : r.rows[0][0].toString() + '/' + coletor;
    return QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/2").arg(r.rows[0][2].toString()));
}

TEST_F(VerificaSenhaTest, ThePasswordNeverReachesTheServerLog) {
    QFile log(arquivoDeLog(connection_));
    if (!log.fileName().startsWith('/') || log.fileName().startsWith("/dev/") ||
        !log.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the server's log cannot be read from here: " << log.fileName().toStdString();
    const qint64 inicio = log.size();

    Caixas caixas;
    TF_VerificaSenha dialogo(connection_);
    mostrar(dialogo);
    digitarUsuario(dialogo, papel_.toLower());
    for (const char* senha : {"errada987", "segredo123"}) {
        ativar(dialogo);
        dialogo.Senha->setFocus();
        dialogo.Senha->clear();
        QTest::keyClicks(dialogo.Senha, senha);
        QTest::keyClick(dialogo.Senha, Qt::Key_Return);
    }
    ASSERT_TRUE(dialogo.Conectou);

    log.seek(inicio);
    const QString escrito = QString::fromUtf8(log.readAll());
    // The mismatch reached the server's password check, whose refusal in the log names the role ...
    EXPECT_TRUE(escrito.contains(papel_)) << escrito.toStdString();
    // ... and neither password did.
    EXPECT_FALSE(escrito.contains(QStringLiteral("errada987")));
    EXPECT_FALSE(escrito.contains(senhaCerta));
}

}  // namespace
}  // namespace korva::station
