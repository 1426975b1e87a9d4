/*
 * Adds to the base dialog an exit button and a context menu whose actions are also registered with
 * the window for their short-cuts. Both exits share one path: Sair1 clicks B_Sair, which calls the
 * virtual B_SairClick, so a descendant that overrides it governs the menu and Ctrl+F4 too.
 */
#include "SingleForm7.h"

#include "Protegido.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace korva::forms {

namespace {

// The window owns the action; a menu it is added to merely displays it.
QAction* novaAcao(QWidget* janela, const QString& nome, const QString& texto, const QKeySequence& atalho) {
    auto* acao = new QAction(texto, janela);
    acao->setObjectName(nome);
    acao->setShortcut(atalho);
    acao->setShortcutContext(Qt::WindowShortcut);
    janela->addAction(acao);  // the short-cut works without the menu being open
    return acao;
}

}  // namespace

TCF_Single_Form7::TCF_Single_Form7(QWidget* parent) : TCF_Global_Form7(parent) {
    setWindowTitle(QStringLiteral("<coloque um título aqui>"));

    B_Sair =
        adicionarBotao(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
    connect(B_Sair, &QToolButton::clicked, this, protegido(this, [this] { B_SairClick(); }));

    Main_PopupMenu = new QMenu(this);
    Main_PopupMenu->setObjectName(QStringLiteral("Main_PopupMenu"));
    Localizar =
        novaAcao(this, QStringLiteral("Localizar"), QStringLiteral("Localizar"), QKeySequence(Qt::Key_F9));
    LimparFiltro = novaAcao(this, QStringLiteral("LimparFiltro"), QStringLiteral("Limpar Filtro"),
                            QKeySequence(Qt::Key_F10));
    Sair1 =
        novaAcao(this, QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::CTRL | Qt::Key_F4));
    Main_PopupMenu->addAction(Localizar);
    Main_PopupMenu->addAction(LimparFiltro);
    Main_PopupMenu->addSeparator();
    Main_PopupMenu->addAction(Sair1);
    connect(Sair1, &QAction::triggered, this, protegido(this, [this] { Sair1Click(); }));

    // FormCreate: the two search entries never carry an action in this module.
    Localizar->setVisible(false);
    // Hiding an action also disables its short-cut, so F9 and F10 do nothing until the action is
    // made visible.
    LimparFiltro->setVisible(false);

    setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the point in window coordinates, while popup() expects screen coordinates.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& onde) { Main_PopupMenu->popup(mapToGlobal(onde)); });
}

TCF_Single_Form7::~TCF_Single_Form7() = default;

void TCF_Single_Form7::B_SairClick() {
    close();
}

void TCF_Single_Form7::Sair1Click() {
    // click() has no effect on a disabled button, so disabling B_Sair blocks this exit as well.
    B_Sair->click();
}

}  // namespace korva::forms
