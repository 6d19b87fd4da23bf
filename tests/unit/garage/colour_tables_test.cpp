/*
 * Pins chosen rows of the four colour tables and what each gives for a row outside its range. Look
 * maps a Table value to its lookup function, so one list of cases can drive all four. The other
 * tests compare the body and neon tables with each other and check the step from bytes to
 * fractions.
 */
#include <gtest/gtest.h>

#include "garage/colour_tables.h"

using namespace vd;

namespace {

enum class Table { Body, Neon, GarageWindow, LevelWindow };

struct RowCase {
    Table table;
    int row;
    Rgba8 expected;
};

Rgba8 Look(Table t, int row) {
    switch (t) {
        case Table::Body: return ColourTables::Body(row);
        case Table::Neon: return ColourTables::Neon(row);
        case Table::GarageWindow: return ColourTables::GarageWindow(row);
        case Table::LevelWindow: return ColourTables::LevelWindow(row);
    }
    // Reached only by a value outside the enum, as each enumerator returns above.
    return {};
}

// Outside rows repeat row 0 in the body and window tables. Neon differs: its row 0 is fully clear,
// while an unknown row is white at alpha 50.
const RowCase kRows[] = {
    {Table::Body, 0, {255, 255, 255, 255}},
    {Table::Body, 2, {255, 0, 0, 255}},
    {Table::Body, 13, {28, 15, 69, 255}},
    {Table::Body, 19, {100, 149, 237, 237}},  // the one body row that is not opaque
    {Table::Body, 20, {47, 79, 79, 255}},
    {Table::Body, 21, {255, 255, 255, 255}},
    {Table::Body, -1, {255, 255, 255, 255}},
    {Table::Neon, 0, {0, 0, 0, 0}},
    {Table::Neon, 1, {255, 255, 255, 50}},
    {Table::Neon, 7, {255, 69, 0, 50}},
    {Table::Neon, 20, {47, 79, 79, 50}},
    {Table::Neon, 21, {255, 255, 255, 50}},   // strangers glow white, not black
    {Table::Neon, -3, {255, 255, 255, 50}},
    {Table::GarageWindow, 0, {255, 255, 255, 50}},
    {Table::GarageWindow, 2, {0, 0, 0, 150}},
    {Table::GarageWindow, 7, {255, 48, 48, 100}},
    {Table::GarageWindow, 19, {100, 149, 237, 100}},
    {Table::GarageWindow, 99, {255, 255, 255, 50}},
    {Table::LevelWindow, 0, {255, 255, 255, 20}},
    {Table::LevelWindow, 2, {0, 0, 0, 80}},
    {Table::LevelWindow, 7, {255, 69, 0, 30}},
    {Table::LevelWindow, 20, {47, 79, 79, 30}},
    {Table::LevelWindow, 21, {255, 255, 255, 20}},
};

}  // namespace

TEST(ColourTables, RowsAndOutOfRangeFallbacks) {
    for (const RowCase& c : kRows) {
        Rgba8 got = Look(c.table, c.row);
        // The casts make the channels print as numbers, since a byte-sized value would go to the
        // stream as a character.
        EXPECT_EQ(got, c.expected) << "table " << static_cast<int>(c.table) << " row " << c.row << ": got " << int(got.r)
                                   << "," << int(got.g) << "," << int(got.b) << "," << int(got.a);
    }
}

TEST(ColourTables, BodyAndNeonAgreeOnColourExceptRowZero) {
    for (int row = 1; row < ColourTables::kRows; ++row) {
        // Only the colour is compared, as the alphas differ by design of the tables: body row 19
        // has 237 where neon has 50.
        Rgba8 b = ColourTables::Body(row), n = ColourTables::Neon(row);
        if (row == 1) continue;  // neon row 1 is white, body row 1 charcoal
        EXPECT_EQ(b.r, n.r) << row;
        EXPECT_EQ(b.g, n.g) << row;
        EXPECT_EQ(b.b, n.b) << row;
        EXPECT_EQ(n.a, 50) << row;
    }
}

TEST(ColourTables, BytesBecomeFractionsOf255) {
    Vec4 c = ToColor({255, 0, 51, 237});
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    // 51 / 255 is exactly a fifth.
    EXPECT_FLOAT_EQ(c.b, 0.2f);
    EXPECT_FLOAT_EQ(c.a, 237.0f / 255.0f);
}
