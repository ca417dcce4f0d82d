<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AppData</name>
    <message>
        <source>file system is not initialilzed</source>
        <translation>文件系统未初始化</translation>
    </message>
    <message>
        <source>wallet data file not exists</source>
        <translation>钱包数据文件不存在</translation>
    </message>
    <message>
        <source>failed to open wallet data file</source>
        <translation>无法打开钱包数据文件</translation>
    </message>
    <message>
        <source>failed to unpack wallet data</source>
        <translation>无法解包钱包数据</translation>
    </message>
    <message>
        <source>invalid password</source>
        <translation>密码错误</translation>
    </message>
    <message>
        <source>failed to update wallet data file</source>
        <translation>无法更新钱包数据文件</translation>
    </message>
    <message>
        <source>wallet data file is damaged</source>
        <translation>钱包数据文件已损坏</translation>
    </message>
    <message>
        <source>not enough memory to open wallet data file</source>
        <translation>内存不足，无法打开钱包数据文件</translation>
    </message>
</context>
<context>
    <name>CurControlWidget</name>
    <message>
        <source>Are you sure you want to rescan the %1 blockchain? This may take a long time.</source>
        <translation>确定要重新扫描 %1 区块链吗？这可能需要很长时间。</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>RESCAN</source>
        <translation>重新扫描</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
</context>
<context>
    <name>CurDepositeWidget</name>
    <message>
        <source>COPIED!</source>
        <translation>已复制！</translation>
    </message>
    <message>
        <source>COPY</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Your %1 public address:</source>
        <translation>您的 %1 公开地址：</translation>
    </message>
</context>
<context>
    <name>ExchangePageWidget</name>
    <message>
        <source>TRADE</source>
        <translation>交易</translation>
    </message>
</context>
<context>
    <name>ExchangeTradePage</name>
    <message>
        <source>Connecting to P2P mesh...</source>
        <translation>正在连接 P2P 网络...</translation>
    </message>
    <message>
        <source>Connected to P2P mesh</source>
        <translation>已连接 P2P 网络</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>可用:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>总计</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Maximum amount is 100% minus on-chain fees&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;最大数量为 100% 减去链上手续费&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>高级</translation>
    </message>
    <message>
        <source>Lot Size</source>
        <translation>手数大小</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Determines how your order is divided into multiple orders in the order book. Optimized setting minimizes the number of orders, reducing total miner fees, as each fill requires a miner fee. Optimized is perfect for keeping costs low and should not be changed for most traders. Experienced users can customize lot size to fit their specific trading strategy.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;决定您的订单在订单簿中如何拆分为多个订单。Optimized 会尽量减少订单数量，从而降低矿工费总额，因为每次成交都需要矿工费。Optimized 最能节省成本，大多数交易者无需更改。有经验的用户可以根据自己的交易策略调整手数大小。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>BUY</source>
        <translation>买入</translation>
    </message>
    <message>
        <source>SELL</source>
        <translation>卖出</translation>
    </message>
    <message>
        <source>ORDER BOOK</source>
        <translation>订单簿</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - buy orders with potential to match your sell order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - sell orders with potential to match your buy order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - orders that can not match with your order due to lot size restrictions.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - 可能与您的卖单撮合的买单。&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - 可能与您的买单撮合的卖单。&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - 因手数限制无法与您的订单撮合的订单。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Market Price - </source>
        <translation>市场价格 - </translation>
    </message>
    <message>
        <source>ACTIVE ORDERS</source>
        <translation>活动订单</translation>
    </message>
    <message>
        <source>No active orders yet</source>
        <translation>暂无活动订单</translation>
    </message>
    <message>
        <source>SWAPS IN PROGRESS</source>
        <translation>进行中的兑换</translation>
    </message>
    <message>
        <source>No swaps in progress yet</source>
        <translation>暂无进行中的兑换</translation>
    </message>
    <message>
        <source>RECENT SWAPS</source>
        <translation>最近的兑换</translation>
    </message>
    <message>
        <source>No recent swaps yet</source>
        <translation>暂无最近的兑换</translation>
    </message>
    <message>
        <source>min </source>
        <translation>最少 </translation>
    </message>
    <message>
        <source>BUY %1</source>
        <translation>买入 %1</translation>
    </message>
    <message>
        <source>SELL %1</source>
        <translation>卖出 %1</translation>
    </message>
    <message>
        <source>Invalid price or percent</source>
        <translation>价格或百分比无效</translation>
    </message>
    <message>
        <source>Invalid lot</source>
        <translation>手数无效</translation>
    </message>
    <message>
        <source>Failed to determine lot size</source>
        <translation>无法确定手数大小</translation>
    </message>
    <message>
        <source>The entered amount cannot be divided into lots</source>
        <translation>输入的数量无法拆分为整手</translation>
    </message>
    <message>
        <source>No orders selected</source>
        <translation>未选择订单</translation>
    </message>
    <message>
        <source>Placing order...</source>
        <translation>正在下单...</translation>
    </message>
    <message>
        <source>Send as multiple orders to minimize blockchain fees</source>
        <translation>拆分为多个订单发送以降低区块链手续费</translation>
    </message>
    <message>
        <source>User defined lot size %1</source>
        <translation>用户自定义手数 %1</translation>
    </message>
    <message>
        <source>Insufficient funds: available - %1 %2, required - %3 %4</source>
        <translation>余额不足: 可用 - %1 %2, 需要 - %3 %4</translation>
    </message>
    <message>
        <source>Client is not connected</source>
        <translation>客户端未连接</translation>
    </message>
    <message>
        <source>Placing orders...</source>
        <translation>正在下单...</translation>
    </message>
    <message>
        <source>Failed to place orders</source>
        <translation>下单失败</translation>
    </message>
    <message>
        <source>Canceling order...</source>
        <translation>正在取消订单...</translation>
    </message>
    <message>
        <source>Failed to cancel order</source>
        <translation>取消订单失败</translation>
    </message>
    <message>
        <source>Orders placed</source>
        <translation>已下单</translation>
    </message>
    <message>
        <source>Orders canceled</source>
        <translation>订单已取消</translation>
    </message>
    <message>
        <source>Orders sending timeout exceeded. Continue waiting?</source>
        <translation>发送订单超时。继续等待吗?</translation>
    </message>
    <message>
        <source>Failed to publish orders</source>
        <translation>发布订单失败</translation>
    </message>
    <message>
        <source>Order canceling timeout exceeded. Continue waiting?</source>
        <translation>取消订单超时。继续等待吗?</translation>
    </message>
    <message>
        <source>Some orders with %1 were automatically deleted due to insufficient balance</source>
        <translation>部分 %1 订单因余额不足已被自动删除</translation>
    </message>
    <message>
        <source>The P2P network cannot be reached: too few of its nodes answer.
Trading waits for the network; deposits, balances and settings can be used meanwhile.
Check the internet connection and the bootstrap nodes (&quot;bootstrap-nodes&quot; in config.json).</source>
        <translation>无法连接 P2P 网络：应答的节点太少。
