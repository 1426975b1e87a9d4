#pragma once
// The badge reader's packet reader: collects what arrives on a serial port and hands out each
// packet framed by a start string and an end string, without the two strings. Bytes before a
// start string are dropped. With no start string a packet starts at the first byte; with no end
// string every chunk that arrives is a packet.

#include <QByteArray>
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace korva::labels {

// The packets complete in the buffer, in order; the buffer keeps what may still become one.
QStringList extrairPacotes(QByteArray& buffer, const QByteArray& inicio, const QByteArray& fim);

class LeitorPacotes : public QObject {
    Q_OBJECT
  public:
    explicit LeitorPacotes(QObject* parent = nullptr);

    void setDispositivo(QIODevice* dispositivo);
    QIODevice* dispositivo() const { return dispositivo_; }

    // In the workstation's code page.
    void setInicio(const QString& inicio);
    void setFim(const QString& fim);
    QString inicio() const;
    QString fim() const;

    void limpar() { buffer_.clear(); }

  signals:
    void pacoteRecebido(const QString& pacote);

  private:
    void ler();

    QPointer<QIODevice> dispositivo_;
    QMetaObject::Connection conexao_;
    QByteArray inicio_;
    QByteArray fim_;
    QByteArray buffer_;
};

}  // namespace korva::labels
