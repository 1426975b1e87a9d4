/*
 * Stores a reference to the station context, which must outlive the object.
 */
#include "Graficos.h"

#include "Contexto.h"

namespace korva::station {

Graficos::Graficos(ContextoEstacao& ctx) : ctx_(ctx) {}

}  // namespace korva::station
