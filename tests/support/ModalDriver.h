#pragma once
// Answers the modal dialogs an operator would see: when the next modal window appears, reads
// its text and presses a button (or closes it). The test then reads like the operator's session.

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QTimer;
class QWidget;

namespace korva::test {

class ModalDriver {
  public:
    // Each time a modal window shows up, `answer` gets it; it must close it (see pressButton).
    explicit ModalDriver(std::function<void(QWidget*)> answer);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // The text of every message box answered (QMessageBox::text()) or the title of other windows.
    const QStringList& seen() const { return seen_; }

    // Presses the button whose text (without "&") equals `text` in a message box or dialog.
    static bool pressButton(QWidget* window, const QString& text);

  private:
    void poll();

    std::function<void(QWidget*)> answer_;
    QStringList seen_;
    QTimer* timer_;
    QPointer<QWidget> lastAnswered_;  // a new box may take the address of one already freed
    int unansweredPolls_ = 0;
};

}  // namespace korva::test
