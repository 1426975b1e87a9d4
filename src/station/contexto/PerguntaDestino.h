#pragma once
// The chamber destination question is never asked inside the recording's transaction: a box
// waiting for the operator there would hold the record, the address and the weighing from every
// other station. The run that finds it needs the question ends with PerguntaPendente and is
// rolled back; the operator answers with nothing held; the run starts again with the answer and
// goes on only when it finds the very same question (another station may have changed the
// chamber meanwhile: then the new question is asked).

#include <QString>
#include <QStringList>

#include <exception>

namespace korva::station {

struct PerguntaDestino {
    QString pergunta;
    double prioridade = 0;         // of the reasons offered (the reason dialog's vPrioridade)
    QString siglaDestino;          // the destination the reasons disqualify to
    QString siglaMenorPrioridade;  // the chamber's most demanding destination

    bool operator==(const PerguntaDestino&) const = default;
};

// The operator said "go on" to the question and ticked these reasons.
struct RespostaDestino {
    PerguntaDestino pergunta;
    QStringList motivos;
};

class PerguntaPendente : public std::exception {
  public:
    explicit PerguntaPendente(PerguntaDestino p) : pergunta(std::move(p)) {}
    const char* what() const noexcept override { return "pergunta de destino da câmara pendente"; }

    PerguntaDestino pergunta;
};

}  // namespace korva::station