交易将等待网络；在此期间可以使用充值、余额和设置。
请检查互联网连接和引导节点（config.json 中的 &quot;bootstrap-nodes&quot;）。</translation>
    </message>
    <message>
        <source>The P2P relay of this program could not start: %1
It tries again by itself. Trading waits for it; deposits, balances and settings can be used meanwhile.</source>
        <translation>本程序的 P2P 中继无法启动：%1
它会自动重试。交易将等待它；在此期间可以使用充值、余额和设置。</translation>
    </message>
    <message>
        <source>The balance of %1 is not known yet</source>
        <translation>%1 的余额尚未知晓</translation>
    </message>
    <message>
        <source>the %1 server does not answer</source>
        <translation>%1 服务器没有响应</translation>
    </message>
    <message>
        <source>the %1 server cannot be reached (%2)</source>
        <translation>无法连接 %1 服务器（%2）</translation>
    </message>
    <message>
        <source>The network fee is still being estimated: try again in a moment</source>
        <translation>网络手续费仍在估算中：请稍后再试</translation>
    </message>
    <message>
        <source>The network fee is unknown: %1</source>
        <translation>网络手续费未知：%1</translation>
    </message>
    <message>
        <source>No spot price yet: a floating price needs market data, a fixed one does not</source>
        <translation>尚无市场价格：浮动价格需要市场数据，固定价格则不需要</translation>
    </message>
    <message>
        <source>Enter a valid limit price</source>
        <translation>请输入有效的限价</translation>
    </message>
    <message>
        <source>Enter a valid amount</source>
        <translation>请输入有效的数量</translation>
    </message>
    <message>
        <source>Enter a valid total</source>
        <translation>请输入有效的总计</translation>
    </message>
    <message>
        <source>The pair&apos;s base asset is unknown</source>
        <translation>该交易对的基础资产未知</translation>
    </message>
    <message>
        <source>The pair&apos;s quote asset is unknown</source>
        <translation>该交易对的计价资产未知</translation>
    </message>
    <message>
        <source>The %1 balance is not known yet</source>
        <translation>%1 余额尚不可知</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot; as an amount: use digits and one point, such as 0.05</source>
        <translation>无法将“%1”识别为数量：请只用数字和一个小数点，例如 0.05</translation>
    </message>
    <message>
        <source>Below the minimum order of %1 %2</source>
        <translation>低于最小订单量 %1 %2</translation>
    </message>
    <message>
        <source>Not a whole number of lots: use a multiple of %1 %2</source>
        <translation>不是整数手：请使用 %1 %2 的整数倍</translation>
    </message>
    <message>
        <source>The total is below the minimum of %1 %2</source>
        <translation>总额低于最小值 %1 %2</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2</source>
        <translation>超出您的余额 %1 %2</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2 once the network fee of %3 %2 is added</source>
        <translation>加上网络手续费 %3 %2 后超出您的余额 %1 %2</translation>
    </message>
</context>
<context>
    <name>HistoryPageWidget</name>
    <message>
        <source>ORDERS</source>
        <translation>订单</translation>
    </message>
    <message>
        <source>TRANSACTIONS</source>
        <translation>交易</translation>
    </message>
    <message>
        <source>NOTIFICATIONS</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>Orders Log</source>
        <translation>订单记录</translation>
    </message>
    <message>
        <source>Transactions Log</source>
        <translation>交易记录</translation>
    </message>
    <message>
        <source>No transactions yet</source>
        <translation>暂无交易</translation>
    </message>
    <message>
        <source>Notification Log</source>
        <translation>通知记录</translation>
    </message>
    <message>
        <source>No notifications yet</source>
        <translation>暂无通知</translation>
    </message>
</context>
<context>
    <name>InitUIWidget</name>
    <message>
        <source>NEW WALLET</source>
        <translation>新建钱包</translation>
    </message>
    <message>
        <source>RESTORE WALLET</source>
        <translation>恢复钱包</translation>
    </message>
    <message>
        <source>SET PASSWORD</source>
        <translation>设置密码</translation>
    </message>
    <message>
        <source>BACK</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Write down your 24 word Recovery Seed and keep it in a secure place. It can be used to restore your wallet.</source>
        <translation>请抄写下您的 24 个助记词并妥善保管在安全的地方。它们可用于恢复您的钱包。</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>复制到剪贴板</translation>
    </message>
    <message>
        <source>CREATE WALLET</source>
        <translation>创建钱包</translation>
    </message>
    <message>
        <source>OPEN WALLET</source>
        <translation>打开钱包</translation>
    </message>
    <message>
        <source>CREATE NEW WALLET</source>
        <translation>创建新钱包</translation>
    </message>
    <message>
        <source>Input your mnemonic words</source>
        <translation>请输入您的助记词</translation>
    </message>
    <message>
        <source>RESTORE</source>
        <translation>恢复</translation>
    </message>
</context>
<context>
    <name>KeysHeadWidget</name>
    <message>
        <source>All assets:</source>
        <translation>所有资产：</translation>
    </message>
    <message>
        <source>Asset:</source>
        <translation>资产：</translation>
    </message>
    <message>
        <source>Public address:</source>
        <translation>公开地址：</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quick Swap</source>
        <translation>快速兑换</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>交易所</translation>
    </message>
    <message>
        <source>Direct OTC</source>
        <translation>直接场外交易</translation>
    </message>
    <message>
        <source>History</source>
        <translation>历史记录</translation>
    </message>
</context>
<context>
    <name>MessageBoxDialog</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>OrderOptimization</name>
    <message>
        <source>On-chain Order</source>
        <translation>链上订单</translation>
    </message>
    <message>
        <source>Breakdown</source>
        <translation>明细</translation>
    </message>
    <message>
        <source>Max Fills</source>
        <translation>最多成交次数</translation>
    </message>
    <message>
        <source>Fee</source>
        <translation>手续费</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>PriceWidget</name>
    <message>
        <source>Fixed</source>
        <translation>固定</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>浮动</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fixed – Order at a fixed price limit.&lt;/p&gt;&lt;p&gt;Floating – Order at a constantly changing % of spot price limit.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;固定 – 以固定限价下单。&lt;/p&gt;&lt;p&gt;浮动 – 以随现货价格 % 变化的限价下单。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Limit Price</source>
        <translation>限价</translation>
    </message>
    <message>
        <source>Price Offset</source>
        <translation>价格偏移</translation>
    </message>
    <message>
        <source>Current Spot</source>
        <translation>当前现货</translation>
    </message>
