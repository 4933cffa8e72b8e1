/*
 * Lowers a root process to kNobody's effective user and group while an OtherUser lives, and hands
 * folder trees to those ids; neither does anything when the process is not root.
 */
#include "support/OtherUser.h"

#include <unistd.h>

#include <QDirIterator>
#include <QFile>

namespace {
constexpr uid_t kNobody = 65534;
}

OtherUser::OtherUser() {
    if (::geteuid() != 0) return;
    // Group before user: once the effective user is no longer root, setegid would be refused.
    switched_ = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
}

OtherUser::~OtherUser() {
    if (!switched_) return;
    (void)::seteuid(0);
    (void)::setegid(0);
}

void GiveToOtherUser(const QString& folder) {
    if (::geteuid() != 0) return;
    (void)::lchown(QFile::encodeName(folder).constData(), kNobody, kNobody);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) (void)::lchown(QFile::encodeName(it.next()).constData(), kNobody, kNobody);
}
