// SPDX-License-Identifier: MIT

#pragma once

#include "objectcells.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What an object does when it runs alone.
enum class ObjectKind {
    Still, // its cells repeat after one generation, in place
    Oscillating, // they repeat after a period above 1, in place
    Moving, // they repeat after a period, moved as a whole (a spaceship)
    Unstable, // they do not repeat: it grows, dies out, or is two objects that interact
};

// "still", "oscillating", "moving", "unstable".
const char *ObjectKindName(ObjectKind eKind);

// An object as the census counts it.
struct ObjectIdentity
{
    std::string sName;
    ObjectKind eKind = ObjectKind::Unstable;
    int nPeriod = 0; // 1 for a still life, 0 for an unstable object
    int nDx = 0, nDy = 0, nDz = 0; // per period, in the frame of the name (0 unless Moving)
    int nCells = 0; // the cells of the phase the name draws
};

// The canonical name of an object. phases holds every generation of its cycle in order (one for a
// still life or an unstable object), nPeriod of them for oscillators and spaceships, and dx, dy,
// dz its displacement over the period in world coordinates. The name is the same for every
// position, phase and orientation in the symmetry group of the mode nPlane: the 48 rotations and
// reflections of the cube in 3D, the 16 that keep the plane in a plane mode.
//
// Form: a kind letter and the figures, then the box and the cells of the drawn phase:
//   s<cells>_<box>_<bits>            still life
//   p<period>_<cells>_<box>_<bits>   oscillator
//   q<period>_<cells>_<box>_<bits>   spaceship
//   u<cells>_<box>_<bits>            unstable (its cells as found)
// <box> is "XxYxZ", the sizes of the phase's bounding box; <bits> the box's cells in grid order
// (x outermost, z innermost), five to a character of "0123456789abcdefghijklmnopqrstuv", the
// first cell in the lowest bit. Of every phase and symmetry the drawn one has the fewest cells,
// then the smallest box (X, then Y, then Z), then the smallest bits text. In a plane mode the
// plane's axes are drawn as x and y (xz: x, z; zy: z, y) and the box's Z is 1.
ObjectIdentity NameObject(ObjectKind eKind, const std::vector<ObjectCells> &phases, int nDx,
    int nDy, int nDz, int nPlane);

// An object read back from its name.
struct NamedObject
{
    ObjectKind eKind = ObjectKind::Unstable;
    int nPeriod = 0;
    int nCells = 0;
    int nSizeX = 0, nSizeY = 0, nSizeZ = 0;
    ObjectCells cells; // the drawn phase, its box's lower corner at 0, 0, 0
};

// Decodes a name of NameObject's form; none, with the reason in sWhy, for any other text.
std::optional<NamedObject> DecodeObjectName(std::string_view sName, std::string &sWhy);

// The cells of a named object placed in the world for the mode nPlane: its box centred (lower
// corner (70 - size) / 2 on each axis), the name's x and y on the plane's axes. False with sWhy
// when it does not fit (a box above one cell across the plane, in a plane mode).
bool PlaceNamedObject(const NamedObject &object, int nPlane, ObjectCells &cells, std::string &sWhy);
