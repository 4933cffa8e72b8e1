#pragma once
// Tests run as root, whom file permissions do not stop. While one lives, the process acts as the
// unprivileged user "nobody" (effective ids only, so the destructor can come back); the folders the
// test uses must belong to that user (GiveToOtherUser).
#include <QString>

class OtherUser {
  public:
    OtherUser();
    ~OtherUser();
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;

  private:
    bool switched_ = false;
};

// Hands a folder tree to the user OtherUser becomes (nothing when not root).
void GiveToOtherUser(const QString& folder);
