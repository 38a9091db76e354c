/*
 * Builds against the core header and checks one valid identifier.
 */
#include "framework/core/component.h"

#include <gtest/gtest.h>

TEST(Smoke, Builds) { EXPECT_TRUE(lum::IsValidIdent("Report1")); }
