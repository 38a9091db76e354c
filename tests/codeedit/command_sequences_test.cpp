// Random command sequences, as the fuzz target runs them, with a fixed seed
// so every test run covers the same few thousand: after every command the
// editor's state holds together.
#include "command_driver.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace lum {
namespace {

TEST(CommandSequences, KeepTheEditorsStateWhole)
{
    std::mt19937 random(4711);
    for (int run = 0; run < 1500; ++run) {
        std::vector<uint8_t> bytes(2 + random() % 300);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        test::TCommandDriver driver(bytes.data(), bytes.size());
        int step = 0;
        while (driver.Step()) {
            ++step;
            const QString error = test::EditorInvariantError(driver.Edit());
            ASSERT_TRUE(error.isEmpty()) << "run " << run << ", step " << step << ": " << error.toStdString();
        }
    }
}

}  // namespace
}  // namespace lum
