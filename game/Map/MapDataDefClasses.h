#pragma once

// The map model's definition classes in the definition type registry:
// "OrvaneMap" makes a map image (CMapSaver), "MapType" a CMapType
// ("MapStyle" children are made by their map type) and "StampType" a map
// stamp kept in the stamp list. Run once before
// RegisterDataDefTypes makes the lists.
void RegisterMapDataDefClasses();

// The map model's element-name tables (map file, map type, map stamp), built once
// before any loading thread reads them.
void BuildMapDataDefTables();
