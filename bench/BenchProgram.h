#pragma once
// The program as it runs, on a temporary program folder, for the benchmarks that drive its windows.
#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "Paired.h"
#include "app/App.h"
#include "platform/Dialogs.h"
#include "platform/HeapPolicy.h"
#include "platform/OptionsStore.h"
#include "platform/Processes.h"
#include "platform/ProgramEnd.h"

struct BenchProgram {
    QTemporaryDir dir;
    QtDialogs dialogs;
    RealProcesses processes;
    RealProgramEnd programEnd;
    std::unique_ptr<OptionsStore> optionsStore;
    std::unique_ptr<App> app;

    // The heap behaves as in the program.
    BenchProgram() {
        KeepFreedMemoryForReuse();
        QDir::setCurrent(dir.path());
    }
    // Creates the App once the folder holds what its load steps read.
    void Start() {
        optionsStore = std::make_unique<OptionsStore>(dir.filePath(QStringLiteral("Tarvane.ini")));
        app = std::make_unique<App>(dir.path(),
                                    PlatformServices{&dialogs, &processes, &programEnd, optionsStore.get()});
    }
};

// The one program a run's benchmarks share: made at its first use, ended with End() before the
// application object.
template <class P>
class SharedProgram {
  public:
    P& operator()() {
        if (!program_) program_ = std::make_unique<P>();
        return *program_;
    }
    void End() { program_.reset(); }

  private:
    std::unique_ptr<P> program_;
};

// A program for each size of a RunSizesInTurns: P(arg) for each arg, named and counted by its member
// `items`; `run` does the work once on it and returns the milliseconds that count.
template <class P>
struct ProgramsBySize {
    std::vector<std::unique_ptr<P>> programs;
    std::vector<SizedWork> sizes;

    ProgramsBySize(std::initializer_list<int> args, int P::*items, const std::function<double(P&)>& run) {
        for (int arg : args) {
            P* p = programs.emplace_back(std::make_unique<P>(arg)).get();
            sizes.push_back({Thousands(p->*items), double(p->*items), [p, run] { return run(*p); }});
        }
    }
    P& Largest() { return *programs.back(); }
};
