// SPDX-License-Identifier: MIT
// A test fixture only: a local stand-in for the shared swap contract that Monero/Ethereum swaps
// lock their Ethereum-side asset in, deployed on the local dev chain by the tests. It answers the
// calls the wallet makes (getSwapAsset, getAssetPoolSize, newSwap, setReady, claim, refund) with
// their argument lists, and emits the logs the wallet reads back; its deployer may take back
// tokens that no swap holds (recoverTokens). Never deployed anywhere else.
pragma solidity ^0.8.20;

interface IStandInToken {
    function balanceOf(address holder) external view returns (uint256);
    function transfer(address to, uint256 value) external returns (bool);
}

// Holds the tokens of one swap at a time; only the swap contract that made it moves them.
contract SwapAssetHolder {
    address public immutable swaps;

    constructor() {
        swaps = msg.sender;
    }

    // Tokens differ in what transfer answers: most return true, some widely held ones return
    // nothing at all, and some return false instead of reverting. A call that went through and
    // returned nothing counts as paid, as long as the token is a contract (a call to an address
    // without code goes through as well); an answer that decodes to false is a refusal, and so is
    // anything that decodes to no bool.
    function pay(address token, address to, uint256 value) external {
        require(msg.sender == swaps, "not the swap contract");
        require(token.code.length > 0, "no token contract");
        (bool ok, bytes memory answer) = token.call(abi.encodeCall(IStandInToken.transfer, (to, value)));
        require(ok && (answer.length == 0 || abi.decode(answer, (bool))), "token transfer");
    }
}

