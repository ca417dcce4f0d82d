<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>AppData</name>
    <message>
        <source>file system is not initialilzed</source>
        <translation>ファイルシステムが初期化されていません</translation>
    </message>
    <message>
        <source>wallet data file not exists</source>
        <translation>ウォレットのデータファイルが存在しません</translation>
    </message>
    <message>
        <source>failed to open wallet data file</source>
        <translation>ウォレットのデータファイルを開けませんでした</translation>
    </message>
    <message>
        <source>failed to unpack wallet data</source>
        <translation>ウォレットのデータを展開できませんでした</translation>
    </message>
    <message>
        <source>invalid password</source>
        <translation>パスワードが正しくありません</translation>
    </message>
    <message>
        <source>failed to update wallet data file</source>
        <translation>ウォレットのデータファイルを更新できませんでした</translation>
    </message>
    <message>
        <source>wallet data file is damaged</source>
        <translation>ウォレットのデータファイルが破損しています</translation>
    </message>
    <message>
        <source>not enough memory to open wallet data file</source>
        <translation>ウォレットのデータファイルを開くためのメモリが不足しています</translation>
    </message>
</context>
<context>
    <name>CurControlWidget</name>
    <message>
        <source>Are you sure you want to rescan the %1 blockchain? This may take a long time.</source>
        <translation>%1 のブロックチェーンを再スキャンしてもよろしいですか？長い時間がかかることがあります。</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>RESCAN</source>
        <translation>再スキャン</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>送金</translation>
    </message>
</context>
<context>
    <name>CurDepositeWidget</name>
    <message>
        <source>COPIED!</source>
        <translation>コピーしました！</translation>
    </message>
    <message>
        <source>COPY</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Your %1 public address:</source>
        <translation>あなたの %1 公開アドレス：</translation>
    </message>
</context>
<context>
    <name>ExchangePageWidget</name>
    <message>
        <source>TRADE</source>
        <translation>取引</translation>
    </message>
</context>
<context>
    <name>ExchangeTradePage</name>
    <message>
        <source>Connecting to P2P mesh...</source>
        <translation>P2Pネットワークに接続中...</translation>
    </message>
    <message>
        <source>Connected to P2P mesh</source>
        <translation>P2Pネットワークに接続しました</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>利用可能:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>合計</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Maximum amount is 100% minus on-chain fees&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;最大数量は100%からオンチェーン手数料を引いた額です&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>詳細設定</translation>
    </message>
    <message>
        <source>Lot Size</source>
        <translation>ロットサイズ</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Determines how your order is divided into multiple orders in the order book. Optimized setting minimizes the number of orders, reducing total miner fees, as each fill requires a miner fee. Optimized is perfect for keeping costs low and should not be changed for most traders. Experienced users can customize lot size to fit their specific trading strategy.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;注文をオーダーブック上で複数の注文にどう分けるかを決めます。Optimized は注文数を最小にし、約定ごとにかかるマイナー手数料の合計を減らします。コストを抑えるのに最適で、ほとんどのトレーダーは変更する必要はありません。経験のあるユーザーは戦略に合わせてロットサイズを変更できます。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>BUY</source>
        <translation>買う</translation>
    </message>
    <message>
        <source>SELL</source>
        <translation>売る</translation>
    </message>
    <message>
        <source>ORDER BOOK</source>
        <translation>オーダーブック</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - buy orders with potential to match your sell order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - sell orders with potential to match your buy order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - orders that can not match with your order due to lot size restrictions.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - あなたの売り注文と約定しうる買い注文。&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - あなたの買い注文と約定しうる売り注文。&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - ロットサイズの制約であなたの注文と約定できない注文。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Market Price - </source>
        <translation>市場価格 - </translation>
    </message>
    <message>
        <source>ACTIVE ORDERS</source>
        <translation>有効な注文</translation>
    </message>
    <message>
        <source>No active orders yet</source>
        <translation>有効な注文はまだありません</translation>
    </message>
    <message>
        <source>SWAPS IN PROGRESS</source>
        <translation>進行中のスワップ</translation>
    </message>
    <message>
        <source>No swaps in progress yet</source>
        <translation>進行中のスワップはまだありません</translation>
    </message>
    <message>
        <source>RECENT SWAPS</source>
        <translation>最近のスワップ</translation>
    </message>
    <message>
        <source>No recent swaps yet</source>
        <translation>最近のスワップはまだありません</translation>
    </message>
    <message>
        <source>min </source>
        <translation>最小 </translation>
    </message>
    <message>
        <source>BUY %1</source>
        <translation>%1を買う</translation>
    </message>
    <message>
        <source>SELL %1</source>
        <translation>%1を売る</translation>
    </message>
    <message>
        <source>Invalid price or percent</source>
        <translation>価格または割合が無効です</translation>
    </message>
    <message>
        <source>Invalid lot</source>
        <translation>ロットが無効です</translation>
    </message>
    <message>
        <source>Failed to determine lot size</source>
        <translation>ロットサイズを決定できませんでした</translation>
    </message>
    <message>
        <source>The entered amount cannot be divided into lots</source>
        <translation>入力した数量はロットに分割できません</translation>
    </message>
    <message>
        <source>No orders selected</source>
        <translation>注文が選択されていません</translation>
    </message>
    <message>
        <source>Placing order...</source>
        <translation>注文を出しています...</translation>
    </message>
    <message>
        <source>Send as multiple orders to minimize blockchain fees</source>
        <translation>ブロックチェーン手数料を抑えるため複数の注文として送信</translation>
    </message>
    <message>
        <source>User defined lot size %1</source>
        <translation>ユーザー指定のロットサイズ %1</translation>
    </message>
    <message>
        <source>Insufficient funds: available - %1 %2, required - %3 %4</source>
        <translation>残高不足: 利用可能 - %1 %2、必要 - %3 %4</translation>
    </message>
    <message>
        <source>Client is not connected</source>
        <translation>クライアントが接続されていません</translation>
    </message>
    <message>
        <source>Placing orders...</source>
        <translation>注文を出しています...</translation>
    </message>
    <message>
        <source>Failed to place orders</source>
        <translation>注文を出せませんでした</translation>
    </message>
    <message>
        <source>Canceling order...</source>
        <translation>注文を取り消しています...</translation>
    </message>
    <message>
        <source>Failed to cancel order</source>
        <translation>注文を取り消せませんでした</translation>
    </message>
    <message>
        <source>Orders placed</source>
        <translation>注文を出しました</translation>
    </message>
    <message>
        <source>Orders canceled</source>
        <translation>注文を取り消しました</translation>
    </message>
    <message>
        <source>Orders sending timeout exceeded. Continue waiting?</source>
        <translation>注文送信の制限時間を超えました。待ち続けますか?</translation>
    </message>
    <message>
        <source>Failed to publish orders</source>
        <translation>注文を公開できませんでした</translation>
    </message>
    <message>
        <source>Order canceling timeout exceeded. Continue waiting?</source>
        <translation>注文取消の制限時間を超えました。待ち続けますか?</translation>
    </message>
    <message>
        <source>Some orders with %1 were automatically deleted due to insufficient balance</source>
        <translation>残高不足のため %1 の注文の一部が自動的に削除されました</translation>
    </message>
    <message>
        <source>The P2P network cannot be reached: too few of its nodes answer.
Trading waits for the network; deposits, balances and settings can be used meanwhile.
Check the internet connection and the bootstrap nodes (&quot;bootstrap-nodes&quot; in config.json).</source>
        <translation>P2Pネットワークに接続できません: 応答するノードが少なすぎます。
