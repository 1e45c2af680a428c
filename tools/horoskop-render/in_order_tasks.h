// SPDX-License-Identifier: GPL-3.0-or-later
// Tasks on a thread pool whose answers are taken in the order the tasks were given, on the
// thread that gives them, with back-pressure: too many tasks, lines or waiting charts on their
// way make the giver take the oldest answers first.
#pragma once

#include <QFuture>
#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

namespace render {

template <typename Answer>
class InOrderTasks {
  public:
    struct Limits {
        std::size_t tasks;         // on their way at most
        std::size_t lines;         // on their way at most, the next task's counted in
        std::size_t linesPerTask;  // of the next task, at most
    };

    // `beforeTake` runs before each answer is taken (it may throw, and the answer stays);
    // `take` gets the answers in order. `overloaded` says when too much waits on the answers
    // (files to be put in place), so that they are taken before more tasks go out.
    InOrderTasks(Limits limits, std::function<void()> beforeTake,
                 std::function<void(Answer&&)> take, std::function<bool()> overloaded)
        : limits_(limits),
          beforeTake_(std::move(beforeTake)),
          take_(std::move(take)),
          overloaded_(std::move(overloaded)) {}
    // Every task ends before what it refers to goes, also when the batch ends early.
    ~InOrderTasks() {
        for (QFuture<Answer>& task : pending_) {
            task.waitForFinished();
        }
    }
    InOrderTasks(const InOrderTasks&) = delete;
    InOrderTasks& operator=(const InOrderTasks&) = delete;

    // Adds a task of that many lines, then takes answers while the limits are passed.
    void add(QFuture<Answer> task, std::size_t lines) {
        pending_.push_back(std::move(task));
        pendingLines_.push_back(lines);
        linesInFlight_ += lines;
        while (pending_.size() > limits_.tasks || (!pending_.empty() && overloaded_())) {
            takeFront();
        }
        // The lines' descriptors go with their answers.
        while (!pending_.empty() && linesInFlight_ + limits_.linesPerTask > limits_.lines) {
            takeFront();
        }
    }

    // Takes the answers of the tasks finished, up to the first that is not.
    void takeFinished() {
        while (!pending_.empty() && pending_.front().isFinished()) {
            takeFront();
        }
    }

    // Takes every answer, waiting for the tasks.
    void takeAll() {
        while (!pending_.empty()) {
            takeFront();
        }
    }

    std::size_t tasksInFlight() const { return pending_.size(); }
    std::size_t linesInFlight() const { return linesInFlight_; }

  private:
    void takeFront() {
        beforeTake_();
        Answer answer = pending_.front().takeResult();
        pending_.pop_front();
        linesInFlight_ -= pendingLines_.front();
        pendingLines_.pop_front();
        take_(std::move(answer));
    }

    Limits limits_;
    std::function<void()> beforeTake_;
    std::function<void(Answer&&)> take_;
    std::function<bool()> overloaded_;
    std::deque<QFuture<Answer>> pending_;
    std::deque<std::size_t> pendingLines_;  // the number of lines of each pending task
    std::size_t linesInFlight_ = 0;
};

}  // namespace render
