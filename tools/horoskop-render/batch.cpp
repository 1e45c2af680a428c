// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch.h"

#include "chart_json.h"
#include "in_order_tasks.h"
#include "order.h"
#include "place_index.h"
#include "render.h"

#include <dirent.h>
#include <malloc.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace render {

namespace {

constexpr qsizetype kReadBytes = 64 * 1024;
// Lines handed to the pool at once: enough that handing them over costs little beside a
// chart, few enough that a short batch still spreads over the cores.
constexpr std::size_t kLinesPerTask = 8;
// Tasks in flight for each thread: enough that a worker held up for a while (another
// program's turn on its core) leaves the others work to do while its answer, the next one
// out, waits; they end when the answers wait to be written. 64 are about 30 ms of a core.
constexpr std::size_t kTasksPerThread = 64;
constexpr std::size_t kMaxTasksInFlight = 1024;
// Charts whose files wait to be put in place: each holds a descriptor of its folder until
// then.
constexpr int kMaxChartsWithFilesInFlight = 256;
// What a line holds from its start to its answer: a folder and a new file for each picture.
constexpr std::size_t kDescriptorsPerLine = 4;
// Left for what else the run opens meanwhile: the fonts, time-zone data, a folder synced.
constexpr std::size_t kSpareDescriptors = 16;
constexpr int kSyncThreads = 8;
constexpr qsizetype kAnswerBytes = 4096;  // room for a chart's JSON line
constexpr qsizetype kLineBytes = 256;     // for a batch line

// The lines that may be on their way at once within the limit of open descriptors, of which
// each line may hold a few until its answer; one at least.
std::size_t LinesWithinDescriptorLimit() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) {
        return std::numeric_limits<std::size_t>::max();
    }
    std::size_t open = 0;
    if (DIR* descriptors = ::opendir("/proc/self/fd")) {
        while (::readdir(descriptors) != nullptr) {
            ++open;  // with ".", ".." and its own: a little more than are open
        }
        ::closedir(descriptors);
    }
    const std::size_t busy = open + kSpareDescriptors;
    return files.rlim_cur > busy + kDescriptorsPerLine
               ? std::size_t(files.rlim_cur - busy) / kDescriptorsPerLine
               : 1;
}

bool Readable(int fd) {
    pollfd entry{fd, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&entry, 1, 0);
    } while (ready < 0 && errno == EINTR);
    return ready != 0;  // an error shows in the read that follows
}

// The bitmaps drawn and encoded at once, in pixels: four charts of the default size, or one
// larger chart alone. A PNG takes about 12 bytes a pixel while it is drawn and encoded, so
// that this, not the number of cores, bounds the memory a batch of pictures takes.
constexpr int kPixelsAtOnce = 4 * 709 * 602;
constexpr int kOwnPagesFrom = 128 * 1024;  // bytes
// The memories kept for the next PNG charts: those of charts up to the default size, as many
// as can be in use at once.
constexpr std::size_t kKeptMemories = 4;
constexpr int kLargestKeptPixels = kPixelsAtOnce / int(kKeptMemories);

// Where PNG charts are drawn and encoded, kept from one to the next: a bitmap's and an
// encoder's memory made anew each time cost the system a page fault for every page, a third
// of a default chart's time.
class MemoryShelf {
  public:
    std::unique_ptr<PictureMemory> take() {
        {
            const std::lock_guard lock(lock_);
            if (!kept_.empty()) {
                std::unique_ptr<PictureMemory> memory = std::move(kept_.back());
                kept_.pop_back();
                return memory;
            }
        }
        return std::make_unique<PictureMemory>();
    }
    // Keeps the memory, or lets it go when it served a larger chart or enough are kept.
    void give(std::unique_ptr<PictureMemory> memory, int pixels) {
        if (pixels <= kLargestKeptPixels) {
            const std::lock_guard lock(lock_);
            if (kept_.size() < kKeptMemories) {
                kept_.push_back(std::move(memory));
            }
        }
    }

  private:
    std::mutex lock_;
    std::vector<std::unique_ptr<PictureMemory>> kept_;
};

// Holds a PNG chart's share of the pixels and the memory it is drawn and encoded in while it
// lives.
class PictureRoom {
  public:
    explicit PictureRoom(const ChartOrder& order)
        : pixels_(order.png.isEmpty()
                      ? 0
                      : int(std::min<qint64>(qint64(order.size.width()) * order.size.height(),
                                             kPixelsAtOnce))) {
        if (pixels_ > 0) {
            Pool().acquire(pixels_);
            memory_ = Shelf().take();
        }
    }
    ~PictureRoom() {
        if (pixels_ > 0) {
            Shelf().give(std::move(memory_), pixels_);
            Pool().release(pixels_);
        }
    }
    PictureRoom(const PictureRoom&) = delete;
    PictureRoom& operator=(const PictureRoom&) = delete;

