<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AppData</name>
    <message>
        <source>file system is not initialilzed</source>
        <translation>file system is not initialilzed</translation>
    </message>
    <message>
        <source>wallet data file not exists</source>
        <translation>wallet data file not exists</translation>
    </message>
    <message>
        <source>failed to open wallet data file</source>
        <translation>failed to open wallet data file</translation>
    </message>
    <message>
        <source>failed to unpack wallet data</source>
        <translation>failed to unpack wallet data</translation>
    </message>
    <message>
        <source>invalid password</source>
        <translation>invalid password</translation>
    </message>
    <message>
        <source>failed to update wallet data file</source>
        <translation>failed to update wallet data file</translation>
    </message>
    <message>
        <source>wallet data file is damaged</source>
        <translation>wallet data file is damaged</translation>
    </message>
    <message>
        <source>not enough memory to open wallet data file</source>
        <translation>not enough memory to open wallet data file</translation>
    </message>
</context>
<context>
    <name>CurControlWidget</name>
    <message>
        <source>Are you sure you want to rescan the %1 blockchain? This may take a long time.</source>
        <translation>Are you sure you want to rescan the %1 blockchain? This may take a long time.</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>WARNING</translation>
    </message>
    <message>
        <source>RESCAN</source>
        <translation>RESCAN</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>CANCEL</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
</context>
<context>
    <name>CurDepositeWidget</name>
    <message>
        <source>COPIED!</source>
        <translation>COPIED!</translation>
    </message>
    <message>
        <source>COPY</source>
        <translation>COPY</translation>
    </message>
    <message>
        <source>Your %1 public address:</source>
        <translation>Your %1 public address:</translation>
    </message>
</context>
<context>
    <name>ExchangePageWidget</name>
    <message>
        <source>TRADE</source>
        <translation>TRADE</translation>
    </message>
</context>
<context>
    <name>ExchangeTradePage</name>
    <message>
        <source>Connecting to P2P mesh...</source>
        <translation>Connecting to P2P mesh...</translation>
    </message>
    <message>
        <source>Connected to P2P mesh</source>
        <translation>Connected to P2P mesh</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>Available:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Maximum amount is 100% minus on-chain fees&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Maximum amount is 100% minus on-chain fees&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Lot Size</source>
        <translation>Lot Size</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Determines how your order is divided into multiple orders in the order book. Optimized setting minimizes the number of orders, reducing total miner fees, as each fill requires a miner fee. Optimized is perfect for keeping costs low and should not be changed for most traders. Experienced users can customize lot size to fit their specific trading strategy.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Determines how your order is divided into multiple orders in the order book. Optimized setting minimizes the number of orders, reducing total miner fees, as each fill requires a miner fee. Optimized is perfect for keeping costs low and should not be changed for most traders. Experienced users can customize lot size to fit their specific trading strategy.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>BUY</source>
        <translation>BUY</translation>
    </message>
    <message>
        <source>SELL</source>
        <translation>SELL</translation>
    </message>
    <message>
        <source>ORDER BOOK</source>
        <translation>ORDER BOOK</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - buy orders with potential to match your sell order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - sell orders with potential to match your buy order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - orders that can not match with your order due to lot size restrictions.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - buy orders with potential to match your sell order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - sell orders with potential to match your buy order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - orders that can not match with your order due to lot size restrictions.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Market Price - </source>
        <translation>Market Price - </translation>
    </message>
    <message>
        <source>ACTIVE ORDERS</source>
        <translation>ACTIVE ORDERS</translation>
    </message>
    <message>
        <source>No active orders yet</source>
        <translation>No active orders yet</translation>
    </message>
    <message>
        <source>SWAPS IN PROGRESS</source>
        <translation>SWAPS IN PROGRESS</translation>
    </message>
    <message>
        <source>No swaps in progress yet</source>
        <translation>No swaps in progress yet</translation>
    </message>
    <message>
        <source>RECENT SWAPS</source>
        <translation>RECENT SWAPS</translation>
    </message>
    <message>
        <source>No recent swaps yet</source>
        <translation>No recent swaps yet</translation>
    </message>
    <message>
        <source>min </source>
        <translation>min </translation>
    </message>
    <message>
        <source>BUY %1</source>
        <translation>BUY %1</translation>
    </message>
    <message>
        <source>SELL %1</source>
        <translation>SELL %1</translation>
    </message>
    <message>
        <source>Invalid price or percent</source>
        <translation>Invalid price or percent</translation>
    </message>
    <message>
        <source>Invalid lot</source>
        <translation>Invalid lot</translation>
    </message>
    <message>
        <source>Failed to determine lot size</source>
        <translation>Failed to determine lot size</translation>
    </message>
    <message>
        <source>The entered amount cannot be divided into lots</source>
        <translation>The entered amount cannot be divided into lots</translation>
    </message>
    <message>
        <source>No orders selected</source>
        <translation>No orders selected</translation>
    </message>
    <message>
        <source>Placing order...</source>
        <translation>Placing order...</translation>
    </message>
    <message>
        <source>Send as multiple orders to minimize blockchain fees</source>
        <translation>Send as multiple orders to minimize blockchain fees</translation>
    </message>
    <message>
        <source>User defined lot size %1</source>
        <translation>User defined lot size %1</translation>
    </message>
    <message>
        <source>Insufficient funds: available - %1 %2, required - %3 %4</source>
        <translation>Insufficient funds: available - %1 %2, required - %3 %4</translation>
    </message>
    <message>
        <source>Client is not connected</source>
        <translation>Client is not connected</translation>
    </message>
    <message>
        <source>Placing orders...</source>
        <translation>Placing orders...</translation>
    </message>
    <message>
        <source>Failed to place orders</source>
        <translation>Failed to place orders</translation>
    </message>
    <message>
        <source>Canceling order...</source>
        <translation>Canceling order...</translation>
    </message>
    <message>
        <source>Failed to cancel order</source>
        <translation>Failed to cancel order</translation>
    </message>
    <message>
        <source>Orders placed</source>
        <translation>Orders placed</translation>
    </message>
    <message>
        <source>Orders canceled</source>
        <translation>Orders canceled</translation>
    </message>
    <message>
        <source>Orders sending timeout exceeded. Continue waiting?</source>
        <translation>Orders sending timeout exceeded. Continue waiting?</translation>
    </message>
    <message>
        <source>Failed to publish orders</source>
        <translation>Failed to publish orders</translation>
    </message>
    <message>
        <source>Order canceling timeout exceeded. Continue waiting?</source>
        <translation>Order canceling timeout exceeded. Continue waiting?</translation>
    </message>
    <message>
        <source>Some orders with %1 were automatically deleted due to insufficient balance</source>
        <translation>Some orders with %1 were automatically deleted due to insufficient balance</translation>
    </message>
    <message>
        <source>The P2P network cannot be reached: too few of its nodes answer.
Trading waits for the network; deposits, balances and settings can be used meanwhile.
Check the internet connection and the bootstrap nodes (&quot;bootstrap-nodes&quot; in config.json).</source>
        <translation>The P2P network cannot be reached: too few of its nodes answer.
