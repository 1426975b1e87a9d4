#include "station/codigos/CodigoComando.h"

#include <array>

namespace korva::station {
namespace {

struct Prefixo {
    QStringView texto;  // what positions 2 on must hold
    Comando1 comando;
    qsizetype inicioRestante;  // 0-based start of what phase 2 gets; -1: the command ends here
};

// In the order the dispatcher tries them. No entry is a prefix of another, so "F12" and the
// other "F1x" codes fall through every one of them.
constexpr std::array<Prefixo, 15> kComandos{{
    {u"ALTS", Comando1::ALTS, -1},
    {u"ALTC", Comando1::ALTC, -1},
    {u"ALTU", Comando1::ALTU, -1},
    {u"ALTB", Comando1::ALTB, -1},
    {u"ALTV", Comando1::ALTV, -1},
    {u"ALTE", Comando1::ALTE, -1},
    {u"F2", Comando1::F2, -1},
    {u"F4", Comando1::F4, -1},
    {u"F9", Comando1::F9, -1},
    {u"F5", Comando1::F5, 3},
    {u"F6", Comando1::F6, 3},
    {u"F7", Comando1::F7, 3},
    {u"F8", Comando1::F8, 3},
    {u"F10", Comando1::F10, 4},
    {u"F11", Comando1::F11, 4},
}};

// Whether the code holds texto from position 2 on.
bool naPosicao2(QStringView codigo, QStringView texto) {
    return codigo.mid(1, texto.size()) == texto;
}

QString semQuebras(QString texto) {
    texto.remove(u'\r');
    texto.remove(u'\n');
    return texto;
}

}  // namespace

Fase1 decodificarFase1(const QString& codigo) {
    for (const Prefixo& p : kComandos) {
        if (!naPosicao2(codigo, p.texto))
            continue;
        return {p.comando, p.inicioRestante < 0 ? QString() : codigo.mid(p.inicioRestante)};
    }
    return {Comando1::Nenhum, codigo};
}

bool segueParaFase2(Comando1 comando) {
    switch (comando) {
        case Comando1::Nenhum:
        case Comando1::F5:
        case Comando1::F6:
        case Comando1::F7:
        case Comando1::F8:
        case Comando1::F10:
        case Comando1::F11:
            return true;
        default:
            return false;
    }
}

Fase2 decodificarFase2(const QString& codigo) {
    const QString aparado = codigo.trimmed();
    if (aparado == u"XF12-EX")
        return {Comando2::ExclusaoLigar, {}};
    if (aparado == u"XF12-C-EX")
        return {Comando2::ExclusaoDesligar, {}};
    if (naPosicao2(codigo, u"F12"))
        return {Comando2::Banda, aparado.mid(5, 2).trimmed()};
    if (naPosicao2(codigo, u"ALT+F12"))
        return {Comando2::Ocorrencia, semQuebras(codigo).mid(9).trimmed()};
    if (naPosicao2(codigo, u"F3"))
        return {Comando2::FocoCracha, {}};
    return {Comando2::Valor, valorDoCodigo(codigo)};
}

QString valorDoCodigo(const QString& codigo) {
    return semQuebras(codigo.toUpper().remove(u'X'));
}

}  // namespace korva::station
