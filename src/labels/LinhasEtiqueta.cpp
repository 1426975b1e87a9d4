/*
 * Turns rows of column values into printer lines by joining neighbouring columns with the same
 * key. AgrupadorLinhas remembers the last key between calls, so one object serves one pass, with
 * its rows given in order, as linhasDaPassada does.
 */
#include "LinhasEtiqueta.h"

namespace korva::labels {

QString chaveColuna(const QString& nome) {
    const qsizetype sublinhado = nome.indexOf(u'_');
    return sublinhado < 0 ? nome : nome.left(sublinhado);
}

QString aparar(const QString& texto) {
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio).unicode() <= 0x20)
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= 0x20)
        --fim;
    return texto.mid(inicio, fim - inicio);
}

AgrupadorLinhas::AgrupadorLinhas(QStringList nomesColunas) : nomes_(std::move(nomesColunas)) {
    for (const QString& nome : nomes_)
        chaves_ << chaveColuna(nome);
    // With a first column X1_1 the key X1 already differs from this, so the first row opens with
    // an empty line too; with plain X1 it does not.
    if (!nomes_.isEmpty())
        chaveAnterior_ = nomes_.first();  // the full name, not its key
}

QStringList AgrupadorLinhas::linhasDaLinha(const QStringList& valores) {
    QStringList saida;
    if (nomes_.isEmpty())
        return saida;
    QString linha;
    for (qsizetype i = 0; i < chaves_.size(); ++i) {
        const QString& chave = chaves_.at(i);
        const QString valor = i < valores.size() ? valores.at(i) : QString();
        // Columns X1, X1, X2 holding "AB", "C", "D" give "ABC" and "D"; on the next row the kept
        // key X2 differs from X1, so the still empty linha goes out first.
        if (chave != chaveAnterior_) {
            saida << aparar(linha);
            linha = valor;
        } else {
            linha += valor;
        }
        chaveAnterior_ = chave;
    }
    saida << aparar(linha);
    return saida;
}

QStringList linhasDaPassada(const QStringList& nomesColunas, const std::vector<QStringList>& linhas) {
    AgrupadorLinhas agrupador(nomesColunas);
    QStringList saida;
    for (const QStringList& valores : linhas)
        saida << agrupador.linhasDaLinha(valores);
    return saida;
}

}  // namespace korva::labels
