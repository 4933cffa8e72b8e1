// Loaded into a Qt program with LD_PRELOAD by bench_startup: writes to the file named by
// TARVANE_PROBE_OUT the monotonic time at which the program's main window has first painted, and a
// second later, at rest, the program's resident memory; then ends the program at once. Where the machine
// counts instructions, also those the program ran from its start to that paint.
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

void WriteLine(const char* key, long long value) {
    const QByteArray path = qgetenv("TARVANE_PROBE_OUT");
    if (FILE* f = std::fopen(path.constData(), "a")) {
        std::fprintf(f, "%s %lld\n", key, value);
        std::fclose(f);
    }
}

long long ResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The user-space instructions of the program and its threads, counted from the load of this probe, before
// main(); -1 where the machine has no such counter (a virtual one often has none).
int OpenInstructionCounter() {
    perf_event_attr a;
    std::memset(&a, 0, sizeof a);
    a.type = PERF_TYPE_HARDWARE;
    a.size = sizeof a;
    a.config = PERF_COUNT_HW_INSTRUCTIONS;
    a.exclude_kernel = 1;
    a.exclude_hv = 1;
    a.inherit = 1;
    return static_cast<int>(syscall(SYS_perf_event_open, &a, 0, -1, -1, 0));
}
const int instructionCounter = OpenInstructionCounter();

void WriteInstructions() {
    long long count = 0;
    if (instructionCounter >= 0 && read(instructionCounter, &count, sizeof count) == sizeof count)
        WriteLine("instructions", count);
}

class FirstPaint : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (seen_ || e->type() != QEvent::Paint || !o->isWidgetType()) return false;
        QWidget* window = static_cast<QWidget*>(o)->window();
        if (!qobject_cast<QMainWindow*>(window) || !window->isVisible()) return false;
        seen_ = true;
        // The paint events of one frame are delivered together and flushed before the next event.
        QTimer::singleShot(0, [] {
            timespec ts{};
            clock_gettime(CLOCK_MONOTONIC, &ts);
            WriteLine("paint_ns", ts.tv_sec * 1000000000LL + ts.tv_nsec);
            WriteInstructions();
            QTimer::singleShot(1000, [] {
                WriteLine("rss_kb", ResidentKb());
                _exit(0);
            });
        });
        return false;
    }

  private:
    bool seen_ = false;
};

void Install() {
    QCoreApplication::instance()->installEventFilter(new FirstPaint(QCoreApplication::instance()));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
