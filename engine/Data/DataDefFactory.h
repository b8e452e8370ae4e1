#pragma once

class CDataDefObject;

// The engine's way to the definition factory. The type registry lives in the
// game layer, which the engine may not include, so the game installs its
// factory here once (before any definition is read) and the XML reader and
// unknown definitions reading their children create definitions only
// through it.
//
// A factory turns (tag, internal name, parent) into a definition with one
// reference for the caller, or null; it stamps the definition (tag, type id,
// name, sequence number) and offers it to the parent's AddChild. The name
// and the parent may be null.
//
// Threads: install before the loading threads start; the factory itself must
// be safe to call from several loading threads at once.
using DataDefFactoryFn = CDataDefObject* (*)(const char* tag, const char* name, CDataDefObject* parent);

// Null puts the engine's own fallback back: every tag is treated as one no
// type registers (an unknown definition when named, nothing otherwise).
void SetDataDefFactory(DataDefFactoryFn factory);
DataDefFactoryFn GetDataDefFactory();

// Asks the installed factory (or the fallback). One reference for the caller.
CDataDefObject* CreateDataDefThroughFactory(const char* tag, const char* name, CDataDefObject* parent);
