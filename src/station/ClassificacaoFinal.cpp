/*
 * Sets the dialog's object name, title and starting size, and keeps a reference to the session,
 * which it does not own.
 */
#include "ClassificacaoFinal.h"

#include "session/GlobalLibrary.h"

namespace korva::station {

TF_ClassificacaoFinal::TF_ClassificacaoFinal(session::TGlobal_Library& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("F_ClassificacaoFinal"));
    setWindowTitle(QStringLiteral("Classificação Final"));
    resize(1024, 700);
}

TF_ClassificacaoFinal::~TF_ClassificacaoFinal() = default;

}  // namespace korva::station