Trading waits for the network; deposits, balances and settings can be used meanwhile.
Check the internet connection and the bootstrap nodes (&quot;bootstrap-nodes&quot; in config.json).</translation>
    </message>
    <message>
        <source>The P2P relay of this program could not start: %1
It tries again by itself. Trading waits for it; deposits, balances and settings can be used meanwhile.</source>
        <translation>The P2P relay of this program could not start: %1
It tries again by itself. Trading waits for it; deposits, balances and settings can be used meanwhile.</translation>
    </message>
    <message>
        <source>The balance of %1 is not known yet</source>
        <translation>The balance of %1 is not known yet</translation>
    </message>
    <message>
        <source>the %1 server does not answer</source>
        <translation>the %1 server does not answer</translation>
    </message>
    <message>
        <source>the %1 server cannot be reached (%2)</source>
        <translation>the %1 server cannot be reached (%2)</translation>
    </message>
    <message>
        <source>The network fee is still being estimated: try again in a moment</source>
        <translation>The network fee is still being estimated: try again in a moment</translation>
    </message>
    <message>
        <source>The network fee is unknown: %1</source>
        <translation>The network fee is unknown: %1</translation>
    </message>
    <message>
        <source>No spot price yet: a floating price needs market data, a fixed one does not</source>
        <translation>No spot price yet: a floating price needs market data, a fixed one does not</translation>
    </message>
    <message>
        <source>Enter a valid limit price</source>
        <translation>Enter a valid limit price</translation>
    </message>
    <message>
        <source>Enter a valid amount</source>
        <translation>Enter a valid amount</translation>
    </message>
    <message>
        <source>Enter a valid total</source>
        <translation>Enter a valid total</translation>
    </message>
    <message>
        <source>The pair&apos;s base asset is unknown</source>
        <translation>The pair&apos;s base asset is unknown</translation>
    </message>
    <message>
        <source>The pair&apos;s quote asset is unknown</source>
        <translation>The pair&apos;s quote asset is unknown</translation>
    </message>
    <message>
        <source>The %1 balance is not known yet</source>
        <translation>The %1 balance is not known yet</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot; as an amount: use digits and one point, such as 0.05</source>
        <translation>Cannot read &quot;%1&quot; as an amount: use digits and one point, such as 0.05</translation>
    </message>
    <message>
        <source>Below the minimum order of %1 %2</source>
        <translation>Below the minimum order of %1 %2</translation>
    </message>
    <message>
        <source>Not a whole number of lots: use a multiple of %1 %2</source>
        <translation>Not a whole number of lots: use a multiple of %1 %2</translation>
    </message>
    <message>
        <source>The total is below the minimum of %1 %2</source>
        <translation>The total is below the minimum of %1 %2</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2</source>
        <translation>Above your balance of %1 %2</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2 once the network fee of %3 %2 is added</source>
        <translation>Above your balance of %1 %2 once the network fee of %3 %2 is added</translation>
    </message>
</context>
<context>
    <name>HistoryPageWidget</name>
    <message>
        <source>ORDERS</source>
        <translation>ORDERS</translation>
    </message>
    <message>
        <source>TRANSACTIONS</source>
        <translation>TRANSACTIONS</translation>
    </message>
    <message>
        <source>NOTIFICATIONS</source>
        <translation>NOTIFICATIONS</translation>
    </message>
    <message>
        <source>Orders Log</source>
        <translation>Orders Log</translation>
    </message>
    <message>
        <source>Transactions Log</source>
        <translation>Transactions Log</translation>
    </message>
    <message>
        <source>No transactions yet</source>
        <translation>No transactions yet</translation>
    </message>
    <message>
        <source>Notification Log</source>
        <translation>Notification Log</translation>
    </message>
    <message>
        <source>No notifications yet</source>
        <translation>No notifications yet</translation>
    </message>
</context>
<context>
    <name>InitUIWidget</name>
    <message>
        <source>NEW WALLET</source>
        <translation>NEW WALLET</translation>
    </message>
    <message>
        <source>RESTORE WALLET</source>
        <translation>RESTORE WALLET</translation>
    </message>
    <message>
        <source>SET PASSWORD</source>
        <translation>SET PASSWORD</translation>
    </message>
    <message>
        <source>BACK</source>
        <translation>BACK</translation>
    </message>
    <message>
        <source>Write down your 24 word Recovery Seed and keep it in a secure place. It can be used to restore your wallet.</source>
        <translation>Write down your 24 word Recovery Seed and keep it in a secure place. It can be used to restore your wallet.</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>COPY TO CLIPBOARD</translation>
    </message>
    <message>
        <source>CREATE WALLET</source>
        <translation>CREATE WALLET</translation>
    </message>
    <message>
        <source>OPEN WALLET</source>
        <translation>OPEN WALLET</translation>
    </message>
    <message>
        <source>CREATE NEW WALLET</source>
        <translation>CREATE NEW WALLET</translation>
    </message>
    <message>
        <source>Input your mnemonic words</source>
        <translation>Input your mnemonic words</translation>
    </message>
    <message>
        <source>RESTORE</source>
        <translation>RESTORE</translation>
    </message>
</context>
<context>
    <name>KeysHeadWidget</name>
    <message>
        <source>All assets:</source>
        <translation>All assets:</translation>
    </message>
    <message>
        <source>Asset:</source>
        <translation>Asset:</translation>
    </message>
    <message>
        <source>Public address:</source>
        <translation>Public address:</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quick Swap</source>
        <translation>Quick Swap</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>Exchange</translation>
    </message>
    <message>
        <source>Direct OTC</source>
        <translation>Direct OTC</translation>
    </message>
    <message>
        <source>History</source>
        <translation>History</translation>
    </message>
</context>
<context>
    <name>MessageBoxDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>CANCEL</translation>
    </message>
</context>
<context>
    <name>OrderOptimization</name>
    <message>
        <source>On-chain Order</source>
        <translation>On-chain Order</translation>
    </message>
    <message>
        <source>Breakdown</source>
        <translation>Breakdown</translation>
    </message>
    <message>
        <source>Max Fills</source>
        <translation>Max Fills</translation>
    </message>
    <message>
        <source>Fee</source>
        <translation>Fee</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>SEND</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>CANCEL</translation>
    </message>
</context>
<context>
    <name>PriceWidget</name>
    <message>
        <source>Fixed</source>
        <translation>Fixed</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>Floating</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fixed – Order at a fixed price limit.&lt;/p&gt;&lt;p&gt;Floating – Order at a constantly changing % of spot price limit.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fixed – Order at a fixed price limit.&lt;/p&gt;&lt;p&gt;Floating – Order at a constantly changing % of spot price limit.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Limit Price</source>
        <translation>Limit Price</translation>
    </message>
    <message>
        <source>Price Offset</source>
        <translation>Price Offset</translation>
    </message>
    <message>
        <source>Current Spot</source>
        <translation>Current Spot</translation>
    </message>
