// SPDX-License-Identifier: GPL-3.0-or-later
// A long session in the window: ten thousand refreshes and a hundred copies to the clipboard.
// Once the first hundred refreshes have filled the caches, resident memory must stay flat.
#include "app/tfphase.h"
#include "resident_memory.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstdio>

namespace {

// Address sanitizer keeps freed memory in quarantine, so resident memory says nothing there;
// the run still goes through every path, shorter.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST(LongRun, TenThousandRefreshesAndAHundredCopiesKeepMemoryFlat) {
    // Blocks as large as a bitmap on pages of their own, which go back to the system when
    // freed: otherwise the heap keeps a freed bitmap's block or gives it back depending on
    // where the small blocks of a run happen to lie, a bitmap's size up or down either way.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    const int refreshes = kSanitized ? 500 : 10000;
    const int copies = kSanitized ? 10 : 100;
    constexpr long kAllowedGrowthKb = 1024;

    Tfphase window;
    window.show();
    // Two copies first, so that the clipboard's one held picture is in the baseline taken
    // after the first hundred refreshes, and so is the block that the heap keeps for the PNG
    // encoder from the second copy on (the first one's came from the system and went back).
    window.S3C(window.M12);
    window.S3C(window.M12);
    const int runsBefore = window.horoszeichnenRuns();
    for (int i = 0; i < 100; ++i) {
        window.PB3P(window.Button1);
    }
    const long after100 = ResidentKb();
    for (int i = 100; i < refreshes; ++i) {
        window.PB3P(window.Button1);
    }
    const long afterRefreshes = ResidentKb();
    EXPECT_EQ(window.horoszeichnenRuns() - runsBefore, refreshes);
    for (int i = 0; i < copies; ++i) {
        window.S3C(window.M12);
    }
    const long afterCopies = ResidentKb();
    std::printf("[long-run] VmRSS after 100 refreshes: %ld kB\n", after100);
    std::printf("[long-run] VmRSS after %d refreshes: %ld kB (%+ld kB)\n", refreshes,
                afterRefreshes, afterRefreshes - after100);
    std::printf("[long-run] VmRSS after %d copies: %ld kB (%+ld kB)\n", copies, afterCopies,
                afterCopies - after100);

    ASSERT_NE(QGuiApplication::clipboard()->mimeData(), nullptr);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("image/svg+xml"));
    ASSERT_GT(after100, 0);
    if (!kSanitized) {
        EXPECT_LE(afterRefreshes - after100, kAllowedGrowthKb);
        EXPECT_LE(afterCopies - after100, kAllowedGrowthKb);
    }
}

}  // namespace
