// SPDX-License-Identifier: MIT

#include "objectname.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <tuple>

namespace {

// Turns the phases of an object into one canonical name, and a name back into cells. NameObject
// takes each phase into the name's frame, applies every symmetry of the mode, lets Draw write the
// result as box and bits, and keeps the drawing with the smallest key. DecodeObjectName parses the
// same form from left to right, each reader cutting what it has read off the front of the text,
// and checks that cells and box agree. PlaceNamedObject then centres the decoded cells and takes
// them back to world axes. The bit order in Draw and in DecodeObjectName must stay the same, or
// names no longer read back.
constexpr char DIGITS[] = "0123456789abcdefghijklmnopqrstuv";
// Five bits give the values 0 to 31, one for each of the 32 digits.
constexpr int BITS_PER_DIGIT = 5;

// One symmetry: coordinate i of the image is nSign[i] times coordinate nAxis[i] of the original.
struct Symmetry
{
    std::array<int, 3> nAxis;
    std::array<int, 3> nSign;
};

// Lists the axis orders combined with the sign choices: 6 x 8 = 48 in 3D, and 2 x 8 = 16 in a
// plane mode, where only the orders that leave axis 2 last remain.
std::vector<Symmetry> SymmetriesOf(int nPlane)
{
    std::vector<Symmetry> symmetries;
    std::array<int, 3> axes { 0, 1, 2 };
    // The axes start in ascending order, as next_permutation needs to visit all six. The continue
    // below still evaluates the loop condition, so a skipped order moves on to the next.
    do {
        // A plane mode keeps the plane's normal, drawn as z, in place.
        if (nPlane != PLANE_3D && axes[2] != 2)
            continue;
        // Each bit of nSigns turns one axis round: 5 has bits 0 and 2 set and gives the signs -1,
        // 1, -1.
        for (int nSigns = 0; nSigns < 8; ++nSigns)
            symmetries.push_back(
                { axes, { nSigns & 1 ? -1 : 1, nSigns & 2 ? -1 : 1, nSigns & 4 ? -1 : 1 } });
    } while (std::next_permutation(axes.begin(), axes.end()));
    return symmetries;
}

// World coordinates in the frame the names draw: a plane's axes as x and y.
std::array<int, 3> ToNameFrame(int x, int y, int z, int nPlane)
{
    switch (nPlane) {
    case PLANE_XZ:
        return { x, z, y };
    case PLANE_ZY:
        return { z, y, x };
    default:
        return { x, y, z };
    }
}

// Undoes ToNameFrame. Each mode swaps two axes at most, so the same swap leads back: in PLANE_XZ
// the world cell 4, 5, 6 is drawn at 4, 6, 5 and returns to 4, 5, 6.
CellPosition FromNameFrame(const std::array<int, 3> &at, int nPlane)
{
    switch (nPlane) {
    case PLANE_XZ:
        return { at[0], at[2], at[1] };
    case PLANE_ZY:
        return { at[2], at[1], at[0] };
    default:
        return { at[0], at[1], at[2] };
    }
}

// Works about the origin, so coordinates may turn negative; Draw takes the box's corner off again.
// Because no offset is involved, the same function also turns a displacement. Axes 1, 0, 2 with
// signs -1, 1, 1 take 3, 5, 0 to -5, 3, 0.
std::array<int, 3> Apply(const Symmetry &symmetry, const std::array<int, 3> &at)
{
    return { symmetry.nSign[0] * at[symmetry.nAxis[0]], symmetry.nSign[1] * at[symmetry.nAxis[1]],
        symmetry.nSign[2] * at[symmetry.nAxis[2]] };
}

// One phase in one orientation, as a candidate for the name.
struct Drawing
{
    int nCells = 0;
    std::array<int, 3> size {};
    std::string sBits;
    // The displacement in this orientation, left out of the key because the name does not hold it.
    std::array<int, 3> move {};

