#pragma once

#include <string>

// A layout generated from a short description (a pack folder's
// "package.gen"), for the layouts too large to keep as text: the bench
// screen of hundreds of objects. The description's lines, "#" starting a
// comment:
//   name NAME                 the root frame's OBJID
//   size W H                  the root frame's size in pixels
//   objects N                 objects in all, the root included
//   columns C                 objects a row
//   cell W H                  the grid's cell in pixels
//   images DEFAULT OVER DOWN HIDE   the button images (pack entries)
//   panel IMAGE               the image of the frames and pictures
// The objects cycle through a button with four state images (sized by its
// image), a frame (sized by its image) holding a text with a font, a
// picture at 75 % and a text placed by an expression, row by row.
// false with the reason in error when a line is unknown or a value is
// missing or out of range.
bool GenerateLayoutText(const std::string& descriptionPath, std::string& text, std::string& error);