取引はネットワークを待ちます。その間も入金、残高、設定は使えます。
インターネット接続とブートストラップノード（config.json の &quot;bootstrap-nodes&quot;）を確認してください。</translation>
    </message>
    <message>
        <source>The P2P relay of this program could not start: %1
It tries again by itself. Trading waits for it; deposits, balances and settings can be used meanwhile.</source>
        <translation>このプログラムの P2P リレーを起動できませんでした: %1
リレーは自動的に再試行します。取引はリレーを待ちます。その間も入金、残高、設定は使えます。</translation>
    </message>
    <message>
        <source>The balance of %1 is not known yet</source>
        <translation>%1 の残高はまだわかりません</translation>
    </message>
    <message>
        <source>the %1 server does not answer</source>
        <translation>%1 のサーバーが応答しません</translation>
    </message>
    <message>
        <source>the %1 server cannot be reached (%2)</source>
        <translation>%1 のサーバーに接続できません (%2)</translation>
    </message>
    <message>
        <source>The network fee is still being estimated: try again in a moment</source>
        <translation>ネットワーク手数料はまだ見積もり中です。しばらくしてからもう一度お試しください</translation>
    </message>
    <message>
        <source>The network fee is unknown: %1</source>
        <translation>ネットワーク手数料が不明です: %1</translation>
    </message>
    <message>
        <source>No spot price yet: a floating price needs market data, a fixed one does not</source>
        <translation>市場価格がまだありません: 変動価格には市場データが必要です（固定価格には不要です）</translation>
    </message>
    <message>
        <source>Enter a valid limit price</source>
        <translation>有効な指値を入力してください</translation>
    </message>
    <message>
        <source>Enter a valid amount</source>
        <translation>有効な数量を入力してください</translation>
    </message>
    <message>
        <source>Enter a valid total</source>
        <translation>有効な合計を入力してください</translation>
    </message>
    <message>
        <source>The pair&apos;s base asset is unknown</source>
        <translation>このペアの基軸資産が不明です</translation>
    </message>
    <message>
        <source>The pair&apos;s quote asset is unknown</source>
        <translation>このペアの決済資産が不明です</translation>
    </message>
    <message>
        <source>The %1 balance is not known yet</source>
        <translation>%1 の残高はまだわかりません</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot; as an amount: use digits and one point, such as 0.05</source>
        <translation>「%1」は数量として読めません：数字と小数点1つで入力してください（例：0.05）</translation>
    </message>
    <message>
        <source>Below the minimum order of %1 %2</source>
        <translation>最小注文量 %1 %2 を下回っています</translation>
    </message>
    <message>
        <source>Not a whole number of lots: use a multiple of %1 %2</source>
        <translation>ロットの整数倍ではありません：%1 %2 の倍数にしてください</translation>
    </message>
    <message>
        <source>The total is below the minimum of %1 %2</source>
        <translation>合計が最小値 %1 %2 を下回っています</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2</source>
        <translation>残高 %1 %2 を超えています</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2 once the network fee of %3 %2 is added</source>
        <translation>ネットワーク手数料 %3 %2 を加えると残高 %1 %2 を超えます</translation>
    </message>
</context>
<context>
    <name>HistoryPageWidget</name>
    <message>
        <source>ORDERS</source>
        <translation>注文</translation>
    </message>
    <message>
        <source>TRANSACTIONS</source>
        <translation>取引</translation>
    </message>
    <message>
        <source>NOTIFICATIONS</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>Orders Log</source>
        <translation>注文履歴</translation>
    </message>
    <message>
        <source>Transactions Log</source>
        <translation>取引履歴</translation>
    </message>
    <message>
        <source>No transactions yet</source>
        <translation>取引はまだありません</translation>
    </message>
    <message>
        <source>Notification Log</source>
        <translation>通知履歴</translation>
    </message>
    <message>
        <source>No notifications yet</source>
        <translation>通知はまだありません</translation>
    </message>
</context>
<context>
    <name>InitUIWidget</name>
    <message>
        <source>NEW WALLET</source>
        <translation>新しいウォレット</translation>
    </message>
    <message>
        <source>RESTORE WALLET</source>
        <translation>ウォレットを復元</translation>
    </message>
    <message>
        <source>SET PASSWORD</source>
        <translation>パスワードを設定</translation>
    </message>
    <message>
        <source>BACK</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>Write down your 24 word Recovery Seed and keep it in a secure place. It can be used to restore your wallet.</source>
        <translation>24語のシードフレーズを書き留め、安全な場所に保管してください。ウォレットの復元に使用できます。</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>クリップボードにコピー</translation>
    </message>
    <message>
        <source>CREATE WALLET</source>
        <translation>ウォレットを作成</translation>
    </message>
    <message>
        <source>OPEN WALLET</source>
        <translation>ウォレットを開く</translation>
    </message>
    <message>
        <source>CREATE NEW WALLET</source>
        <translation>新しいウォレットを作成</translation>
    </message>
    <message>
        <source>Input your mnemonic words</source>
        <translation>シードフレーズの単語を入力してください</translation>
    </message>
    <message>
        <source>RESTORE</source>
        <translation>復元</translation>
    </message>
</context>
<context>
    <name>KeysHeadWidget</name>
    <message>
        <source>All assets:</source>
        <translation>すべての資産：</translation>
    </message>
    <message>
        <source>Asset:</source>
        <translation>資産：</translation>
    </message>
    <message>
        <source>Public address:</source>
        <translation>公開アドレス：</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quick Swap</source>
        <translation>クイックスワップ</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>取引所</translation>
    </message>
    <message>
        <source>Direct OTC</source>
        <translation>直接OTC</translation>
    </message>
    <message>
        <source>History</source>
        <translation>履歴</translation>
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
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>OrderOptimization</name>
    <message>
        <source>On-chain Order</source>
        <translation>オンチェーン注文</translation>
    </message>
    <message>
        <source>Breakdown</source>
        <translation>内訳</translation>
    </message>
    <message>
        <source>Max Fills</source>
        <translation>最大約定数</translation>
    </message>
    <message>
        <source>Fee</source>
        <translation>手数料</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>送信</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>キャンセル</translation>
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
        <translation>変動</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fixed – Order at a fixed price limit.&lt;/p&gt;&lt;p&gt;Floating – Order at a constantly changing % of spot price limit.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;固定 – 固定の指値で注文します。&lt;/p&gt;&lt;p&gt;変動 – スポット価格の % に合わせて変わる指値で注文します。&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Limit Price</source>
        <translation>指値</translation>
    </message>
    <message>
        <source>Price Offset</source>
        <translation>価格オフセット</translation>
    </message>
    <message>
        <source>Current Spot</source>
        <translation>現在のスポット</translation>
    </message>
