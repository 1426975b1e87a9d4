/*
 * Builds the message box with its optional widgets created up front and hidden, so a mode is
 * chosen by showing some of them before the box appears. showEvent then goes by what is shown: it
 * logs the texts, plays the sound and lays out the button bar. The letters O and C press the same
 * buttons as the mouse, so both ways end in the two click handlers. These leave the answer in
 * vConfirmado and porta_ before they close the dialog.
 */
#include "Mensagem7.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace korva::forms {

// Every message shown goes to the log as well (category korva.mensagem, info level), so a
// plant's journal tells what the operators were told.
Q_LOGGING_CATEGORY(lcMensagem, "korva.mensagem", QtInfoMsg)

namespace {

const QColor kVermelhoEscuro(191, 0, 0);

// Sizes are in pixels, not points, so the text keeps its proportion to the fixed 766 by 198 box
// whatever the screen's DPI.
QFont fonte(const QString& familia, int pixels, bool negrito) {
    QFont f(familia);
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

void pintarTexto(QWidget* w, const QColor& cor) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, cor);
    w->setPalette(p);
}

QPushButton* botao(QWidget* barra, const QString& nome, const QString& texto) {
    auto* b = new QPushButton(texto, barra);
    b->setObjectName(nome);
    b->setFixedSize(138, 28);
    b->setFont(fonte(QStringLiteral("Times New Roman"), 19, false));
    // As the toolkit's speed buttons: no focus and no default, so a reader's Enter never closes
    // the box by accident.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TF_Mensagem7::TF_Mensagem7(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("F_Mensagem7"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setFixedSize(766, 198);

    Panel1 = new QLabel(QStringLiteral("Text"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(110);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFont(fonte(QStringLiteral("Microsoft Sans Serif"), kFontePanel1, true));
    // A label lets its parent's background show through by default; without this the Window colour
    // set below would not be painted.
    Panel1->setAutoFillBackground(true);
    QPalette menu = Panel1->palette();
    menu.setColor(QPalette::Window, palette().color(QPalette::Button));
    menu.setColor(QPalette::WindowText, kVermelhoEscuro);
    Panel1->setPalette(menu);

    lblMensagem2 = new QLabel(Panel1);
    lblMensagem2->setObjectName(QStringLiteral("lblMensagem2"));
    lblMensagem2->setAlignment(Qt::AlignCenter);
    lblMensagem2->setFont(fonte(QStringLiteral("Microsoft Sans Serif"), 16, true));
    pintarTexto(lblMensagem2, kVermelhoEscuro);
    // An explicit hide survives the showing of the parent; a child left alone would appear
    // together with the box. The other optional widgets are hidden for the same reason.
    lblMensagem2->hide();
    auto* preenche = new QVBoxLayout(Panel1);
    preenche->setContentsMargins(4, 4, 4, 4);
    preenche->addWidget(lblMensagem2);

    // Kept out of the panel's layout, because showEvent places it by coordinates.
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("PRN"), QStringLiteral("TSPRN"), QStringLiteral("LPT1"),
                         QStringLiteral("LPT2"), QStringLiteral("LPT3"), QStringLiteral("COM1"),
                         QStringLiteral("COM2"), QStringLiteral("COM3")});
    ComboBox1->setFont(fonte(QStringLiteral("Microsoft Sans Serif"), 27, false));
    ComboBox1->hide();

    edtSeq = new QSpinBox(Panel1);
    edtSeq->setObjectName(QStringLiteral("edtSeq"));
    edtSeq->hide();

    lblMensagem = new QLabel(this);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setAlignment(Qt::AlignCenter);
    lblMensagem->setWordWrap(true);
    lblMensagem->setFont(fonte(QStringLiteral("Microsoft Sans Serif"), 11, false));
    pintarTexto(lblMensagem, kVermelhoEscuro);
    lblMensagem->hide();

    // A maintenance mode this program never uses: it stays hidden.
    pnlParametros = new QWidget(this);
    pnlParametros->setObjectName(QStringLiteral("pnlParametros"));
    auto* parametros = new QHBoxLayout(pnlParametros);
    for (const char* nome : {"Traseiro", "Ponta De Agulha", "Dianteiro", "A", "B"}) {
        auto* caixa = new QCheckBox(QString::fromUtf8(nome), pnlParametros);
        caixa->setChecked(true);
        parametros->addWidget(caixa);
    }
    pnlParametros->hide();

    barra_ = new QWidget(this);
    barra_->setFixedHeight(40);
    SpeedButton1 = botao(barra_, QStringLiteral("SpeedButton1"), QStringLiteral("&OK"));
    btnCancelar = botao(barra_, QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"));
    btnCancelar->hide();
    lblTeclas = new QLabel(barra_);
    lblTeclas->setObjectName(QStringLiteral("lblTeclas"));
    lblTeclas->setFont(fonte(QStringLiteral("Arial"), 11, true));
    lblTeclas->move(8, 12);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });

    auto* layout = new QVBoxLayout(this);
    // With no margins or spacing, the 110 pixels of Panel1 and the 40 of the bar leave 48 of the
    // 198 for lblMensagem and the stretch.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(lblMensagem);
    layout->addWidget(pnlParametros);
    layout->addStretch(1);
    layout->addWidget(barra_);
}

