#include "station/codigos/FiltroTeclas.h"

namespace korva::station {

bool teclaPassaNoCracha(int key, const QString& text, bool ctrl, bool capturando) {
    if (capturando || key == Qt::Key_Backspace)
        return true;
    // Ctrl with a letter types a control character (Ctrl+A is U+0001): only copy, cut and paste
    // reach the field.
    if (ctrl && key >= Qt::Key_A && key <= Qt::Key_Z)
        return key == Qt::Key_C || key == Qt::Key_X || key == Qt::Key_V;
    // No text, or a control character (Enter, Tab, Escape, Delete): not character input.
    if (text.isEmpty())
        return true;
    const QChar c = text.front();
    if (c.category() == QChar::Other_Control)
        return true;
    return (c >= u'0' && c <= u'9') || c == u'A' || c == u'B' || c == u'a' || c == u'b';
}

CapturaComando::Acao CapturaComando::teclar(QChar ch, bool crachaTemFoco) {
    if (!capturando() && (ch == u'X' || ch == u'x')) {
        texto_ = ch;
        return Acao::Engolir;
    }
    if (capturando()) {
        if (ch != u'\r') {
            texto_.append(ch);
            return Acao::Engolir;
        }
        codigo_ = texto_.toUpper();
        texto_.clear();
        return Acao::Executar;
    }
    if (ch >= u'0' && ch <= u'9' && !crachaTemFoco)
        return Acao::FocarCracha;
    return Acao::Passar;
}

bool CapturaComando::capturando() const {
    return texto_.startsWith(u'X', Qt::CaseInsensitive);
}

void CapturaComando::limpar() {
    texto_.clear();
    codigo_.clear();
}

}  // namespace korva::station
