// The platform's tests expect its descriptions in English, whatever locale
// they run in; the tests of its languages fix each language in its turn.
#include "platform/base/TextosPlataforma.h"

namespace {
const orv::FixaIdiomaPlataforma kIngles(1033);
}  // namespace