    PictureMemory* memory() const { return memory_.get(); }

  private:
    static QSemaphore& Pool() {
        static QSemaphore pool(kPixelsAtOnce);
        return pool;
    }
    static MemoryShelf& Shelf() {
        static MemoryShelf shelf;
        return shelf;
    }
    int pixels_;
    std::unique_ptr<PictureMemory> memory_;
};

// The texts that pass between the threads, kept with their room when done with and handed out
// again: memory that one thread allocates and another frees takes a lock that every allocation
// of the first thread takes too, which held up the threads of a batch on many cores.
class TextShelf {
  public:
    QByteArray take(qsizetype room) {
        {
            const std::lock_guard lock(lock_);
            if (!texts_.empty()) {
                QByteArray text = std::move(texts_.back());
                texts_.pop_back();
                return text;
            }
        }
        QByteArray text;
        text.reserve(room);
        return text;
    }
    // Keeps the text's room for the next take.
    void give(QByteArray&& text) {
        text.resize(0);
        const std::lock_guard lock(lock_);
        texts_.push_back(std::move(text));
    }

  private:
    std::mutex lock_;
    std::vector<QByteArray> texts_;
};

// The pool the lines are answered on, made once and never destroyed, so that its threads, idle
// at the end, end with the process, all at once. The toolkit's own pool is waited for when the
// application object goes, its threads woken and joined one after the other: on eight busy
// cores that took up to 25 ms, as long as 2,000 charts.
QThreadPool& LinePool() {
    static auto* const pool = new QThreadPool;
    return *pool;
}

// Lines handed to the pool together, in one text.
struct Block {
    QByteArray text;
    struct Span {
        qsizetype begin;
        qsizetype size;
        bool tooLong;
    };
    std::array<Span, kLinesPerTask> lines{};
    std::size_t count = 0;
    long long first = 0;  // the number of the first line
};

// The answers of a block, in one text, with the charts whose files wait to be put in place.
struct Answers {
    QByteArray text;
    struct Waiting {
        long long number;
        qsizetype begin;  // of the line's answer in the text
        qsizetype end;
        std::shared_ptr<RenderedChart> chart;
        // What went wrong making each of its files durable.
        std::vector<QFuture<std::optional<Failure>>> synced;
    };
    std::vector<Waiting> waiting;
    bool good = true;  // every line a chart rather than an error
};

// Makes a chart's written file durable on a thread of the pool given: the wait for the disk,
// a millisecond or more for each file, held up the next chart on one core.
QFuture<std::optional<Failure>> Sync(std::shared_ptr<RenderedChart> chart, OutputFile& output,
                                     QThreadPool& syncPool) {
    return QtConcurrent::run(&syncPool,
                             [chart = std::move(chart), &output]() -> std::optional<Failure> {
                                 try {
                                     output.sync();
                                     return std::nullopt;
                                 } catch (...) {
                                     return CurrentFailure();
                                 }
                             });
}

// Appends a line's answer: its JSON line, or its error; counts a chart whose files wait.
void AnswerLine(const QByteArray& line, bool tooLong, long long number, Answers& answers,
                std::atomic<int>& chartsWithFiles, QThreadPool& syncPool,
                const std::function<void()>& beforeOutput) {
    const qsizetype begin = answers.text.size();
    try {
        if (tooLong) {
            Fail(QStringLiteral("the line is longer than %1 bytes: \"%2\"")
                     .arg(kMaxLineBytes)
                     .arg(Excerpt(QString::fromUtf8(line))));
        }
        const ChartOrder order = ReadBatchLine(line);
        if (beforeOutput && (!order.png.isEmpty() || !order.svg.isEmpty())) {
            beforeOutput();
        }
        std::shared_ptr<RenderedChart> chart;
        std::vector<QFuture<std::optional<Failure>>> synced;
        {
            const PictureRoom room(order);
            // A FIFO without a reader would stop every line after it.
            chart = std::make_shared<RenderedChart>(
                RenderChart(order, FifoReader::Required, room.memory()));
            WriteChart(*chart, room.memory(), [&](OutputFile& output) {
                synced.push_back(Sync(chart, output, syncPool));
            });
        }
        answers.text += ChartJson(chart->model, chart->separator, number);
        answers.text += '\n';
        if (chart->png || chart->svgFile) {
            answers.waiting.push_back(
                {number, begin, answers.text.size(), std::move(chart), std::move(synced)});
            chartsWithFiles.fetch_add(1, std::memory_order_relaxed);
        }
    } catch (...) {
        answers.text.truncate(begin);
        answers.text += ErrorJson(CurrentFailure().message, number);
        answers.text += '\n';
        answers.good = false;
    }
}