</context>
<context>
    <name>ProgressBar</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>Repeat password</translation>
    </message>
    <message>
        <source>Failed to get wallet mnemonic!</source>
        <translation>Failed to get wallet mnemonic!</translation>
    </message>
    <message>
        <source>Updating database, please wait...</source>
        <translation>Updating database, please wait...</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>ERROR</translation>
    </message>
    <message>
        <source>Failed to create or update database</source>
        <translation>Failed to create or update database</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>CLOSE</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts, and freeze ongoing swaps!</source>
        <translation>This will remove your orders from the order book until Quorvex restarts, and freeze ongoing swaps!</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts!</source>
        <translation>This will remove your orders from the order book until Quorvex restarts!</translation>
    </message>
    <message>
        <source>This will freeze your ongoing swaps!</source>
        <translation>This will freeze your ongoing swaps!</translation>
    </message>
    <message>
        <source>Are you sure you want to close Quorvex?</source>
        <translation>Are you sure you want to close Quorvex?</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>WARNING</translation>
    </message>
    <message>
        <source>LEAVE IT OPEN</source>
        <translation>LEAVE IT OPEN</translation>
    </message>
    <message>
        <source>CLOSE ANYWAY</source>
        <translation>CLOSE ANYWAY</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>Please complete the wallet migration by entering the current wallet password. If you don&apos;t do this, you will be asked for the current wallet password again at the next startup to try to complete the migration. Do you want to continue the wallet migration?</source>
        <translation>Please complete the wallet migration by entering the current wallet password. If you don&apos;t do this, you will be asked for the current wallet password again at the next startup to try to complete the migration. Do you want to continue the wallet migration?</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>CONTINUE</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>CANCEL</translation>
    </message>
    <message>
        <source>Make sure that you have a backup of your 24 words seed phrase</source>
        <translation>Make sure that you have a backup of your 24 words seed phrase</translation>
    </message>
    <message>
        <source>Enter mnemonic!</source>
        <translation>Enter mnemonic!</translation>
    </message>
    <message>
        <source>Invalid mnemonic!</source>
        <translation>Invalid mnemonic!</translation>
    </message>
    <message>
        <source>Word %1, &quot;%2&quot;, is not in the word list.</source>
        <translation>Word %1, &quot;%2&quot;, is not in the word list.</translation>
    </message>
    <message>
        <source>Enter password!</source>
        <translation>Enter password!</translation>
    </message>
    <message>
        <source>The password must be at least 8 characters!</source>
        <translation>The password must be at least 8 characters!</translation>
    </message>
    <message>
        <source>Password is mismatch!</source>
        <translation>Password is mismatch!</translation>
    </message>
    <message>
        <source>Failed to create wallet data file!</source>
        <translation>Failed to create wallet data file!</translation>
    </message>
    <message>
        <source>Failed to load wallet data: %1</source>
        <translation>Failed to load wallet data: %1</translation>
    </message>
    <message>
        <source>Mnemonics do not match (probably a collision)</source>
        <translation>Mnemonics do not match (probably a collision)</translation>
    </message>
    <message>
        <source>Failed to save wallets data!</source>
        <translation>Failed to save wallets data!</translation>
    </message>
    <message>
        <source>Failed to set wallet mnemonic!</source>
        <translation>Failed to set wallet mnemonic!</translation>
    </message>
    <message>
        <source>Failed to generate entropy!</source>
        <translation>Failed to generate entropy!</translation>
    </message>
    <message>
        <source>Wallet already exists, try again (probably a collision)</source>
        <translation>Wallet already exists, try again (probably a collision)</translation>
    </message>
    <message>
        <source>Seed phrase copied</source>
        <translation>Seed phrase copied</translation>
    </message>
    <message>
        <source>Wallet migration failed!</source>
        <translation>Wallet migration failed!</translation>
    </message>
    <message>
        <source>Wallet migration failed: %1</source>
        <translation>Wallet migration failed: %1</translation>
    </message>
    <message>
        <source>Previously opened wallet not found!</source>
        <translation>Previously opened wallet not found!</translation>
    </message>
    <message>
        <source>Wallet not found!</source>
        <translation>Wallet not found!</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>Copied to clipboard</translation>
    </message>
    <message>
        <source>Invalid password!</source>
        <translation>Invalid password!</translation>
    </message>
    <message>
        <source>Configuration changes saved</source>
        <translation>Configuration changes saved</translation>
    </message>
    <message>
        <source>Failed to save configuration changes!</source>
        <translation>Failed to save configuration changes!</translation>
    </message>
    <message>
        <source>Enter old password!</source>
        <translation>Enter old password!</translation>
    </message>
    <message>
        <source>Enter new password!</source>
        <translation>Enter new password!</translation>
    </message>
    <message>
        <source>Enter new repeated password!</source>
        <translation>Enter new repeated password!</translation>
    </message>
    <message>
        <source>Password changed!</source>
        <translation>Password changed!</translation>
    </message>
    <message>
        <source>Failed to change password: the wallet file could not be written!</source>
        <translation>Failed to change password: the wallet file could not be written!</translation>
    </message>
    <message>
        <source>Failed to change password: invalid old password!</source>
        <translation>Failed to change password: invalid old password!</translation>
    </message>
    <message>
        <source>Seed phrase</source>
        <translation>Seed phrase</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>Old Password</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>New password</translation>
    </message>
    <message>
        <source>Repeated new password</source>
        <translation>Repeated new password</translation>
    </message>
    <message>
        <source>Native</source>
        <translation>Native</translation>
    </message>
    <message>
        <source>Name: %1
Code: %2
Symbol: %3
Token type: %4
ChainID: %5
NetworkID: %6
Network name: %7
Contract: %8</source>
        <translation>Name: %1
