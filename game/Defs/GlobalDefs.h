#pragma once

class COrvaneDefs;
class CSaveArchive;

// The one global constants record of the process. The global holds one
// reference to it; the record is replaced, never copied.
//
// Threads: the record is created and replaced while definitions are loaded
// (a loading thread may create it through the factory) and released at
// shut-down; every other thread only reads it in between. Creation,
// replacement and release are serialised; the pointer is read atomically.

// The global record, or null before one is created. Borrowed: valid until
// the record is replaced or released.
COrvaneDefs* GetGlobalDefs();

// Releases the current record and makes a new one with every default the
// global record; returns it with one reference for the caller. Null (and no
// global record) when it cannot be allocated. The factory calls it for the
// tag "OrvaneDefs", so the element read from XML fills the global record.
COrvaneDefs* CreateGlobalDefs();

// Reads the global record's binary form, creating the record first when
// there is none. 1 when read; 0 for a null archive, an allocation failure or
// a form that could not be read (the record then keeps what it held).
int LoadGlobalDefs(CSaveArchive* archive);

// Writes the global record's binary form. 1 when written; 0 when there is no
// archive or no record (nothing written).
int SaveGlobalDefs(CSaveArchive* archive);

// Makes a record that was the global one before the global again (a
// replacement rolled back); the global takes a reference of its own and the
// current record is let go. A null record only releases the current one.
void RestoreGlobalDefs(COrvaneDefs* defs);

// Drops the global's reference and clears the pointer (game shut-down); the
// record is freed with its last reference.
void ReleaseGlobalDefs();
