#pragma once

#include <cstddef>
#include <cstdint>

class CDataDefObject;

// OnEndLoadData on every non-null definition of defs[0 .. count), shared out
// over the calling thread and up to threads - 1 tasks of the loading pool;
// answers how many reported a failure (returned 0). Only for a type whose
// end-of-load step changes nothing but the definition itself and what it
// alone owns (its children), and reads other lists only: the definitions are
// finished in no fixed order. A short list, or threads below 2, is finished here in order;
// a task no pool thread takes up leaves its share to the others.
int32_t CallOnEndLoadDataInParallel(CDataDefObject* const* defs, size_t count, unsigned threads);
