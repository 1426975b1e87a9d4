#pragma once
// What the line simulator sends for one input line.

#include <QByteArray>
#include <QDate>
#include <QString>

namespace korva::linesim {

// "@0112A" is the half-carcass label of badge 0112, band A, slaughtered on `hoje`
// ("0112" + ddMMyyyy + "A"); any other text is sent as it is (command codes, typed badges).
// Blank lines and lines starting with "#" send nothing (an empty answer).
QByteArray conteudoDaLinha(const QString& linha, const QDate& hoje);

// The packet on the wire: start + content + end.
QByteArray pacote(const QByteArray& conteudo, const QByteArray& inicio, const QByteArray& fim);

// Writes every byte to fd: a partial write goes on with the rest, an interrupted one is retried
// and a full non-blocking descriptor is waited on. False (errno set) on a real failure.
bool escreverTudo(int fd, const QByteArray& bytes);

}  // namespace korva::linesim
