#pragma once

// Reading ahead: a file's lines read and converted on a thread of their own while the calling
// thread stores what was read. The reader hands its work over in batches through a queue that
// holds a few of them at most, so memory stays bounded whatever the file's length, and the
// calling thread takes them in the order they were read. Only the calling thread touches the
// database and the window: a database connection belongs to the thread that opened it.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace kelvora::imports {

template <typename Batch>
class BatchQueue {
  public:
    explicit BatchQueue(int capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

    // The reader's side: waits while the queue is full; false when the taker has stopped.
    bool push(Batch&& batch) {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [this] { return stopped_ || int(batches_.size()) < capacity_; });
        if (stopped_) return false;
        batches_.push_back(std::move(batch));
        ready_.notify_one();
        return true;
    }
    // The reader's side: nothing more comes.
    void finish() {
        std::lock_guard lock(mutex_);
        finished_ = true;
        ready_.notify_one();
    }
    // The taker's side: the next batch; nothing once the reader has finished and every batch is
    // taken.
    std::optional<Batch> pop() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return finished_ || !batches_.empty(); });
        if (batches_.empty()) return std::nullopt;
        Batch b = std::move(batches_.front());
        batches_.pop_front();
        room_.notify_one();
        return b;
    }
    // The taker's side: no more batches are wanted; a waiting push returns false.
    void stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        batches_.clear();
        room_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::deque<Batch> batches_;
    int capacity_;
    bool finished_ = false;
    bool stopped_ = false;
};

// Runs `read` on a thread of its own, handing its batches to `take` on the calling thread, in
// order. `read` gets the hand-over: false means the taker has stopped and reading should end.
// When `take` throws, the reader is stopped and waited for, and the exception goes on to the
// caller; when `read` throws, its exception reaches the caller once the batches it handed over
// before are taken.
template <typename Batch>
void readAhead(const std::function<void(const std::function<bool(Batch&&)>&)>& read,
               const std::function<void(Batch&)>& take, int capacity = 4) {
    BatchQueue<Batch> queue(capacity);
    std::exception_ptr readFailure;
    std::thread reader([&] {
        try {
            read([&queue](Batch&& b) { return queue.push(std::move(b)); });
        } catch (...) {
            readFailure = std::current_exception();
        }
        queue.finish();
    });
    try {
        while (auto b = queue.pop()) take(*b);
    } catch (...) {
        queue.stop();
        reader.join();
        throw;
    }
    reader.join();
    if (readFailure) std::rethrow_exception(readFailure);
}

}  // namespace kelvora::imports
