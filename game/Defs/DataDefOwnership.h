#pragma once

class CDataDefObject;

// Ends the ownership of a definition by its type list or its parent, which
// hold one reference on it. Definitions are kept alive, so a plain release
// would never free them; this clears the keep-alive word and releases that
// reference, so the definition is deleted at once when nobody else holds it,
// or at the last release of someone who still does (a loading walk's output
// list, for instance) instead of being deleted under that holder's feet.
// Null does nothing.
void ReleaseOwnedDataDef(CDataDefObject* definition);