    // Compares cell count first, then the box sizes, then the bits as text. The tuple refers to
    // the members, so it must not outlive the drawing.
    auto Key() const { return std::tie(nCells, size, sBits); }
};

// Needs at least one cell, since the box starts from the first.
Drawing Draw(const std::vector<std::array<int, 3>> &cells)
{
    std::array<int, 3> lo { cells[0] }, hi { cells[0] };
    for (const auto &at : cells)
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], at[i]);
            hi[i] = std::max(hi[i], at[i]);
        }
    Drawing drawing;
    drawing.nCells = static_cast<int>(cells.size());
    for (int i = 0; i < 3; ++i)
        drawing.size[i] = hi[i] - lo[i] + 1;
    const long nBits = static_cast<long>(drawing.size[0]) * drawing.size[1] * drawing.size[2];
    // Rounded up to whole characters: a 3x3x1 box has 9 bits and takes (9 + 4) / 5 = 2. The values
    // start at 0 so that bits can be set in them.
    std::string sValues(static_cast<std::size_t>((nBits + BITS_PER_DIGIT - 1) / BITS_PER_DIGIT), 0);
    for (const auto &at : cells) {
        // Counts z fastest and x slowest. In a 3x3x1 box the cell 1, 2, 0 is bit (1 * 3 + 2) * 1 +
        // 0 = 5, the lowest bit of the second character.
        const long nBit = (static_cast<long>(at[0] - lo[0]) * drawing.size[1] + (at[1] - lo[1]))
                * drawing.size[2]
            + (at[2] - lo[2]);
        sValues[static_cast<std::size_t>(nBit / BITS_PER_DIGIT)]
            |= static_cast<char>(1 << (nBit % BITS_PER_DIGIT));
    }
    // No value exceeds 31, so the index stays within DIGITS. A full 2x2x1 box sets bits 0 to 3,
    // which is 15 and becomes "f".
    for (char &c : sValues)
        c = DIGITS[static_cast<unsigned char>(c)];
    drawing.sBits = std::move(sValues);
    return drawing;
}

// Reads a decimal number of at most nMax and cuts it off the text. On failure the text stays as it
// was, but nValue may have changed.
bool ReadNumber(std::string_view &sText, int nMax, int &nValue)
{
    const char *pEnd = sText.data() + sText.size();
    const auto [pStop, error] = std::from_chars(sText.data(), pEnd, nValue);
    // Leading zeros are refused so that a number has one spelling: "03" fails, "0" passes. Callers
    // that need at least 1 check for it themselves.
    if (error != std::errc() || pStop == sText.data() || nValue < 0 || nValue > nMax
        || (sText[0] == '0' && pStop - sText.data() > 1))
        return false;
    sText.remove_prefix(static_cast<std::size_t>(pStop - sText.data()));
    return true;
}

bool Expect(std::string_view &sText, char c)
{
    if (sText.empty() || sText[0] != c)
        return false;
    sText.remove_prefix(1);
    return true;
}

} // namespace

const char *ObjectKindName(ObjectKind eKind)
{
    switch (eKind) {
    case ObjectKind::Still:
        return "still";
    case ObjectKind::Oscillating:
        return "oscillating";
    case ObjectKind::Moving:
        return "moving";
    case ObjectKind::Unstable:
        break;
    }
    return "unstable";
}

