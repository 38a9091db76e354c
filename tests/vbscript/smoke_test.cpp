/*
 * Loads a short script under pinned settings and calls its functions through the script dispatch,
 * as a host would. Fib recurses. Add keeps a running total in a script-level variable, so that
 * state lasts between host calls, and routine names are matched regardless of case.
 */
#include "tests/vbscript/vbs_test_support.h"

#include <gtest/gtest.h>

namespace lum::vbstest {
namespace {

TEST(Smoke, Runs)
{
    TPinnedSettings pin;
    TScript s;
    ASSERT_TRUE(s.Load(Lines({
        "Dim total",
        "total = 0",
        "Function Fib(n)",
        "  If n < 2 Then",
        "    Fib = n",
        "  Else",
        "    Fib = Fib(n - 1) + Fib(n - 2)",
        "  End If",
        "End Function",
        "Function Add(a, b)",
        "  total = total + a + b",
        "  Add = total",
        "End Function",
    })));
    EXPECT_EQ(Show(s.Call("Fib", {TVbsValue::Integer(10)})), "55");
    EXPECT_EQ(Show(s.Call("add", {TVbsValue::Integer(1), TVbsValue::Integer(2)})), "3");
    // This call adds to the total left by the previous one: 3 + 1 + 2 = 6.
    EXPECT_EQ(Show(s.Call("ADD", {TVbsValue::Integer(1), TVbsValue::Integer(2)})), "6");
    EXPECT_TRUE(s.site.errors.empty());
}

}  // namespace
}  // namespace lum::vbstest
