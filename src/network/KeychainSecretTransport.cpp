// QtKeychain behind a time-out: a desktop without a store (or with one that hangs) must not hold the
// program up.
#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include "network/Transports.h"

namespace {

// Runs the job; calls finish exactly once: with the job's outcome, or with false after the time-out.
void RunWithTimeout(QObject* owner, QKeychain::Job* job, int timeoutMs,
                    const std::function<void(QKeychain::Job*)>& finish) {
    auto answered = std::make_shared<bool>(false);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);  // never a clear-text copy on disk
    QObject::connect(job, &QKeychain::Job::finished, owner, [answered, finish](QKeychain::Job* j) {
        if (*answered) return;
        *answered = true;
        finish(j);
    });
    QTimer::singleShot(timeoutMs, owner, [answered, finish] {
        if (*answered) return;
        *answered = true;
        finish(nullptr);
    });
    job->start();
}

class KeychainSecretTransport : public SecretTransport {
  public:
    explicit KeychainSecretTransport(int timeoutMs) : timeoutMs_(timeoutMs) {}

    void Read(const QString& key, std::function<void(bool, const QString&)> done) override {
        auto* job = new QKeychain::ReadPasswordJob(QCoreApplication::applicationName());
        job->setKey(key);
        RunWithTimeout(&owner_, job, timeoutMs_, [done](QKeychain::Job* j) {
            auto* read = static_cast<QKeychain::ReadPasswordJob*>(j);
            if (read && read->error() == QKeychain::NoError)
                done(true, read->textData());
            else
                done(false, QString());
        });
    }

    void Write(const QString& key, const QString& secret, std::function<void(bool)> done) override {
        auto* job = new QKeychain::WritePasswordJob(QCoreApplication::applicationName());
        job->setKey(key);
        job->setTextData(secret);
        RunWithTimeout(&owner_, job, timeoutMs_,
                       [done](QKeychain::Job* j) { done(j && j->error() == QKeychain::NoError); });
    }

    void Delete(const QString& key, std::function<void(bool)> done) override {
        auto* job = new QKeychain::DeletePasswordJob(QCoreApplication::applicationName());
        job->setKey(key);
        RunWithTimeout(&owner_, job, timeoutMs_, [done](QKeychain::Job* j) {
            done(j && (j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound));
        });
    }

  private:
    int timeoutMs_;
    // The answers' context: none comes after the store is gone.
    QObject owner_;
};

}  // namespace

std::unique_ptr<SecretTransport> MakeKeychainSecretTransport(int timeoutMs) {
    return std::make_unique<KeychainSecretTransport>(timeoutMs);
}