</context>
<context>
    <name>ProgressBar</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>再次输入密码</translation>
    </message>
    <message>
        <source>Failed to get wallet mnemonic!</source>
        <translation>无法读取钱包助记词！</translation>
    </message>
    <message>
        <source>Updating database, please wait...</source>
        <translation>正在更新数据库，请稍候...</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Failed to create or update database</source>
        <translation>无法创建或更新数据库</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts, and freeze ongoing swaps!</source>
        <translation>在 Quorvex 重新启动之前，您的订单将从订单簿中移除，进行中的兑换也将被冻结！</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts!</source>
        <translation>在 Quorvex 重新启动之前，您的订单将从订单簿中移除！</translation>
    </message>
    <message>
        <source>This will freeze your ongoing swaps!</source>
        <translation>您进行中的兑换将被冻结！</translation>
    </message>
    <message>
        <source>Are you sure you want to close Quorvex?</source>
        <translation>确定要关闭 Quorvex 吗？</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>LEAVE IT OPEN</source>
        <translation>保持打开</translation>
    </message>
    <message>
        <source>CLOSE ANYWAY</source>
        <translation>仍然关闭</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>警告！</translation>
    </message>
    <message>
        <source>Please complete the wallet migration by entering the current wallet password. If you don&apos;t do this, you will be asked for the current wallet password again at the next startup to try to complete the migration. Do you want to continue the wallet migration?</source>
        <translation>请输入当前钱包的密码以完成钱包迁移。如果不这样做，下次启动时将再次要求您输入当前钱包的密码以尝试完成迁移。是否继续迁移钱包？</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Make sure that you have a backup of your 24 words seed phrase</source>
        <translation>请确认您已备份 24 个助记词</translation>
    </message>
    <message>
        <source>Enter mnemonic!</source>
        <translation>请输入助记词！</translation>
    </message>
    <message>
        <source>Invalid mnemonic!</source>
        <translation>助记词无效！</translation>
    </message>
    <message>
        <source>Word %1, &quot;%2&quot;, is not in the word list.</source>
        <translation>第 %1 个单词“%2”不在单词表中。</translation>
    </message>
    <message>
        <source>Enter password!</source>
        <translation>请输入密码！</translation>
    </message>
    <message>
        <source>The password must be at least 8 characters!</source>
        <translation>密码至少需要 8 个字符！</translation>
    </message>
    <message>
        <source>Password is mismatch!</source>
        <translation>两次输入的密码不一致！</translation>
    </message>
    <message>
        <source>Failed to create wallet data file!</source>
        <translation>无法创建钱包数据文件！</translation>
    </message>
    <message>
        <source>Failed to load wallet data: %1</source>
        <translation>无法加载钱包数据：%1</translation>
    </message>
    <message>
        <source>Mnemonics do not match (probably a collision)</source>
        <translation>助记词不匹配（可能发生了冲突）</translation>
    </message>
    <message>
        <source>Failed to save wallets data!</source>
        <translation>无法保存钱包列表！</translation>
    </message>
    <message>
        <source>Failed to set wallet mnemonic!</source>
        <translation>无法保存钱包助记词！</translation>
    </message>
    <message>
        <source>Failed to generate entropy!</source>
        <translation>无法生成熵！</translation>
    </message>
    <message>
        <source>Wallet already exists, try again (probably a collision)</source>
        <translation>钱包已存在，请重试（可能发生了冲突）</translation>
    </message>
    <message>
        <source>Seed phrase copied</source>
        <translation>助记词已复制</translation>
    </message>
    <message>
        <source>Wallet migration failed!</source>
        <translation>钱包迁移失败！</translation>
    </message>
    <message>
        <source>Wallet migration failed: %1</source>
        <translation>钱包迁移失败：%1</translation>
    </message>
    <message>
        <source>Previously opened wallet not found!</source>
        <translation>找不到上次打开的钱包！</translation>
    </message>
    <message>
        <source>Wallet not found!</source>
        <translation>找不到钱包！</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>已复制到剪贴板</translation>
    </message>
    <message>
        <source>Invalid password!</source>
        <translation>密码无效！</translation>
    </message>
    <message>
        <source>Configuration changes saved</source>
        <translation>配置更改已保存</translation>
    </message>
    <message>
        <source>Failed to save configuration changes!</source>
        <translation>无法保存配置更改！</translation>
    </message>
    <message>
        <source>Enter old password!</source>
        <translation>请输入旧密码！</translation>
    </message>
    <message>
        <source>Enter new password!</source>
        <translation>请输入新密码！</translation>
    </message>
    <message>
        <source>Enter new repeated password!</source>
        <translation>请再次输入新密码！</translation>
    </message>
    <message>
        <source>Password changed!</source>
        <translation>密码已更改！</translation>
    </message>
    <message>
        <source>Failed to change password: the wallet file could not be written!</source>
        <translation>密码未更改：无法写入钱包文件！</translation>
    </message>
    <message>
        <source>Failed to change password: invalid old password!</source>
        <translation>密码未更改：旧密码无效！</translation>
    </message>
    <message>
        <source>Seed phrase</source>
        <translation>助记词</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>旧密码</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>新密码</translation>
    </message>
    <message>
        <source>Repeated new password</source>
        <translation>再次输入新密码</translation>
    </message>
    <message>
        <source>Native</source>
        <translation>原生</translation>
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
        <translation>名称: %1
