#include "JsonErro.h"

namespace korva::traceability {

QString escapaMensagemJson(const QString& mensagem) {
    QString s;
    s.reserve(mensagem.size());
    for (const QChar qc : mensagem) {
        const char16_t c = qc.unicode();
        switch (c) {
            case u'"':
                s += QStringLiteral("\\\"");
                break;
            case u'\\':
                s += QStringLiteral("\\\\");
                break;
            case u'\b':
                s += QStringLiteral("\\b");
                break;
            case u'\t':
                s += QStringLiteral("\\t");
                break;
            case u'\n':
                s += QStringLiteral("\\n");
                break;
            case u'\f':
                s += QStringLiteral("\\f");
                break;
            case u'\r':
                s += QStringLiteral("\\r");
                break;
            default:
                if (c < 0x20)
                    s += QStringLiteral("\\u") +
                         QStringLiteral("%1").arg(unsigned(c), 4, 16, QLatin1Char('0')).toUpper();
                else
                    s += qc;
        }
    }
    return s;
}

QString MontaJSONErro(const QString& mensagem) {
    return QStringLiteral("{\"msg\":\"") + escapaMensagemJson(mensagem) +
           QStringLiteral("\",\"success\":false}");
}

QString montaJSONErroSucessoTexto(const QString& mensagem) {
    return QStringLiteral("{\"msg\":\"") + escapaMensagemJson(mensagem) +
           QStringLiteral("\",\"success\":\"false\"}");
}

QString montaJSONErroAutenticacao(const QString& mensagem) {
    return QStringLiteral("{\"msg\": \"") + escapaMensagemJson(mensagem) +
           QStringLiteral("\", \"success\": false}");
}

}  // namespace korva::traceability