ObjectIdentity NameObject(
    ObjectKind eKind, const std::vector<ObjectCells> &phases, int nDx, int nDy, int nDz, int nPlane)
{
    const std::vector<Symmetry> symmetries = SymmetriesOf(nPlane);
    const std::array<int, 3> move = ToNameFrame(nDx, nDy, nDz, nPlane);
    std::optional<Drawing> best;
    std::vector<std::array<int, 3>> image;
    for (const ObjectCells &phase : phases) {
        // The cell count leads the key, so a phase with more cells than the best cannot win and is
        // spared the symmetries. Empty phases are skipped because Draw needs a cell.
        if (phase.empty() || (best && static_cast<int>(phase.size()) > best->nCells))
            continue;
        for (const Symmetry &symmetry : symmetries) {
            image.clear();
            for (const CellPosition &cell : phase)
                image.push_back(Apply(symmetry, ToNameFrame(cell.x, cell.y, cell.z, nPlane)));
            Drawing drawing = Draw(image);
            // Strictly less, so among equal drawings the first one stays, along with its
            // displacement.
            if (!best || drawing.Key() < best->Key()) {
                drawing.move = Apply(symmetry, move);
                best = std::move(drawing);
            }
        }
    }
    ObjectIdentity identity;
    identity.eKind = eKind;
    identity.nPeriod = eKind == ObjectKind::Unstable ? 0
        : eKind == ObjectKind::Still                 ? 1
                                                     : static_cast<int>(phases.size());
    // Without a single live cell the name stays empty and the cell count 0.
    if (!best)
        return identity;
    if (eKind == ObjectKind::Moving) {
        identity.nDx = best->move[0];
        identity.nDy = best->move[1];
        identity.nDz = best->move[2];
    }
    identity.nCells = best->nCells;
    const std::string sCells = std::to_string(best->nCells);
    const std::string sPeriod = std::to_string(identity.nPeriod);
    switch (eKind) {
    case ObjectKind::Still:
        identity.sName = "s" + sCells;
        break;
    case ObjectKind::Oscillating:
        identity.sName = "p" + sPeriod + "_" + sCells;
        break;
    case ObjectKind::Moving:
        identity.sName = "q" + sPeriod + "_" + sCells;
        break;
    case ObjectKind::Unstable:
        identity.sName = "u" + sCells;
        break;
    }
    identity.sName += "_" + std::to_string(best->size[0]) + "x" + std::to_string(best->size[1])
        + "x" + std::to_string(best->size[2]) + "_" + best->sBits;
    return identity;
}