代码: %2
符号: %3
代币类型: %4
链 ID: %5
网络 ID: %6
网络名称: %7
合约: %8</translation>
    </message>
    <message>
        <source>This wallet is open in another copy of the program!</source>
        <translation>此钱包已在程序的另一个实例中打开！</translation>
    </message>
    <message>
        <source>Failed to save the wallet file: the wallet was not opened. Check the free disk space and the folder&apos;s permissions.</source>
        <translation>无法保存钱包文件：钱包未打开。请检查磁盘剩余空间和文件夹权限。</translation>
    </message>
    <message>
        <source>The last wallet was never completed and holds no seed phrase; the previous wallet is opened instead.</source>
        <translation>上一个钱包从未创建完成，没有助记词；改为打开之前的钱包。</translation>
    </message>
    <message>
        <source>The list of wallets was damaged and has been rebuilt from the wallet folders. Enter the password of the last wallet used.</source>
        <translation>钱包列表已损坏，已根据钱包文件夹重建。请输入上次使用的钱包的密码。</translation>
    </message>
    <message>
        <source>The wallet&apos;s database is missing or empty: stored swaps and orders are not shown. Earlier copies are kept in the wallet&apos;s folder.</source>
        <translation>钱包的数据库缺失或为空：已保存的兑换和订单不会显示。之前的副本保存在钱包文件夹中。</translation>
    </message>
    <message>
        <source>%1 stored swaps could not be read; they are kept unchanged in the database.</source>
        <translation>有 %1 个已保存的兑换无法读取；它们在数据库中保持不变。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database; it was left untouched.</source>
        <translation>文件“%1”不是数据库；已保持原样，未作任何更改。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database of this wallet; it was left untouched.</source>
        <translation>文件“%1”不是此钱包的数据库；已保持原样，未作任何更改。</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>是</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>总计</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>      B      </source>
        <translation>      买      </translation>
    </message>
    <message>
        <source>      S      </source>
        <translation>      卖      </translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>交易对</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Lot size</source>
        <translation>手数大小</translation>
    </message>
    <message>
        <source>You&apos;re using an outdated version.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;&lt;br&gt;Your swaps and orders will be restored when you launch the update.</source>
        <translation>您正在使用过时的版本。&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;下载最新版本&lt;/a&gt;&lt;br&gt;启动更新后，您的兑换和订单将会恢复。</translation>
    </message>
    <message>
        <source>⚠ Update Required</source>
        <translation>⚠ 需要更新</translation>
    </message>
    <message>
        <source>QUIT</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;.</source>
        <translation>☛ &lt;a href=&quot;%1&quot;&gt;下载最新版本&lt;/a&gt;。</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>有可用更新</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>The server of this account does not answer.</source>
        <translation>此账户的服务器没有响应。</translation>
    </message>
    <message>
        <source>The server of this account cannot be reached: %1</source>
        <translation>无法连接此账户的服务器：%1</translation>
    </message>
    <message>
        <source>A balance shown is the last one known and may be out of date.</source>
        <translation>显示的余额是最后已知的余额，可能已过时。</translation>
    </message>
    <message>
        <source>Loading data...</source>
        <translation>正在加载数据...</translation>
    </message>
    <message>
        <source>SEND %1</source>
        <translation>发送 %1</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>摘要</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Enter the address to send to.</source>
        <translation>请输入收款地址。</translation>
    </message>
    <message>
        <source>This is a main network %1 address; this wallet runs on the test network.</source>
        <translation>这是主网的 %1 地址；此钱包运行在测试网上。</translation>
    </message>
    <message>
        <source>This is a test network %1 address; this wallet runs on the main network.</source>
        <translation>这是测试网的 %1 地址；此钱包运行在主网上。</translation>
    </message>
    <message>
        <source>Enter the amount as a number, such as 0.5.</source>
        <translation>请以数字输入金额，例如 0.5。</translation>
    </message>
    <message>
        <source>Enter an amount above zero.</source>
        <translation>请输入大于零的金额。</translation>
    </message>
    <message>
        <source>The network does not relay payments below %1.</source>
        <translation>网络不转发低于 %1 的付款。</translation>
    </message>
    <message>
        <source>The amount is more than the %1 available.</source>
        <translation>金额超过可用的 %1。</translation>
    </message>
    <message>
        <source>The amount and the network fee of %1 are more than the %2 available. Lower the amount, or press 100% to send everything less the fee.</source>
        <translation>金额加上 %1 的网络手续费超过可用的 %2。请减少金额，或点击 100% 发送扣除手续费后的全部余额。</translation>
    </message>
    <message>
        <source>You are trying to send coins to your address. Do you really want to do this?</source>
        <translation>您正在向自己的地址发送币。确定要这样做吗？</translation>
    </message>
    <message>
        <source>This is an address of this account.</source>
        <translation>这是此账户的地址。</translation>
    </message>
    <message>
        <source>Preparing transaction...</source>
        <translation>正在准备交易...</translation>
    </message>
    <message>
        <source>Broadcasting transaction...</source>
        <translation>正在广播交易...</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3</source>
        <translation>%1 %2 已发送至 %3</translation>
    </message>
    <message>
        <source>Track at:</source>
        <translation>追踪：</translation>
    </message>
    <message>
        <source>The wallet is not connected to the %1 server. Try again once the account is online.</source>
        <translation>钱包未连接到 %1 服务器。请在账户上线后重试。</translation>
    </message>
    <message>
        <source>The %1 server did not answer in time. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>%1 服务器未及时响应。请重试：再次发送会广播同一笔交易，绝不会发送第二笔。</translation>
    </message>
    <message>
        <source>This account cannot pay to this address.</source>
        <translation>此账户无法向此地址付款。</translation>
    </message>
    <message>
        <source>The amount and the network fee together are more than the balance.</source>
        <translation>金额与网络手续费之和超过余额。</translation>
    </message>
    <message>
        <source>Coins this payment spends were spent meanwhile. Go back and prepare it again.</source>
        <translation>此付款所花费的币已在此期间被花费。请返回并重新准备。</translation>
    </message>
    <message>
        <source>Send coins...</source>
        <translation>正在发送币...</translation>
    </message>
    <message>
        <source>Copy %1: %2</source>
        <translation>复制 %1：%2</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>类型:</translation>
    </message>
    <message>
        <source>When:</source>
        <translation>时间:</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>消息:</translation>
    </message>
    <message>
        <source>The capital letters of this address do not match its checksum: a character is mistyped.</source>
        <translation>此地址的大写字母与其校验和不符：有字符输入错误。</translation>
    </message>
    <message>
        <source>This is the zero address: nobody can spend what is sent to it.</source>
        <translation>这是零地址：发送到此地址的资金任何人都无法花费。</translation>
    </message>
    <message>
        <source>The network fee of up to %1 is paid in %2, and this address holds %3. Add %2 to it first.</source>
        <translation>最高 %1 的网络费用以 %2 支付，而此地址持有 %3。请先向其添加 %2。</translation>
    </message>
    <message>
        <source>The %1 wallet could not tell whether the payment went out. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>%1 钱包无法确定付款是否已发出。请重试：再次发送会广播同一笔交易，绝不会发送第二笔。</translation>
    </message>
    <message>
        <source>This is an address for %1; this account sends %2.</source>
        <translation>这是%1的地址；此账户发送的是%2。</translation>
    </message>
    <message>
        <source>This is not a valid %1 address, or it is mistyped.</source>
        <translation>这不是有效的 %1 地址，或输入有误。</translation>
    </message>
    <message>
        <source>Enter the amount in plain digits, such as 0.5, without an exponent.</source>
        <translation>请用普通数字输入金额，例如 0.5，不要使用指数。</translation>
    </message>
    <message>
        <source>Enter the amount without a sign, such as 0.5.</source>
        <translation>请输入不带正负号的金额，例如 0.5。</translation>
    </message>
    <message>
        <source>%1 has at most %2 digits after the decimal point.</source>
        <translation>%1 小数点后最多 %2 位。</translation>
    </message>
    <message>
        <source>The amount is too large.</source>
        <translation>金额太大。</translation>
    </message>
    <message>
        <source>This is not a valid %1 address for this network.</source>
        <translation>这不是此网络上有效的 %1 地址。</translation>
    </message>
    <message>
        <source>The %1 balance is held in outputs too small to pay this amount in one transaction. Send a smaller amount, or first send the whole balance to your own address with 100% to join them, then try again.</source>
        <translation>%1 余额由过小的输出组成，无法在一笔交易中支付此金额。请发送较小的金额，或先用 100% 将全部余额发送到您自己的地址以合并它们，然后重试。</translation>
    </message>
    <message>
        <source>The %1 network refused the payment. Check the address and the amount, and try again.</source>
        <translation>%1 网络拒绝了这笔付款。请检查地址和金额，然后重试。</translation>
    </message>
    <message>
        <source>This account is offline: no server is set for its network.</source>
        <translation>此账户处于离线状态：其网络未设置服务器。</translation>
    </message>
    <message>
        <source>This account is offline: its server does not answer. Sending is possible here as soon as it does.</source>
        <translation>此账户处于离线状态：其服务器没有响应。服务器一响应，即可在此发送。</translation>
    </message>
    <message>
        <source>Connecting to the server of this account...</source>
        <translation>正在连接此账户的服务器...</translation>
    </message>
    <message>
        <source>The balance of this account could not be read. Trying again...</source>
        <translation>无法读取此账户的余额。正在重试...</translation>
    </message>
    <message>
        <source>This account is still syncing with its network. Sending is possible here as soon as it is done.</source>
        <translation>此账户仍在与其网络同步。同步完成后即可在此发送。</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3. Transaction: %4</source>
        <translation>%1 %2 已发送至 %3。交易：%4</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 至 %2</translation>
    </message>
    <message>
        <source>The payment of %1 may not have gone out. Look for it in the history before sending it again.</source>
        <translation>%1 的付款可能未发出。再次发送前，请先在历史记录中查找。</translation>
    </message>
    <message>
        <source>config.json gives both Monero wallet processes the same port, %1 (rpc-bind-port-main and rpc-bind-port-swaps under servers/monero/rpc-server). That is refused: the swaps&apos; process takes a free port for now. Set two different free ports there.</source>
        <translation>config.json 为 Monero 钱包的两个进程设置了同一个端口 %1（servers/monero/rpc-server 下的 rpc-bind-port-main 和 rpc-bind-port-swaps）。此设置被拒绝：兑换进程暂时使用一个空闲端口。请在那里设置两个不同的空闲端口。</translation>
    </message>
    <message>
        <source>Port %1 of the Monero wallet (%2 under servers/monero/rpc-server in config.json) is in use by another program, perhaps another copy of this program. The Monero wallet uses port %3 for now; to keep a port of its own, set a free one there.</source>
        <translation>Monero 钱包的端口 %1（config.json 中 servers/monero/rpc-server 下的 %2）正被另一个程序占用，可能是本程序的另一个副本。Monero 钱包暂时使用端口 %3；若要保留自己的端口，请在那里设置一个空闲端口。</translation>
    </message>
    <message>
        <source>%1 %2 more is locked and cannot be sent yet.</source>
        <translation>另有 %1 %2 已锁定，暂时无法发送。</translation>
    </message>
    <message>
        <source>The payment may not have gone out: the %1 wallet got no answer to its broadcast. Look for it in the history before sending it again; SEND here repeats the same transaction, never a second one.</source>
        <translation>付款可能未发出：%1 钱包未收到其广播的响应。再次发送前，请先在历史记录中查找；在此处再次发送会重复同一笔交易，绝不会发送第二笔。</translation>
    </message>
    <message>
        <source>%1 %3 in all, of which %2 %3 is still locked by the network: the coins of a payment, its change among them, can be sent 10 blocks after it was mined.</source>
        <translation>共 %1 %3，其中 %2 %3 仍被网络锁定：一笔付款的币（包括其找零）在其被挖出 10 个区块后才能发送。</translation>
    </message>
    <message>
        <source>%1 %2 sent to this account are not yet in a block: they count once they are.</source>
        <translation>发送到此账户的 %1 %2 尚未进入区块：进入区块后才计入余额。</translation>
    </message>
    <message>
        <source>New swap %1/%2: %3 %1 for %4 %2</source>
        <translation>新的兑换 %1/%2：%3 %1 换 %4 %2</translation>
    </message>
    <message>
        <source>Its server is on %1, not on %2: nothing is read from that server or sent to it.</source>
        <translation>其服务器位于 %1，而不是 %2：不会从该服务器读取任何内容，也不会向其发送任何内容。</translation>
    </message>
    <message>
        <source>This account is offline. %1</source>
        <translation>此账户处于离线状态。%1</translation>
    </message>
    <message>
        <source>offline: other network</source>
        <translation>离线：其他网络</translation>
    </message>
    <message>
        <source>locked: %1</source>
        <translation>已锁定：%1</translation>
    </message>
    <message>
        <source>pending: +%1</source>
        <translation>待确认：+%1</translation>
    </message>