</context>
<context>
    <name>ProgressBar</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>パスワードを再入力</translation>
    </message>
    <message>
        <source>Failed to get wallet mnemonic!</source>
        <translation>ウォレットのシードフレーズを取得できませんでした！</translation>
    </message>
    <message>
        <source>Updating database, please wait...</source>
        <translation>データベースを更新しています。しばらくお待ちください...</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Failed to create or update database</source>
        <translation>データベースを作成または更新できませんでした</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts, and freeze ongoing swaps!</source>
        <translation>Quorvexを再起動するまであなたの注文はオーダーブックから取り除かれ、進行中のスワップは停止します！</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts!</source>
        <translation>Quorvexを再起動するまであなたの注文はオーダーブックから取り除かれます！</translation>
    </message>
    <message>
        <source>This will freeze your ongoing swaps!</source>
        <translation>進行中のスワップは停止します！</translation>
    </message>
    <message>
        <source>Are you sure you want to close Quorvex?</source>
        <translation>Quorvexを終了してもよろしいですか？</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>LEAVE IT OPEN</source>
        <translation>開いたままにする</translation>
    </message>
    <message>
        <source>CLOSE ANYWAY</source>
        <translation>それでも閉じる</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>警告！</translation>
    </message>
    <message>
        <source>Please complete the wallet migration by entering the current wallet password. If you don&apos;t do this, you will be asked for the current wallet password again at the next startup to try to complete the migration. Do you want to continue the wallet migration?</source>
        <translation>現在のウォレットのパスワードを入力して、ウォレットの移行を完了してください。完了しない場合は、次回の起動時に移行を完了するため、現在のウォレットのパスワードを再度求められます。ウォレットの移行を続けますか？</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>続ける</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Make sure that you have a backup of your 24 words seed phrase</source>
        <translation>24語のシードフレーズのバックアップがあることを確認してください</translation>
    </message>
    <message>
        <source>Enter mnemonic!</source>
        <translation>シードフレーズを入力してください！</translation>
    </message>
    <message>
        <source>Invalid mnemonic!</source>
        <translation>シードフレーズが無効です！</translation>
    </message>
    <message>
        <source>Word %1, &quot;%2&quot;, is not in the word list.</source>
        <translation>%1 番目の単語「%2」は単語リストにありません。</translation>
    </message>
    <message>
        <source>Enter password!</source>
        <translation>パスワードを入力してください！</translation>
    </message>
    <message>
        <source>The password must be at least 8 characters!</source>
        <translation>パスワードは8文字以上にしてください！</translation>
    </message>
    <message>
        <source>Password is mismatch!</source>
        <translation>パスワードが一致しません！</translation>
    </message>
    <message>
        <source>Failed to create wallet data file!</source>
        <translation>ウォレットのデータファイルを作成できませんでした！</translation>
    </message>
    <message>
        <source>Failed to load wallet data: %1</source>
        <translation>ウォレットのデータを読み込めませんでした: %1</translation>
    </message>
    <message>
        <source>Mnemonics do not match (probably a collision)</source>
        <translation>シードフレーズが一致しません（衝突の可能性があります）</translation>
    </message>
    <message>
        <source>Failed to save wallets data!</source>
        <translation>ウォレットの一覧を保存できませんでした！</translation>
    </message>
    <message>
        <source>Failed to set wallet mnemonic!</source>
        <translation>ウォレットのシードフレーズを保存できませんでした！</translation>
    </message>
    <message>
        <source>Failed to generate entropy!</source>
        <translation>エントロピーを生成できませんでした！</translation>
    </message>
    <message>
        <source>Wallet already exists, try again (probably a collision)</source>
        <translation>ウォレットはすでに存在します。もう一度お試しください（衝突の可能性があります）</translation>
    </message>
    <message>
        <source>Seed phrase copied</source>
        <translation>シードフレーズをコピーしました</translation>
    </message>
    <message>
        <source>Wallet migration failed!</source>
        <translation>ウォレットの移行に失敗しました！</translation>
    </message>
    <message>
        <source>Wallet migration failed: %1</source>
        <translation>ウォレットの移行に失敗しました: %1</translation>
    </message>
    <message>
        <source>Previously opened wallet not found!</source>
        <translation>前回開いたウォレットが見つかりません！</translation>
    </message>
    <message>
        <source>Wallet not found!</source>
        <translation>ウォレットが見つかりません！</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>クリップボードにコピーしました</translation>
    </message>
    <message>
        <source>Invalid password!</source>
        <translation>パスワードが無効です！</translation>
    </message>
    <message>
        <source>Configuration changes saved</source>
        <translation>設定の変更を保存しました</translation>
    </message>
    <message>
        <source>Failed to save configuration changes!</source>
        <translation>設定の変更を保存できませんでした！</translation>
    </message>
    <message>
        <source>Enter old password!</source>
        <translation>現在のパスワードを入力してください！</translation>
    </message>
    <message>
        <source>Enter new password!</source>
        <translation>新しいパスワードを入力してください！</translation>
    </message>
    <message>
        <source>Enter new repeated password!</source>
        <translation>新しいパスワードをもう一度入力してください！</translation>
    </message>
    <message>
        <source>Password changed!</source>
        <translation>パスワードを変更しました！</translation>
    </message>
    <message>
        <source>Failed to change password: the wallet file could not be written!</source>
        <translation>パスワードを変更できませんでした：ウォレットファイルを書き込めませんでした！</translation>
    </message>
    <message>
        <source>Failed to change password: invalid old password!</source>
        <translation>パスワードを変更できませんでした：現在のパスワードが正しくありません！</translation>
    </message>
    <message>
        <source>Seed phrase</source>
        <translation>シードフレーズ</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>現在のパスワード</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>新しいパスワード</translation>
    </message>
    <message>
        <source>Repeated new password</source>
        <translation>新しいパスワード（確認）</translation>
    </message>
    <message>
        <source>Native</source>
        <translation>ネイティブ</translation>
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
        <translation>名前: %1