Code: %2
Symbol: %3
Token type: %4
ChainID: %5
NetworkID: %6
Network name: %7
Contract: %8</translation>
    </message>
    <message>
        <source>This wallet is open in another copy of the program!</source>
        <translation>This wallet is open in another copy of the program!</translation>
    </message>
    <message>
        <source>Failed to save the wallet file: the wallet was not opened. Check the free disk space and the folder&apos;s permissions.</source>
        <translation>Failed to save the wallet file: the wallet was not opened. Check the free disk space and the folder&apos;s permissions.</translation>
    </message>
    <message>
        <source>The last wallet was never completed and holds no seed phrase; the previous wallet is opened instead.</source>
        <translation>The last wallet was never completed and holds no seed phrase; the previous wallet is opened instead.</translation>
    </message>
    <message>
        <source>The list of wallets was damaged and has been rebuilt from the wallet folders. Enter the password of the last wallet used.</source>
        <translation>The list of wallets was damaged and has been rebuilt from the wallet folders. Enter the password of the last wallet used.</translation>
    </message>
    <message>
        <source>The wallet&apos;s database is missing or empty: stored swaps and orders are not shown. Earlier copies are kept in the wallet&apos;s folder.</source>
        <translation>The wallet&apos;s database is missing or empty: stored swaps and orders are not shown. Earlier copies are kept in the wallet&apos;s folder.</translation>
    </message>
    <message>
        <source>%1 stored swaps could not be read; they are kept unchanged in the database.</source>
        <translation>%1 stored swaps could not be read; they are kept unchanged in the database.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database; it was left untouched.</source>
        <translation>The file &quot;%1&quot; is not a database; it was left untouched.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database of this wallet; it was left untouched.</source>
        <translation>The file &quot;%1&quot; is not a database of this wallet; it was left untouched.</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>YES</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>NO</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>      B      </source>
        <translation>      B      </translation>
    </message>
    <message>
        <source>      S      </source>
        <translation>      S      </translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Pair</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Side</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Lot size</source>
        <translation>Lot size</translation>
    </message>
    <message>
        <source>You&apos;re using an outdated version.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;&lt;br&gt;Your swaps and orders will be restored when you launch the update.</source>
        <translation>You&apos;re using an outdated version.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;&lt;br&gt;Your swaps and orders will be restored when you launch the update.</translation>
    </message>
    <message>
        <source>⚠ Update Required</source>
        <translation>⚠ Update Required</translation>
    </message>
    <message>
        <source>QUIT</source>
        <translation>QUIT</translation>
    </message>
    <message>
        <source>☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;.</source>
        <translation>☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;.</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>Update Available</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>offline</translation>
    </message>
    <message>
        <source>The server of this account does not answer.</source>
        <translation>The server of this account does not answer.</translation>
    </message>
    <message>
        <source>The server of this account cannot be reached: %1</source>
        <translation>The server of this account cannot be reached: %1</translation>
    </message>
    <message>
        <source>A balance shown is the last one known and may be out of date.</source>
        <translation>A balance shown is the last one known and may be out of date.</translation>
    </message>
    <message>
        <source>Loading data...</source>
        <translation>Loading data...</translation>
    </message>
    <message>
        <source>SEND %1</source>
        <translation>SEND %1</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Enter the address to send to.</source>
        <translation>Enter the address to send to.</translation>
    </message>
    <message>
        <source>This is a main network %1 address; this wallet runs on the test network.</source>
        <translation>This is a main network %1 address; this wallet runs on the test network.</translation>
    </message>
    <message>
        <source>This is a test network %1 address; this wallet runs on the main network.</source>
        <translation>This is a test network %1 address; this wallet runs on the main network.</translation>
    </message>
    <message>
        <source>Enter the amount as a number, such as 0.5.</source>
        <translation>Enter the amount as a number, such as 0.5.</translation>
    </message>
    <message>
        <source>Enter an amount above zero.</source>
        <translation>Enter an amount above zero.</translation>
    </message>
    <message>
        <source>The network does not relay payments below %1.</source>
        <translation>The network does not relay payments below %1.</translation>
    </message>
    <message>
        <source>The amount is more than the %1 available.</source>
        <translation>The amount is more than the %1 available.</translation>
    </message>
    <message>
        <source>The amount and the network fee of %1 are more than the %2 available. Lower the amount, or press 100% to send everything less the fee.</source>
        <translation>The amount and the network fee of %1 are more than the %2 available. Lower the amount, or press 100% to send everything less the fee.</translation>
    </message>
    <message>
        <source>You are trying to send coins to your address. Do you really want to do this?</source>
        <translation>You are trying to send coins to your address. Do you really want to do this?</translation>
    </message>
    <message>
        <source>This is an address of this account.</source>
        <translation>This is an address of this account.</translation>
    </message>
    <message>
        <source>Preparing transaction...</source>
        <translation>Preparing transaction...</translation>
    </message>
    <message>
        <source>Broadcasting transaction...</source>
        <translation>Broadcasting transaction...</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3</source>
        <translation>%1 %2 sent to %3</translation>
    </message>
    <message>
        <source>Track at:</source>
        <translation>Track at:</translation>
    </message>
    <message>
        <source>The wallet is not connected to the %1 server. Try again once the account is online.</source>
        <translation>The wallet is not connected to the %1 server. Try again once the account is online.</translation>
    </message>
    <message>
        <source>The %1 server did not answer in time. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>The %1 server did not answer in time. Try again: a repeated SEND broadcasts the same transaction, never a second one.</translation>
    </message>
    <message>
        <source>This account cannot pay to this address.</source>
        <translation>This account cannot pay to this address.</translation>
    </message>
    <message>
        <source>The amount and the network fee together are more than the balance.</source>
        <translation>The amount and the network fee together are more than the balance.</translation>
    </message>
    <message>
        <source>Coins this payment spends were spent meanwhile. Go back and prepare it again.</source>
        <translation>Coins this payment spends were spent meanwhile. Go back and prepare it again.</translation>
    </message>
    <message>
        <source>Send coins...</source>
        <translation>Send coins...</translation>
    </message>
    <message>
        <source>Copy %1: %2</source>
        <translation>Copy %1: %2</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>When:</source>
        <translation>When:</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>Message:</translation>
    </message>
    <message>
        <source>The capital letters of this address do not match its checksum: a character is mistyped.</source>
        <translation>The capital letters of this address do not match its checksum: a character is mistyped.</translation>
    </message>
    <message>
        <source>This is the zero address: nobody can spend what is sent to it.</source>
        <translation>This is the zero address: nobody can spend what is sent to it.</translation>
    </message>
    <message>
        <source>The network fee of up to %1 is paid in %2, and this address holds %3. Add %2 to it first.</source>
        <translation>The network fee of up to %1 is paid in %2, and this address holds %3. Add %2 to it first.</translation>
    </message>
    <message>
        <source>The %1 wallet could not tell whether the payment went out. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>The %1 wallet could not tell whether the payment went out. Try again: a repeated SEND broadcasts the same transaction, never a second one.</translation>
    </message>
    <message>
        <source>This is an address for %1; this account sends %2.</source>
        <translation>This is an address for %1; this account sends %2.</translation>
    </message>
    <message>
        <source>This is not a valid %1 address, or it is mistyped.</source>
        <translation>This is not a valid %1 address, or it is mistyped.</translation>
    </message>
    <message>
        <source>Enter the amount in plain digits, such as 0.5, without an exponent.</source>
        <translation>Enter the amount in plain digits, such as 0.5, without an exponent.</translation>
    </message>
    <message>
        <source>Enter the amount without a sign, such as 0.5.</source>
        <translation>Enter the amount without a sign, such as 0.5.</translation>
    </message>
    <message>
        <source>%1 has at most %2 digits after the decimal point.</source>
        <translation>%1 has at most %2 digits after the decimal point.</translation>
    </message>
    <message>
        <source>The amount is too large.</source>
        <translation>The amount is too large.</translation>
    </message>
    <message>
        <source>This is not a valid %1 address for this network.</source>
        <translation>This is not a valid %1 address for this network.</translation>
    </message>
    <message>
        <source>The %1 balance is held in outputs too small to pay this amount in one transaction. Send a smaller amount, or first send the whole balance to your own address with 100% to join them, then try again.</source>
        <translation>The %1 balance is held in outputs too small to pay this amount in one transaction. Send a smaller amount, or first send the whole balance to your own address with 100% to join them, then try again.</translation>
    </message>
    <message>
        <source>The %1 network refused the payment. Check the address and the amount, and try again.</source>
        <translation>The %1 network refused the payment. Check the address and the amount, and try again.</translation>
    </message>
    <message>
        <source>This account is offline: no server is set for its network.</source>
        <translation>This account is offline: no server is set for its network.</translation>
    </message>
    <message>
        <source>This account is offline: its server does not answer. Sending is possible here as soon as it does.</source>
        <translation>This account is offline: its server does not answer. Sending is possible here as soon as it does.</translation>
    </message>
    <message>
        <source>Connecting to the server of this account...</source>
        <translation>Connecting to the server of this account...</translation>
    </message>
    <message>
        <source>The balance of this account could not be read. Trying again...</source>
        <translation>The balance of this account could not be read. Trying again...</translation>
    </message>
    <message>
        <source>This account is still syncing with its network. Sending is possible here as soon as it is done.</source>
        <translation>This account is still syncing with its network. Sending is possible here as soon as it is done.</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3. Transaction: %4</source>
        <translation>%1 %2 sent to %3. Transaction: %4</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>The payment of %1 may not have gone out. Look for it in the history before sending it again.</source>
        <translation>The payment of %1 may not have gone out. Look for it in the history before sending it again.</translation>
    </message>
    <message>
        <source>config.json gives both Monero wallet processes the same port, %1 (rpc-bind-port-main and rpc-bind-port-swaps under servers/monero/rpc-server). That is refused: the swaps&apos; process takes a free port for now. Set two different free ports there.</source>
        <translation>config.json gives both Monero wallet processes the same port, %1 (rpc-bind-port-main and rpc-bind-port-swaps under servers/monero/rpc-server). That is refused: the swaps&apos; process takes a free port for now. Set two different free ports there.</translation>
    </message>
    <message>
        <source>Port %1 of the Monero wallet (%2 under servers/monero/rpc-server in config.json) is in use by another program, perhaps another copy of this program. The Monero wallet uses port %3 for now; to keep a port of its own, set a free one there.</source>
        <translation>Port %1 of the Monero wallet (%2 under servers/monero/rpc-server in config.json) is in use by another program, perhaps another copy of this program. The Monero wallet uses port %3 for now; to keep a port of its own, set a free one there.</translation>
    </message>
    <message>
        <source>%1 %2 more is locked and cannot be sent yet.</source>
        <translation>%1 %2 more is locked and cannot be sent yet.</translation>
    </message>
    <message>
        <source>The payment may not have gone out: the %1 wallet got no answer to its broadcast. Look for it in the history before sending it again; SEND here repeats the same transaction, never a second one.</source>
        <translation>The payment may not have gone out: the %1 wallet got no answer to its broadcast. Look for it in the history before sending it again; SEND here repeats the same transaction, never a second one.</translation>
    </message>
    <message>
        <source>%1 %3 in all, of which %2 %3 is still locked by the network: the coins of a payment, its change among them, can be sent 10 blocks after it was mined.</source>
        <translation>%1 %3 in all, of which %2 %3 is still locked by the network: the coins of a payment, its change among them, can be sent 10 blocks after it was mined.</translation>
    </message>
    <message>
        <source>%1 %2 sent to this account are not yet in a block: they count once they are.</source>
        <translation>%1 %2 sent to this account are not yet in a block: they count once they are.</translation>
    </message>
    <message>
        <source>New swap %1/%2: %3 %1 for %4 %2</source>
        <translation>New swap %1/%2: %3 %1 for %4 %2</translation>
    </message>
    <message>
        <source>Its server is on %1, not on %2: nothing is read from that server or sent to it.</source>
        <translation>Its server is on %1, not on %2: nothing is read from that server or sent to it.</translation>
    </message>
    <message>
        <source>This account is offline. %1</source>
        <translation>This account is offline. %1</translation>
    </message>
    <message>
        <source>offline: other network</source>
        <translation>offline: other network</translation>
    </message>
    <message>
        <source>locked: %1</source>
        <translation>locked: %1</translation>
    </message>
    <message>
        <source>pending: +%1</source>
        <translation>pending: +%1</translation>
    </message>
