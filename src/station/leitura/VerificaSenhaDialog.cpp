#include "VerificaSenhaDialog.h"

#include "forms/Protegido.h"
#include "session/Consultas.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QValidator>

#include <algorithm>

namespace korva::station {

namespace {

// Keeps a field in one case whatever reaches it: typed, pasted or set by the code. Every
// change goes through validate(), so the text is converted as it is typed and is whole when
// the field is left.
class Caixa final : public QValidator {
  public:
    Caixa(bool maiusculas, QObject* parent) : QValidator(parent), maiusculas_(maiusculas) {}

    State validate(QString& texto, int& posicao) const override {
        const QString convertido = maiusculas_ ? texto.toUpper() : texto.toLower();
        // A letter may change its length with its case (ß, SS): keep the cursor after it.
        posicao = std::clamp(posicao + int(convertido.size() - texto.size()), 0, int(convertido.size()));
        texto = convertido;
        return Acceptable;
    }

  private:
    bool maiusculas_;
};

QString usuarioDaSessao(data::Connection& principal) {
    try {
        return session::F_UsuarioBanco(principal);
    } catch (...) {
        return {};  // no preset: the operator types the name
    }
}

// A closed line must not hold the station for long.
constexpr int tempoConexaoSegundos = 5;

}  // namespace

TF_VerificaSenha::TF_VerificaSenha(data::Connection& principal, QWidget* owner)
    : TCF_Global_Form7(owner),
      servidor_(principal.settings().server),
      usuarioSessao_(usuarioDaSessao(principal)) {
    setObjectName(QStringLiteral("F_VerificaSenha"));
    setWindowTitle(QStringLiteral("Login"));

    B_Ok = adicionarBotao(QStringLiteral("B_Ok"), QStringLiteral("&OK"));
    B_Cancelar = adicionarBotao(QStringLiteral("B_Cancelar"), QStringLiteral("&Cancela"));

    lblTitulo = new QLabel(QStringLiteral("Digite o nome do usuário e a senha"), Corpo());
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont negrito = lblTitulo->font();
    negrito.setBold(true);
    lblTitulo->setFont(negrito);

    Usuario = new QLineEdit(Corpo());
    Usuario->setObjectName(QStringLiteral("Usuario"));
    Usuario->setValidator(new Caixa(true, Usuario));
    lblUsuario = new QLabel(QStringLiteral("Usuário"), Corpo());
    lblUsuario->setObjectName(QStringLiteral("lblUsuario"));
    lblUsuario->setBuddy(Usuario);

    Senha = new QLineEdit(Corpo());
    Senha->setObjectName(QStringLiteral("Senha"));
    Senha->setValidator(new Caixa(false, Senha));
    Senha->setEchoMode(QLineEdit::Password);
    lblSenha = new QLabel(QStringLiteral("Senha"), Corpo());
    lblSenha->setObjectName(QStringLiteral("lblSenha"));
    lblSenha->setBuddy(Senha);

    auto* layout = new QGridLayout(Corpo());
    layout->setContentsMargins(16, 12, 16, 16);
    layout->setVerticalSpacing(8);
    layout->addWidget(lblTitulo, 0, 0, 1, 2);
    layout->addWidget(lblUsuario, 1, 0);
    layout->addWidget(Usuario, 1, 1);
    layout->addWidget(lblSenha, 2, 0);
    layout->addWidget(Senha, 2, 1);
    layout->setColumnStretch(1, 1);
    setTabOrder(Usuario, Senha);
    resize(330, 160);

    connect(B_Ok, &QToolButton::clicked, this, forms::protegido(this, [this] { B_OkClick(); }));
    connect(B_Cancelar, &QToolButton::clicked, this, forms::protegido(this, [this] { B_CancelarClick(); }));

    // The test connection proves the pair and nothing more: none of the session set-up.
    data::ConnectionSettings teste;
    teste.applicationName = QStringLiteral("korva_verifica_senha");
    teste.connectTimeoutSeconds = tempoConexaoSegundos;
    conexaoTeste_.setSettings(teste);
}

TF_VerificaSenha::~TF_VerificaSenha() = default;  // the test connection closes with it

void TF_VerificaSenha::showEvent(QShowEvent* event) {
    TCF_Global_Form7::showEvent(event);  // fixed size, key preview
    centralizarNoDono();
    forms::executarProtegido(this, [this] { FormShow(); });
}

void TF_VerificaSenha::centralizarNoDono() {
    // The base centres every window on the screen; this one opens over the window that asked.
    const QWidget* dono = parentWidget() ? parentWidget()->window() : nullptr;
    if (!dono || !dono->isVisible())
        return;
    QRect quadro = frameGeometry();
    quadro.moveCenter(dono->frameGeometry().center());
    move(quadro.topLeft());
}

void TF_VerificaSenha::FormShow() {
    Usuario->setText(usuarioSessao_);
    if (!Usuario->text().isEmpty())
        Senha->setFocus();
    Conectou = false;
}

void TF_VerificaSenha::B_OkClick() {
    conexaoTeste_.close();
    data::ConnectionSettings settings = conexaoTeste_.settings();
    settings.server = servidor_;
    settings.user = Usuario->text();
    settings.password = Senha->text();
    // An empty name or password would let libpq take one from elsewhere (the service entry,
    // PGPASSWORD, ~/.pgpass): only what the operator typed may prove the pair.
    if (!settings.user.trimmed().isEmpty() && !settings.password.isEmpty()) {
        conexaoTeste_.setSettings(settings);
        try {
            conexaoTeste_.open();
        } catch (...) {
            // Wrong password, unknown user, locked account, no network: all get the one answer below.
        }
    }
    settings.password.clear();
    conexaoTeste_.setSettings(settings);

    if (conexaoTeste_.isOpen()) {
        Conectou = true;
        accept();
        return;
    }
    Conectou = false;
    forms::mostrarErro(this, QStringLiteral("Senha e usuário não combinam !"));
    if (!Senha->hasFocus())
        Senha->setFocus();
}

void TF_VerificaSenha::B_CancelarClick() {
    reject();
}

bool TF_VerificaSenha::FormKeyDown(QKeyEvent* event) {
    // The base windows ignore Esc; here it is the way out.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        forms::executarProtegido(this, [this] { B_CancelarClick(); });
        return true;
    }
    return TCF_Global_Form7::FormKeyDown(event);
}

bool TF_VerificaSenha::FormKeyPress(QKeyEvent* event) {
    if (forms::teclaEnter(event)) {
        if (!Usuario->text().trimmed().isEmpty() && !Senha->text().trimmed().isEmpty()) {
            forms::executarProtegido(this, [this] { B_OkClick(); });
            return true;  // and no move to the next control
        }
        if (Usuario->hasFocus() && Senha->text().trimmed().isEmpty()) {
            Senha->setFocus();
            return true;
        }
    }
    return TCF_Global_Form7::FormKeyPress(event);
}

}  // namespace korva::station
