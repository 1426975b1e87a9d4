#pragma once
// The keyboard of the classification station: the badge field's key filter and the capture of
// command codes typed after an X.

#include <QtCore/qnamespace.h>
#include <QChar>
#include <QString>

namespace korva::station {

// Whether a key press reaches the badge field. Character input passes only as 0-9, A, B, a, b,
// Backspace and Ctrl+C, Ctrl+X, Ctrl+V; any other character (Ctrl+A and the other Ctrl letters
// included) is dropped, unless a command code is being captured, when everything passes. Keys
// that type no character (arrows, Home, End, Delete, function keys, Tab, Enter, Escape, the
// modifiers alone) pass: the field and the window handle them.
// key: the Qt::Key; text: the key event's text; ctrl: Ctrl held (Shift may be held too).
bool teclaPassaNoCracha(int key, const QString& text, bool ctrl, bool capturando);

// The command code the operator types anywhere on the screen: an X starts it, Enter ends it, and
// the keys in between are the code, not input for the widget that has the focus.
class CapturaComando {
  public:
    enum class Acao {
        Passar,      // the key goes on as usual
        Engolir,     // the key is part of a code: nobody else sees it
        Executar,    // the code is complete: run codigo(), the key is swallowed
        FocarCracha  // focus the badge field, then let the key go on to it
    };

    // ch: the key's character (Enter as '\r'); keys that type nothing are not handed here.
    // - X or x with no capture under way starts one with that character;
    // - during a capture every character but Enter is appended, and Enter hands the capture out,
    //   upper-cased, as codigo(), and empties it;
    // - a digit typed while the badge field does not have the focus brings the focus to it, so a
    //   badge can be typed from anywhere on the screen.
    Acao teclar(QChar ch, bool crachaTemFoco);

    // The code to run after Executar, upper-cased.
    QString codigo() const { return codigo_; }
    // The capture under way, as typed.
    const QString& texto() const { return texto_; }
    bool capturando() const;
    // Empties the capture and the code; the dispatcher calls it when a command ends, however it ends.
    void limpar();

  private:
    QString texto_;
    QString codigo_;
};

}  // namespace korva::station