</context>
<context>
    <name>QuickSwapPageWidget</name>
    <message>
        <source>QUICK SWAP</source>
        <translation>QUICK SWAP</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>Available:</translation>
    </message>
    <message>
        <source>participate tx fee:</source>
        <translation>participate tx fee:</translation>
    </message>
    <message>
        <source>redeem tx fee:</source>
        <translation>redeem tx fee:</translation>
    </message>
    <message>
        <source>Total fee:</source>
        <translation>Total fee:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Rate:</translation>
    </message>
    <message>
        <source>EXCHANGE NOW</source>
        <translation>EXCHANGE NOW</translation>
    </message>
</context>
<context>
    <name>QuotesViewWidget</name>
    <message>
        <source>Market cap:</source>
        <translation>Market cap:</translation>
    </message>
    <message>
        <source>24h vol:</source>
        <translation>24h vol:</translation>
    </message>
</context>
<context>
    <name>RestoreOrders</name>
    <message>
        <source>Your previous orders are listed below. Would you like to reinstate any of them?</source>
        <translation>Your previous orders are listed below. Would you like to reinstate any of them?</translation>
    </message>
    <message>
        <source>REINSTATE</source>
        <translation>REINSTATE</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>CANCEL</translation>
    </message>
</context>
<context>
    <name>SeedPhraseDialog</name>
    <message>
        <source>To see the seed phrase please enter your wallet password:</source>
        <translation>To see the seed phrase please enter your wallet password:</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>SHOW</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>COPY TO CLIPBOARD</translation>
    </message>
</context>
<context>
    <name>SendCoinsDialog</name>
    <message>
        <source>SEND BITCOIN</source>
        <translation>SEND BITCOIN</translation>
    </message>
    <message>
        <source>Amount available to send is</source>
        <translation>Amount available to send is</translation>
    </message>
    <message>
        <source>Recipient address:</source>
        <translation>Recipient address:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Equivalent to</source>
        <translation>Equivalent to</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Network fee:</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>CONTINUE</translation>
    </message>
    <message>
        <source>You are sending:</source>
        <translation>You are sending:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>To:</translation>
    </message>
    <message>
        <source>Amount :</source>
        <translation>Amount :</translation>
    </message>
    <message>
        <source>Transaction Fee:</source>
        <translation>Transaction Fee:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>Total Amount:</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>SEND</translation>
    </message>
    <message>
        <source>GOT IT</source>
        <translation>GOT IT</translation>
    </message>
</context>
<context>
    <name>SendConfirmationDialog</name>
    <message>
        <source>Are you sure you want to send</source>
        <translation>Are you sure you want to send</translation>
    </message>
    <message>
        <source>to:</source>
        <translation>to:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Amount:</translation>
    </message>
    <message>
        <source>Transaction fee:</source>
        <translation>Transaction fee:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>Total Amount:</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>CANCEL</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>SEND</translation>
    </message>
