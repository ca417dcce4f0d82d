#pragma once

namespace velkor::test {

// Leaves the TLS library's state to the end of the process instead of freeing it in the
// library's exit handler. Qt ends its network threads itself and does not wait until they have
// exited, so a test process can reach its exit handlers while such a thread is still ending; the
// library's handler then drops that thread's pending cleanup and the thread's random generators
// are never freed. Without the handler the ending thread frees its own state, and state still in
// use at exit stays reachable. Call first thing in main, before anything uses the library.
void KeepTlsLibraryStateUntilExit();

}  // namespace velkor::test
