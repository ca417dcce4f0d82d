// SPDX-License-Identifier: MIT
// Contracts the Ethereum tests deploy on the local dev chain. Test-only.
pragma solidity ^0.8.20;

// What the test tokens share: the whole supply at the deployer, balances, allowances and the
// ERC-20 events. How a token answers transfer, approve and transferFrom is its own.
abstract contract TokenLedger {
    string public name;
    string public symbol;
    uint8 public decimals;
    uint256 public totalSupply;
    mapping(address => uint256) public balanceOf;
    mapping(address => mapping(address => uint256)) public allowance;

    event Transfer(address indexed from, address indexed to, uint256 value);
    event Approval(address indexed owner, address indexed spender, uint256 value);

    constructor(string memory name_, string memory symbol_, uint8 decimals_, uint256 supply) {
        name = name_;
        symbol = symbol_;
        decimals = decimals_;
        totalSupply = supply;
        balanceOf[msg.sender] = supply;
        emit Transfer(address(0), msg.sender, supply);
    }

    function _approve(address spender, uint256 value) internal {
        allowance[msg.sender][spender] = value;
        emit Approval(msg.sender, spender, value);
    }

    function _moveFrom(address from, address to, uint256 value) internal {
        require(allowance[from][msg.sender] >= value, "allowance");
        allowance[from][msg.sender] -= value;
        _move(from, to, value);
    }

    function _move(address from, address to, uint256 value) internal virtual {
        require(balanceOf[from] >= value, "balance");
        balanceOf[from] -= value;
        balanceOf[to] += value;
        emit Transfer(from, to, value);
    }
}

// A plain ERC-20 token: every call that succeeds returns true, every refusal reverts.
contract TestToken is TokenLedger {
    constructor(string memory name_, string memory symbol_, uint8 decimals_, uint256 supply)
        TokenLedger(name_, symbol_, decimals_, supply) {}

    function transfer(address to, uint256 value) external returns (bool) {
        _move(msg.sender, to, value);
        return true;
    }

    function approve(address spender, uint256 value) external returns (bool) {
        _approve(spender, value);
        return true;
    }

    function transferFrom(address from, address to, uint256 value) external returns (bool) {
        _moveFrom(from, to, value);
        return true;
    }
}

// A token whose transfer, approve and transferFrom return nothing at all, as some widely held
// tokens were written before the standard fixed the return value: a caller that decodes a bool
// from the empty answer reverts although the tokens moved.
contract NoReturnToken is TokenLedger {
    constructor(string memory name_, string memory symbol_, uint8 decimals_, uint256 supply)
        TokenLedger(name_, symbol_, decimals_, supply) {}

    function transfer(address to, uint256 value) external {
        _move(msg.sender, to, value);
    }

    function approve(address spender, uint256 value) external {
        _approve(spender, value);
    }

    function transferFrom(address from, address to, uint256 value) external {
        _moveFrom(from, to, value);
    }
}

// A token that answers a transfer from an address its issuer froze with false, moving nothing,
// instead of reverting, as some tokens treat blocked addresses: a caller that ignores the answer
// takes a refusal for a payment.
contract FalseReturnToken is TokenLedger {
    address public immutable issuer;
    mapping(address => bool) public frozen;

    constructor(string memory name_, string memory symbol_, uint8 decimals_, uint256 supply)
        TokenLedger(name_, symbol_, decimals_, supply) {
        issuer = msg.sender;
    }

    function freeze(address holder, bool on) external {
        require(msg.sender == issuer, "not the issuer");
        frozen[holder] = on;
    }

    function transfer(address to, uint256 value) external returns (bool) {
        if (frozen[msg.sender]) {
            return false;
        }
        _move(msg.sender, to, value);
        return true;
    }
}

// The plain token whose deployer can stop every transfer for a while, as the issuers of some stable
// coins can: a contract's call that moves it then fails inside that contract, which goes on.
contract PausableToken is TestToken {
    address public immutable owner;
    bool public paused;

    constructor(string memory name_, string memory symbol_, uint8 decimals_, uint256 supply)
        TestToken(name_, symbol_, decimals_, supply) {
        owner = msg.sender;
    }

    function setPaused(bool value) external {
        require(msg.sender == owner, "owner");
        paused = value;
    }

    function _move(address from, address to, uint256 value) internal override {
        require(!paused, "paused");
        super._move(from, to, value);
    }
}

// Passes the value of a call on to another address: an internal transfer, visible only in traces.
contract Forwarder {
    function forward(address payable to) external payable {
        (bool ok, ) = to.call{value: msg.value}("");
        require(ok, "forward");
    }
}

// Passes every call on to the one contract it was made for, as a contract wallet would: the target
// sees this contract as the caller, and the call is no transaction of its own.
contract CallRelay {
    address public immutable target;

    constructor(address to) {
        target = to;
    }

    fallback() external payable {
        (bool ok, ) = target.call{value: msg.value}(msg.data);
        require(ok, "relayed call");
    }
}
