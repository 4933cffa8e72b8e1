#pragma once
// The network library's implementations of the interfaces in platform/NetworkLibrary.h.
#include "platform/NetworkLibrary.h"

std::unique_ptr<HttpTransport> MakeQtHttpTransport();
std::unique_ptr<UdpTransport> MakeQtUdpTransport(std::function<void(const QList<QByteArray>&)> arrived);
std::unique_ptr<SecretTransport> MakeKeychainSecretTransport(int timeoutMs);