std::optional<NamedObject> DecodeObjectName(std::string_view sName, std::string &sWhy)
{
    NamedObject object;
    std::string_view sText = sName;
    // The general reason is set first and replaced where a more exact one is known. It remains in
    // sWhy on success too, so only the returned optional tells whether the name was good.
    sWhy = "not a name of an object";
    if (sText.empty())
        return std::nullopt;
    const char cKind = sText[0];
    sText.remove_prefix(1);
    constexpr int MAX_PERIOD = 1 << 20;
    switch (cKind) {
    case 's':
        object.eKind = ObjectKind::Still;
        object.nPeriod = 1;
        break;
    case 'p':
    case 'q':
        object.eKind = cKind == 'p' ? ObjectKind::Oscillating : ObjectKind::Moving;
        // An oscillator needs a period of 2 or more, as period 1 is a still life; a spaceship may
        // have period 1.
        if (!ReadNumber(sText, MAX_PERIOD, object.nPeriod) || !Expect(sText, '_')
            || object.nPeriod < (cKind == 'p' ? 2 : 1))
            return std::nullopt;
        break;
    case 'u':
        object.eKind = ObjectKind::Unstable;
        break;
    default:
        sWhy = "a name starts with s, p, q or u";
        return std::nullopt;
    }
    // The order of these reads is the grammar of the name: cells, then the three sizes, each with
    // its separator. Zero is refused because the sizes serve as divisors below.
    if (!ReadNumber(sText, GRID_CELLS, object.nCells) || object.nCells == 0 || !Expect(sText, '_')
        || !ReadNumber(sText, GRID_SIDE, object.nSizeX) || !Expect(sText, 'x')
        || !ReadNumber(sText, GRID_SIDE, object.nSizeY) || !Expect(sText, 'x')
        || !ReadNumber(sText, GRID_SIDE, object.nSizeZ) || !Expect(sText, '_') || object.nSizeX == 0
        || object.nSizeY == 0 || object.nSizeZ == 0)
        return std::nullopt;
    const long nBits = static_cast<long>(object.nSizeX) * object.nSizeY * object.nSizeZ;
    if (static_cast<long>(sText.size()) != (nBits + BITS_PER_DIGIT - 1) / BITS_PER_DIGIT) {
        sWhy = "the cells do not fill the box of the name";
        return std::nullopt;
    }
    // For each axis, whether a cell lies on the lower and on the upper face of the box.
    std::array<std::vector<bool>, 3> faces { std::vector<bool>(2), std::vector<bool>(2),
        std::vector<bool>(2) };
    // Runs over the unused bits of the last character as well, so that a bit set there is found. A
    // 3x3x1 box has 9 bits in 2 characters, and bit 9 must be 0.
    for (long nBit = 0; nBit < static_cast<long>(sText.size()) * BITS_PER_DIGIT; ++nBit) {
        const char *pDigit = std::char_traits<char>::find(
            DIGITS, sizeof DIGITS - 1, sText[static_cast<std::size_t>(nBit / BITS_PER_DIGIT)]);
        if (!pDigit) {
            sWhy = "the cells hold a character outside 0-9 and a-v";
            return std::nullopt;
        }
        if (((pDigit - DIGITS) >> (nBit % BITS_PER_DIGIT) & 1) == 0)
            continue;
        if (nBit >= nBits) {
            sWhy = "the cells run past the box of the name";
            return std::nullopt;
        }
        // Takes the bit number apart as Draw put it together: in a 3x3x1 box bit 5 gives z = 0, y
        // = 5 % 3 = 2 and x = 5 / 3 = 1.
        const int z = static_cast<int>(nBit % object.nSizeZ);
        const int y = static_cast<int>(nBit / object.nSizeZ % object.nSizeY);
        const int x = static_cast<int>(nBit / object.nSizeZ / object.nSizeY);
        object.cells.push_back({ x, y, z });
        const std::array<int, 3> at { x, y, z };
        const std::array<int, 3> size { object.nSizeX, object.nSizeY, object.nSizeZ };
        for (int i = 0; i < 3; ++i) {
            if (at[i] == 0)
                faces[i][0] = true;
            // Not an else: on an axis of size 1 the same cell lies on both faces.
            if (at[i] == size[i] - 1)
                faces[i][1] = true;
        }
    }
    if (static_cast<int>(object.cells.size()) != object.nCells) {
        sWhy = "the name gives " + std::to_string(object.nCells) + " cells, its bits "
            + std::to_string(object.cells.size());
        return std::nullopt;
    }
    // A box with an empty face is larger than its cells need, and Draw never makes one.
    for (const auto &face : faces)
        if (!face[0] || !face[1]) {
            sWhy = "the cells do not fill the box of the name";
            return std::nullopt;
        }
    return object;
}

bool PlaceNamedObject(const NamedObject &object, int nPlane, ObjectCells &cells, std::string &sWhy)
{
    // Checked before cells is cleared, so a refused object leaves the caller's cells alone.
    if (nPlane != PLANE_3D && object.nSizeZ != 1) {
        sWhy = "the object is " + std::to_string(object.nSizeZ) + " cells thick, not one plane";
        return false;
    }
    // A size of 3 in a world of 70 starts at (70 - 3) / 2 = 33 and ends at 35.
    const std::array<int, 3> lo { (GRID_SIDE - object.nSizeX) / 2, (GRID_SIDE - object.nSizeY) / 2,
        (GRID_SIDE - object.nSizeZ) / 2 };
    cells.clear();
    for (const CellPosition &cell : object.cells)
        cells.push_back(FromNameFrame({ lo[0] + cell.x, lo[1] + cell.y, lo[2] + cell.z }, nPlane));
    // Swapping axes can break the order the cells were decoded in, so they are sorted again in
    // world coordinates.
    std::sort(cells.begin(), cells.end());
    return true;
}
