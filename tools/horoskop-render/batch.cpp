#include "batch.h"

#include "order.h"
#include "render.h"

#include <QJsonDocument>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <deque>

namespace render {

namespace {

struct PendingLine {
    QJsonObject json;
    QFuture<QString> written;  // the write's failure, or empty
};

QByteArray Line(QJsonObject json, qint64 number) {
    json.insert(QStringLiteral("line"), number);
    return QJsonDocument(json).toJson(QJsonDocument::Compact) + '\n';
}

QJsonObject Error(const QString& message) {
    return {{"error", EscapeControls(message)}};
}

}  // namespace

int RunBatch(QIODevice& input) {
    // Enough pictures in flight to keep every core busy, few enough to bound the memory.
    const int inFlight = 2 * std::max(1, QThreadPool::globalInstance()->maxThreadCount());
    std::deque<PendingLine> pending;
    qint64 first = 1;  // the number of pending.front()
    bool allGood = true;

    const auto emitFront = [&] {
        PendingLine line = std::move(pending.front());
        pending.pop_front();
        const QString failure = line.written.result();
        if (!failure.isEmpty()) {
            line.json = Error(failure);
        }
        allGood = allGood && !line.json.contains(QStringLiteral("error"));
        WriteStandardOutput(Line(line.json, first++));
    };

    for (;;) {
        QByteArray text = input.readLine();
        // A pipe tells its end only when a read finds nothing more.
        if (text.isEmpty() && input.atEnd()) {
            break;
        }
        if (text.endsWith('\n')) {
            text.chop(1);
        }
        PendingLine line;
        try {
            auto chart = std::make_shared<RenderedChart>(RenderChart(ReadBatchLine(text)));
            line.json = chart->json;
            line.written = !chart->png && !chart->svgFile
                               ? QtFuture::makeReadyFuture(QString())
                               : QtConcurrent::run([chart]() -> QString {
                                     try {
                                         WritePictures(*chart);
                                     } catch (const WriteFailure& failure) {
                                         return failure.message;
                                     }
                                     return {};
                                 });
        } catch (const BadInput& bad) {
            line.json = Error(bad.message);
            line.written = QtFuture::makeReadyFuture(QString());
        }
        pending.push_back(std::move(line));
        while (qsizetype(pending.size()) > inFlight) {
            emitFront();
        }
    }
    while (!pending.empty()) {
        emitFront();
    }
    return allGood ? 0 : 2;
}

}  // namespace render
