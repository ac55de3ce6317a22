/*
 * Reads a whole test file as bytes; if it can't be opened, the test fails but continues with an
 * empty vector.
 */
#pragma once
// Committed test files under tests/data.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::vector<uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(DORVANE_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
