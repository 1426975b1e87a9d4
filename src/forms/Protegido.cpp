#include "Protegido.h"

#include "data/DatabaseError.h"

#include <QMessageBox>
#include <QString>

#include <exception>

namespace korva::forms {

void mostrarErro(QWidget* parent, const QString& texto) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Erro"), texto, QMessageBox::Ok, parent);
    box.exec();
}

void executarProtegido(QWidget* parent, const std::function<void()>& acao) noexcept {
    QString texto;
    try {
        acao();
        return;
    } catch (const data::Abort&) {
        return;  // the check that cancelled has already shown its message
    } catch (const std::exception& e) {
        texto = QString::fromUtf8(e.what());
    } catch (...) {
        texto = QStringLiteral("Erro inesperado.");
    }
    // Showing the box may itself fail (no memory, a widget gone): nothing more can be done then.
    try {
        mostrarErro(parent, texto);
    } catch (...) {
    }
}

}  // namespace korva::forms
