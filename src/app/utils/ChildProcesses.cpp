#include "app/utils/ChildProcesses.h"

#include <QObject>
#include <QProcess>

#include <utility>

#ifdef Q_OS_UNIX
#include <sys/types.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace velkor::utils {
namespace {

#ifdef Q_OS_WIN
// One job for every child, never closed by the program: the system closes the handle when the
// program ends, however it ends, and the job then ends every process in it.
HANDLE ProgramJob() {
    static const HANDLE job = [] {
        HANDLE handle = ::CreateJobObjectW(nullptr, nullptr);
        if (handle == nullptr) {
            return handle;
        }
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!::SetInformationJobObject(handle, JobObjectExtendedLimitInformation, &limits, sizeof(limits))) {
            ::CloseHandle(handle);
            return HANDLE(nullptr);
        }
        return handle;
    }();
    return job;
}
#endif

}  // namespace

void EndWithProgram(QProcess& process, int unix_signal, std::function<void()> in_child) {
#ifdef Q_OS_UNIX
    const pid_t program = ::getpid();
    process.setChildProcessModifier([program, unix_signal, in_child = std::move(in_child)] {
        if (in_child) {
            in_child();
        }
#ifdef Q_OS_LINUX
        ::prctl(PR_SET_PDEATHSIG, unix_signal);
        // Had the program ended between the fork and the line above, no signal would ever come:
        // the child now belongs to another parent, and goes at once.
        if (::getppid() != program) {
            ::_exit(127);
        }
#else
        Q_UNUSED(program);
        Q_UNUSED(unix_signal);
#endif
    });
#else
    Q_UNUSED(unix_signal);
    Q_UNUSED(in_child);
#endif
#ifdef Q_OS_WIN
    // The process runs from its start until the call below puts it in the job: only a program
    // that ends within that moment leaves it running.
    QObject::connect(&process, &QProcess::started, &process, [&process] {
        const HANDLE job = ProgramJob();
        const DWORD pid = static_cast<DWORD>(process.processId());
        const HANDLE child = ::OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, pid);
        if (job != nullptr && child != nullptr) {
            ::AssignProcessToJobObject(job, child);
        }
        if (child != nullptr) {
            ::CloseHandle(child);
        }
    });
#endif
}

}  // namespace velkor::utils
