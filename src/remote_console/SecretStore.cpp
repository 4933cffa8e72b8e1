// QtKeychain behind a time-out: a desktop without a store (or with one that hangs) must not hold the
// program up.
#include "remote_console/SecretStore.h"

#include <QCoreApplication>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

KeychainSecretStore::KeychainSecretStore(int timeoutMs, QObject* parent)
    : timeoutMs_(timeoutMs) {
    setParent(parent);
}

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
}  // namespace

void KeychainSecretStore::ReadSecret(const QString& key, ReadDone done) {
    auto* job = new QKeychain::ReadPasswordJob(QCoreApplication::applicationName());
    job->setKey(key);
    RunWithTimeout(this, job, timeoutMs_, [done](QKeychain::Job* j) {
        auto* read = static_cast<QKeychain::ReadPasswordJob*>(j);
        if (read && read->error() == QKeychain::NoError) done(true, read->textData());
        else done(false, QString());
    });
}

void KeychainSecretStore::WriteSecret(const QString& key, const QString& secret, WriteDone done) {
    auto* job = new QKeychain::WritePasswordJob(QCoreApplication::applicationName());
    job->setKey(key);
    job->setTextData(secret);
    RunWithTimeout(this, job, timeoutMs_, [done](QKeychain::Job* j) { done(j && j->error() == QKeychain::NoError); });
}

void KeychainSecretStore::DeleteSecret(const QString& key, WriteDone done) {
    auto* job = new QKeychain::DeletePasswordJob(QCoreApplication::applicationName());
    job->setKey(key);
    RunWithTimeout(this, job, timeoutMs_, [done](QKeychain::Job* j) {
        done(j && (j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound));
    });
}
