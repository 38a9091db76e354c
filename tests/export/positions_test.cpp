// Numbering the distinct positions of one axis: rounding to the nearest
// integer (halves to even) decides what is one position, the exact value of
// the first text seen there decides its order and whether it gets a number.
#include "export/export_positions.h"
#include "framework/core/exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace lum {
namespace {

struct NumberingCase {
    const char* name;
    std::vector<double> positions;  // in the order the texts came
    std::vector<int> numbers;       // what each text's position is numbered
    int entries;                    // distinct positions
    int maxNumber;
};

class PositionsNumbering : public testing::TestWithParam<NumberingCase> {};

TEST_P(PositionsNumbering, GivesEachTextItsColumnOrLine)
{
    const NumberingCase& c = GetParam();
    TQRPositions positions;
    positions.BeginUpdate();
    for (double p : c.positions)
        positions.AddPosition(p);
    positions.EndUpdate();

    EXPECT_EQ(positions.Count(), c.entries);
    EXPECT_EQ(positions.MaxNumber(), c.maxNumber);
    ASSERT_EQ(c.positions.size(), c.numbers.size());
    for (size_t i = 0; i < c.positions.size(); ++i)
        EXPECT_EQ(positions.NumberOf(c.positions[i]), c.numbers[i]) << "text " << i << " at " << c.positions[i];
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

const NumberingCase kNumberingCases[] = {
    {"RepeatedPositionIsOneColumn", {50, 120, 50}, {1, 2, 1}, 2, 2},
    {"NumbersFollowPositionNotArrival", {300, 100, 200}, {3, 1, 2}, 3, 3},
    {"ZeroAndNegativeGetNoNumber", {0, -3, 10}, {0, 0, 1}, 3, 1},
    {"HalvesRoundToEvenSoTheseMeet", {10.5, 10.4}, {1, 1}, 1, 1},
    {"HalvesRoundToEvenSoTheseDiffer", {11.5, 11.4}, {2, 1}, 2, 2},
    {"LessThanHalfApartAfterRoundingMeet", {49.6, 50.4}, {1, 1}, 1, 1},
    // A continuous page is as long as its report: no position is too far.
    {"FarPositionsAreNumbered", {20000000, 9999999, 10000000, 9999998}, {4, 2, 3, 1}, 4, 4},
    {"FirstExactValueDecidesTheOrderFarDown", {9999999.4, 9999998.6}, {1, 1}, 1, 1},
    {"SmallPositiveRoundingToZeroIsKept", {0.3}, {1}, 1, 1},
    {"NegativeZeroMeetsZero", {-0.4, 0.4}, {0, 0}, 1, 0},
    {"NotANumberNeverMatches", {kNaN, 20}, {0, 1}, 2, 1},
    {"InfinityIsOutOfRange", {std::numeric_limits<double>::infinity(), 5}, {0, 1}, 2, 1},
    {"NothingAdded", {}, {}, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, PositionsNumbering, testing::ValuesIn(kNumberingCases),
                         [](const testing::TestParamInfo<NumberingCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(Positions, CountsOccurrencesAndKeepsTheFirstExactValue)
{
    TQRPositions positions;
    positions.BeginUpdate();
    for (double p : {50.2, 120.0, 49.7, 50.0})
        positions.AddPosition(p);
    positions.EndUpdate();
    ASSERT_EQ(positions.Count(), 2);
    EXPECT_DOUBLE_EQ(positions.Entry(0).Position(), 50.2);
    EXPECT_EQ(positions.Entry(0).Occurrences(), 3);
    EXPECT_TRUE(positions.Entry(0).Numbered());
    EXPECT_EQ(positions.Entry(1).Occurrences(), 1);
    EXPECT_THROW(positions.Entry(2), EListError);
}

TEST(Positions, AddsOnlyWhileOpen)
{
    TQRPositions positions;
    positions.AddPosition(10);
    EXPECT_EQ(positions.Count(), 0);
    positions.BeginUpdate();
    EXPECT_TRUE(positions.Updating());
    positions.AddPosition(10);
    positions.EndUpdate();
    EXPECT_FALSE(positions.Updating());
    positions.AddPosition(20);
    EXPECT_EQ(positions.Count(), 1);
    EXPECT_EQ(positions.NumberOf(20), 0);
}

TEST(Positions, ManyPositionsAreNumberedInOrder)
{
    // Arrival in a scrambled order; the numbers must still follow position.
    TQRPositions positions;
    positions.BeginUpdate();
    const int n = 5000;
    for (int i = 0; i < n; ++i)
        positions.AddPosition(((i * 7919) % n + 1) * 10.0);
    positions.EndUpdate();
    EXPECT_EQ(positions.MaxNumber(), n);
    for (int k = 1; k <= n; ++k)
        ASSERT_EQ(positions.NumberOf(k * 10.0), k);
}

}  // namespace
}  // namespace lum