</context>
<context>
    <name>SettingsGeneralPage</name>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>SAVE</translation>
    </message>
</context>
<context>
    <name>SettingsKeysPage</name>
    <message>
        <source>***

Your wallet addresses (public keys) are listed below. You may use any of these addresses to receive funds into your wallet.</source>
        <translation>***

Your wallet addresses (public keys) are listed below. You may use any of these addresses to receive funds into your wallet.</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>Search ...</translation>
    </message>
</context>
<context>
    <name>SettingsPageWidget</name>
    <message>
        <source>GENERAL</source>
        <translation>GENERAL</translation>
    </message>
    <message>
        <source>SECURITY</source>
        <translation>SECURITY</translation>
    </message>
    <message>
        <source>MY ADDRESSES</source>
        <translation>MY ADDRESSES</translation>
    </message>
</context>
<context>
    <name>SettingsSecPage</name>
    <message>
        <source>***

Password keeps your wallet protected via encryption. Attention is needed when changing your password as this action cannot be undone. Always make sure you have a wallet backup written down and safely stored before you continue.</source>
        <translation>***

Password keeps your wallet protected via encryption. Attention is needed when changing your password as this action cannot be undone. Always make sure you have a wallet backup written down and safely stored before you continue.</translation>
    </message>
    <message>
        <source>PASSWORD:</source>
        <translation>PASSWORD:</translation>
    </message>
    <message>
        <source>SEED PHRASE:</source>
        <translation>SEED PHRASE:</translation>
    </message>
    <message>
        <source>CHANGE</source>
        <translation>CHANGE</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>SHOW</translation>
    </message>
</context>
<context>
    <name>SideBar</name>
    <message>
        <source>Wallet</source>
        <translation>Wallet</translation>
    </message>
    <message>
        <source>Quotes</source>
        <translation>Quotes</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>Search ...</translation>
    </message>
</context>
<context>
    <name>SwapContract</name>
    <message>
        <source>%1/%2 cannot be swapped: no swap contract is set (&quot;swap-contracts&quot;/&quot;%3&quot; in blockchain-settings.json)</source>
        <translation>%1/%2 cannot be swapped: no swap contract is set (&quot;swap-contracts&quot;/&quot;%3&quot; in blockchain-settings.json)</translation>
    </message>
