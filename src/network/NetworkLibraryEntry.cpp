// The entry point the program looks up when it opens this library.
#include <QtGlobal>

#include "network/Transports.h"

extern "C" Q_DECL_EXPORT const NetworkLibrary* TarvaneNetworkLibrary() {
    static const NetworkLibrary library{&MakeQtHttpTransport, &MakeQtUdpTransport,
                                        &MakeKeychainSecretTransport};
    return &library;
}