TF_Mensagem7::~TF_Mensagem7() = default;

// Runs at each show, so the mode must be set up before it. isVisibleTo(this) tells whether a
// widget is shown relative to the box, independently of the box being on screen itself.
void TF_Mensagem7::showEvent(QShowEvent* event) {
    QStringList textos;
    // Hidden or blank labels are left out, and simplified() turns line breaks into spaces, so a
    // message of several lines makes one log entry.
    for (const QLabel* rotulo : {Panel1, lblMensagem, lblMensagem2})
        if (rotulo->isVisibleTo(this) && !rotulo->text().trimmed().isEmpty())
            textos << rotulo->text().simplified();
    if (!textos.isEmpty())
        qCInfo(lcMensagem).noquote() << textos.join(QLatin1Char(' '));
    PlayerErro.tocar();
    // The list goes back to PRN at each show; an entry selected before the box appears does not
    // survive.
    ComboBox1->setCurrentIndex(0);
    ComboBox1->move(535, 40);
    // With both buttons, OK spans 234 to 372 and, after a gap of 24, Cancelar spans 396 to 534; OK
    // alone starts at 296. At y = 6 a button 28 high leaves 6 pixels above and below in the bar of
    // 40.
    const int x = btnCancelar->isVisibleTo(this) ? 234 : 296;
    SpeedButton1->move(x, 6);
    btnCancelar->move(x + 138 + 24, 6);
    lblTeclas->setText(btnCancelar->isVisibleTo(this) ? QStringLiteral("Teclas  O: OK   C: Cancelar")
                                                      : QStringLiteral("Tecla  O: OK"));
    // The label is in no layout, so it must be resized by hand or the longer text would be cut
    // off.
    lblTeclas->adjustSize();
    QDialog::showEvent(event);
}

void TF_Mensagem7::keyPressEvent(QKeyEvent* event) {
    // The buttons take no focus; their letters press them, as the toolkit's accelerators do.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::AltModifier) {
        if (event->key() == Qt::Key_O) {
            SpeedButton1->click();
            return;
        }
        // click() also works on a hidden button, so without the visibility test C would cancel a
        // box that offers only OK.
        if (event->key() == Qt::Key_C && btnCancelar->isVisibleTo(this)) {
            btnCancelar->click();
            return;
        }
    }
    // Esc ends here and makes QDialog reject the box without passing through btnCancelarClick;
    // vConfirmado then keeps its value, false in a new box.
    QDialog::keyPressEvent(event);
}

// The results are stored before accept(), since that call ends the modal loop and lets the caller
// read them. Without a visible ComboBox1, porta_ stays as it was, empty in a new box.
void TF_Mensagem7::SpeedButton1Click() {
    vConfirmado = true;
    if (ComboBox1->isVisibleTo(this))
        porta_ = ComboBox1->currentText();
    accept();
}

void TF_Mensagem7::btnCancelarClick() {
    vConfirmado = false;
    reject();
}

}  // namespace korva::forms
