/*
 * Pins down the containers whose first element has index 1. Index 0 and any index above UBound()
 * raise the run-time error for a subscript out of range, for the growing vector and the fixed
 * array alike.
 */
#include "app/core/one_based_array.h"
#include "tests/support/runtime_error_number.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using test::errorNumberOf;

TEST(OneBased, TheFirstElementIsOneAndIndicesOutsideTheBoundsRaiseSubscriptOutOfRange) {
    OneBasedVector<double> masses;
    EXPECT_EQ(masses.UBound(), 0);
    EXPECT_EQ(errorNumberOf([&] { masses(1); }), rt::kSubscriptOutOfRange);

    masses.resize(1);
    EXPECT_EQ(masses(1), 0.0);
    // Growing fills the new elements with 0.0, so after the write only the third differs.
    masses.resize(3);
    masses(3) = 2.5;
    EXPECT_EQ(masses.items(), (std::vector<double>{0.0, 0.0, 2.5}));
    EXPECT_EQ(errorNumberOf([&] { masses(0); }), rt::kSubscriptOutOfRange);
    EXPECT_EQ(errorNumberOf([&] { masses(4); }), rt::kSubscriptOutOfRange);

    OneBasedArray<int, 2> range;
    range(1) = 10;
    range(2) = 20;
    EXPECT_EQ(range.UBound(), 2);
    EXPECT_EQ(range.items(), (std::array<int, 2>{10, 20}));
    EXPECT_EQ(errorNumberOf([&] { range(3); }), rt::kSubscriptOutOfRange);
}

} // namespace
