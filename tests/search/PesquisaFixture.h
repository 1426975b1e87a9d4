#pragma once
// A products table for the search dialogs, and an operator that works the dialog when it shows:
// message boxes are answered with OK (their texts kept in seen()), the search dialog gets the
// test's script.

#include "search/BasePesquisa.h"
#include "support/ModalDriver.h"
#include "support/TestDatabase.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace korva::search {

class PesquisaTest : public test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        exec(
            "CREATE TABLE public.produto (id numeric(8,0) PRIMARY KEY, descricao varchar(60), "
            "ativo numeric(1,0), peso numeric(6,0))");
        exec(
            "INSERT INTO public.produto VALUES "
            "(1, 'ABC MOLHO', 1, 70), (2, 'abcd minúsculo', 1, 60), (3, 'XYZ', 1, 50), "
            "(4, 'D''AGUA', 1, 40), (5, 'INATIVO ABC', 0, 30), (6, '100% CARNE', 1, 20), "
            "(7, 'BARRA\\INVERTIDA', 1, 10)");
    }
    int produtos() { return scalar("SELECT count(*) FROM public.produto").toInt(); }
};

// Works the next search dialog with `roteiro`; boxes shown meanwhile are answered with OK.
// The script runs from its own timer, not from the driver's, so the driver can answer the boxes
// the script brings up (a timer never fires again while its own handler runs).
class Operador {
  public:
    explicit Operador(std::function<void(BasePesquisa&)> roteiro)
        : driver_([this, roteiro](QWidget* w) {
              if (qobject_cast<QMessageBox*>(w)) {
                  test::ModalDriver::pressButton(w, "OK");
                  return;
              }
              auto* dialogo = qobject_cast<BasePesquisa*>(w);
              if (!dialogo) {
                  w->close();
                  return;
              }
              if (dialogo == trabalhado_)
                  return;  // back on top after a box: the script is still working it
              trabalhado_ = dialogo;
              // After what the dialog does on show (queued before this).
              QTimer::singleShot(0, dialogo, [dialogo, roteiro] {
                  if (dialogo->isVisible())
                      roteiro(*dialogo);
              });
          }) {}

    // Texts of the message boxes answered, after the dialog's own title.
    QStringList caixas() const {
        QStringList textos = driver_.seen();
        textos.removeAll(QStringLiteral("Pesquisa "));
        return textos;
    }

  private:
    QPointer<BasePesquisa> trabalhado_;
    test::ModalDriver driver_;
};

}  // namespace korva::search
