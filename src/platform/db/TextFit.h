// Whether a value fits a field whole. The field setters cut a text to the
// field's size without a word, as the forms expect; a caller that must not
// lose text (a copy between tables of different widths) asks first.
#pragma once

#include "platform/db/Field.h"

namespace db {

// True when storing `v` in `f` would cut it to the field's size.
bool CutsText(const Field& f, const Variant& v);

}  // namespace db
