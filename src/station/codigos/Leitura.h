#pragma once
// One reading of the classification station, decoded once, before the station acts on it: a
// packet of the serial reader, the badge field's text on Enter (or on F9 with another code
// there), or a command code typed after an X. What the reading is (nothing, a badge, a command
// code) and everything the station takes from it are here; the screen acts on the value and
// never parses the text again.

#include "station/codigos/CodigoComando.h"
#include "station/codigos/CodigoCracha.h"

#include <QDate>
#include <QString>

namespace korva::station {

// A badge code read: what loads the record and what its recording records.
struct CrachaLido {
    QString texto;         // the code as read: the packet filtered, or the field's text with a
                           // lost leading zero put back
    QString cracha;        // the badge number handed to the labels (vCracha)
    QString banda;         // "A", "B" or "AB"
    QString dataEtiqueta;  // dd/mm/yyyy of the label as the recording checks it; empty under the
                           // complete method
    QString consulta;      // the badge as the record's lookup takes it
};

// The label date of a badge packet as the reader path checks it before the recording does.
struct DataLida {
    QString texto;  // as the packet gives it (complete method: the screen's slaughter date)
    QDate data;     // texto read as a typed date is (dataDaEtiquetaLida); invalid when no date
};

// Phase 2 of a command code decoded: the rule that applies, and the code read as a value, which
// is what F3 chooses when the badge field is not there to take the focus.
struct CodigoFase2 {
    Fase2 regra;
    QString valor;  // valorDoCodigo
};

// A command code decoded as the dispatcher runs it: the station command of phase 1, then phase 2
// on what that command leaves, or on the whole code when the command's condition fails at run
// time (the list disabled and so on; see CodigoComando.h).
struct ComandoLido {
    Comando1 comando = Comando1::Nenhum;
    CodigoFase2 restante;  // phase 2 on Fase1::restante (the whole code when phase 1 recognised
                           // nothing)
    CodigoFase2 inteiro;   // phase 2 on the whole code
};

struct Leitura {
    enum class Tipo { Nada, Cracha, Comando };
    Tipo tipo = Tipo::Nada;

    CrachaLido cracha;  // Cracha
    // Cracha, from a reader packet: its label date and the value code it may be. A badge typed
    // in the field has neither (an invalid date, no value).
    DataLida dataLida;
    CodigoValor valor;

    ComandoLido comando;  // Comando
};

// A command code, upper-cased by the caller (the capture hands it so; a packet is upper-cased
// whole).
ComandoLido decodificarComando(const QString& codigo);

// A packet of the serial reader (the text between its start string and CR). Filtered, it is
// nothing, a command code (the packet as read, upper-cased, is the code) or a badge (it starts
// with a digit: its badge number is never empty):
// - texto is the filtered packet, and badge, band and label date are lerPacote's (textoDataAbate
//   is the screen's slaughter date, the label date of the complete method);
// - the recording's label date is the date read (dataLida) written dd/mm/yyyy, or the text as
//   read when it is no date; empty under the complete method;
// - the badge is also the lookup's text (no zero-filling on this path);
// - valor is codigoValor of the badge.
Leitura decodificarPacote(const QString& pacote, MetodoIdentificacao metodo, const QString& textoDataAbate,
                          int anoAtual = QDate::currentDate().year());

// The badge field's text on Enter: nothing when lerTeclado reads no badge (a blank field), else a
// badge with lerTeclado's text, badge, band and lookup text. Its label date is positions 5-6 "/"
// 7-8 "/" 9-12 of the trimmed text under the positional method, empty under the complete one.
// Raises lerTeclado's ErroConversao.
Leitura decodificarCampoCracha(const QString& texto, MetodoIdentificacao metodo);

}  // namespace korva::station
