/*
 * Stands between a wallet and an Ethereum node as a local HTTP server and decides for each request
 * whether to answer it here or send it on. Answer takes a body apart, asks AnswerLocally about
 * each request in it and posts the rest to upstream_. AnswerLocally records the method, then tries
 * the gas price, the held transactions, the pending balance and the rule, in that order; an empty
 * object from it means the node should answer. The server's handler and the test's calls share the
 * rule and the lists under mutex_, which is released while the rule or the node is asked.
 */
#include "chains/EthRpcForwarder.h"

#include "chains/HttpJson.h"

#include "core/ethereum/aleth/Address.h"
#include "core/ethereum/aleth/Common.h"
#include "core/ethereum/aleth/RLP.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

#include <secp256k1.h>
#include <secp256k1_recovery.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

namespace velkor::test {

namespace {

QString PrefixedHex(const dev::bytes& data) {
    return QString::fromStdString("0x" + dev::toHex(data));
}

// A JSON-RPC quantity: hex without leading zeros, "0x0" for zero.
QString QuantityText(const dev::bytes& bigEndian) {
    std::string digits = dev::toHex(bigEndian);
    // For all zeros find_first_not_of gives npos, which min() turns into the full length, so
    // everything is erased and "0" is put back. Bytes 04 a8 give "0x4a8"; an empty field gives
    // "0x0".
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    return QString::fromStdString("0x" + (digits.empty() ? std::string("0") : digits));
}

uint64_t SmallNumber(const dev::bytes& bigEndian) {
    uint64_t value = 0;
    for (const uint8_t byte : bigEndian) {
        value = value << 8 | byte;
    }
    return value;
}

// The sender of a signed legacy transaction (EIP-155 or not); empty when it does not recover.
QString SenderOf(const std::vector<dev::RLPItem>& fields) {
    static secp256k1_context* context = secp256k1_context_create(SECP256K1_CONTEXT_NONE);
    const uint64_t v = SmallNumber(fields[6].data);
    // The signature covers the first six fields, without v, r and s, so the digest is taken over a
    // list rebuilt from them.
    dev::RLPItem signedPart{true, {}, {fields.begin(), fields.begin() + 6}};
    int recovery = 0;
    if (v >= 35) {
        // EIP-155 packs two values into v as 35 + 2 * chain + recovery: v = 38 gives recovery 1
        // and chain 1. The chain and two empty items, RLP's zero, then join the signed list;
        // without them the digest would recover a different sender.
        recovery = int((v - 35) % 2);
        signedPart.items.push_back({false, dev::toCompactBigEndian(dev::bigint((v - 35) / 2)), {}});
        signedPart.items.push_back({false, {}, {}});
        signedPart.items.push_back({false, {}, {}});
    } else if (v == 27 || v == 28) {
        recovery = int(v - 27);
    } else {
        return {};
    }
    // A longer value would make the offsets below start before its half of the buffer.
    if (fields[7].data.size() > 32 || fields[8].data.size() > 32) {
        return {};
    }
    unsigned char compact[64] = {};
    // RLP integers drop leading zeros, so r and s are set flush right in their 32-byte halves: a
    // 31-byte r starts at compact + 1 and the zero before it stays.
    std::copy(fields[7].data.begin(), fields[7].data.end(), compact + 32 - fields[7].data.size());
    std::copy(fields[8].data.begin(), fields[8].data.end(), compact + 64 - fields[8].data.size());
    const dev::bytes digest = dev::sha3(dev::encodeRLP(signedPart)).AsBytes();
    secp256k1_ecdsa_recoverable_signature signature;
    secp256k1_pubkey key;
    unsigned char serialized[65];
    size_t length = sizeof(serialized);
    if (!secp256k1_ecdsa_recoverable_signature_parse_compact(context, &signature, compact, recovery) ||
        !secp256k1_ecdsa_recover(context, &key, &signature, digest.data()) ||
        !secp256k1_ec_pubkey_serialize(context, serialized, &length, &key, SECP256K1_EC_UNCOMPRESSED)) {
        return {};
    }
    // The first of the 65 bytes is the format tag; the address is derived from the 64 bytes of the
    // point alone.
    const dev::Public point(dev::bytes(serialized + 1, serialized + 65));
    return PrefixedHex(dev::toAddress(point).AsBytes());
}

// The legacy transaction of a raw hex text; nothing for anything else.
std::optional<EthRpcForwarder::RawTransaction> DecodeRaw(const QString& raw) {
    const dev::bytes bytes = dev::fromHex(raw.toStdString());
    const auto decoded = bytes.empty() ? std::nullopt : dev::decodeRLP(bytes);
    // A legacy transaction is a flat list of nine byte strings. A typed one starts with a type
    // byte instead of a list header, so it ends here and is passed on undecoded.
    if (!decoded || !decoded->isList || decoded->items.size() != 9 ||
        std::any_of(decoded->items.begin(), decoded->items.end(), [](const dev::RLPItem& item) { return item.isList; })) {
        return std::nullopt;
    }
    const auto& fields = decoded->items;
    if (!fields[3].data.empty() && fields[3].data.size() != 20) {
        return std::nullopt;
    }
    EthRpcForwarder::RawTransaction tx;
    tx.raw = raw;
    // The hash covers the raw bytes with the signature, as the node's own does, so the wallet can
    // be given it without asking the node.
    tx.hash = PrefixedHex(dev::sha3(bytes).AsBytes());
    tx.from = SenderOf(fields);
    tx.to = fields[3].data.empty() ? QString() : PrefixedHex(fields[3].data);
    tx.data = QByteArray(reinterpret_cast<const char*>(fields[5].data.data()), qsizetype(fields[5].data.size()));
    tx.pending = QJsonObject{{"blockHash", QJsonValue::Null},
                             {"blockNumber", QJsonValue::Null},
                             {"transactionIndex", QJsonValue::Null},
                             {"type", "0x0"},
                             {"from", tx.from},
                             {"nonce", QuantityText(fields[0].data)},
                             {"gasPrice", QuantityText(fields[1].data)},
                             {"gas", QuantityText(fields[2].data)},
                             {"to", tx.to.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(tx.to)},
                             {"value", QuantityText(fields[4].data)},
                             {"input", PrefixedHex(fields[5].data)},
                             {"v", QuantityText(fields[6].data)},
                             {"r", QuantityText(fields[7].data)},
                             {"s", QuantityText(fields[8].data)},
                             {"hash", tx.hash}};
    return tx;
}

QString BatchIdKey(const QJsonValue& id) {
    // The array is there because QJsonDocument holds no bare value. The text keeps types apart: id
    // 1 gives [1], id "1" gives ["1"].
    return QString::fromUtf8(QJsonDocument(QJsonArray{id}).toJson(QJsonDocument::Compact));
}

}  // namespace

// server_ is made last, as it is declared last, so the members a request uses exist before the
// first one can come in. JSON-RPC errors travel with status 200 too.
EthRpcForwarder::EthRpcForwarder(QString upstream)
    : upstream_(std::move(upstream)),
      server_(std::make_unique<LoopbackHttpServer>([this](const LoopbackHttpServer::Request& request) {
          return LoopbackHttpServer::Reply{200, "application/json", Answer(request.body)};
      })) {}

EthRpcForwarder::~EthRpcForwarder() = default;

QString EthRpcForwarder::Url() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server_->Port());
}

