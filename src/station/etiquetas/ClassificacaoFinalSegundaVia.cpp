/*
 * Turns a label code into a reprint request. The code is cut by position into badge, date and
 * band; the badge is looked up among the carcasses classified for the slaughter date, then the
 * code's own date is compared with that date. When both checks pass, the result goes to the caller
 * through the SegundaVia callback, which runs before the dialog closes. The caller therefore sets
 * the callback and the port panel before exec().
 */
#include "ClassificacaoFinalSegundaVia.h"

#include "ClassificacaoFinalPortasImpressoras.h"
#include "data/Query.h"
#include "forms/Protegido.h"
#include "labels/AvisoLeitor.h"
#include "session/Consultas.h"
#include "station/codigos/FiltroTeclas.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace korva::station {

namespace {

// A carcass classified on the date whose badge starts with the code's badge part.
const char* const kSqlCracha =
    "SELECT r.cracha\n"
    "  FROM korva_pec.registro_abate r\n"
    " WHERE r.classificado = 1\n"
    "   AND r.data_classificacao IS NOT NULL\n"
    "   AND r.data_abate = CAST(:data_abate AS timestamp)\n"
    "   AND r.codigo_empresa = CAST(:codigo_empresa AS numeric(5,0))\n"
    "   AND substr(r.cracha, 1, length(CAST(:cracha AS varchar))) = CAST(:cracha AS varchar)\n"
    " ORDER BY r.cracha\n"
    " LIMIT 1";

}  // namespace

TF_ClassificacaoFinalSegundaVia::TF_ClassificacaoFinalSegundaVia(data::Connection& conexao,
                                                                 const QDate& dataAbate, QWidget* parent)
    : TCF_Single_Form7(parent), conexao_(conexao), dataAbate_(dataAbate) {
    setObjectName(QStringLiteral("F_ClassificacaoFinalSegundaVia"));
    setWindowTitle(QStringLiteral("Classificação Final Segunda Via"));
    B_Imprime = adicionarBotao(QStringLiteral("B_Imprime"), QStringLiteral("<F9> &Imprime"));

    edtCracha = new QLineEdit(Corpo());
    edtCracha->setObjectName(QStringLiteral("edtCracha"));
    QFont f = edtCracha->font();
    f.setPointSize(16);
    f.setBold(true);
    edtCracha->setFont(f);
    pnlPortas = new QWidget(Corpo());
    pnlPortas->setObjectName(QStringLiteral("pnlPortas"));
    grpImprimir = new GrupoImprimir(pnlPortas);
    auto* portas = new QVBoxLayout(pnlPortas);
    portas->setContentsMargins(0, 0, 0, 0);
    portas->addWidget(grpImprimir);
    pnlPortas->hide();

    auto* layout = new QFormLayout(Corpo());
    layout->addRow(QStringLiteral("Crachá Identificador"), edtCracha);
    layout->addRow(pnlPortas);
    resize(420, 260);

    // Upper case as typed.
    connect(edtCracha, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // setText moves the cursor to the end, so its place is kept and put back for edits in the
        // middle of the code. setText does not emit textEdited, so this handler does not call
        // itself.
        const int cursor = edtCracha->cursorPosition();
        edtCracha->setText(texto.toUpper());
        edtCracha->setCursorPosition(cursor);
    });
    connect(B_Imprime, &QToolButton::clicked, this, forms::protegido(this, [this] { B_ImprimeClick(); }));
}

bool TF_ClassificacaoFinalSegundaVia::FormKeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_F9 && event->modifiers() == Qt::NoModifier) {
        B_Imprime->click();
        return true;
    }
    return TCF_Single_Form7::FormKeyDown(event);
}

// Returning true swallows the key. Enter skips the filter and reaches the base window, as do keys
// typed while another control has the focus.
bool TF_ClassificacaoFinalSegundaVia::FormKeyPress(QKeyEvent* event) {
    // The code field takes what a label code holds: digits, A and B, and the editing keys.
    if (edtCracha->hasFocus() && !forms::teclaEnter(event) &&
        !teclaPassaNoCracha(event->key(), event->text(), event->modifiers().testFlag(Qt::ControlModifier),
                            false))
        return true;
    return TCF_Single_Form7::FormKeyPress(event);
}

void TF_ClassificacaoFinalSegundaVia::B_ImprimeClick() {
    if (edtCracha->text().isEmpty())
        return;
    const QString codigo = edtCracha->text().trimmed();
    data::Query q(conexao_);
    q.setSql(QString::fromLatin1(kSqlCracha));
    q.param(QStringLiteral("data_abate")).setDate(dataAbate_);
    q.param(QStringLiteral("codigo_empresa")).setInteger(session::F_EmpresaAtual(conexao_));
    // For 123415032024A the badge part is 1234. The query matches it as a prefix and returns the
    // lowest badge that starts with it.
    q.param(QStringLiteral("cracha")).setText(codigo.left(4));
    q.open();
    // An unknown badge ends the dialog as cancelled, while the two date failures below keep it
    // open for another try.
    if (q.isEmpty()) {
        forms::mostrarErro(this, QStringLiteral("Cracha não encontrado!"));
        reject();
        return;
    }
    // Characters 5 to 12 are day, month and year: 123415032024A gives 15/03/2024. A code that is
    // too short leaves gaps between the slashes and fails the validity check that follows.
    const QString textoData =
        codigo.mid(4, 2) + QLatin1Char('/') + codigo.mid(6, 2) + QLatin1Char('/') + codigo.mid(8, 4);
    const QDate dataEtiqueta = QDate::fromString(textoData, QStringLiteral("dd/MM/yyyy"));
    if (!dataEtiqueta.isValid()) {
        labels::mostrarAdvertencia(QStringLiteral("Data inválida"), this);
        return;
    }
    if (dataEtiqueta != dataAbate_) {
        forms::mostrarErro(this, QStringLiteral("Data Etiqueta Inválida :") + textoData);
        edtCracha->clear();
        edtCracha->setFocus();
        return;
    }
    // Character 13, the A in 123415032024A. A code that stops after the date gives an empty band.
    const QString banda = codigo.mid(12, 1);
    // isVisible() is true only while the dialog itself is on screen, so the port must be read
    // before accept() hides it.
    const QString porta = pnlPortas->isVisible() ? grpImprimir->porta() : QString();
    const QString cracha = q.fieldByName(QStringLiteral("CRACHA")).asString();
    if (SegundaVia)
        SegundaVia(cracha, porta, banda);
    accept();
}

}  // namespace korva::station
