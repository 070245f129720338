#pragma once

// How long a test waits for a condition before it calls the wait a hang.
// A test's outcome must not hang on the machine's speed: a page that
// settles in a second here may need half a minute on a machine whose cores
// are all busy, so every wait for a condition (QTRY_*, QTest::qWaitFor, a
// signal spy's wait, a window's exposure, a child process) takes this one
// bound, which only a hang reaches. Waits that expect nothing to happen
// (a quiet stretch) keep their own short time: they measure nothing here.
//
// VORNEXA_TEST_TIME_SCALE (a whole number, scripts/busy-check.sh
// sets it) stretches the bound on a machine known to be loaded; configuring
// reads it too and stretches every test program's ctest time-out alike.

#include <QtTest/QtTest>

namespace vornexa::test {

// The bound on an idle or ordinarily loaded machine.
constexpr int kWaitBoundMs = 120000; // ms

// kWaitBoundMs stretched by VORNEXA_TEST_TIME_SCALE.
int waitBoundMs();

} // namespace vornexa::test

// QtTest's own forms without a time wait five seconds: make them wait the
// shared bound, so a check written without a time is as patient as one
// written with it.
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT((expr), vornexa::test::waitBoundMs())
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression)                                                                          \
    QTRY_VERIFY2_WITH_TIMEOUT((expr), (messageExpression), vornexa::test::waitBoundMs())
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT((expr), expected, vornexa::test::waitBoundMs())
