// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch.h"

#include "order.h"
#include "render.h"

#include <QJsonDocument>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <deque>

namespace render {

namespace {

// One output line, and whether it is a chart rather than an error.
struct Answer {
    QByteArray line;
    bool good = false;
};

Answer Line(QJsonObject json, qint64 number) {
    json.insert(QStringLiteral("line"), number);
    return {QJsonDocument(json).toJson(QJsonDocument::Compact) + '\n', true};
}

Answer Error(const QString& message, qint64 number) {
    return {Line(QJsonObject{{"error", message}}, number).line, false};
}

}  // namespace

int RunBatch(QIODevice& input) {
    // Enough charts in flight to keep every core busy, few enough to bound the memory.
    const int inFlight = 4 * std::max(1, QThreadPool::globalInstance()->maxThreadCount());
    std::deque<QFuture<Answer>> pending;
    bool allGood = true;
    const auto emitFront = [&] {
        const Answer answer = pending.front().result();
        pending.pop_front();
        allGood = allGood && answer.good;
        WriteStandardOutput(answer.line);
    };

    for (qint64 number = 1;; ++number) {
        QByteArray text = input.readLine();
        // A pipe tells its end only when a read finds nothing more.
        if (text.isEmpty() && input.atEnd()) {
            break;
        }
        if (text.endsWith('\n')) {
            text.chop(1);
        }
        try {
            // The chart is computed and drawn here, line by line; its pictures are encoded and
            // written and its JSON made on the pool.
            // A FIFO without a reader would stop every line after it.
            auto chart = std::make_shared<RenderedChart>(
                RenderChart(ReadBatchLine(text), FifoReader::Required));
            pending.push_back(QtConcurrent::run([chart, number] {
                try {
                    return Line(FinishChart(*chart), number);
                } catch (...) {
                    return Error(CurrentFailure().message, number);
                }
            }));
        } catch (...) {
            pending.push_back(QtFuture::makeReadyFuture(Error(CurrentFailure().message, number)));
        }
        while (qsizetype(pending.size()) > inFlight) {
            emitFront();
        }
    }
    while (!pending.empty()) {
        emitFront();
    }
    return allGood ? kSucceeded : kBadInput;
}

}  // namespace render
