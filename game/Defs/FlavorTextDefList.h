#pragma once

#include <memory>

class IDataDefTypeList;

// The registry's view of the flavour texts ("FlavorText"): every whole-list
// step goes to the flavour-text manager, made when there is none yet; the
// end-of-load step files the staged texts by topic.
std::unique_ptr<IDataDefTypeList> CreateFlavorTextDefList();