</context>
<context>
    <name>QuickSwapPageWidget</name>
    <message>
        <source>QUICK SWAP</source>
        <translation>快速兑换</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>可用：</translation>
    </message>
    <message>
        <source>participate tx fee:</source>
        <translation>参与交易手续费：</translation>
    </message>
    <message>
        <source>redeem tx fee:</source>
        <translation>赎回交易手续费：</translation>
    </message>
    <message>
        <source>Total fee:</source>
        <translation>总手续费：</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>汇率：</translation>
    </message>
    <message>
        <source>EXCHANGE NOW</source>
        <translation>立即兑换</translation>
    </message>
</context>
<context>
    <name>QuotesViewWidget</name>
    <message>
        <source>Market cap:</source>
        <translation>市值：</translation>
    </message>
    <message>
        <source>24h vol:</source>
        <translation>24小时成交量：</translation>
    </message>
</context>
<context>
    <name>RestoreOrders</name>
    <message>
        <source>Your previous orders are listed below. Would you like to reinstate any of them?</source>
        <translation>以下是您之前的订单。是否要恢复其中的任何订单？</translation>
    </message>
    <message>
        <source>REINSTATE</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>SeedPhraseDialog</name>
    <message>
        <source>To see the seed phrase please enter your wallet password:</source>
        <translation>要查看助记词，请输入钱包密码：</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>复制到剪贴板</translation>
    </message>
</context>
<context>
    <name>SendCoinsDialog</name>
    <message>
        <source>SEND BITCOIN</source>
        <translation>发送比特币</translation>
    </message>
    <message>
        <source>Amount available to send is</source>
        <translation>可发送金额</translation>
    </message>
    <message>
        <source>Recipient address:</source>
        <translation>收款地址：</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>金额</translation>
    </message>
    <message>
        <source>Equivalent to</source>
        <translation>相当于</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>网络手续费：</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>You are sending:</source>
        <translation>您正在发送：</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>至：</translation>
    </message>
    <message>
        <source>Amount :</source>
        <translation>金额：</translation>
    </message>
    <message>
        <source>Transaction Fee:</source>
        <translation>交易手续费：</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>总金额：</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>GOT IT</source>
        <translation>知道了</translation>
    </message>
</context>
<context>
    <name>SendConfirmationDialog</name>
    <message>
        <source>Are you sure you want to send</source>
        <translation>确定要发送吗</translation>
    </message>
    <message>
        <source>to:</source>
        <translation>至：</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>金额：</translation>
    </message>
    <message>
        <source>Transaction fee:</source>
        <translation>交易手续费：</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>总金额：</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>发送</translation>
    </message>