コード: %2
シンボル: %3
トークンの種類: %4
チェーンID: %5
ネットワークID: %6
ネットワーク名: %7
コントラクト: %8</translation>
    </message>
    <message>
        <source>This wallet is open in another copy of the program!</source>
        <translation>このウォレットはプログラムの別のインスタンスで開かれています！</translation>
    </message>
    <message>
        <source>Failed to save the wallet file: the wallet was not opened. Check the free disk space and the folder&apos;s permissions.</source>
        <translation>ウォレットファイルを保存できませんでした。ウォレットは開かれていません。ディスクの空き容量とフォルダーのアクセス権を確認してください。</translation>
    </message>
    <message>
        <source>The last wallet was never completed and holds no seed phrase; the previous wallet is opened instead.</source>
        <translation>最後のウォレットは作成が完了しておらず、シードフレーズがありません。代わりに前のウォレットを開きます。</translation>
    </message>
    <message>
        <source>The list of wallets was damaged and has been rebuilt from the wallet folders. Enter the password of the last wallet used.</source>
        <translation>ウォレットの一覧が破損していたため、ウォレットのフォルダーから再構築しました。最後に使用したウォレットのパスワードを入力してください。</translation>
    </message>
    <message>
        <source>The wallet&apos;s database is missing or empty: stored swaps and orders are not shown. Earlier copies are kept in the wallet&apos;s folder.</source>
        <translation>ウォレットのデータベースが見つからないか空です。保存されたスワップと注文は表示されません。以前のコピーはウォレットのフォルダーに保管されています。</translation>
    </message>
    <message>
        <source>%1 stored swaps could not be read; they are kept unchanged in the database.</source>
        <translation>保存された %1 件のスワップを読み取れませんでした。データベース内にそのまま保持されています。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database; it was left untouched.</source>
        <translation>ファイル「%1」はデータベースではありません。変更せずにそのまま残しました。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database of this wallet; it was left untouched.</source>
        <translation>ファイル「%1」はこのウォレットのデータベースではありません。変更せずにそのまま残しました。</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>はい</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>いいえ</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>合計</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>価格</translation>
    </message>
    <message>
        <source>      B      </source>
        <translation>      買      </translation>
    </message>
    <message>
        <source>      S      </source>
        <translation>      売      </translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>ペア</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>売買</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Lot size</source>
        <translation>ロットサイズ</translation>
    </message>
    <message>
        <source>You&apos;re using an outdated version.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;&lt;br&gt;Your swaps and orders will be restored when you launch the update.</source>
        <translation>古いバージョンを使用しています。&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;最新バージョンをダウンロード&lt;/a&gt;&lt;br&gt;スワップと注文は、アップデートを起動すると復元されます。</translation>
    </message>
    <message>
        <source>⚠ Update Required</source>
        <translation>⚠ アップデートが必要です</translation>
    </message>
    <message>
        <source>QUIT</source>
        <translation>終了</translation>
    </message>
    <message>
        <source>☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;.</source>
        <translation>☛ &lt;a href=&quot;%1&quot;&gt;最新バージョンをダウンロード&lt;/a&gt;。</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>アップデートがあります</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>オフライン</translation>
    </message>
    <message>
        <source>The server of this account does not answer.</source>
        <translation>このアカウントのサーバーが応答しません。</translation>
    </message>
    <message>
        <source>The server of this account cannot be reached: %1</source>
        <translation>このアカウントのサーバーに接続できません: %1</translation>
    </message>
    <message>
        <source>A balance shown is the last one known and may be out of date.</source>
        <translation>表示されている残高は最後に確認されたもので、最新ではない可能性があります。</translation>
    </message>
    <message>
        <source>Loading data...</source>
        <translation>データを読み込み中...</translation>
    </message>
    <message>
        <source>SEND %1</source>
        <translation>%1 を送金</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>概要</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Enter the address to send to.</source>
        <translation>送金先アドレスを入力してください。</translation>
    </message>
    <message>
        <source>This is a main network %1 address; this wallet runs on the test network.</source>
        <translation>メインネットの %1 アドレスです。このウォレットはテストネットで動作しています。</translation>
    </message>
    <message>
        <source>This is a test network %1 address; this wallet runs on the main network.</source>
        <translation>テストネットの %1 アドレスです。このウォレットはメインネットで動作しています。</translation>
    </message>
    <message>
        <source>Enter the amount as a number, such as 0.5.</source>
        <translation>金額を数字で入力してください（例: 0.5）。</translation>
    </message>
    <message>
        <source>Enter an amount above zero.</source>
        <translation>ゼロより大きい金額を入力してください。</translation>
    </message>
    <message>
        <source>The network does not relay payments below %1.</source>
        <translation>ネットワークは %1 未満の支払いを中継しません。</translation>
    </message>
    <message>
        <source>The amount is more than the %1 available.</source>
        <translation>金額が利用可能な %1 を超えています。</translation>
    </message>
    <message>
        <source>The amount and the network fee of %1 are more than the %2 available. Lower the amount, or press 100% to send everything less the fee.</source>
        <translation>金額とネットワーク手数料 %1 の合計が利用可能な %2 を超えています。金額を減らすか、100% を押して手数料を差し引いた全額を送金してください。</translation>
    </message>
    <message>
        <source>You are trying to send coins to your address. Do you really want to do this?</source>
        <translation>自分のアドレスにコインを送ろうとしています。本当に実行しますか？</translation>
    </message>
    <message>
        <source>This is an address of this account.</source>
        <translation>このアカウントのアドレスです。</translation>
    </message>
    <message>
        <source>Preparing transaction...</source>
        <translation>トランザクションを準備中...</translation>
    </message>
    <message>
        <source>Broadcasting transaction...</source>
        <translation>トランザクションをブロードキャスト中...</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3</source>
        <translation>%1 %2 を %3 に送金しました</translation>
    </message>
    <message>
        <source>Track at:</source>
        <translation>追跡先:</translation>
    </message>
    <message>
        <source>The wallet is not connected to the %1 server. Try again once the account is online.</source>
        <translation>ウォレットは %1 サーバーに接続されていません。アカウントがオンラインになってから再試行してください。</translation>
    </message>
    <message>
        <source>The %1 server did not answer in time. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>%1 サーバーが時間内に応答しませんでした。再試行してください。再度の送金は同じトランザクションを送信し、二重に送ることはありません。</translation>
    </message>
    <message>
        <source>This account cannot pay to this address.</source>
        <translation>このアカウントはこのアドレスに支払えません。</translation>
    </message>
    <message>
        <source>The amount and the network fee together are more than the balance.</source>
        <translation>金額とネットワーク手数料の合計が残高を超えています。</translation>
    </message>
    <message>
        <source>Coins this payment spends were spent meanwhile. Go back and prepare it again.</source>
        <translation>この支払いが使うコインはその間に使われました。戻ってもう一度準備してください。</translation>
    </message>
    <message>
        <source>Send coins...</source>
        <translation>コインを送金中...</translation>
    </message>
    <message>
        <source>Copy %1: %2</source>
        <translation>%1 をコピー: %2</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>種類:</translation>
    </message>
    <message>
        <source>When:</source>
        <translation>日時:</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>メッセージ:</translation>
    </message>
    <message>
        <source>The capital letters of this address do not match its checksum: a character is mistyped.</source>
        <translation>このアドレスの大文字がチェックサムと一致しません。入力を誤った文字があります。</translation>
    </message>
    <message>
        <source>This is the zero address: nobody can spend what is sent to it.</source>
        <translation>これはゼロアドレスです。ここに送られたものは誰も使えません。</translation>
    </message>
    <message>
        <source>The network fee of up to %1 is paid in %2, and this address holds %3. Add %2 to it first.</source>
        <translation>最大 %1 のネットワーク手数料は %2 で支払われますが、このアドレスの残高は %3 です。先にこのアドレスへ %2 を追加してください。</translation>
    </message>
    <message>
        <source>The %1 wallet could not tell whether the payment went out. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>%1 ウォレットは支払いが送信されたかどうかを確認できませんでした。再試行してください。再度の送金は同じトランザクションを送信し、二重に送ることはありません。</translation>
    </message>
    <message>
        <source>This is an address for %1; this account sends %2.</source>
        <translation>これは%1のアドレスです。このアカウントが送るのは%2です。</translation>
    </message>
    <message>
        <source>This is not a valid %1 address, or it is mistyped.</source>
        <translation>有効な %1 のアドレスではないか、入力ミスがあります。</translation>
    </message>
    <message>
        <source>Enter the amount in plain digits, such as 0.5, without an exponent.</source>
        <translation>金額は指数を使わず、普通の数字で入力してください（例: 0.5）。</translation>
    </message>
    <message>
        <source>Enter the amount without a sign, such as 0.5.</source>
        <translation>金額は符号を付けずに入力してください（例: 0.5）。</translation>
    </message>
    <message>
        <source>%1 has at most %2 digits after the decimal point.</source>
        <translation>%1 の小数点以下は最大 %2 桁です。</translation>
    </message>
    <message>
        <source>The amount is too large.</source>
        <translation>金額が大きすぎます。</translation>
    </message>
    <message>
        <source>This is not a valid %1 address for this network.</source>
        <translation>これはこのネットワークで有効な %1 アドレスではありません。</translation>
    </message>
    <message>
        <source>The %1 balance is held in outputs too small to pay this amount in one transaction. Send a smaller amount, or first send the whole balance to your own address with 100% to join them, then try again.</source>
        <translation>%1 の残高は小さすぎる出力に分かれており、この金額を 1 回の取引で支払えません。少ない金額を送るか、まず 100% で残高全体を自分のアドレスに送ってまとめてから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>The %1 network refused the payment. Check the address and the amount, and try again.</source>
        <translation>%1 ネットワークが支払いを拒否しました。アドレスと金額を確認して、もう一度お試しください。</translation>
    </message>
    <message>
        <source>This account is offline: no server is set for its network.</source>
        <translation>このアカウントはオフラインです: ネットワークのサーバーが設定されていません。</translation>
    </message>
    <message>
        <source>This account is offline: its server does not answer. Sending is possible here as soon as it does.</source>
        <translation>このアカウントはオフラインです: サーバーが応答しません。応答があり次第、ここから送金できます。</translation>
    </message>
    <message>
        <source>Connecting to the server of this account...</source>
        <translation>このアカウントのサーバーに接続しています...</translation>
    </message>
    <message>
        <source>The balance of this account could not be read. Trying again...</source>
        <translation>このアカウントの残高を読み取れませんでした。再試行しています...</translation>
    </message>
    <message>
        <source>This account is still syncing with its network. Sending is possible here as soon as it is done.</source>
        <translation>このアカウントはまだネットワークと同期中です。完了し次第、ここから送金できます。</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3. Transaction: %4</source>
        <translation>%1 %2 を %3 に送金しました。トランザクション: %4</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 を %2 へ</translation>
    </message>
    <message>
        <source>The payment of %1 may not have gone out. Look for it in the history before sending it again.</source>
        <translation>%1 の支払いは送信されていない可能性があります。もう一度送金する前に履歴を確認してください。</translation>
    </message>
    <message>
        <source>config.json gives both Monero wallet processes the same port, %1 (rpc-bind-port-main and rpc-bind-port-swaps under servers/monero/rpc-server). That is refused: the swaps&apos; process takes a free port for now. Set two different free ports there.</source>
        <translation>config.json が Monero ウォレットの両方のプロセスに同じポート %1 を指定しています（servers/monero/rpc-server の rpc-bind-port-main と rpc-bind-port-swaps）。この設定は受け付けられません。スワップ用のプロセスは当面、空いているポートを使います。そこに異なる空きポートを2つ設定してください。</translation>
    </message>
    <message>
        <source>Port %1 of the Monero wallet (%2 under servers/monero/rpc-server in config.json) is in use by another program, perhaps another copy of this program. The Monero wallet uses port %3 for now; to keep a port of its own, set a free one there.</source>
        <translation>Monero ウォレットのポート %1（config.json の servers/monero/rpc-server にある %2）は別のプログラム（このプログラムの別のコピーかもしれません）が使用中です。Monero ウォレットは当面ポート %3 を使います。専用のポートを保つには、そこに空いているポートを設定してください。</translation>
    </message>
    <message>
        <source>%1 %2 more is locked and cannot be sent yet.</source>
        <translation>さらに %1 %2 がロックされており、まだ送金できません。</translation>
    </message>
    <message>
        <source>The payment may not have gone out: the %1 wallet got no answer to its broadcast. Look for it in the history before sending it again; SEND here repeats the same transaction, never a second one.</source>
        <translation>支払いは送信されていない可能性があります。%1 ウォレットはブロードキャストへの応答を受け取れませんでした。もう一度送金する前に履歴を確認してください。ここでの再送金は同じトランザクションを繰り返し、二重に送ることはありません。</translation>
    </message>
    <message>
        <source>%1 %3 in all, of which %2 %3 is still locked by the network: the coins of a payment, its change among them, can be sent 10 blocks after it was mined.</source>
        <translation>合計 %1 %3、そのうち %2 %3 はまだネットワークによってロックされています。支払いのコイン（おつりを含む）は、採掘から 10 ブロック後に送金できます。</translation>
    </message>
    <message>
        <source>%1 %2 sent to this account are not yet in a block: they count once they are.</source>
        <translation>このアカウントに送られた %1 %2 はまだブロックに入っていません。ブロックに入ると残高に加わります。</translation>
    </message>
    <message>
        <source>New swap %1/%2: %3 %1 for %4 %2</source>
        <translation>新しいスワップ %1/%2: %3 %1 と %4 %2</translation>
    </message>
    <message>
        <source>Its server is on %1, not on %2: nothing is read from that server or sent to it.</source>
        <translation>サーバーは %2 ではなく %1 にあります: そのサーバーからは何も読み取らず、何も送信しません。</translation>
    </message>
    <message>
        <source>This account is offline. %1</source>
        <translation>このアカウントはオフラインです。%1</translation>
    </message>
    <message>
        <source>offline: other network</source>
        <translation>オフライン: 別のネットワーク</translation>
    </message>
    <message>
        <source>locked: %1</source>
        <translation>ロック中: %1</translation>
    </message>
    <message>
        <source>pending: +%1</source>
        <translation>保留中: +%1</translation>
    </message>
