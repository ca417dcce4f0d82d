#pragma once

#include <functional>

class QProcess;

namespace velkor::utils {

// Makes `process`, set up before it starts, end when this program ends, however it ends (a
// crash or kill -9 included), so that no child of ours runs on with a wallet open. A process the
// program ends itself keeps its orderly way out; this covers the program that no longer can.
// On Linux the child gets `unix_signal` when the thread that starts it ends: start it from the
// main thread (where the program's process objects live), which lasts as long as the program.
// On Windows the process is put in a job that the system closes, ending the process, when the
// program ends. `in_child`, when set, runs in the child before its program on Unix (a process
// holds one such function) and must be async-signal-safe.
void EndWithProgram(QProcess& process, int unix_signal, std::function<void()> in_child = {});

}  // namespace velkor::utils
