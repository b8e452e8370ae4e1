#pragma once

// Registers every definition class that is built (RegisterDataDefClass and
// RegisterDataDefTypeList, DataDefTypeRegistry.h): one line per class, added
// by the subsystem that builds it. Tags without a line keep generic
// definitions. Run once by RegisterDataDefTypes before it makes the lists.
void RegisterBuiltDataDefClasses();

// Builds the name tables of the classes that keep one, so that no loading
// thread builds them. Run by every RegisterDataDefTypes; each table is built
// once.
void BuildDataDefClassTables();