</context>
<context>
    <name>QuickSwapPageWidget</name>
    <message>
        <source>QUICK SWAP</source>
        <translation>クイックスワップ</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>利用可能:</translation>
    </message>
    <message>
        <source>participate tx fee:</source>
        <translation>参加取引手数料:</translation>
    </message>
    <message>
        <source>redeem tx fee:</source>
        <translation>償還取引手数料:</translation>
    </message>
    <message>
        <source>Total fee:</source>
        <translation>合計手数料:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>レート:</translation>
    </message>
    <message>
        <source>EXCHANGE NOW</source>
        <translation>今すぐ交換</translation>
    </message>
</context>
<context>
    <name>QuotesViewWidget</name>
    <message>
        <source>Market cap:</source>
        <translation>時価総額:</translation>
    </message>
    <message>
        <source>24h vol:</source>
        <translation>24時間出来高:</translation>
    </message>
</context>
<context>
    <name>RestoreOrders</name>
    <message>
        <source>Your previous orders are listed below. Would you like to reinstate any of them?</source>
        <translation>以前の注文が下に表示されています。いずれかを再開しますか?</translation>
    </message>
    <message>
        <source>REINSTATE</source>
        <translation>再開</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>SeedPhraseDialog</name>
    <message>
        <source>To see the seed phrase please enter your wallet password:</source>
        <translation>シードフレーズを見るには、ウォレットのパスワードを入力してください：</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>クリップボードにコピー</translation>
    </message>
</context>
<context>
    <name>SendCoinsDialog</name>
    <message>
        <source>SEND BITCOIN</source>
        <translation>ビットコインを送金</translation>
    </message>
    <message>
        <source>Amount available to send is</source>
        <translation>送金可能な金額</translation>
    </message>
    <message>
        <source>Recipient address:</source>
        <translation>受取人アドレス:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>金額</translation>
    </message>
    <message>
        <source>Equivalent to</source>
        <translation>相当額</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>ネットワーク手数料:</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>続ける</translation>
    </message>
    <message>
        <source>You are sending:</source>
        <translation>送金内容:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>宛先:</translation>
    </message>
    <message>
        <source>Amount :</source>
        <translation>金額:</translation>
    </message>
    <message>
        <source>Transaction Fee:</source>
        <translation>トランザクション手数料:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>合計金額:</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>送金</translation>
    </message>
    <message>
        <source>GOT IT</source>
        <translation>了解</translation>
    </message>
</context>
<context>
    <name>SendConfirmationDialog</name>
    <message>
        <source>Are you sure you want to send</source>
        <translation>本当に送金しますか</translation>
    </message>
    <message>
        <source>to:</source>
        <translation>宛先:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>金額:</translation>
    </message>
    <message>
        <source>Transaction fee:</source>
        <translation>トランザクション手数料:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>合計金額:</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>送金</translation>
    </message>