void EthRpcForwarder::SetRule(Rule rule) {
    std::lock_guard<std::mutex> lock(mutex_);
    rule_ = std::move(rule);
}

std::vector<QString> EthRpcForwarder::Held() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<QString> hashes;
    for (const auto& tx : held_) {
        hashes.push_back(tx.hash);
    }
    return hashes;
}

std::vector<QString> EthRpcForwarder::Dropped() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return dropped_;
}

std::vector<QString> EthRpcForwarder::Lost() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lost_;
}

std::vector<QJsonObject> EthRpcForwarder::ReleaseHeld() {
    std::vector<RawTransaction> held;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Emptied in one step, so the posts below run without the lock. A transaction held
        // meanwhile waits for the next release, and those taken out no longer show as pending
        // here.
        held.swap(held_);
    }
    std::vector<QJsonObject> answers;
    for (const auto& tx : held) {
        const QJsonObject request{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "eth_sendRawTransaction"},
                                  {"params", QJsonArray{tx.raw}}};
        const QByteArray reply = PostBody(upstream_, QJsonDocument(request).toJson(QJsonDocument::Compact));
        const QJsonObject answer = QJsonDocument::fromJson(reply).object();
        answers.push_back(answer.contains("error") ? answer.value("error").toObject()
                                                   : QJsonObject{{"result", answer.value("result")}});
    }
    return answers;
}

