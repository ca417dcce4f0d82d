#pragma once

// The texts a swap record keeps for the user (its status, the labels of its road points, the lines
// of its step log) are stored in English, as the swap engine wrote them, and stay so: a record
// must read the same whatever language the wallet shows. The views translate them when they show
// them: a known text or line pattern comes out in the chosen language, anything else as stored.

#include <QString>

#include <string>

namespace velkor::models {

class SwapTexts {
public:
    // A swap's status or a road point's label in the chosen language; unknown texts as stored.
    static QString Progress(const std::string& stored);

    // A step-log line in the chosen language. Known lines may carry a side ("Maker", "Taker"), a
    // coin code, a transaction id, a count or a peer's own words: those parts are kept (a side is
    // translated, the peer's words are not). Unknown lines come back as stored.
    static QString LogLine(const std::string& stored);

    // The name of an item a step carries for copying ("contract address") in the chosen language;
    // unknown names, and the transaction id's "txid" that the lines show too, as stored.
    static QString MetaDataKey(const std::string& stored);
};

}  // namespace velkor::models
