#include "data/registros/tRegistro.h"

namespace pdv {

tRegistro::~tRegistro() = default;

} // namespace pdv
