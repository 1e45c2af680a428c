// SPDX-License-Identifier: GPL-3.0-or-later
// The batch's order and back-pressure alone: answers taken in the order the tasks were given
// however they finish, and no more tasks, lines or waiting work on their way than allowed.
#include "tools/horoskop-render/in_order_tasks.h"

#include <gtest/gtest.h>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using render::InOrderTasks;

// A task that answers its number, the later ones sooner, so that they finish out of order.
QFuture<int> Numbered(QThreadPool& pool, int number, int count) {
    return QtConcurrent::run(&pool, [number, count] {
        std::this_thread::sleep_for(std::chrono::microseconds(50 * (count - number)));
        return number;
    });
}

TEST(InOrderTasks, TakesAnswersInTheOrderGivenWithinTheLimits) {
    struct Case {
        InOrderTasks<int>::Limits limits;
        std::size_t linesPerTask;
    };
    for (const Case c : {Case{{8, 1000, 8}, 8}, Case{{100, 10, 4}, 4}, Case{{100, 3, 1}, 1},
                         Case{{1, 1000, 8}, 2}}) {
        SCOPED_TRACE(testing::Message() << c.limits.tasks << " tasks, " << c.limits.lines
                                        << " lines, " << c.linesPerTask << " a task");
        QThreadPool pool;
        pool.setMaxThreadCount(4);
        std::vector<int> taken;
        constexpr int kCount = 120;
        {
            InOrderTasks<int> tasks(
                c.limits, [] {}, [&](int&& answer) { taken.push_back(answer); },
                [] { return false; });
            for (int i = 0; i < kCount; ++i) {
                tasks.add(Numbered(pool, i, kCount), c.linesPerTask);
                EXPECT_LE(tasks.tasksInFlight(), c.limits.tasks);
                EXPECT_TRUE(tasks.tasksInFlight() == 0 ||
                            tasks.linesInFlight() + c.limits.linesPerTask <= c.limits.lines);
                EXPECT_EQ(tasks.linesInFlight(), tasks.tasksInFlight() * c.linesPerTask);
                if (i % 10 == 0) {
                    tasks.takeFinished();
                }
            }
            tasks.takeAll();
            EXPECT_EQ(tasks.tasksInFlight(), 0u);
            EXPECT_EQ(tasks.linesInFlight(), 0u);
        }
        ASSERT_EQ(taken.size(), std::size_t(kCount));
        for (int i = 0; i < kCount; ++i) {
            EXPECT_EQ(taken[std::size_t(i)], i);
        }
    }
}

// Work that waits on the answers (files to be put in place) takes them before more go out;
// an answer whose taking is refused stays, and is taken later.
TEST(InOrderTasks, WaitingWorkAndARefusedTakeHoldTheAnswers) {
    QThreadPool pool;
    std::vector<int> taken;
    bool overloaded = false;
    bool refuse = false;
    InOrderTasks<int> tasks(
        {100, 1000, 1},
        [&] {
            if (refuse) {
                throw std::runtime_error("not yet");
            }
        },
        [&](int&& answer) { taken.push_back(answer); }, [&] { return overloaded; });
    tasks.add(Numbered(pool, 0, 3), 1);
    tasks.add(Numbered(pool, 1, 3), 1);
    EXPECT_EQ(tasks.tasksInFlight(), 2u);
    overloaded = true;
    tasks.add(Numbered(pool, 2, 3), 1);
    EXPECT_EQ(tasks.tasksInFlight(), 0u);
    EXPECT_EQ(taken, (std::vector<int>{0, 1, 2}));
    overloaded = false;
    refuse = true;
    tasks.add(Numbered(pool, 3, 4), 1);
    EXPECT_THROW(tasks.takeAll(), std::runtime_error);
    EXPECT_EQ(tasks.tasksInFlight(), 1u);
    refuse = false;
    tasks.takeAll();
    EXPECT_EQ(taken, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