</context>
<context>
    <name>SwapLog</name>
    <message>
        <source>Maker</source>
        <translation>Maker</translation>
    </message>
    <message>
        <source>Taker</source>
        <translation>Taker</translation>
    </message>
    <message>
        <source>fund transaction</source>
        <translation>fund transaction</translation>
    </message>
    <message>
        <source>fund create transaction</source>
        <translation>fund create transaction</translation>
    </message>
    <message>
        <source>fund ERC20 transaction</source>
        <translation>fund ERC20 transaction</translation>
    </message>
    <message>
        <source>fund get asset transaction</source>
        <translation>fund get asset transaction</translation>
    </message>
    <message>
        <source>deploy transaction</source>
        <translation>deploy transaction</translation>
    </message>
    <message>
        <source>set ready transaction</source>
        <translation>set ready transaction</translation>
    </message>
    <message>
        <source>redeem transaction</source>
        <translation>redeem transaction</translation>
    </message>
    <message>
        <source>refund transaction</source>
        <translation>refund transaction</translation>
    </message>
    <message>
        <source>cancel transaction</source>
        <translation>cancel transaction</translation>
    </message>
    <message>
        <source>punish transaction</source>
        <translation>punish transaction</translation>
    </message>
    <message>
        <source>Start swap</source>
        <translation>Start swap</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Finished</translation>
    </message>
    <message>
        <source>Swap created, id: %1</source>
        <translation>Swap created, id: %1</translation>
    </message>
    <message>
        <source>Your are %1</source>
        <translation>You are %1</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>UTC time checking</translation>
    </message>
    <message>
        <source>UTC time checking successfully passed</source>
        <translation>UTC time checking successfully passed</translation>
    </message>
    <message>
        <source>UTC time checking failed. The time difference is too big.</source>
        <translation>UTC time checking failed. The time difference is too big.</translation>
    </message>
    <message>
        <source>UTC time checking timed out</source>
        <translation>UTC time checking timed out</translation>
    </message>
    <message>
        <source>Invalid data</source>
        <translation>Invalid data</translation>
    </message>
    <message>
        <source>Communication data set successfully</source>
        <translation>Communication data set successfully</translation>
    </message>
    <message>
        <source>Failed to setup communication data</source>
        <translation>Failed to setup communication data</translation>
    </message>
    <message>
        <source>Failed to check balance: %1</source>
        <translation>Failed to check balance: %1</translation>
    </message>
    <message>
        <source>%1 has insufficient funds to complete the swap</source>
        <translation>%1 has insufficient funds to complete the swap</translation>
    </message>
    <message>
        <source>An error has occurred in the protocol, swap will continue in error mode</source>
        <translation>An error has occurred in the protocol, swap will continue in error mode</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: %2</source>
        <translation>Counterparty&apos;s %1 message refused: %2</translation>
    </message>
    <message>
        <source>Funds blocking time has expired</source>
        <translation>Funds blocking time has expired</translation>
    </message>
    <message>
        <source>Funding is named by another swap</source>
        <translation>Funding is named by another swap</translation>
    </message>
    <message>
        <source>Locktime of funding expired</source>
        <translation>Locktime of funding expired</translation>
    </message>
    <message>
        <source>Waiting for cancellation</source>
        <translation>Waiting for cancellation</translation>
    </message>
    <message>
        <source>Secret exchange completed</source>
        <translation>Secret exchange completed</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the redeem transaction</source>
        <translation>Failed to verify adaptor signature of the redeem transaction</translation>
    </message>
    <message>
        <source>The secret taken from the contract does not spend the shared Monero wallet</source>
        <translation>The secret taken from the contract does not spend the shared Monero wallet</translation>
    </message>
    <message>
        <source>The fund transaction was never published</source>
        <translation>The fund transaction was never published</translation>
    </message>
    <message>
        <source>The swap failed before its fund transaction was sent</source>
        <translation>The swap failed before its fund transaction was sent</translation>
    </message>
    <message>
        <source>No funding transaction can be mined any more</source>
        <translation>No funding transaction can be mined any more</translation>
    </message>
    <message>
        <source>Funding transaction can no longer be mined, txid: %1</source>
        <translation>Funding transaction can no longer be mined, txid: %1</translation>
    </message>
    <message>
        <source>Funding transaction mined after all, txid: %1</source>
        <translation>Funding transaction mined after all, txid: %1</translation>
    </message>
    <message>
        <source>Transaction mined after all, txid: %1</source>
        <translation>Transaction mined after all, txid: %1</translation>
    </message>
    <message>
        <source>Failed to send punish transaction (inputs missing or spent)</source>
        <translation>Failed to send punish transaction (inputs missing or spent)</translation>
    </message>
    <message>
        <source>Failed to send refund transaction (inputs missing or spent)</source>
        <translation>Failed to send refund transaction (inputs missing or spent)</translation>
    </message>
    <message>
        <source>Deploy transaction failed</source>
        <translation>Deploy transaction failed</translation>
    </message>
    <message>
        <source>Fund transaction failed</source>
        <translation>Fund transaction failed</translation>
    </message>
    <message>
        <source>Redeem transaction failed</source>
        <translation>Redeem transaction failed</translation>
    </message>
    <message>
        <source>Refund transaction failed</source>
        <translation>Refund transaction failed</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a redeem transaction.</source>
        <translation>The blockchain was automatically scanned for the presence of a redeem transaction.</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a refund transaction.</source>
        <translation>The blockchain was automatically scanned for the presence of a refund transaction.</translation>
    </message>
    <message>
        <source>Error while funding</source>
        <translation>Error while funding</translation>
    </message>
    <message>
        <source>Error while redeeming</source>
        <translation>Error while redeeming</translation>
    </message>
    <message>
        <source>Error while refunding</source>
        <translation>Error while refunding</translation>
    </message>
    <message>
        <source>%1 funding completed</source>
        <translation>%1 funding completed</translation>
    </message>
    <message>
        <source>%1 set ready completed</source>
        <translation>%1 set ready completed</translation>
    </message>
    <message>
        <source>%1 redeeming completed</source>
        <translation>%1 redeeming completed</translation>
    </message>
    <message>
        <source>%1 refunding completed</source>
        <translation>%1 refunding completed</translation>
    </message>
    <message>
        <source>%1 canceling completed</source>
        <translation>%1 canceling completed</translation>
    </message>
    <message>
        <source>%1 funding error</source>
        <translation>%1 funding error</translation>
    </message>
    <message>
        <source>%1 set ready error</source>
        <translation>%1 set ready error</translation>
    </message>
    <message>
        <source>%1 redeeming error</source>
        <translation>%1 redeeming error</translation>
    </message>
    <message>
        <source>%1 refunding error</source>
        <translation>%1 refunding error</translation>
    </message>
    <message>
        <source>%1 redeem error</source>
        <translation>%1 redeem error</translation>
    </message>
    <message>
        <source>%1 refund error</source>
        <translation>%1 refund error</translation>
    </message>
    <message>
        <source>%1 sent his secret</source>
        <translation>%1 sent his secret</translation>
    </message>
    <message>
        <source>%1 received secret</source>
        <translation>%1 received secret</translation>
    </message>
    <message>
        <source>%1 verified secret</source>
        <translation>%1 verified secret</translation>
    </message>
    <message>
        <source>%1 not verified secret</source>
        <translation>%1 not verified secret</translation>
    </message>
    <message>
        <source>%1 extracted secrets successfully</source>
        <translation>%1 extracted secrets successfully</translation>
    </message>
    <message>
        <source>%1 extracted keys successfully</source>
        <translation>%1 extracted keys successfully</translation>
    </message>
    <message>
        <source>%1 did not complete the refund on time</source>
        <translation>%1 did not complete the refund on time</translation>
    </message>
    <message>
        <source>%1 contract is already spent</source>
        <translation>%1 contract is already spent</translation>
    </message>
    <message>
        <source>%1 fund transaction has another lock time than agreed</source>
        <translation>%1 fund transaction has another lock time than agreed</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: too little of the first lock is left for it to be mined ahead of the cancel</source>
        <translation>%1 redeem transaction not sent: too little of the first lock is left for it to be mined ahead of the cancel</translation>
    </message>
    <message>
        <source>%1 redeem transaction not mined before the first lock passed: canceling</source>
        <translation>%1 redeem transaction not mined before the first lock passed: canceling</translation>
    </message>
    <message>
        <source>%1 redeem transaction mined ahead of the cancel, txid: %2</source>
        <translation>%1 redeem transaction mined ahead of the cancel, txid: %2</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: %2</source>
        <translation>%1 redeem transaction not sent: %2</translation>
    </message>
    <message>
        <source>%1 %2 dropped: its input was spent by another transaction</source>
        <translation>%1 %2 dropped: its input was spent by another transaction</translation>
    </message>
    <message>
        <source>%1 %2 broadcast, txid: %3</source>
        <translation>%1 %2 broadcast, txid: %3</translation>
    </message>
    <message>
        <source>%1 %2 confirmed, confirmations count: %3</source>
        <translation>%1 %2 confirmed, confirmations count: %3</translation>
    </message>
    <message>
        <source>%1 %2 verified</source>
        <translation>%1 %2 verified</translation>
    </message>
    <message>
        <source>%1 %2 not verified</source>
        <translation>%1 %2 not verified</translation>
    </message>
    <message>
        <source>%1 %2 failed</source>
        <translation>%1 %2 failed</translation>
    </message>
    <message>
        <source>contract address</source>
        <translation>contract address</translation>
    </message>
    <message>
        <source>contract swap id</source>
        <translation>contract swap id</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>Redeem transaction moved nothing: the contract still holds its value, txid: %1</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>Redeem transaction moved nothing: the contract had already paid out, txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>Refund transaction moved nothing: the contract still holds its value, txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>Refund transaction moved nothing: the contract had already paid out, txid: %1</translation>
    </message>
    <message>
        <source>The %1 was replaced with one paying a higher fee, txid: %2</source>
        <translation>The %1 was replaced with one paying a higher fee, txid: %2</translation>
    </message>
    <message>
        <source>The %1 waits unconfirmed: a child paying a higher fee was sent, txid: %2</source>
        <translation>The %1 waits unconfirmed: a child paying a higher fee was sent, txid: %2</translation>
    </message>
    <message>
        <source>Fee held at the cap of %1 sat, below the %2 sat the chain asks: the %3 may wait</source>
        <translation>Fee held at the cap of %1 sat, below the %2 sat the chain asks: the %3 may wait</translation>
    </message>
    <message>
        <source>Nonce gap before the %1 at nonce %2 filled at nonce %3, txid: %4</source>
        <translation>Nonce gap before the %1 at nonce %2 filled at nonce %3, txid: %4</translation>
    </message>
    <message>
        <source>This version cannot run the step &quot;%1&quot; of a Monero swap; nothing was locked</source>
        <translation>This version cannot run the step &quot;%1&quot; of a Monero swap; nothing was locked</translation>
    </message>
    <message>
        <source>Counterparty&apos;s lock is already spent: nothing was locked against it</source>
        <translation>Counterparty&apos;s lock is already spent: nothing was locked against it</translation>
    </message>
    <message>
        <source>The swap setup timed out before anything was locked</source>
        <translation>The swap setup timed out before anything was locked</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message has no known status</source>
        <translation>Counterparty&apos;s %1 message has no known status</translation>
    </message>
    <message>
        <source>Swap ended before anything was locked: %1</source>
        <translation>Swap ended before anything was locked: %1</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: its data is not readable</source>
        <translation>Counterparty&apos;s %1 message refused: its data is not readable</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions verified</source>
        <translation>%1 deploy and fund transactions verified</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions not verified</source>
        <translation>%1 deploy and fund transactions not verified</translation>
    </message>
    <message>
        <source>%1 punishing completed</source>
        <translation>%1 punishing completed</translation>
    </message>
    <message>
        <source>Locktime check failed</source>
        <translation>Locktime check failed</translation>
    </message>
    <message>
        <source>Relative locktime check failed</source>
        <translation>Relative locktime check failed</translation>
    </message>
    <message>
        <source>Secret hash check failed</source>
        <translation>Secret hash check failed</translation>
    </message>
    <message>
        <source>Identity check failed</source>
        <translation>Identity check failed</translation>
    </message>
    <message>
        <source>Invalid DLEQ proof</source>
        <translation>Invalid DLEQ proof</translation>
    </message>
    <message>
        <source>Secret hash is used by another swap</source>
        <translation>Secret hash is used by another swap</translation>
    </message>
    <message>
        <source>Swap refused before anything was locked, a fee is out of bounds: %1</source>
        <translation>Swap refused before anything was locked, a fee is out of bounds: %1</translation>
    </message>
    <message>
        <source>Invalid outputs of the fund transaction</source>
        <translation>Invalid outputs of the fund transaction</translation>
    </message>
    <message>
        <source>Invalid cancel transaction</source>
        <translation>Invalid cancel transaction</translation>
    </message>
    <message>
        <source>Invalid inputs of the cancel transaction</source>
        <translation>Invalid inputs of the cancel transaction</translation>
    </message>
    <message>
        <source>Invalid outputs of the cancel transaction</source>
        <translation>Invalid outputs of the cancel transaction</translation>
    </message>
    <message>
        <source>Invalid amount of the cancel transaction</source>
        <translation>Invalid amount of the cancel transaction</translation>
    </message>
    <message>
        <source>Invalid endorsement of the cancel transaction</source>
        <translation>Invalid endorsement of the cancel transaction</translation>
    </message>
    <message>
        <source>Invalid signature of the cancel transaction</source>
        <translation>Invalid signature of the cancel transaction</translation>
    </message>
    <message>
        <source>Invalid refund transaction</source>
        <translation>Invalid refund transaction</translation>
    </message>
    <message>
        <source>Invalid inputs of the refund transaction</source>
        <translation>Invalid inputs of the refund transaction</translation>
    </message>
    <message>
        <source>Invalid amount of the refund transaction</source>
        <translation>Invalid amount of the refund transaction</translation>
    </message>
    <message>
        <source>Failed to sign cancel transaction</source>
        <translation>Failed to sign cancel transaction</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the refund transaction</source>
        <translation>Failed to verify adaptor signature of the refund transaction</translation>
    </message>
    <message>
        <source>Fund create transaction failed</source>
        <translation>Fund create transaction failed</translation>
    </message>
    <message>
        <source>Fund ERC20 transaction failed</source>
        <translation>Fund ERC20 transaction failed</translation>
    </message>
    <message>
        <source>Fund get asset transaction failed</source>
        <translation>Fund get asset transaction failed</translation>
    </message>
    <message>
        <source>Set ready transaction failed</source>
        <translation>Set ready transaction failed</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a set ready transaction.</source>
        <translation>The blockchain was automatically scanned for the presence of a set ready transaction.</translation>
    </message>
    <message>
        <source>Error while the secret exchange</source>
        <translation>Error while the secret exchange</translation>
    </message>
    <message>
        <source>%1 contract is no longer on the chain: a reorganisation took its funding back, and no redeem of it can be mined</source>
        <translation>%1 contract is no longer on the chain: a reorganisation took its funding back, and no redeem of it can be mined</translation>
    </message>
    <message>
        <source>%1 lock is no longer on the chain: a reorganisation took it back and spent its inputs elsewhere, and nothing of this swap can be redeemed, cancelled or refunded from it</source>
        <translation>%1 lock is no longer on the chain: a reorganisation took it back and spent its inputs elsewhere, and nothing of this swap can be redeemed, cancelled or refunded from it</translation>
    </message>
    <message>
        <source>The block holding transaction %1 changed; its lock now counts from %2</source>
        <translation>The block holding transaction %1 changed; its lock now counts from %2</translation>
    </message>
    <message>
        <source>%1 fund transaction can never be mined: its inputs are no longer on the chain</source>
        <translation>%1 fund transaction can never be mined: its inputs are no longer on the chain</translation>
    </message>
    <message>
        <source>Server %1 did not show transaction %2, which server %3 lists</source>
        <translation>Server %1 did not show transaction %2, which server %3 lists</translation>
    </message>