Answers AnswerBlock(const Block& block, QByteArray text, std::atomic<int>& chartsWithFiles,
                    QThreadPool& syncPool, const std::function<void()>& beforeOutput) {
    Answers answers;
    answers.text = std::move(text);
    for (std::size_t i = 0; i < block.count; ++i) {
        const Block::Span& span = block.lines[i];
        AnswerLine(QByteArray::fromRawData(block.text.constData() + span.begin, span.size),
                   span.tooLong, block.first + qsizetype(i), answers, chartsWithFiles, syncPool,
                   beforeOutput);
    }
    return answers;
}

}  // namespace

std::optional<LineReader::Line> LineReader::next(const std::function<void()>& beforeWait,
                                                 const std::function<void()>& afterRead) {
    for (;;) {
        const qsizetype end = buffer_.indexOf('\n', start_);
        if (skipping_) {
            start_ = end < 0 ? buffer_.size() : end + 1;
            skipping_ = end < 0;
        } else if (end >= 0 || (ended_ && start_ < buffer_.size())) {
            // However much of the input the reads brought at once.
            const qsizetype stop = end < 0 ? buffer_.size() : end;
            const bool tooLong = stop - start_ > kMaxLineBytes;
            Line line{buffer_.mid(start_, tooLong ? 4 * kExcerptLength : stop - start_), tooLong};
            start_ = end < 0 ? buffer_.size() : end + 1;
            return line;
        } else if (buffer_.size() - start_ > kMaxLineBytes) {
            // The start is enough for the message.
            Line line{buffer_.mid(start_, 4 * kExcerptLength), true};
            start_ = buffer_.size();
            skipping_ = true;
            return line;
        }
        if (ended_) {
            return std::nullopt;
        }
        buffer_.remove(0, start_);
        start_ = 0;
        if (beforeWait && !Readable(fd_)) {
            beforeWait();
        }
        const qsizetype kept = buffer_.size();
        buffer_.resize(kept + kReadBytes);
        ssize_t got = 0;
        do {
            got = ::read(fd_, buffer_.data() + kept, std::size_t(kReadBytes));
        } while (got < 0 && errno == EINTR);
        const int error = errno;
        buffer_.resize(kept + std::max<ssize_t>(got, 0));
        if (got < 0) {
            Fail(QStringLiteral("cannot read the batch: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(error))));
        }
        ended_ = got == 0;
        if (afterRead) {
            afterRead();
        }
    }
}

namespace {

// One batch on the reading thread: the lines gathered into blocks and handed to the pool, the
// answers taken in input order, their files put in place and the answers written.
class Batch {
  public:
    explicit Batch(const std::function<void()>& beforeOutput)
        : beforeOutput_(beforeOutput),
          outputAllowed_(!beforeOutput),
          tasks_(
              limits(), [this] { allowOutput(); },
              [this](Answers&& answers) { writeAnswers(std::move(answers)); },
              [this] {
                  return chartsWithFiles_.load(std::memory_order_relaxed) >
                         kMaxChartsWithFilesInFlight;
              }) {
        // Threads that wait for the disk while the others draw.
        syncPool_.setMaxThreadCount(kSyncThreads);
        block_ = newBlock();
    }

    int run(int fd) {
        LineReader reader(fd);
        const auto beforeWait = [this] { this->beforeWait(); };
        const auto afterRead = [this] { tasks_.takeFinished(); };
        try {
            while (std::optional<LineReader::Line> line = reader.next(beforeWait, afterRead)) {
                ++number_;
                block_.lines.at(block_.count++) = {block_.text.size(), line->text.size(),
                                                   line->tooLong};
                block_.text += line->text;
                // A too-long line is answered before the rest of it is read.
                if (block_.count == linesPerTask_ || line->tooLong) {
                    dispatch();
                }
            }
        } catch (const BadInput&) {
            beforeWait();
            throw;
        }
        beforeWait();
        return allGood_ ? kSucceeded : kBadInput;
    }

  private:
    // Under a low limit of open descriptors, fewer lines at once and in smaller blocks, so
    // that every line gets its files, more slowly.
    InOrderTasks<Answers>::Limits limits() const {
        return {std::min<std::size_t>(
                    kTasksPerThread * std::size_t(std::max(1, pool_->maxThreadCount())),
                    kMaxTasksInFlight),
                linesAllowed_, linesPerTask_};
    }

    void allowOutput() {
        if (!outputAllowed_) {
            beforeOutput_();
            outputAllowed_ = true;
        }
    }

    // The files are put in place here, in input order: of several lines naming one file, the
    // last one's picture stays. Then each of their folders is made durable, once for the
    // block, before its answers are written; where that fails, the block's files in that
    // folder get their old files back, the last put in place first.
    void writeAnswers(Answers&& answers) {
        std::vector<std::optional<Failure>> failures(answers.waiting.size());
        std::vector<bool> placed(answers.waiting.size());
        for (std::size_t i = 0; i < answers.waiting.size(); ++i) {
            Answers::Waiting& waiting = answers.waiting[i];
            for (QFuture<std::optional<Failure>>& synced : waiting.synced) {
                std::optional<Failure> syncFailure = synced.takeResult();
                failures[i] = failures[i] ? failures[i] : std::move(syncFailure);
            }
            if (!failures[i]) {
                try {
                    ReplaceChartFiles(*waiting.chart, FolderSync::Later);
                    placed[i] = true;
                } catch (...) {
                    failures[i] = CurrentFailure();
                }
            }
        }
        FoldersSynced folders;
        for (std::size_t i = 0; i < answers.waiting.size(); ++i) {
            if (placed[i]) {
                try {
                    SyncChartFolders(*answers.waiting[i].chart, folders);
                } catch (...) {
                    failures[i] = CurrentFailure();
                }
            }
        }
        for (std::size_t i = answers.waiting.size(); i-- > 0;) {
            if (placed[i]) {
                failures[i] ? PutBackChartFiles(*answers.waiting[i].chart)
                            : SettleChartFiles(*answers.waiting[i].chart);
            }
        }
        QByteArray text;
        qsizetype done = 0;
        for (std::size_t i = 0; i < answers.waiting.size(); ++i) {
            Answers::Waiting& waiting = answers.waiting[i];
            text += QByteArrayView(answers.text).sliced(done, waiting.end - done);
            done = waiting.end;
            if (failures[i]) {
                text.chop(waiting.end - waiting.begin);
                text += ErrorJson(failures[i]->message, waiting.number);
                text += '\n';
                answers.good = false;
            }
            waiting.chart.reset();
            chartsWithFiles_.fetch_sub(1, std::memory_order_relaxed);
        }
        allGood_ = allGood_ && answers.good;
        WriteStandardOutput(done == 0 ? answers.text : text + answers.text.sliced(done));
        answerTexts_.give(std::move(answers.text));
    }

    Block newBlock() {
        Block next;
        next.text = lineTexts_.take(qsizetype(kLinesPerTask) * kLineBytes);
        return next;
    }

    void dispatch() {
        if (block_.count == 0) {
            return;
        }
        block_.first = number_ - qsizetype(block_.count) + 1;
        const std::size_t lines = block_.count;
        tasks_.add(QtConcurrent::run(
                       pool_,
                       [this, taken = std::move(block_)]() mutable {
                           Answers answers = AnswerBlock(
                               taken, answerTexts_.take(qsizetype(taken.count) * kAnswerBytes),
                               chartsWithFiles_, syncPool_, beforeOutput_);
                           lineTexts_.give(std::move(taken.text));
                           return answers;
                       }),
                   lines);
        block_ = newBlock();
    }

    // Before waiting for more input, everything read so far is answered, so that a program
    // that writes a line and reads its answer gets it.
    void beforeWait() {
        allowOutput();
        dispatch();
        tasks_.takeAll();
    }

    const std::function<void()>& beforeOutput_;
    QThreadPool* const pool_ = &LinePool();
    const std::size_t linesAllowed_ = LinesWithinDescriptorLimit();
    const std::size_t linesPerTask_ = std::min(kLinesPerTask, linesAllowed_);
    std::atomic<int> chartsWithFiles_ = 0;
    TextShelf lineTexts_;
    TextShelf answerTexts_;
    QThreadPool syncPool_;
    bool allGood_ = true;
    bool outputAllowed_;
    Block block_;
    long long number_ = 0;  // of the last line read
    // Last, so that its tasks end before what they refer to goes.
    InOrderTasks<Answers> tasks_;
};

}  // namespace

int RunBatch(int fd, const std::function<void()>& beforeOutput) {
    // Blocks as large as a bitmap come from pages of their own and go back to the system when
    // freed; otherwise the heap of every thread that drew a chart would keep its own.
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
    // Before any line is handed out: the first lookup on a worker would hold up the others.
    PreparePlaceIndex();
    Batch batch(beforeOutput);
    return batch.run(fd);
}

}  // namespace render
