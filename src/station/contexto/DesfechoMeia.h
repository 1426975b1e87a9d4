#pragma once
// What became of the half last recorded (F9): the recording's word to the status strip.

#include <QString>
#include <QTime>

namespace korva::station {

struct DesfechoMeia {
    enum class Gravacao { Gravada, Recusada, Cancelada };
    enum class Etiquetas { NaoImprime, Impressas, Falharam };
    QString cracha;
    QString banda;
    QTime hora;
    Gravacao gravacao = Gravacao::Recusada;
    Etiquetas etiquetas = Etiquetas::NaoImprime;
};

}  // namespace korva::station
