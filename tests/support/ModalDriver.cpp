#include "support/ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace korva::test {

ModalDriver::ModalDriver(std::function<void(QWidget*)> answer)
    : answer_(std::move(answer)), timer_(new QTimer) {
    timer_->setInterval(10);
    QObject::connect(timer_, &QTimer::timeout, [this] { poll(); });
    timer_->start();
}

ModalDriver::~ModalDriver() {
    delete timer_;
}

void ModalDriver::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    if (modal == lastAnswered_) {
        // An answer that did not close the window (a button that is not there): close it, so
        // the test fails on what it saw instead of waiting forever.
        if (++unansweredPolls_ > 50) {
            seen_ << QStringLiteral("(sem resposta: %1)").arg(modal->windowTitle());
            modal->close();
            unansweredPolls_ = 0;
        }
        return;
    }
    lastAnswered_ = modal;
    unansweredPolls_ = 0;
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        seen_ << box->text();
    else
        seen_ << modal->windowTitle();
    answer_(modal);
}

bool ModalDriver::pressButton(QWidget* window, const QString& text) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->text().remove(QLatin1Char('&')) == text) {
            b->click();
            return true;
        }
    }
    return false;
}

}  // namespace korva::test