</context>
<context>
    <name>SwapProgress</name>
    <message>
        <source>Initialization</source>
        <translation>Initialization</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>UTC time checking</translation>
    </message>
    <message>
        <source>Balance checking</source>
        <translation>Balance checking</translation>
    </message>
    <message>
        <source>Prepare transactions</source>
        <translation>Prepare transactions</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Started</translation>
    </message>
    <message>
        <source>Deploying</source>
        <translation>Deploying</translation>
    </message>
    <message>
        <source>Funding</source>
        <translation>Funding</translation>
    </message>
    <message>
        <source>Get asset</source>
        <translation>Get asset</translation>
    </message>
    <message>
        <source>Transfer ERC20</source>
        <translation>Transfer ERC20</translation>
    </message>
    <message>
        <source>Secret exchange</source>
        <translation>Secret exchange</translation>
    </message>
    <message>
        <source>Secrets exchange</source>
        <translation>Secrets exchange</translation>
    </message>
    <message>
        <source>Set ready</source>
        <translation>Set ready</translation>
    </message>
    <message>
        <source>Ready setting</source>
        <translation>Ready setting</translation>
    </message>
    <message>
        <source>Waiting for readiness</source>
        <translation>Waiting for readiness</translation>
    </message>
    <message>
        <source>Redeeming</source>
        <translation>Redeeming</translation>
    </message>
    <message>
        <source>Refunding</source>
        <translation>Refunding</translation>
    </message>
    <message>
        <source>Canceling</source>
        <translation>Canceling</translation>
    </message>
    <message>
        <source>Punishing</source>
        <translation>Punishing</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Finished</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>velkor::models::NotificationsTableModel</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
</context>
<context>
    <name>velkor::models::OrdersTableModel</name>
    <message>
        <source>Limit</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>Floating</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>velkor::models::SwapsTableModel</name>
    <message>
        <source>From</source>
        <translation>From</translation>
    </message>
    <message>
        <source>To</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Price</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>velkor::models::TransactionsHistoryTableModel</name>
    <message>
        <source>Not mined</source>
        <translation>Not mined</translation>
    </message>
    <message>
        <source>Swap contract call</source>
        <translation>Swap contract call</translation>
    </message>
    <message>
        <source>A call of a swap&apos;s contract: it moves no %1, only its network fee is paid.</source>
        <translation>A call of a swap&apos;s contract: it moves no %1, only its network fee is paid.</translation>
    </message>
</context>
</TS>
