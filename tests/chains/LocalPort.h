#pragma once

#include <QtGlobal>

namespace velkor::test {

// A loopback port that no listener held when asked and that no earlier call in this process
// returned. The system may offer a port again as soon as the probe that found it closes, so two
// ports asked in a row (a wallet's main and swaps wallet processes) could come out equal and the
// two processes would then share one port.
quint16 UnusedLocalPort();

}  // namespace velkor::test
