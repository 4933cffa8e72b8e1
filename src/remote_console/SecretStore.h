#pragma once
// The desktop's secret store, where the remote console password is kept. Calls never block: each
// answers once through its callback, at the latest after a short time-out when no store answers.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class SecretTransport;

class SecretStore : public QObject {
    Q_OBJECT
  public:
    using ReadDone = std::function<void(bool ok, const QString& secret)>;
    using WriteDone = std::function<void(bool ok)>;
    virtual void ReadSecret(const QString& key, ReadDone done) = 0;
    virtual void WriteSecret(const QString& key, const QString& secret, WriteDone done) = 0;
    // Removes the secret; ok also when there was none.
    virtual void DeleteSecret(const QString& key, WriteDone done) = 0;
};

// The store through QtKeychain (Secret Service or KWallet), under the program's name as the service.
// QtKeychain is reached through the network library, opened at the first call; without it no store answers.
class KeychainSecretStore : public SecretStore {
    Q_OBJECT
  public:
    explicit KeychainSecretStore(int timeoutMs = 3000, QObject* parent = nullptr);
    ~KeychainSecretStore() override;
    void ReadSecret(const QString& key, ReadDone done) override;
    void WriteSecret(const QString& key, const QString& secret, WriteDone done) override;
    void DeleteSecret(const QString& key, WriteDone done) override;

  private:
    SecretTransport* Store();

    int timeoutMs_;
    std::unique_ptr<SecretTransport> store_;
};