QByteArray EthRpcForwarder::Answer(const QByteArray& body) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (document.isObject()) {
        const QJsonObject local = AnswerLocally(document.object());
        // The node gets the wallet's own bytes, not a re-encoded copy.
        return local.isEmpty() ? PostBody(upstream_, body) : QJsonDocument(local).toJson(QJsonDocument::Compact);
    }
    if (!document.isArray()) {
        return PostBody(upstream_, body);
    }
    // A batch: the members answered here are left out of the one sent on, and every answer
    // returns in the batch's order.
    const QJsonArray batch = document.array();
    QMap<int, QJsonObject> local;
    QJsonArray onward;
    for (int i = 0; i < batch.size(); ++i) {
        // Asked in batch order, so held, dropped and lost transactions are recorded in that order.
        // A lost one throws out of this loop, and the whole batch gets no answer.
        const QJsonObject answer = AnswerLocally(batch[i].toObject());
        if (answer.isEmpty()) {
            onward.append(batch[i]);
        } else {
            local.insert(i, answer);
        }
    }
    if (local.isEmpty()) {
        return PostBody(upstream_, body);
    }
    QMap<QString, QJsonValue> replies;
    // With every member answered here there is nothing to send, and an empty batch is itself an
    // invalid JSON-RPC request.
    if (!onward.isEmpty()) {
        const QJsonDocument reply =
            QJsonDocument::fromJson(PostBody(upstream_, QJsonDocument(onward).toJson(QJsonDocument::Compact)));
        for (const QJsonValue& answer : reply.array()) {
            // A node may answer a batch in any order, so replies are matched by id, not position.
            // With ids 1, 2, 3 and 2 answered here, 1 and 3 go on, and the loop below puts all
            // three back in order; a member the node left out becomes null.
            replies.insert(BatchIdKey(answer.toObject().value("id")), answer);
        }
    }
    QJsonArray answers;
    for (int i = 0; i < batch.size(); ++i) {
        answers.append(local.contains(i) ? QJsonValue(local.value(i))
                                         : replies.value(BatchIdKey(batch[i].toObject().value("id"))));
    }
    return QJsonDocument(answers).toJson(QJsonDocument::Compact);
}

void EthRpcForwarder::CountHeldAsPending(bool counted) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_pending_ = counted;
}

void EthRpcForwarder::AnswerFallingGasPrice(quint64 first, quint64 step) {
    std::lock_guard<std::mutex> lock(mutex_);
    gas_price_ = first;
    gas_price_step_ = step;
}

