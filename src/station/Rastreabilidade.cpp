/*
 * Stores just a reference to the station context, which must outlive this object.
 */
#include "Rastreabilidade.h"

#include "Contexto.h"

namespace korva::station {

Rastreabilidade::Rastreabilidade(ContextoEstacao& ctx) : ctx_(ctx) {}

}  // namespace korva::station
