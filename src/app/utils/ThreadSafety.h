#pragma once

// Lock annotations that clang checks at compile time with -Wthread-safety: a member marked
// GUARDED_BY(m) may only be touched while m is held, a function marked REQUIRES(m) only be called
// with m held, one marked EXCLUDES(m) only without it. Other compilers see empty macros.
//
// std::mutex of the GNU library carries no capability attribute, so the analysis cannot see it
// being locked: annotated state is guarded by the wrappers below, locked through their scoped
// guards. A UniqueLock is a std::unique_lock underneath, so std::condition_variable waits on it.
// A predicate passed to a wait reads guarded state on the waiter's behalf: mark the lambda
// REQUIRES(m), as the analysis cannot see that the wait holds m while calling it.

#include <mutex>
#include <shared_mutex>

#if defined(__clang__)
#define VELKOR_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define VELKOR_THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(x) VELKOR_THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY VELKOR_THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(x) VELKOR_THREAD_ANNOTATION(guarded_by(x))
#define PT_GUARDED_BY(x) VELKOR_THREAD_ANNOTATION(pt_guarded_by(x))
#define ACQUIRED_BEFORE(...) VELKOR_THREAD_ANNOTATION(acquired_before(__VA_ARGS__))
#define ACQUIRED_AFTER(...) VELKOR_THREAD_ANNOTATION(acquired_after(__VA_ARGS__))
#define REQUIRES(...) VELKOR_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define REQUIRES_SHARED(...) VELKOR_THREAD_ANNOTATION(requires_shared_capability(__VA_ARGS__))
#define ACQUIRE(...) VELKOR_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define ACQUIRE_SHARED(...) VELKOR_THREAD_ANNOTATION(acquire_shared_capability(__VA_ARGS__))
#define RELEASE(...) VELKOR_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define RELEASE_SHARED(...) VELKOR_THREAD_ANNOTATION(release_shared_capability(__VA_ARGS__))
#define RELEASE_GENERIC(...) VELKOR_THREAD_ANNOTATION(release_generic_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) VELKOR_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define TRY_ACQUIRE_SHARED(...) VELKOR_THREAD_ANNOTATION(try_acquire_shared_capability(__VA_ARGS__))
#define EXCLUDES(...) VELKOR_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define ASSERT_CAPABILITY(x) VELKOR_THREAD_ANNOTATION(assert_capability(x))
#define RETURN_CAPABILITY(x) VELKOR_THREAD_ANNOTATION(lock_returned(x))
#define NO_THREAD_SAFETY_ANALYSIS VELKOR_THREAD_ANNOTATION(no_thread_safety_analysis)

namespace velkor::utils {

// A std::mutex the analysis can follow.
class CAPABILITY("mutex") Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void lock() ACQUIRE() { mutex_.lock(); }
    void unlock() RELEASE() { mutex_.unlock(); }
    bool try_lock() TRY_ACQUIRE(true) { return mutex_.try_lock(); }

    // The plain mutex, for a UniqueLock.
    std::mutex& Native() RETURN_CAPABILITY(this) { return mutex_; }

private:
    std::mutex mutex_;
};

// A std::shared_mutex the analysis can follow: writers lock it, readers lock it shared.
class CAPABILITY("shared_mutex") SharedMutex {
public:
    SharedMutex() = default;
    SharedMutex(const SharedMutex&) = delete;
    SharedMutex& operator=(const SharedMutex&) = delete;

    void lock() ACQUIRE() { mutex_.lock(); }
    void unlock() RELEASE() { mutex_.unlock(); }
    void lock_shared() ACQUIRE_SHARED() { mutex_.lock_shared(); }
    void unlock_shared() RELEASE_SHARED() { mutex_.unlock_shared(); }

private:
    std::shared_mutex mutex_;
};

// Holds a Mutex for its scope.
class SCOPED_CAPABILITY LockGuard {
public:
    explicit LockGuard(Mutex& mutex) ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
    ~LockGuard() RELEASE() { mutex_.unlock(); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    Mutex& mutex_;
};

// Holds a Mutex for its scope unless unlocked early; a condition variable may release and
// retake it while waiting.
class SCOPED_CAPABILITY UniqueLock : public std::unique_lock<std::mutex> {
public:
    explicit UniqueLock(Mutex& mutex) ACQUIRE(mutex) : std::unique_lock<std::mutex>(mutex.Native()) {}
    ~UniqueLock() RELEASE() {}
    UniqueLock(const UniqueLock&) = delete;
    UniqueLock& operator=(const UniqueLock&) = delete;

    void lock() ACQUIRE() { std::unique_lock<std::mutex>::lock(); }
    void unlock() RELEASE() { std::unique_lock<std::mutex>::unlock(); }
};

// Holds a SharedMutex exclusively for its scope.
class SCOPED_CAPABILITY WriteLock {
public:
    explicit WriteLock(SharedMutex& mutex) ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
    ~WriteLock() RELEASE() { mutex_.unlock(); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    SharedMutex& mutex_;
};

// Holds a SharedMutex shared for its scope.
class SCOPED_CAPABILITY ReadLock {
public:
    explicit ReadLock(SharedMutex& mutex) ACQUIRE_SHARED(mutex) : mutex_(mutex) { mutex_.lock_shared(); }
    ~ReadLock() RELEASE() { mutex_.unlock_shared(); }
    ReadLock(const ReadLock&) = delete;
    ReadLock& operator=(const ReadLock&) = delete;

private:
    SharedMutex& mutex_;
};

}  // namespace velkor::utils
