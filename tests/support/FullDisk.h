#pragma once
// A full disk without privileges: lowers the process's file-size limit so every write past the limit
// fails with EFBIG, and restores the limit when it goes out of scope. The program keeps SIGXFSZ from ending
// it (CatchFileSizeSignal, at its start); a test of a part alone runs that start-up call as the program
// does, and a program started meanwhile meets the limit with the signal's default.
#include <sys/resource.h>

class FullDisk {
  public:
    explicit FullDisk(rlim_t bytesLeft = 0) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytesLeft;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &saved_); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit saved_{};
};
