/*
 * Cuts a serial byte stream into text packets. A readyRead runs ler, which adds the new bytes to
 * buffer_, lets extrairPacotes take the complete packets off its front, and emits one signal per
 * packet. The framing strings are kept as code page bytes, so the search runs on raw bytes and
 * decoding comes after the cut.
 */
#include "LeitorPacotes.h"

#include "CodePage.h"

#include <QIODevice>

namespace korva::labels {

QStringList extrairPacotes(QByteArray& buffer, const QByteArray& inicio, const QByteArray& fim) {
    QStringList pacotes;
    if (fim.isEmpty()) {
        qsizetype de = 0;
        if (!inicio.isEmpty()) {
            de = buffer.indexOf(inicio);
            if (de < 0) {
                buffer = buffer.right(inicio.size() - 1);  // the start string may be arriving
                return pacotes;
            }
            de += inicio.size();
        }
        if (de < buffer.size())
            pacotes << deCodePage(buffer.mid(de));
        buffer.clear();
        return pacotes;
    }
    while (true) {
        qsizetype de = 0;
        if (!inicio.isEmpty()) {
            const qsizetype achado = buffer.indexOf(inicio);
            if (achado < 0) {
                // Keeps one byte less than the start string: with start "AB" and buffer "xxA", the
                // "A" stays and a "B" arriving next completes it.
                buffer = buffer.right(inicio.size() - 1);
                return pacotes;
            }
            // The start string itself stays in the buffer, so when the end has not arrived yet the
            // next call finds the packet again.
            buffer.remove(0, achado);
            de = inicio.size();
        }
        const qsizetype ate = buffer.indexOf(fim, de);
        if (ate < 0)
            return pacotes;
        pacotes << deCodePage(buffer.mid(de, ate - de));
        buffer.remove(0, ate + fim.size());
    }
}

LeitorPacotes::LeitorPacotes(QObject* parent) : QObject(parent) {}

void LeitorPacotes::setDispositivo(QIODevice* dispositivo) {
    if (conexao_)
        disconnect(conexao_);
    dispositivo_ = dispositivo;
    // Bytes left from the former device must not run into the first packet of the new one.
    buffer_.clear();
    if (dispositivo)
        conexao_ = connect(dispositivo, &QIODevice::readyRead, this, &LeitorPacotes::ler);
}

void LeitorPacotes::setInicio(const QString& inicio) {
    inicio_ = paraCodePage(inicio);
}

void LeitorPacotes::setFim(const QString& fim) {
    fim_ = paraCodePage(fim);
}

QString LeitorPacotes::inicio() const {
    return deCodePage(inicio_);
}

QString LeitorPacotes::fim() const {
    return deCodePage(fim_);
}

void LeitorPacotes::ler() {
    if (!dispositivo_)
        return;
    buffer_ += dispositivo_->readAll();
    for (const QString& pacote : extrairPacotes(buffer_, inicio_, fim_))
        emit pacoteRecebido(pacote);
}

}  // namespace korva::labels