QJsonObject EthRpcForwarder::AnswerLocally(const QJsonObject& request) {
    const QString method = request.value("method").toString();
    const QJsonValue first = request.value("params").toArray().at(0);
    const QJsonObject reply{{"jsonrpc", "2.0"}, {"id", request.value("id")}};
    std::unique_lock<std::mutex> lock(mutex_);
    methods_.push_back(method);
    if (method == "eth_gasPrice" && gas_price_) {
        QJsonObject answer = reply;
        // Answers the current price, then lowers it for the next request, with 1 as the floor:
        // first = 10 and step = 4 give 10, 6, 2, 1, 1.
        answer.insert("result", QStringLiteral("0x") + QString::number(*gas_price_, 16));
        *gas_price_ = *gas_price_ > gas_price_step_ ? *gas_price_ - gas_price_step_ : 1;
        return answer;
    }
    if (method == "eth_getTransactionByHash") {
        for (const auto& tx : held_) {
            if (tx.hash.compare(first.toString(), Qt::CaseInsensitive) == 0) {
                QJsonObject answer = reply;
                answer.insert("result", tx.pending);
                return answer;
            }
        }
        return {};
    }
    if (method == "eth_getBalance" && held_pending_ && !held_.empty() &&
        request.value("params").toArray().at(1).toString() == "pending") {
        QJsonArray calls;
        for (const auto& tx : held_) {
            calls.append(QJsonObject{{"from", tx.from},
                                     {"to", tx.to},
                                     {"input", tx.pending.value("input")},
                                     {"value", tx.pending.value("value")},
                                     {"gas", tx.pending.value("gas")}});
        }
        // calls now holds copies, so the node can be asked without blocking other requests.
        lock.unlock();
        // A probe contract returns the balance of the address in its call data:
        // PUSH1 0 CALLDATALOAD BALANCE PUSH1 0 MSTORE PUSH1 32 PUSH1 0 RETURN.
        const QString probe = "0x00000000000000000000000000000000000000fe";
        const QString word = first.toString().mid(2).rightJustified(64, '0');
        const QJsonObject read{{"stateOverrides", QJsonObject{{probe, QJsonObject{{"code", "0x6000353160005260206000f3"}}}}},
                               {"calls", QJsonArray{QJsonObject{{"to", probe}, {"input", "0x" + word}}}}};
        // Two simulated blocks on the newest one: the first runs the held transactions in the
        // order they came, the second runs the probe on the state they leave.
        const QJsonObject simulate{
            {"jsonrpc", "2.0"},
            {"id", 1},
            {"method", "eth_simulateV1"},
            {"params", QJsonArray{QJsonObject{{"blockStateCalls", QJsonArray{QJsonObject{{"calls", calls}}, read}},
                                              {"validation", false}},
                                  "latest"}}};
        const QJsonObject simulated =
            QJsonDocument::fromJson(PostBody(upstream_, QJsonDocument(simulate).toJson(QJsonDocument::Compact))).object();
        // Index 1 is the block with the probe, index 0 its one call; a failed simulation falls
        // through these lookups to an empty text.
        const QString data = simulated.value("result").toArray().at(1).toObject().value("calls").toArray().at(0).toObject().value(
            "returnData").toString();
        QJsonObject answer = reply;
        // One word is "0x" and 64 digits. Anything else is answered as an error rather than a
        // made-up balance.
        if (data.size() != 66) {
            answer.insert("error", QJsonObject{{"code", -32000}, {"message", "pending state not simulated"}});
            return answer;
        }
        QString digits = data.mid(2);
        while (digits.size() > 1 && digits.startsWith('0')) {
            digits.remove(0, 1);
        }
        answer.insert("result", "0x" + digits);
        return answer;
    }
    if (method != "eth_sendRawTransaction" || !rule_) {
        return {};
    }
    const auto tx = DecodeRaw(first.toString());
    if (!tx) {
        return {};
    }
    // The rule is copied and called without the lock: it may take long, or call Held() or
    // SetRule() on this object, which would deadlock on the non-recursive mutex.
    const Rule rule = rule_;
    lock.unlock();
    const Verdict verdict = rule(*tx);
    lock.lock();
    if (verdict == Verdict::Pass) {
        return {};
    }
    if (verdict == Verdict::Lose) {
        // Noted before the post, so Lost() shows it while the node is still being asked.
        lost_.push_back(tx->hash);
        lock.unlock();
        // The node takes it (whatever it answers); the wallet hears nothing.
        (void)PostBody(upstream_, QJsonDocument(request).toJson(QJsonDocument::Compact));
        throw LoopbackHttpServer::NoAnswer();
    }
    if (verdict == Verdict::Refuse) {
        QJsonObject answer = reply;
        answer.insert("error", QJsonObject{{"code", -32000}, {"message", "transaction refused by the node's stand-in"}});
        return answer;
    }
    if (verdict == Verdict::Hold) {
        held_.push_back(*tx);
    } else {
        dropped_.push_back(tx->hash);
    }
    // Held and dropped ones get the same answer, the hash worked out from the raw bytes, so the
    // wallet cannot tell them apart by it.
    QJsonObject answer = reply;
    answer.insert("result", tx->hash);
    return answer;
}

std::vector<QString> EthRpcForwarder::Methods() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return methods_;
}

}  // namespace velkor::test
