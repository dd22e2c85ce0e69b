#pragma once

// The helper threads a scanner backend starts for one page. Backends read the device in a thread
// of their own, which they end with an asynchronous cancel when the page ends (sane_cancel, and
// the read that hands over a page's last byte). A helper cancelled while it frees its buffers or
// leaves leaves the C library's allocator locked for good, and the next allocation anywhere then
// waits for ever. So the page's end is asked for only once the helpers this page started have
// ended on their own, or after a short wait for a helper stuck with its device.

#include <QSet>
#include <QString>

namespace kelvora::documents {

class PageHelpers {
  public:
    // Notes the threads that run before the backend starts the page.
    PageHelpers();
    // Waits until the threads started since have ended (at most a short while).
    void waitForEnd() const;
    // After the page was cancelled: a thread started since that still runs belongs to the backend
    // for good, and is not waited for on later pages.
    void pageEnded() const;

  private:
    QSet<QString> before_;
};

}  // namespace kelvora::documents
