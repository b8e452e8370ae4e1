#pragma once

class CBasicGameObject;

// Takes an object out of the selection of the map view in use and lets
// that view refresh; true when something was removed. The game shell
// installs it; without it nothing is selected, so nothing is removed.
using DeselectGameObjectHandler = bool (*)(CBasicGameObject* object, bool refresh);

// Null restores the default.
void SetDeselectGameObjectHandler(DeselectGameObjectHandler handler);
// Calls the installed handler; false without one.
bool CallDeselectGameObject(CBasicGameObject* object, bool refresh);