</context>
<context>
    <name>SettingsGeneralPage</name>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>SettingsKeysPage</name>
    <message>
        <source>***

Your wallet addresses (public keys) are listed below. You may use any of these addresses to receive funds into your wallet.</source>
        <translation>***

下面列出了您钱包的地址（公钥）。您可以使用其中任何一个地址向钱包收款。</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>搜索 ...</translation>
    </message>
</context>
<context>
    <name>SettingsPageWidget</name>
    <message>
        <source>GENERAL</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>SECURITY</source>
        <translation>安全</translation>
    </message>
    <message>
        <source>MY ADDRESSES</source>
        <translation>我的地址</translation>
    </message>
</context>
<context>
    <name>SettingsSecPage</name>
    <message>
        <source>***

Password keeps your wallet protected via encryption. Attention is needed when changing your password as this action cannot be undone. Always make sure you have a wallet backup written down and safely stored before you continue.</source>
        <translation>***

密码通过加密保护您的钱包。更改密码时请格外小心，此操作无法撤销。继续之前，请务必确认您已抄写并妥善保管了钱包的备份。</translation>
    </message>
    <message>
        <source>PASSWORD:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <source>SEED PHRASE:</source>
        <translation>助记词：</translation>
    </message>
    <message>
        <source>CHANGE</source>
        <translation>更改</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>显示</translation>
    </message>
</context>
<context>
    <name>SideBar</name>
    <message>
        <source>Wallet</source>
        <translation>钱包</translation>
    </message>
    <message>
        <source>Quotes</source>
        <translation>行情</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>搜索 ...</translation>
    </message>
</context>
<context>
    <name>SwapContract</name>
    <message>
        <source>%1/%2 cannot be swapped: no swap contract is set (&quot;swap-contracts&quot;/&quot;%3&quot; in blockchain-settings.json)</source>
        <translation>无法兑换 %1/%2：未设置兑换合约（blockchain-settings.json 中的 &quot;swap-contracts&quot;/&quot;%3&quot;）</translation>
    </message>
