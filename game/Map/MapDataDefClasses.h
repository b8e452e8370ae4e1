#pragma once

// The map model's definition classes in the definition type registry:
// "OrvaneMap" makes a map image (CMapSaver) and "MapType" a CMapType
// ("MapStyle" children are made by their map type). Run once before
// RegisterDataDefTypes makes the lists.
void RegisterMapDataDefClasses();

// The map model's element-name tables (map file, map type), built once
// before any loading thread reads them.
void BuildMapDataDefTables();
