// SPDX-License-Identifier: GPL-3.0-or-later
// Waiting in a GoogleTest test for what the event loop brings about. Qt Test's QTRY_VERIFY and
// QTRY_COMPARE report a condition that never came true to Qt Test's own log, which a GoogleTest
// run does not read: the test would stop there quietly and pass.
#pragma once

#include <gtest/gtest.h>
#include <QTest>

// Qt Test's own checks report to that log as well: here a failed one would end a test quietly,
// as passed. A test that uses one does not build.
#undef QVERIFY
#undef QVERIFY2
#undef QCOMPARE
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY2_WITH_TIMEOUT
#undef QTRY_COMPARE_WITH_TIMEOUT
#pragma GCC poison QVERIFY QVERIFY2 QCOMPARE QTRY_VERIFY QTRY_VERIFY2 QTRY_COMPARE
#pragma GCC poison QTRY_VERIFY_WITH_TIMEOUT QTRY_VERIFY2_WITH_TIMEOUT QTRY_COMPARE_WITH_TIMEOUT

// Processes events until the condition holds, for at most timeoutMs milliseconds; the test
// fails when it does not.
#define ASSERT_EVENTUALLY_WITH_TIMEOUT(condition, timeoutMs)                   \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, (timeoutMs))) \
        << "still false after " << (timeoutMs) << " ms: " #condition

#define ASSERT_EVENTUALLY(condition) ASSERT_EVENTUALLY_WITH_TIMEOUT(condition, 5000)

// The same for two values that are to become equal; a failure shows both.
#define ASSERT_EVENTUALLY_EQ(actual, expected)                                            \
    do {                                                                                  \
        static_cast<void>(QTest::qWaitFor([&] { return (actual) == (expected); }, 5000)); \
        ASSERT_EQ(actual, expected) << "still different after 5000 ms";                   \
    } while (false)
