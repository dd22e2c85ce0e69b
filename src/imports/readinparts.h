#pragma once

// Reading a text file in parts on several threads: the file is cut at line breaks into parts
// (textparts.h), and each part's lines are decoded, cut into fields and made into the loader's
// values on a thread of its own, a few parts at a time, while the calling thread takes the parts'
// batches in the file's order. The rows of a part carry the file's own line numbers and counts, so
// the loader sees the same rows, the same bad lines and the same first refusal as when the file is
// read in one piece; what a loader does with them on the calling thread is unchanged. Memory stays
// bounded: a part's thread waits, its part read, once its queue is full, and a thread takes a new
// part only when it has handed over its last one.

#include "imports/importer.h"
#include "imports/readahead.h"
#include "imports/source.h"
#include "imports/textparts.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kelvora::imports {

// Whether files read by the profile can be read in parts: text files (delimited or fixed-width) in
// a code page whose every byte is a character by itself, so that a part's lines read the same as
// within the whole file.
bool readableInParts(const Profile& profile);
// A source of one part of the file at `path` by the profile (a text profile).
std::unique_ptr<RecordSource> openPart(const Profile& profile, const QString& path, const TextPart& part);
// How many threads read parts at once.
int partReaders();

// Walks a source (importRows, importFields) and hands its batches over; gives the walk's outcome.
// The walk stops at its first bad line (LinePolicy::stopAtFirst), and ends early when the
// hand-over says the taker has stopped.
template <typename Batch>
using PartReader =
    std::function<ImportOutcome(RecordSource& source, const std::function<bool(Batch&&)>& handOver)>;

namespace partsdetail {

// What one part's thread hands to the taker: its batches, then its walk's outcome or its failure.
template <typename Batch>
struct Slot {
    explicit Slot(int capacity) : queue(capacity) {}
    BatchQueue<Batch> queue;
    ImportOutcome outcome;
    std::exception_ptr failure;
};

template <typename Batch>
class Parts {
  public:
    Parts(const Profile& profile, const QString& path, TextParts& parts, const PartReader<Batch>& readPart,
          int capacity)
        : profile_(profile), path_(path), parts_(parts), readPart_(readPart), capacity_(capacity) {}

    ImportOutcome run(const std::function<void(Batch&)>& take, int threads) {
        maxSlots_ = 2 * std::size_t(threads);
        std::vector<std::thread> readers;
        for (int t = 0; t < threads; ++t) readers.emplace_back([this] { readParts(); });
        ImportOutcome out;
        std::exception_ptr failure;
        try {
            while (Slot<Batch>* s = nextSlot()) {
                while (auto b = s->queue.pop()) take(*b);
                if (s->failure) std::rethrow_exception(s->failure);
                const ImportOutcome& o = s->outcome;
                out.linesRead += o.linesRead;
                out.linesHandled += o.linesHandled;
                out.rejected += o.rejected;
                if (o.failure) {
                    out.failure = o.failure;
                    break;
                }
                std::lock_guard lock(mutex_);
                slots_.pop_front();
                room_.notify_all();
            }
        } catch (...) {
            failure = std::current_exception();
        }
        stop();
        for (std::thread& t : readers) t.join();
        if (failure) std::rethrow_exception(failure);
        return out;
    }

  private:
    // The taker's side: the next part's slot in the file's order, nullptr after the last part.
    Slot<Batch>* nextSlot() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !slots_.empty() || ended_; });
        return slots_.empty() ? nullptr : slots_.front().get();
    }

    void stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        for (auto& s : slots_) s->queue.stop();
        room_.notify_all();
    }

    // A reading thread: takes the next part while the taker wants more, walks it into its slot.
    void readParts() {
        for (;;) {
            Slot<Batch>* s = nullptr;
            TextPart part;
            {
                std::unique_lock lock(mutex_);
                room_.wait(lock, [this] { return stopped_ || ended_ || slots_.size() < maxSlots_; });
                if (stopped_ || ended_) return;
                bool got = false;
                try {
                    got = parts_.next(part);
                } catch (...) {
                    slots_.push_back(std::make_unique<Slot<Batch>>(capacity_));
                    slots_.back()->failure = std::current_exception();
                    slots_.back()->queue.finish();
                    got = false;
                }
                if (!got) {
                    ended_ = true;
                    ready_.notify_all();
                    room_.notify_all();
                    return;
                }
                slots_.push_back(std::make_unique<Slot<Batch>>(capacity_));
                s = slots_.back().get();
                ready_.notify_all();
            }
            bool goOn = true;
            try {
                const std::unique_ptr<RecordSource> source = openPart(profile_, path_, part);
                part = TextPart{};
                s->outcome = readPart_(*source, [s](Batch&& b) { return s->queue.push(std::move(b)); });
                goOn = !s->outcome.failure;
            } catch (...) {
                s->failure = std::current_exception();
                goOn = false;
            }
            s->queue.finish();
            if (!goOn) {
                // the parts after a refused one are not wanted
                std::lock_guard lock(mutex_);
                ended_ = true;
                ready_.notify_all();
                room_.notify_all();
                return;
            }
        }
    }

    const Profile& profile_;
    const QString& path_;
    TextParts& parts_;
    const PartReader<Batch>& readPart_;
    int capacity_;
    std::size_t maxSlots_ = 2;  // the parts read ahead of the taker, its own among them
    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::deque<std::unique_ptr<Slot<Batch>>> slots_;  // the parts taken and not yet done with, in order
    bool ended_ = false;                              // no further part is taken
    bool stopped_ = false;                            // the taker has stopped
};

}  // namespace partsdetail

// Walks the file behind `source` (opened by the profile) by `readPart`, its batches taken by `take`
// on the calling thread in the order they were read, and gives the walk's outcome: the lines read
// and handled, the first failure. A file that can be read in parts (readableInParts) is walked part
// by part on several threads, the parts' outcomes put together as the walk of the whole file (the
// parts after a refused line are neither taken nor counted); any other file by one walk of
// `source` on a thread of its own (readAhead). As with readAhead, a failure of `take` stops the
// reading and reaches the caller, and a failure of `readPart` reaches it after the batches handed
// over before it.
template <typename Batch>
ImportOutcome readInParts(RecordSource& source, const Profile& profile, const PartReader<Batch>& readPart,
                          const std::function<void(Batch&)>& take,
                          qsizetype partBytes = TextParts::kPartBytes, int capacity = 4) {
    if (readableInParts(profile) && !source.failure()) {
        TextParts parts(source.file(), partBytes);
        if (parts.openError().isEmpty()) {
            partsdetail::Parts<Batch> run(profile, source.file(), parts, readPart, capacity);
            return run.run(take, partReaders());
        }
    }
    ImportOutcome out;
    readAhead<Batch>([&](const std::function<bool(Batch &&)>& handOver) { out = readPart(source, handOver); },
                     take, capacity);
    return out;
}

}  // namespace kelvora::imports
