#pragma once
// The one boundary between the module's handlers and Qt's event loop: no exception may unwind
// into it. A handler connected through `protegido` shows a failure the way the module shows
// errors (an error box with the failure's text) and stops there; a silent cancellation (Abort)
// shows nothing.
//
//   connect(botao, &QToolButton::clicked, this, protegido(this, [this] { B_GravaClick(); }));

#include <concepts>
#include <functional>
#include <utility>

class QString;
class QWidget;

namespace korva::forms {

// The module's default error display: a modal error box with the text and one OK button.
void mostrarErro(QWidget* parent, const QString& texto);

// Runs the action; whatever it throws is shown with mostrarErro (Abort: nothing) and goes no
// further.
void executarProtegido(QWidget* parent, const std::function<void()>& acao) noexcept;

template <class F>
class Protegido {
  public:
    Protegido(QWidget* parent, F acao) : parent_(parent), acao_(std::move(acao)) {}

    // Takes exactly the arguments the action takes, so Qt can match it to a signal.
    template <class... Args>
    requires std::invocable<F&, Args...>
    void operator()(Args&&... args) {
        executarProtegido(parent_, [&] { std::invoke(acao_, std::forward<Args>(args)...); });
    }

  private:
    QWidget* parent_;
    F acao_;
};

template <class F>
Protegido<F> protegido(QWidget* parent, F acao) {
    return Protegido<F>(parent, std::move(acao));
}

}  // namespace korva::forms
