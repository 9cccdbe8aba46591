/*
 * Checks that a default-built TStatement has no rows.
 */
#include "import/statement.h"

#include <gtest/gtest.h>

namespace sharetide::import {

TEST(Statement, RowsStartEmpty)
{
    EXPECT_TRUE(TStatement{}.Rows.empty());
}

} // namespace sharetide::import
