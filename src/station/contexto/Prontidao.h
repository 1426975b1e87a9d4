#pragma once
// Where the screen is in its life, and what an action needs of the show step: the start-up
// (Inicio) moves it along, every action that uses what the show step makes asks it first
// (ContextoEstacao::exigir).

namespace korva::station {

struct Prontidao {
    // Abrindo: the show step is running (it may wait in a box).
    enum class Etapa { Criada, Abrindo, Pronta, Degradada, Fechada };

    // What an action needs of the show step.
    enum class Requisito {
        Parametros,  // the plant's and the workstation's parameters were read
        Etiquetas,   // the label engine exists
        Tela         // the show step ran to its end: everything above, the lists and timers too
    };

    Etapa etapa = Etapa::Criada;
    bool parametrosLidos = false;
};

}  // namespace korva::station
