#pragma once

// Where the tests find the install folder image (data/), their own fixtures
// (tests/) and the definition image builder. The build writes them into one
// generated source, so no other test source depends on the folder the tree is
// checked out in: a clone elsewhere compiles them to the same objects, which
// the compiler cache then reuses.
const char* GetTestDataDir();
const char* GetTestSourceDir();
const char* GetDataZipPath();
