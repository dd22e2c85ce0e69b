/*
 * Reads and writes secrets as text under a key, through a replacement backend when one is set and
 * through QtKeychain otherwise. For the keychain, each call sets up a job and waits for it in
 * runJob, so that asynchronous work looks like a plain call.
 */
#include "shell/secretstore.h"

#include <qt6keychain/keychain.h>
#include <QEventLoop>
#include <QTimer>

namespace kelvora {

namespace {
const QString kService = QStringLiteral("Kelvora");

SecretStore::Backend& chosenBackend() {
    static SecretStore::Backend b;
    return b;
}

template <typename Job>
bool runJob(Job& job) {
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // Ends the wait after five seconds; finished is then still false and the job counts as failed.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    job.start();
    // A job that finished inside start() has already called quit(), which a loop not yet running
    // ignores, so entering it would only wait for the timer.
    if (!finished) loop.exec();
    return finished && job.error() == QKeychain::NoError;
}
}  // namespace

std::optional<QString> SecretStore::read(const QString& key) {
    // Each function of the backend is tested by itself: one that sets only write leaves reading to
    // the keychain.
    if (chosenBackend().read) return chosenBackend().read(key);
    QKeychain::ReadPasswordJob job(kService);
    // The job lives on the stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(key);
    if (!runJob(job)) return std::nullopt;
    return job.textData();
}

bool SecretStore::write(const QString& key, const QString& secret) {
    if (chosenBackend().write) return chosenBackend().write(key, secret);
    QKeychain::WritePasswordJob job(kService);
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(key);
    job.setTextData(secret);
    return runJob(job);
}

void SecretStore::setBackend(Backend backend) {
    chosenBackend() = std::move(backend);
}

}  // namespace kelvora
