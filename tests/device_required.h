#pragma once
// Tests that need a device (a display, a GL context, a sound device) skip without one
// on a developer's machine. Under FACESLING_REQUIRE_DEVICES=1 (./check, and so CI) a
// missing device fails the test instead, so a green run has run every one of them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace facesling_tests {

inline bool AreDevicesRequired() {
    const char* value = std::getenv("FACESLING_REQUIRE_DEVICES");
    return value && std::strcmp(value, "1") == 0;
}

}  // namespace facesling_tests

// Ends the current test or SetUp for want of a device: a skip, or a failure when
// devices are required. `reason` says what is missing.
#define FACESLING_SKIP_WITHOUT_DEVICE(reason)                                         \
    do {                                                                              \
        if (::facesling_tests::AreDevicesRequired())                                  \
            GTEST_FAIL() << "missing with FACESLING_REQUIRE_DEVICES=1: " << (reason); \
        GTEST_SKIP() << (reason);                                                     \
    } while (false)
