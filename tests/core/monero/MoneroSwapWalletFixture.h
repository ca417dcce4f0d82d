#pragma once

// A regtest monerod with the Monero observer of one test wallet, which starts the real
// monero-wallet-rpc itself, for tests of the swap wallet and the steps built on it; and the
// helpers those tests share.

#include "chains/LocalPort.h"
#include "chains/MoneroChain.h"
#include "chains/SpinUntil.h"
#include "common/FixedConfigurator.h"
#include "core/Error.h"
#include "core/identity/DatabaseSettings.h"
#include "core/identity/WalletId.h"
#include "core/monero/MoneroObserver.h"
#include "core/monero/MoneroWalletRpcServer.h"
#include "core/private/crypto/ec/Ed25519.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace velkor::core::monero {

WalletId TestWalletId();
database::DatabaseSettings MakeDatabaseSettings();

// Serves this thread's event loop (where the observer lives) until the worker's answer is in.
// A request error comes out as a standard exception carrying its text, so a failure shows it.
// The default outlasts the program's own wait for its wallet-rpc: the worker's call gives up
// first, and a wait that gave up before it would block the loop the call's answer needs.
template <typename T>
T Await(std::future<T> future, int timeout_ms = static_cast<int>(MoneroWalletRpcServer::kCallWaitMs) + 60000) {
    velkor::test::SpinUntil([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                            timeout_ms);
    try {
        return future.get();
    } catch (const Error& error) {
        throw std::runtime_error("request error " + std::to_string(error.code) + ": " + error.message);
    }
}

struct Keys {
    crypto::ed25519::Key spend;
    crypto::ed25519::Key view;
    std::string address;
};

Keys RandomKeys();
// Keys made from `label` alone, the same in every run: a chain prepared once per build folder
// (MoneroChain::Start) can hold coins already unlocked for them.
Keys FixedKeys(const std::string& label);

// The coinbases of the chain the paying cases share, mined once per build folder for all of them:
// one to a funder, then more than one transaction can spend to a third party.
inline constexpr int kThirdPartyCoins = 200;
Keys FunderKeys();
Keys ThirdPartyKeys();
// Both unlocked, with unlocked coinbases all around them to serve as ring members.
velkor::test::MoneroChain::Start PaidStart();

class MoneroSwapWallet : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The daemon and the observer over it (not yet started): on a fresh chain, or on a copy of the
    // one `start` describes, so that a case whose wallet needs unlocked coins mines none of the 60
    // blocks after which they unlock.
    void StartChain(const std::optional<velkor::test::MoneroChain::Start>& start = std::nullopt);
    bool Connected() const;
    // The wallet-rpc process answers once it has bound its port, a moment after it started.
    bool RpcAnswers();

    QNetworkAccessManager manager_;
    std::unique_ptr<velkor::test::MoneroChain> chain_;
    std::unique_ptr<velkor::test::FixedConfigurator> configurator_;
    std::unique_ptr<MoneroObserver> observer_;
};

}  // namespace velkor::core::monero