contract SharedSwap {
    struct Swap {
        address owner;
        address claimer;
        bytes32 claimCommitment;
        bytes32 refundCommitment;
        uint256 timeout1;
        uint256 timeout2;
        address asset;
        address assetHolder;
        uint256 value;
        uint256 nonce;
    }

    enum Stage { None, Pending, Ready, Done }

    // The curve's generator and order: a secret s is bound to a commitment through the address of
    // s·G, which ecrecover yields for the hash 0, r = Gx and s' = s·Gx mod n.
    uint256 private constant GX = 0x79BE667EF9DCBBAC55A06295CE870B07029BFCDB2DCE28D959F2815B16F81798;
    uint256 private constant N = 0xFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFEBAAEDCE6AF48A03BBFD25E8CD0364141;

    // The deployer: the one who may send tokens that no swap holds back where they belong.
    address public immutable owner;

    mapping(bytes32 => Stage) public stages;
    // Holders made by getSwapAsset and not yet bound to a swap, and who asked for each.
    address[] private pool;
    mapping(address => address) public holderRequester;
    mapping(address => bool) private holderBusy;

    event AssetHolder(address indexed holder);
    event New(bytes32 indexed swapId, address assetHolder, uint256 timeout1, uint256 timeout2);
    event Ready(bytes32 indexed swapId);
    event Claimed(bytes32 indexed swapId, bytes32 secret);
    event Refunded(bytes32 indexed swapId, bytes32 secret);
    event Recovered(address indexed holder, address indexed token, address to, uint256 value);

    constructor() {
        owner = msg.sender;
    }

    // A holder for the tokens of the caller's next swap: a pooled one when any is free, else a
    // new one.
    function getSwapAsset() external returns (address holder) {
        if (pool.length > 0) {
            holder = pool[pool.length - 1];
            pool.pop();
        } else {
            holder = address(new SwapAssetHolder());
        }
        holderRequester[holder] = msg.sender;
        holderBusy[holder] = true;
        emit AssetHolder(holder);
    }

    function getAssetPoolSize() external view returns (uint256) {
        return pool.length;
    }

    function newSwap(
        address claimer,
        bytes32 claimCommitment,
        bytes32 refundCommitment,
        uint256 duration1,
        uint256 duration2,
        address asset,
        address assetHolder,
        uint256 value,
        uint256 nonce
    ) external payable returns (bytes32 swapId) {
        require(claimer != address(0), "no claimer");
        require(value > 0, "no value");
        if (asset == address(0)) {
            require(assetHolder == address(0), "holder for ether");
            require(msg.value == value, "value");
        } else {
            require(msg.value == 0, "ether with a token");
            require(holderRequester[assetHolder] == msg.sender && holderBusy[assetHolder], "holder");
            require(IStandInToken(asset).balanceOf(assetHolder) >= value, "tokens not in the holder");
            holderRequester[assetHolder] = address(0);
        }
        uint256 timeout1 = block.timestamp + duration1;
        Swap memory swap = Swap(msg.sender, claimer, claimCommitment, refundCommitment, timeout1,
                                timeout1 + duration2, asset, assetHolder, value, nonce);
        swapId = keccak256(abi.encode(swap));
        require(stages[swapId] == Stage.None, "swap exists");
        stages[swapId] = Stage.Pending;
        emit New(swapId, assetHolder, swap.timeout1, swap.timeout2);
    }

    // The owner lets the claimer take the asset before the first window ends.
    function setReady(Swap memory swap) external {
        bytes32 swapId = keccak256(abi.encode(swap));
        require(stages[swapId] == Stage.Pending, "not pending");
        require(msg.sender == swap.owner, "not the owner");
        stages[swapId] = Stage.Ready;
        emit Ready(swapId);
    }

    // The asset goes to the claimer against the secret of the claim commitment, once the swap is
    // ready or the first window has ended, and before the second ends. Whoever sends it, the
    // secret alone decides.
    function claim(Swap memory swap, bytes32 secret) external {
        bytes32 swapId = keccak256(abi.encode(swap));
        Stage stage = stages[swapId];
        require(stage == Stage.Ready || (stage == Stage.Pending && block.timestamp >= swap.timeout1), "not claimable");
        require(block.timestamp < swap.timeout2, "claim window over");
        require(opens(swap.claimCommitment, secret), "wrong secret");
        stages[swapId] = Stage.Done;
        emit Claimed(swapId, secret);
        pay(swap, swap.claimer);
    }

    // The asset goes back to the owner against the secret of the refund commitment, before the
    // swap is ready and the first window ends, or after the second.
    function refund(Swap memory swap, bytes32 secret) external {
        bytes32 swapId = keccak256(abi.encode(swap));
        Stage stage = stages[swapId];
        require(stage == Stage.Pending || stage == Stage.Ready, "not refundable");
        require(block.timestamp >= swap.timeout2 || (stage == Stage.Pending && block.timestamp < swap.timeout1),
                "refund window closed");
        require(opens(swap.refundCommitment, secret), "wrong secret");
        stages[swapId] = Stage.Done;
        emit Refunded(swapId, secret);
        pay(swap, swap.owner);
    }

    // Sends every token of `token` in one of this contract's holders to `to`, when no swap holds
    // that holder: a holder in the pool (tokens sent to it by mistake, or more than its last swap
    // took) or one whose requester never made a swap of it (a swap that failed before newSwap, its
    // tokens otherwise stuck for good). A holder bound to a live swap keeps everything until the
    // swap's claim or refund: the owner can never take what a swap holds.
    function recoverTokens(address holder, address token, address to) external {
        require(msg.sender == owner, "not the owner");
        require(SwapAssetHolder(holder).swaps() == address(this), "not a holder");
        // newSwap clears the requester of the holder it binds, and the swap's payment frees it.
        require(!holderBusy[holder] || holderRequester[holder] != address(0), "held by a swap");
        uint256 value = IStandInToken(token).balanceOf(holder);
        require(value > 0, "nothing to recover");
        SwapAssetHolder(holder).pay(token, to, value);
        emit Recovered(holder, token, to, value);
    }

    function pay(Swap memory swap, address to) private {
        if (swap.asset == address(0)) {
            (bool sent, ) = payable(to).call{value: swap.value}("");
            require(sent, "ether transfer");
        } else {
            SwapAssetHolder(swap.assetHolder).pay(swap.asset, to, swap.value);
            holderBusy[swap.assetHolder] = false;
            pool.push(swap.assetHolder);
        }
    }

    // Whether the commitment (Keccak-256 of the public key's X and Y) belongs to secret·G.
    function opens(bytes32 commitment, bytes32 secret) private pure returns (bool) {
        uint256 s = uint256(secret);
        if (s == 0 || s >= N) {
            return false;
        }
        address signer = ecrecover(bytes32(0), 27, bytes32(GX), bytes32(mulmod(s, GX, N)));
        return signer != address(0) && signer == address(uint160(uint256(commitment)));
    }
}