</context>
<context>
    <name>SwapLog</name>
    <message>
        <source>Maker</source>
        <translation>挂单方</translation>
    </message>
    <message>
        <source>Taker</source>
        <translation>吃单方</translation>
    </message>
    <message>
        <source>fund transaction</source>
        <translation>注资交易</translation>
    </message>
    <message>
        <source>fund create transaction</source>
        <translation>创建兑换交易</translation>
    </message>
    <message>
        <source>fund ERC20 transaction</source>
        <translation>ERC20 注资交易</translation>
    </message>
    <message>
        <source>fund get asset transaction</source>
        <translation>获取资产交易</translation>
    </message>
    <message>
        <source>deploy transaction</source>
        <translation>部署交易</translation>
    </message>
    <message>
        <source>set ready transaction</source>
        <translation>设置就绪交易</translation>
    </message>
    <message>
        <source>redeem transaction</source>
        <translation>赎回交易</translation>
    </message>
    <message>
        <source>refund transaction</source>
        <translation>退款交易</translation>
    </message>
    <message>
        <source>cancel transaction</source>
        <translation>取消交易</translation>
    </message>
    <message>
        <source>punish transaction</source>
        <translation>惩罚交易</translation>
    </message>
    <message>
        <source>Start swap</source>
        <translation>兑换已开始</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>Swap created, id: %1</source>
        <translation>兑换已创建，ID：%1</translation>
    </message>
    <message>
        <source>Your are %1</source>
        <translation>您的角色：%1</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>UTC 时间检查</translation>
    </message>
    <message>
        <source>UTC time checking successfully passed</source>
        <translation>UTC 时间检查已通过</translation>
    </message>
    <message>
        <source>UTC time checking failed. The time difference is too big.</source>
        <translation>UTC 时间检查失败。时间差过大。</translation>
    </message>
    <message>
        <source>UTC time checking timed out</source>
        <translation>UTC 时间检查超时</translation>
    </message>
    <message>
        <source>Invalid data</source>
        <translation>无效数据</translation>
    </message>
    <message>
        <source>Communication data set successfully</source>
        <translation>通信数据设置成功</translation>
    </message>
    <message>
        <source>Failed to setup communication data</source>
        <translation>通信数据设置失败</translation>
    </message>
    <message>
        <source>Failed to check balance: %1</source>
        <translation>余额检查失败：%1</translation>
    </message>
    <message>
        <source>%1 has insufficient funds to complete the swap</source>
        <translation>%1 资金不足，无法完成兑换</translation>
    </message>
    <message>
        <source>An error has occurred in the protocol, swap will continue in error mode</source>
        <translation>协议出错，兑换将以错误模式继续</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: %2</source>
        <translation>已拒绝对方的 %1 消息：%2</translation>
    </message>
    <message>
        <source>Funds blocking time has expired</source>
        <translation>资金锁定时间已到期</translation>
    </message>
    <message>
        <source>Funding is named by another swap</source>
        <translation>该注资已被另一笔兑换指定</translation>
    </message>
    <message>
        <source>Locktime of funding expired</source>
        <translation>注资锁定时间已到期</translation>
    </message>
    <message>
        <source>Waiting for cancellation</source>
        <translation>等待取消</translation>
    </message>
    <message>
        <source>Secret exchange completed</source>
        <translation>秘密交换已完成</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the redeem transaction</source>
        <translation>无法验证赎回交易的适配器签名</translation>
    </message>
    <message>
        <source>The secret taken from the contract does not spend the shared Monero wallet</source>
        <translation>从合约取得的秘密无法花费共享的 Monero 钱包</translation>
    </message>
    <message>
        <source>The fund transaction was never published</source>
        <translation>注资交易从未发布</translation>
    </message>
    <message>
        <source>The swap failed before its fund transaction was sent</source>
        <translation>兑换在发送注资交易之前失败</translation>
    </message>
    <message>
        <source>No funding transaction can be mined any more</source>
        <translation>已没有注资交易能被打包</translation>
    </message>
    <message>
        <source>Funding transaction can no longer be mined, txid: %1</source>
        <translation>注资交易已无法被打包，txid：%1</translation>
    </message>
    <message>
        <source>Funding transaction mined after all, txid: %1</source>
        <translation>注资交易最终已被打包，txid：%1</translation>
    </message>
    <message>
        <source>Transaction mined after all, txid: %1</source>
        <translation>交易最终已被打包，txid：%1</translation>
    </message>
    <message>
        <source>Failed to send punish transaction (inputs missing or spent)</source>
        <translation>无法发送惩罚交易（输入缺失或已花费）</translation>
    </message>
    <message>
        <source>Failed to send refund transaction (inputs missing or spent)</source>
        <translation>无法发送退款交易（输入缺失或已花费）</translation>
    </message>
    <message>
        <source>Deploy transaction failed</source>
        <translation>部署交易失败</translation>
    </message>
    <message>
        <source>Fund transaction failed</source>
        <translation>注资交易失败</translation>
    </message>
    <message>
        <source>Redeem transaction failed</source>
        <translation>赎回交易失败</translation>
    </message>
    <message>
        <source>Refund transaction failed</source>
        <translation>退款交易失败</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a redeem transaction.</source>
        <translation>已自动扫描区块链以查找赎回交易。</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a refund transaction.</source>
        <translation>已自动扫描区块链以查找退款交易。</translation>
    </message>
    <message>
        <source>Error while funding</source>
        <translation>注资时出错</translation>
    </message>
    <message>
        <source>Error while redeeming</source>
        <translation>赎回时出错</translation>
    </message>
    <message>
        <source>Error while refunding</source>
        <translation>退款时出错</translation>
    </message>
    <message>
        <source>%1 funding completed</source>
        <translation>%1：注资完成</translation>
    </message>
    <message>
        <source>%1 set ready completed</source>
        <translation>%1：设置就绪完成</translation>
    </message>
    <message>
        <source>%1 redeeming completed</source>
        <translation>%1：赎回完成</translation>
    </message>
    <message>
        <source>%1 refunding completed</source>
        <translation>%1：退款完成</translation>
    </message>
    <message>
        <source>%1 canceling completed</source>
        <translation>%1：取消完成</translation>
    </message>
    <message>
        <source>%1 funding error</source>
        <translation>%1：注资错误</translation>
    </message>
    <message>
        <source>%1 set ready error</source>
        <translation>%1：设置就绪错误</translation>
    </message>
    <message>
        <source>%1 redeeming error</source>
        <translation>%1：赎回错误</translation>
    </message>
    <message>
        <source>%1 refunding error</source>
        <translation>%1：退款错误</translation>
    </message>
    <message>
        <source>%1 redeem error</source>
        <translation>%1：赎回错误</translation>
    </message>
    <message>
        <source>%1 refund error</source>
        <translation>%1：退款错误</translation>
    </message>
    <message>
        <source>%1 sent his secret</source>
        <translation>%1 已发送其秘密</translation>
    </message>
    <message>
        <source>%1 received secret</source>
        <translation>%1 已收到秘密</translation>
    </message>
    <message>
        <source>%1 verified secret</source>
        <translation>%1 已验证秘密</translation>
    </message>
    <message>
        <source>%1 not verified secret</source>
        <translation>%1 未能验证秘密</translation>
    </message>
    <message>
        <source>%1 extracted secrets successfully</source>
        <translation>%1 已成功提取秘密</translation>
    </message>
    <message>
        <source>%1 extracted keys successfully</source>
        <translation>%1 已成功提取密钥</translation>
    </message>
    <message>
        <source>%1 did not complete the refund on time</source>
        <translation>%1 未按时完成退款</translation>
    </message>
    <message>
        <source>%1 contract is already spent</source>
        <translation>%1：合约已被花费</translation>
    </message>
    <message>
        <source>%1 fund transaction has another lock time than agreed</source>
        <translation>%1：注资交易的锁定时间与约定不符</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: too little of the first lock is left for it to be mined ahead of the cancel</source>
        <translation>%1：赎回交易未发送：第一个锁定剩余时间太少，无法在取消之前被打包</translation>
    </message>
    <message>
        <source>%1 redeem transaction not mined before the first lock passed: canceling</source>
        <translation>%1：赎回交易未在第一个锁定结束前被打包：正在取消</translation>
    </message>
    <message>
        <source>%1 redeem transaction mined ahead of the cancel, txid: %2</source>
        <translation>%1：赎回交易已在取消之前被打包，txid：%2</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: %2</source>
        <translation>%1：赎回交易未发送：%2</translation>
    </message>
    <message>
        <source>%1 %2 dropped: its input was spent by another transaction</source>
        <translation>%1：%2 已被丢弃：其输入已被另一笔交易花费</translation>
    </message>
    <message>
        <source>%1 %2 broadcast, txid: %3</source>
        <translation>%1：%2 已广播，txid：%3</translation>
    </message>
    <message>
        <source>%1 %2 confirmed, confirmations count: %3</source>
        <translation>%1：%2 已确认，确认数：%3</translation>
    </message>
    <message>
        <source>%1 %2 verified</source>
        <translation>%1：%2 已验证</translation>
    </message>
    <message>
        <source>%1 %2 not verified</source>
        <translation>%1：%2 未通过验证</translation>
    </message>
    <message>
        <source>%1 %2 failed</source>
        <translation>%1：%2 失败</translation>
    </message>
    <message>
        <source>contract address</source>
        <translation>合约地址</translation>
    </message>
    <message>
        <source>contract swap id</source>
        <translation>合约中的兑换 ID</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>赎回交易未转移任何资金：合约仍持有其价值，txid：%1</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>赎回交易未转移任何资金：合约此前已付出，txid：%1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>退款交易未转移任何资金：合约仍持有其价值，txid：%1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>退款交易未转移任何资金：合约此前已付出，txid：%1</translation>
    </message>
    <message>
        <source>The %1 was replaced with one paying a higher fee, txid: %2</source>
        <translation>%1 已被支付更高手续费的交易替换，txid：%2</translation>
    </message>
    <message>
        <source>The %1 waits unconfirmed: a child paying a higher fee was sent, txid: %2</source>
        <translation>%1 尚未确认：已发送支付更高手续费的子交易，txid：%2</translation>
    </message>
    <message>
        <source>Fee held at the cap of %1 sat, below the %2 sat the chain asks: the %3 may wait</source>
        <translation>手续费保持在上限 %1 sat，低于链要求的 %2 sat：%3 可能会延迟</translation>
    </message>
    <message>
        <source>Nonce gap before the %1 at nonce %2 filled at nonce %3, txid: %4</source>
        <translation>%1（nonce %2）之前的 nonce 空缺已用 nonce %3 填补，txid：%4</translation>
    </message>
    <message>
        <source>This version cannot run the step &quot;%1&quot; of a Monero swap; nothing was locked</source>
        <translation>此版本无法运行 Monero 兑换的步骤“%1”；未锁定任何资金</translation>
    </message>
    <message>
        <source>Counterparty&apos;s lock is already spent: nothing was locked against it</source>
        <translation>对方的锁定已被花费：未针对其锁定任何资金</translation>
    </message>
    <message>
        <source>The swap setup timed out before anything was locked</source>
        <translation>在锁定任何资金之前，兑换的准备已超时</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message has no known status</source>
        <translation>对方的 %1 消息没有已知的状态</translation>
    </message>
    <message>
        <source>Swap ended before anything was locked: %1</source>
        <translation>在锁定任何资金之前兑换已结束：%1</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: its data is not readable</source>
        <translation>已拒绝对方的 %1 消息：其数据无法读取</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions verified</source>
        <translation>%1：部署交易和注资交易已验证</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions not verified</source>
        <translation>%1：部署交易和注资交易未通过验证</translation>
    </message>
    <message>
        <source>%1 punishing completed</source>
        <translation>%1：惩罚完成</translation>
    </message>
    <message>
        <source>Locktime check failed</source>
        <translation>锁定时间检查失败</translation>
    </message>
    <message>
        <source>Relative locktime check failed</source>
        <translation>相对锁定时间检查失败</translation>
    </message>
    <message>
        <source>Secret hash check failed</source>
        <translation>秘密哈希检查失败</translation>
    </message>
    <message>
        <source>Identity check failed</source>
        <translation>身份检查失败</translation>
    </message>
    <message>
        <source>Invalid DLEQ proof</source>
        <translation>无效的 DLEQ 证明</translation>
    </message>
    <message>
        <source>Secret hash is used by another swap</source>
        <translation>该秘密哈希已被另一笔兑换使用</translation>
    </message>
    <message>
        <source>Swap refused before anything was locked, a fee is out of bounds: %1</source>
        <translation>在锁定任何资金之前已拒绝兑换，有一项手续费超出范围：%1</translation>
    </message>
    <message>
        <source>Invalid outputs of the fund transaction</source>
        <translation>注资交易的输出无效</translation>
    </message>
    <message>
        <source>Invalid cancel transaction</source>
        <translation>取消交易无效</translation>
    </message>
    <message>
        <source>Invalid inputs of the cancel transaction</source>
        <translation>取消交易的输入无效</translation>
    </message>
    <message>
        <source>Invalid outputs of the cancel transaction</source>
        <translation>取消交易的输出无效</translation>
    </message>
    <message>
        <source>Invalid amount of the cancel transaction</source>
        <translation>取消交易的金额无效</translation>
    </message>
    <message>
        <source>Invalid endorsement of the cancel transaction</source>
        <translation>取消交易的背书无效</translation>
    </message>
    <message>
        <source>Invalid signature of the cancel transaction</source>
        <translation>取消交易的签名无效</translation>
    </message>
    <message>
        <source>Invalid refund transaction</source>
        <translation>退款交易无效</translation>
    </message>
    <message>
        <source>Invalid inputs of the refund transaction</source>
        <translation>退款交易的输入无效</translation>
    </message>
    <message>
        <source>Invalid amount of the refund transaction</source>
        <translation>退款交易的金额无效</translation>
    </message>
    <message>
        <source>Failed to sign cancel transaction</source>
        <translation>无法签署取消交易</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the refund transaction</source>
        <translation>无法验证退款交易的适配器签名</translation>
    </message>
    <message>
        <source>Fund create transaction failed</source>
        <translation>创建兑换交易失败</translation>
    </message>
    <message>
        <source>Fund ERC20 transaction failed</source>
        <translation>ERC20 注资交易失败</translation>
    </message>
    <message>
        <source>Fund get asset transaction failed</source>
        <translation>获取资产交易失败</translation>
    </message>
    <message>
        <source>Set ready transaction failed</source>
        <translation>设置就绪交易失败</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a set ready transaction.</source>
        <translation>已自动扫描区块链以查找设置就绪交易。</translation>
    </message>
    <message>
        <source>Error while the secret exchange</source>
        <translation>交换秘密时出错</translation>
    </message>
    <message>
        <source>%1 contract is no longer on the chain: a reorganisation took its funding back, and no redeem of it can be mined</source>
        <translation>%1 合约已不在链上：一次重组撤回了它的注资，它的赎回不会被打包</translation>
    </message>
    <message>
        <source>%1 lock is no longer on the chain: a reorganisation took it back and spent its inputs elsewhere, and nothing of this swap can be redeemed, cancelled or refunded from it</source>
        <translation>%1 锁定已不在链上：一次重组撤回了它，并在别处花掉了它的输入，本次兑换无法再从中赎回、取消或退款</translation>
    </message>
    <message>
        <source>The block holding transaction %1 changed; its lock now counts from %2</source>
        <translation>包含交易 %1 的区块已改变；其锁定现在从 %2 起计</translation>
    </message>
    <message>
        <source>%1 fund transaction can never be mined: its inputs are no longer on the chain</source>
        <translation>%1：注资交易永远无法被打包进区块：其输入已不在链上</translation>
    </message>
    <message>
        <source>Server %1 did not show transaction %2, which server %3 lists</source>
        <translation>服务器 %1 未显示交易 %2，而服务器 %3 列出了它</translation>
    </message>