</context>
<context>
    <name>SettingsGeneralPage</name>
    <message>
        <source>Language</source>
        <translation>言語</translation>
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

ウォレットのアドレス（公開鍵）を以下に示します。どのアドレスでもウォレットへの入金を受け取れます。</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>検索 ...</translation>
    </message>
</context>
<context>
    <name>SettingsPageWidget</name>
    <message>
        <source>GENERAL</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>SECURITY</source>
        <translation>セキュリティ</translation>
    </message>
    <message>
        <source>MY ADDRESSES</source>
        <translation>マイアドレス</translation>
    </message>
</context>
<context>
    <name>SettingsSecPage</name>
    <message>
        <source>***

Password keeps your wallet protected via encryption. Attention is needed when changing your password as this action cannot be undone. Always make sure you have a wallet backup written down and safely stored before you continue.</source>
        <translation>***

パスワードは暗号化によってウォレットを保護します。この操作は元に戻せないため、パスワードの変更には注意してください。続ける前に、ウォレットのバックアップを書き留めて安全に保管していることを必ず確認してください。</translation>
    </message>
    <message>
        <source>PASSWORD:</source>
        <translation>パスワード：</translation>
    </message>
    <message>
        <source>SEED PHRASE:</source>
        <translation>シードフレーズ：</translation>
    </message>
    <message>
        <source>CHANGE</source>
        <translation>変更</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>表示</translation>
    </message>
</context>
<context>
    <name>SideBar</name>
    <message>
        <source>Wallet</source>
        <translation>ウォレット</translation>
    </message>
    <message>
        <source>Quotes</source>
        <translation>相場</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>検索 ...</translation>
    </message>
</context>
<context>
    <name>SwapContract</name>
    <message>
        <source>%1/%2 cannot be swapped: no swap contract is set (&quot;swap-contracts&quot;/&quot;%3&quot; in blockchain-settings.json)</source>
        <translation>%1/%2 はスワップできません：スワップコントラクトが設定されていません（blockchain-settings.json の &quot;swap-contracts&quot;/&quot;%3&quot;）</translation>
    </message>
