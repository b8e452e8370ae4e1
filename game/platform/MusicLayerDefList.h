#pragma once

#include <memory>

class IDataDefTypeList;

// The registry's view of the layered-music groups ("LayeredMusicGroup"):
// every whole-list step goes to the layered-music manager, made when there is
// none yet (tools and tests load definitions without the shell).
std::unique_ptr<IDataDefTypeList> CreateMusicLayerGroupDefList();
