#include "common/TestLength.h"

#include <QtGlobal>

namespace velkor::test {

bool LongTestsAsked() {
    return qEnvironmentVariableIntValue("VELKOR_LONG_TESTS") == 1;
}

int TestCount(const char* name, int shortCount, int longCount) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    if (ok && value > 0) {
        return value;
    }
    return LongTestsAsked() ? longCount : shortCount;
}

std::vector<int> SpreadPoints(int points, int limit) {
    std::vector<int> chosen;
    if (points <= 0 || limit <= 0) {
        return chosen;
    }
    if (limit >= points) {
        for (int point = 1; point <= points; ++point) {
            chosen.push_back(point);
        }
        return chosen;
    }
    if (limit == 1) {
        return {1};
    }
    // The i-th of `limit` points sits i/(limit-1) of the way from the first to the last; with
    // fewer points than the range holds, no two of them round to the same point.
    for (int i = 0; i < limit; ++i) {
        chosen.push_back(1 + static_cast<int>((static_cast<long long>(i) * (points - 1) + (limit - 1) / 2) / (limit - 1)));
    }
    return chosen;
}

}  // namespace velkor::test