</context>
<context>
    <name>SwapLog</name>
    <message>
        <source>Maker</source>
        <translation>メイカー</translation>
    </message>
    <message>
        <source>Taker</source>
        <translation>テイカー</translation>
    </message>
    <message>
        <source>fund transaction</source>
        <translation>資金供給取引</translation>
    </message>
    <message>
        <source>fund create transaction</source>
        <translation>スワップ作成取引</translation>
    </message>
    <message>
        <source>fund ERC20 transaction</source>
        <translation>ERC20資金供給取引</translation>
    </message>
    <message>
        <source>fund get asset transaction</source>
        <translation>資産取得取引</translation>
    </message>
    <message>
        <source>deploy transaction</source>
        <translation>デプロイ取引</translation>
    </message>
    <message>
        <source>set ready transaction</source>
        <translation>準備完了取引</translation>
    </message>
    <message>
        <source>redeem transaction</source>
        <translation>償還取引</translation>
    </message>
    <message>
        <source>refund transaction</source>
        <translation>返金取引</translation>
    </message>
    <message>
        <source>cancel transaction</source>
        <translation>キャンセル取引</translation>
    </message>
    <message>
        <source>punish transaction</source>
        <translation>ペナルティ取引</translation>
    </message>
    <message>
        <source>Start swap</source>
        <translation>スワップを開始しました</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Swap created, id: %1</source>
        <translation>スワップを作成しました、ID: %1</translation>
    </message>
    <message>
        <source>Your are %1</source>
        <translation>あなたの役割: %1</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>UTC時刻の確認</translation>
    </message>
    <message>
        <source>UTC time checking successfully passed</source>
        <translation>UTC時刻の確認に合格しました</translation>
    </message>
    <message>
        <source>UTC time checking failed. The time difference is too big.</source>
        <translation>UTC時刻の確認に失敗しました。時刻の差が大きすぎます。</translation>
    </message>
    <message>
        <source>UTC time checking timed out</source>
        <translation>UTC時刻の確認がタイムアウトしました</translation>
    </message>
    <message>
        <source>Invalid data</source>
        <translation>無効なデータ</translation>
    </message>
    <message>
        <source>Communication data set successfully</source>
        <translation>通信データを設定しました</translation>
    </message>
    <message>
        <source>Failed to setup communication data</source>
        <translation>通信データを設定できませんでした</translation>
    </message>
    <message>
        <source>Failed to check balance: %1</source>
        <translation>残高を確認できませんでした: %1</translation>
    </message>
    <message>
        <source>%1 has insufficient funds to complete the swap</source>
        <translation>%1はスワップを完了するのに十分な資金がありません</translation>
    </message>
    <message>
        <source>An error has occurred in the protocol, swap will continue in error mode</source>
        <translation>プロトコルでエラーが発生しました。スワップはエラーモードで続行します</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: %2</source>
        <translation>相手方の%1メッセージを拒否しました: %2</translation>
    </message>
    <message>
        <source>Funds blocking time has expired</source>
        <translation>資金のロック期間が終了しました</translation>
    </message>
    <message>
        <source>Funding is named by another swap</source>
        <translation>この資金供給は別のスワップが指定しています</translation>
    </message>
    <message>
        <source>Locktime of funding expired</source>
        <translation>資金供給のロック時間が終了しました</translation>
    </message>
    <message>
        <source>Waiting for cancellation</source>
        <translation>キャンセルを待機中</translation>
    </message>
    <message>
        <source>Secret exchange completed</source>
        <translation>シークレットの交換が完了しました</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the redeem transaction</source>
        <translation>償還取引のアダプター署名を検証できませんでした</translation>
    </message>
    <message>
        <source>The secret taken from the contract does not spend the shared Monero wallet</source>
        <translation>コントラクトから取得したシークレットでは共有Moneroウォレットを使用できません</translation>
    </message>
    <message>
        <source>The fund transaction was never published</source>
        <translation>資金供給取引は公開されませんでした</translation>
    </message>
    <message>
        <source>The swap failed before its fund transaction was sent</source>
        <translation>資金供給取引を送信する前にスワップが失敗しました</translation>
    </message>
    <message>
        <source>No funding transaction can be mined any more</source>
        <translation>資金供給取引はもう採掘されません</translation>
    </message>
    <message>
        <source>Funding transaction can no longer be mined, txid: %1</source>
        <translation>資金供給取引はもう採掘されません、txid: %1</translation>
    </message>
    <message>
        <source>Funding transaction mined after all, txid: %1</source>
        <translation>資金供給取引は結局採掘されました、txid: %1</translation>
    </message>
    <message>
        <source>Transaction mined after all, txid: %1</source>
        <translation>取引は結局採掘されました、txid: %1</translation>
    </message>
    <message>
        <source>Failed to send punish transaction (inputs missing or spent)</source>
        <translation>ペナルティ取引を送信できませんでした（入力が見つからないか使用済みです）</translation>
    </message>
    <message>
        <source>Failed to send refund transaction (inputs missing or spent)</source>
        <translation>返金取引を送信できませんでした（入力が見つからないか使用済みです）</translation>
    </message>
    <message>
        <source>Deploy transaction failed</source>
        <translation>デプロイ取引が失敗しました</translation>
    </message>
    <message>
        <source>Fund transaction failed</source>
        <translation>資金供給取引が失敗しました</translation>
    </message>
    <message>
        <source>Redeem transaction failed</source>
        <translation>償還取引が失敗しました</translation>
    </message>
    <message>
        <source>Refund transaction failed</source>
        <translation>返金取引が失敗しました</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a redeem transaction.</source>
        <translation>償還取引の有無をブロックチェーンで自動的に確認しました。</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a refund transaction.</source>
        <translation>返金取引の有無をブロックチェーンで自動的に確認しました。</translation>
    </message>
    <message>
        <source>Error while funding</source>
        <translation>資金供給中にエラーが発生しました</translation>
    </message>
    <message>
        <source>Error while redeeming</source>
        <translation>償還中にエラーが発生しました</translation>
    </message>
    <message>
        <source>Error while refunding</source>
        <translation>返金中にエラーが発生しました</translation>
    </message>
    <message>
        <source>%1 funding completed</source>
        <translation>%1: 資金供給が完了しました</translation>
    </message>
    <message>
        <source>%1 set ready completed</source>
        <translation>%1: 準備完了の設定が完了しました</translation>
    </message>
    <message>
        <source>%1 redeeming completed</source>
        <translation>%1: 償還が完了しました</translation>
    </message>
    <message>
        <source>%1 refunding completed</source>
        <translation>%1: 返金が完了しました</translation>
    </message>
    <message>
        <source>%1 canceling completed</source>
        <translation>%1: キャンセルが完了しました</translation>
    </message>
    <message>
        <source>%1 funding error</source>
        <translation>%1: 資金供給エラー</translation>
    </message>
    <message>
        <source>%1 set ready error</source>
        <translation>%1: 準備完了の設定エラー</translation>
    </message>
    <message>
        <source>%1 redeeming error</source>
        <translation>%1: 償還エラー</translation>
    </message>
    <message>
        <source>%1 refunding error</source>
        <translation>%1: 返金エラー</translation>
    </message>
    <message>
        <source>%1 redeem error</source>
        <translation>%1: 償還エラー</translation>
    </message>
    <message>
        <source>%1 refund error</source>
        <translation>%1: 返金エラー</translation>
    </message>
    <message>
        <source>%1 sent his secret</source>
        <translation>%1がシークレットを送信しました</translation>
    </message>
    <message>
        <source>%1 received secret</source>
        <translation>%1がシークレットを受信しました</translation>
    </message>
    <message>
        <source>%1 verified secret</source>
        <translation>%1がシークレットを検証しました</translation>
    </message>
    <message>
        <source>%1 not verified secret</source>
        <translation>%1はシークレットを検証できませんでした</translation>
    </message>
    <message>
        <source>%1 extracted secrets successfully</source>
        <translation>%1がシークレットを取り出しました</translation>
    </message>
    <message>
        <source>%1 extracted keys successfully</source>
        <translation>%1が鍵を取り出しました</translation>
    </message>
    <message>
        <source>%1 did not complete the refund on time</source>
        <translation>%1は期限内に返金を完了しませんでした</translation>
    </message>
    <message>
        <source>%1 contract is already spent</source>
        <translation>%1: コントラクトは使用済みです</translation>
    </message>
    <message>
        <source>%1 fund transaction has another lock time than agreed</source>
        <translation>%1: 資金供給取引のロック時間が合意と異なります</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: too little of the first lock is left for it to be mined ahead of the cancel</source>
        <translation>%1: 償還取引は送信されませんでした: キャンセルより先に採掘されるだけの最初のロック時間が残っていません</translation>
    </message>
    <message>
        <source>%1 redeem transaction not mined before the first lock passed: canceling</source>
        <translation>%1: 償還取引は最初のロック終了前に採掘されませんでした: キャンセルします</translation>
    </message>
    <message>
        <source>%1 redeem transaction mined ahead of the cancel, txid: %2</source>
        <translation>%1: 償還取引はキャンセルより先に採掘されました、txid: %2</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: %2</source>
        <translation>%1: 償還取引は送信されませんでした: %2</translation>
    </message>
    <message>
        <source>%1 %2 dropped: its input was spent by another transaction</source>
        <translation>%1: %2は破棄されました: その入力は別の取引で使用されました</translation>
    </message>
    <message>
        <source>%1 %2 broadcast, txid: %3</source>
        <translation>%1: %2を送信しました、txid: %3</translation>
    </message>
    <message>
        <source>%1 %2 confirmed, confirmations count: %3</source>
        <translation>%1: %2が承認されました、承認数: %3</translation>
    </message>
    <message>
        <source>%1 %2 verified</source>
        <translation>%1: %2を検証しました</translation>
    </message>
    <message>
        <source>%1 %2 not verified</source>
        <translation>%1: %2を検証できませんでした</translation>
    </message>
    <message>
        <source>%1 %2 failed</source>
        <translation>%1: %2が失敗しました</translation>
    </message>
    <message>
        <source>contract address</source>
        <translation>コントラクトアドレス</translation>
    </message>
    <message>
        <source>contract swap id</source>
        <translation>コントラクト内のスワップID</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>償還取引は何も移動しませんでした: コントラクトはまだ価値を保持しています、txid: %1</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>償還取引は何も移動しませんでした: コントラクトは既に支払い済みでした、txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>返金取引は何も移動しませんでした: コントラクトはまだ価値を保持しています、txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>返金取引は何も移動しませんでした: コントラクトは既に支払い済みでした、txid: %1</translation>
    </message>
    <message>
        <source>The %1 was replaced with one paying a higher fee, txid: %2</source>
        <translation>%1は、より高い手数料を支払う取引に置き換えられました、txid: %2</translation>
    </message>
    <message>
        <source>The %1 waits unconfirmed: a child paying a higher fee was sent, txid: %2</source>
        <translation>%1は未承認のままです: より高い手数料を支払う子取引を送信しました、txid: %2</translation>
    </message>
    <message>
        <source>Fee held at the cap of %1 sat, below the %2 sat the chain asks: the %3 may wait</source>
        <translation>手数料を上限の%1 satに抑えました（チェーンが求める%2 satより低い）: %3は遅れる可能性があります</translation>
    </message>
    <message>
        <source>Nonce gap before the %1 at nonce %2 filled at nonce %3, txid: %4</source>
        <translation>%1（nonce %2）の前のnonceの欠番をnonce %3で埋めました、txid: %4</translation>
    </message>
    <message>
        <source>This version cannot run the step &quot;%1&quot; of a Monero swap; nothing was locked</source>
        <translation>このバージョンはMoneroスワップのステップ「%1」を実行できません。何もロックされていません</translation>
    </message>
    <message>
        <source>Counterparty&apos;s lock is already spent: nothing was locked against it</source>
        <translation>相手方のロックはすでに使われています。それに対しては何もロックしていません</translation>
    </message>
    <message>
        <source>The swap setup timed out before anything was locked</source>
        <translation>何もロックされる前にスワップの準備が時間切れになりました</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message has no known status</source>
        <translation>相手方の%1メッセージの状態が不明です</translation>
    </message>
    <message>
        <source>Swap ended before anything was locked: %1</source>
        <translation>何もロックされる前にスワップが終了しました: %1</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: its data is not readable</source>
        <translation>相手方の%1メッセージを拒否しました: データを読み取れません</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions verified</source>
        <translation>%1: デプロイ取引と資金供給取引を検証しました</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions not verified</source>
        <translation>%1: デプロイ取引と資金供給取引を検証できませんでした</translation>
    </message>
    <message>
        <source>%1 punishing completed</source>
        <translation>%1: ペナルティが完了しました</translation>
    </message>
    <message>
        <source>Locktime check failed</source>
        <translation>ロック時間の確認に失敗しました</translation>
    </message>
    <message>
        <source>Relative locktime check failed</source>
        <translation>相対ロック時間の確認に失敗しました</translation>
    </message>
    <message>
        <source>Secret hash check failed</source>
        <translation>シークレットハッシュの確認に失敗しました</translation>
    </message>
    <message>
        <source>Identity check failed</source>
        <translation>本人確認に失敗しました</translation>
    </message>
    <message>
        <source>Invalid DLEQ proof</source>
        <translation>無効なDLEQ証明</translation>
    </message>
    <message>
        <source>Secret hash is used by another swap</source>
        <translation>このシークレットハッシュは別のスワップが使用しています</translation>
    </message>
    <message>
        <source>Swap refused before anything was locked, a fee is out of bounds: %1</source>
        <translation>何もロックされる前にスワップを拒否しました。手数料が範囲外です: %1</translation>
    </message>
    <message>
        <source>Invalid outputs of the fund transaction</source>
        <translation>資金供給取引の出力が無効です</translation>
    </message>
    <message>
        <source>Invalid cancel transaction</source>
        <translation>キャンセル取引が無効です</translation>
    </message>
    <message>
        <source>Invalid inputs of the cancel transaction</source>
        <translation>キャンセル取引の入力が無効です</translation>
    </message>
    <message>
        <source>Invalid outputs of the cancel transaction</source>
        <translation>キャンセル取引の出力が無効です</translation>
    </message>
    <message>
        <source>Invalid amount of the cancel transaction</source>
        <translation>キャンセル取引の金額が無効です</translation>
    </message>
    <message>
        <source>Invalid endorsement of the cancel transaction</source>
        <translation>キャンセル取引の承認署名が無効です</translation>
    </message>
    <message>
        <source>Invalid signature of the cancel transaction</source>
        <translation>キャンセル取引の署名が無効です</translation>
    </message>
    <message>
        <source>Invalid refund transaction</source>
        <translation>返金取引が無効です</translation>
    </message>
    <message>
        <source>Invalid inputs of the refund transaction</source>
        <translation>返金取引の入力が無効です</translation>
    </message>
    <message>
        <source>Invalid amount of the refund transaction</source>
        <translation>返金取引の金額が無効です</translation>
    </message>
    <message>
        <source>Failed to sign cancel transaction</source>
        <translation>キャンセル取引に署名できませんでした</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the refund transaction</source>
        <translation>返金取引のアダプター署名を検証できませんでした</translation>
    </message>
    <message>
        <source>Fund create transaction failed</source>
        <translation>スワップ作成取引が失敗しました</translation>
    </message>
    <message>
        <source>Fund ERC20 transaction failed</source>
        <translation>ERC20資金供給取引が失敗しました</translation>
    </message>
    <message>
        <source>Fund get asset transaction failed</source>
        <translation>資産取得取引が失敗しました</translation>
    </message>
    <message>
        <source>Set ready transaction failed</source>
        <translation>準備完了取引が失敗しました</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a set ready transaction.</source>
        <translation>準備完了取引の有無をブロックチェーンで自動的に確認しました。</translation>
    </message>
    <message>
        <source>Error while the secret exchange</source>
        <translation>シークレットの交換中にエラーが発生しました</translation>
    </message>
    <message>
        <source>%1 contract is no longer on the chain: a reorganisation took its funding back, and no redeem of it can be mined</source>
        <translation>%1 のコントラクトはもうチェーン上にありません: 再編成によりその入金が取り消され、その償還はマイニングされません</translation>
    </message>
    <message>
        <source>%1 lock is no longer on the chain: a reorganisation took it back and spent its inputs elsewhere, and nothing of this swap can be redeemed, cancelled or refunded from it</source>
        <translation>%1 のロックはもうチェーン上にありません: 再編成によりロックが取り消され、その入力は別の場所で使われたため、このスワップではそこから償還・キャンセル・返金のいずれもできません</translation>
    </message>
    <message>
        <source>The block holding transaction %1 changed; its lock now counts from %2</source>
        <translation>トランザクション %1 を含むブロックが変わりました。そのロックは %2 から数えます</translation>
    </message>
    <message>
        <source>%1 fund transaction can never be mined: its inputs are no longer on the chain</source>
        <translation>%1: 資金供給取引は決してブロックに取り込まれません: その入力はもうチェーン上にありません</translation>
    </message>
    <message>
        <source>Server %1 did not show transaction %2, which server %3 lists</source>
        <translation>サーバー %1 はトランザクション %2 を示しませんでしたが、サーバー %3 には記載されています</translation>
    </message>