</context>
<context>
    <name>SwapProgress</name>
    <message>
        <source>Initialization</source>
        <translation>初始化</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>UTC 时间检查</translation>
    </message>
    <message>
        <source>Balance checking</source>
        <translation>余额检查</translation>
    </message>
    <message>
        <source>Prepare transactions</source>
        <translation>准备交易</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>已开始</translation>
    </message>
    <message>
        <source>Deploying</source>
        <translation>部署中</translation>
    </message>
    <message>
        <source>Funding</source>
        <translation>注资中</translation>
    </message>
    <message>
        <source>Get asset</source>
        <translation>获取资产</translation>
    </message>
    <message>
        <source>Transfer ERC20</source>
        <translation>ERC20 转账</translation>
    </message>
    <message>
        <source>Secret exchange</source>
        <translation>交换秘密</translation>
    </message>
    <message>
        <source>Secrets exchange</source>
        <translation>交换秘密</translation>
    </message>
    <message>
        <source>Set ready</source>
        <translation>设置就绪</translation>
    </message>
    <message>
        <source>Ready setting</source>
        <translation>正在设置就绪</translation>
    </message>
    <message>
        <source>Waiting for readiness</source>
        <translation>等待就绪</translation>
    </message>
    <message>
        <source>Redeeming</source>
        <translation>赎回中</translation>
    </message>
    <message>
        <source>Refunding</source>
        <translation>退款中</translation>
    </message>
    <message>
        <source>Canceling</source>
        <translation>取消中</translation>
    </message>
    <message>
        <source>Punishing</source>
        <translation>惩罚中</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
</context>
<context>
    <name>velkor::models::NotificationsTableModel</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
</context>
<context>
    <name>velkor::models::OrdersTableModel</name>
    <message>
        <source>Limit</source>
        <translation>限价</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>浮动</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>velkor::models::SwapsTableModel</name>
    <message>
        <source>From</source>
        <translation>从</translation>
    </message>
    <message>
        <source>To</source>
        <translation>到</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>价格</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
</context>
<context>
    <name>velkor::models::TransactionsHistoryTableModel</name>
    <message>
        <source>Not mined</source>
        <translation>未确认</translation>
    </message>
    <message>
        <source>Swap contract call</source>
        <translation>兑换合约调用</translation>
    </message>
    <message>
        <source>A call of a swap&apos;s contract: it moves no %1, only its network fee is paid.</source>
        <translation>兑换合约的调用：不转移任何 %1，只支付网络手续费。</translation>
    </message>
</context>
</TS>
