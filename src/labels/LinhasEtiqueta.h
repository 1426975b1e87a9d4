#pragma once
// How the rows of a field-list layout's rendering statement become printer lines.
//
// Every column of the rendering statement carries the alias X<record order>, so the columns of
// one layout record share a key and form one line. A database layer that makes repeated names
// unique appends "_" and a number, which the key rule cuts off; ours keeps the alias as it is,
// which gives the same key.

#include <QString>
#include <QStringList>

#include <vector>

namespace korva::labels {

// The column name up to, not including, its first "_" (the whole name without one).
QString chaveColuna(const QString& nome);

// Blanks and control characters removed at both ends (everything up to U+0020).
QString aparar(const QString& texto);

// One pass over the rows, row by row: each call answers the lines that row writes.
class AgrupadorLinhas {
  public:
    explicit AgrupadorLinhas(QStringList nomesColunas);
    QStringList linhasDaLinha(const QStringList& valores);

  private:
    QStringList nomes_;
    QStringList chaves_;
    QString chaveAnterior_;
};

// The lines one pass over the rows writes, in order. A line ends when a column's key differs
// from the previous column's, and after the last column of each row. The previous key carries
// over from the end of one row to the start of the next, so a row whose first record differs
// from the previous row's last record begins with an empty line, as labels have always come out.
QStringList linhasDaPassada(const QStringList& nomesColunas, const std::vector<QStringList>& linhas);

}  // namespace korva::labels