</context>
<context>
    <name>SwapProgress</name>
    <message>
        <source>Initialization</source>
        <translation>初期化</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>UTC時刻の確認</translation>
    </message>
    <message>
        <source>Balance checking</source>
        <translation>残高の確認</translation>
    </message>
    <message>
        <source>Prepare transactions</source>
        <translation>取引の準備</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Deploying</source>
        <translation>デプロイ中</translation>
    </message>
    <message>
        <source>Funding</source>
        <translation>資金供給中</translation>
    </message>
    <message>
        <source>Get asset</source>
        <translation>資産の取得</translation>
    </message>
    <message>
        <source>Transfer ERC20</source>
        <translation>ERC20の送金</translation>
    </message>
    <message>
        <source>Secret exchange</source>
        <translation>シークレットの交換</translation>
    </message>
    <message>
        <source>Secrets exchange</source>
        <translation>シークレットの交換</translation>
    </message>
    <message>
        <source>Set ready</source>
        <translation>準備完了の設定</translation>
    </message>
    <message>
        <source>Ready setting</source>
        <translation>準備完了を設定中</translation>
    </message>
    <message>
        <source>Waiting for readiness</source>
        <translation>準備完了を待機中</translation>
    </message>
    <message>
        <source>Redeeming</source>
        <translation>償還中</translation>
    </message>
    <message>
        <source>Refunding</source>
        <translation>返金中</translation>
    </message>
    <message>
        <source>Canceling</source>
        <translation>キャンセル中</translation>
    </message>
    <message>
        <source>Punishing</source>
        <translation>ペナルティ中</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
</context>
<context>
    <name>velkor::models::NotificationsTableModel</name>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>情報</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>テキスト</translation>
    </message>
</context>
<context>
    <name>velkor::models::OrdersTableModel</name>
    <message>
        <source>Limit</source>
        <translation>指値</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>変動</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
</context>
<context>
    <name>velkor::models::SwapsTableModel</name>
    <message>
        <source>From</source>
        <translation>送信元</translation>
    </message>
    <message>
        <source>To</source>
        <translation>送信先</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>価格</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状態</translation>
    </message>
</context>
<context>
    <name>velkor::models::TransactionsHistoryTableModel</name>
    <message>
        <source>Not mined</source>
        <translation>未承認</translation>
    </message>
    <message>
        <source>Swap contract call</source>
        <translation>スワップコントラクトの呼び出し</translation>
    </message>
    <message>
        <source>A call of a swap&apos;s contract: it moves no %1, only its network fee is paid.</source>
        <translation>スワップのコントラクトの呼び出しです。%1 は移動せず、ネットワーク手数料のみが支払われます。</translation>
    </message>
</context>
</TS>
