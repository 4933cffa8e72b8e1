// The desktop's secret store through the network library, which runs QtKeychain behind a time-out.
#include "remote_console/SecretStore.h"

#include "platform/NetworkLibrary.h"

// SecretStore declares no constructor that takes a parent, so the parent is set after
// construction.
KeychainSecretStore::KeychainSecretStore(int timeoutMs, QObject* parent) : timeoutMs_(timeoutMs) {
    setParent(parent);
}

KeychainSecretStore::~KeychainSecretStore() = default;

// The library is opened and the store made only at the first call. If either fails, store_ stays
// empty and the next call tries again.
SecretTransport* KeychainSecretStore::Store() {
    if (!store_) {
        if (const NetworkLibrary* library = OpenNetworkLibrary()) store_ = library->makeSecrets(timeoutMs_);
    }
    return store_.get();
}

// Without a store, done runs at once, inside this call, with false and an empty secret: callers
// must allow for a callback before ReadSecret returns.
void KeychainSecretStore::ReadSecret(const QString& key, ReadDone done) {
    if (SecretTransport* store = Store())
        store->Read(key, std::move(done));
    else
        done(false, QString());
}

void KeychainSecretStore::WriteSecret(const QString& key, const QString& secret, WriteDone done) {
    if (SecretTransport* store = Store())
        store->Write(key, secret, std::move(done));
    else
        done(false);
}

// Without a store, done(false) runs inside this call, as for a write.
void KeychainSecretStore::DeleteSecret(const QString& key, WriteDone done) {
    if (SecretTransport* store = Store())
        store->Delete(key, std::move(done));
    else
        done(false);
}
