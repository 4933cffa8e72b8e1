// The download acceptance check. Input: the local name (code page 1252, up to the first LF), two bytes of
// HTTP status, the answer. What must hold: an answer is accepted exactly when the name is a plain file
// name that stays inside the target folder, the status is 2xx (or there is none), and the answer's bytes
// begin with "ID=" and the name's bytes, followed by CR, LF or the end (a name that holds a CR never
// matches: the identity line ends there).
#include <QDir>
#include <QFileInfo>

#include "FuzzCheck.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "services/Downloader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = FuzzBytes(data, size);
    const qsizetype lf = input.indexOf('\n');
    if (lf < 0 || input.size() < lf + 3) return 0;
    const QByteArray nameBytes = input.left(lf);
    const QString name = DecodeCp1252(nameBytes);
    const int statusByte =
        (static_cast<unsigned char>(input[lf + 1]) << 8) | static_cast<unsigned char>(input[lf + 2]);
    const int status = statusByte % 700;
    const QByteArray answer = input.mid(lf + 3);

    const DownloadFailure why = CheckDownloadedAnswer(status, answer, name);

    const QByteArray identity = "ID=" + nameBytes;
    // The identity line ends at the first CR or LF, so a name holding one never matches.
    const bool identityOk = !nameBytes.contains('\r') && answer.startsWith(identity) &&
                            (answer.size() == identity.size() || answer[identity.size()] == '\r' ||
                             answer[identity.size()] == '\n');
    const bool statusOk = status == 0 || (status >= 200 && status <= 299);
    const bool plain = IsPlainFileName(name);
    FUZZ_CHECK((why == DownloadFailure::None) == (plain && statusOk && !answer.isEmpty() && identityOk));
    if (plain) {
        // A plain name joined to the folder names a file directly inside it.
        const QString folder = QStringLiteral("/srv/tarvane/Data");
        const QFileInfo target(QDir(folder).filePath(name));
        FUZZ_CHECK(QDir::cleanPath(target.absolutePath()) == folder);
        FUZZ_CHECK(target.fileName() == name);
    }
    return 0;
}
