#pragma once
// Tests hash passwords with few iterations: the cost is a setting for real use, and a
// tenth of a second per password would slow every test that stores one. Hash texts carry
// their own cost, so verifying works the same either way.

#include "settings/password_hash.h"

namespace numora::test {

inline const bool kCheapPasswordHashes = [] {
    settings::passwordHashCost().iterations = 1000;
    return true;
}();

} // namespace numora::test
