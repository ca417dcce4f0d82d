<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk_UA">
<context>
    <name>AppData</name>
    <message>
        <source>file system is not initialilzed</source>
        <translation>файлову систему не ініціалізовано</translation>
    </message>
    <message>
        <source>wallet data file not exists</source>
        <translation>файл даних гаманця не існує</translation>
    </message>
    <message>
        <source>failed to open wallet data file</source>
        <translation>не вдалося відкрити файл даних гаманця</translation>
    </message>
    <message>
        <source>failed to unpack wallet data</source>
        <translation>не вдалося розпакувати дані гаманця</translation>
    </message>
    <message>
        <source>invalid password</source>
        <translation>неправильний пароль</translation>
    </message>
    <message>
        <source>failed to update wallet data file</source>
        <translation>не вдалося оновити файл даних гаманця</translation>
    </message>
    <message>
        <source>wallet data file is damaged</source>
        <translation>файл даних гаманця пошкоджено</translation>
    </message>
    <message>
        <source>not enough memory to open wallet data file</source>
        <translation>недостатньо пам’яті, щоб відкрити файл даних гаманця</translation>
    </message>
</context>
<context>
    <name>CurControlWidget</name>
    <message>
        <source>Are you sure you want to rescan the %1 blockchain? This may take a long time.</source>
        <translation>Ви впевнені, що хочете повторно просканувати блокчейн %1? Це може тривати довго.</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>УВАГА</translation>
    </message>
    <message>
        <source>RESCAN</source>
        <translation>ПЕРЕСКАНУВАТИ</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>СКАСУВАТИ</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Надіслати</translation>
    </message>
</context>
<context>
    <name>CurDepositeWidget</name>
    <message>
        <source>COPIED!</source>
        <translation>СКОПІЙОВАНО!</translation>
    </message>
    <message>
        <source>COPY</source>
        <translation>КОПІЮВАТИ</translation>
    </message>
    <message>
        <source>Your %1 public address:</source>
        <translation>Ваша публічна адреса %1:</translation>
    </message>
</context>
<context>
    <name>ExchangePageWidget</name>
    <message>
        <source>TRADE</source>
        <translation>ТОРГІВЛЯ</translation>
    </message>
</context>
<context>
    <name>ExchangeTradePage</name>
    <message>
        <source>Connecting to P2P mesh...</source>
        <translation>Підключення до P2P-мережі...</translation>
    </message>
    <message>
        <source>Connected to P2P mesh</source>
        <translation>Підключено до P2P-мережі</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>Доступно:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Кількість</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Разом</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Maximum amount is 100% minus on-chain fees&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Максимальна сума — 100% за вирахуванням комісій мережі&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Додатково</translation>
    </message>
    <message>
        <source>Lot Size</source>
        <translation>Розмір лота</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Determines how your order is divided into multiple orders in the order book. Optimized setting minimizes the number of orders, reducing total miner fees, as each fill requires a miner fee. Optimized is perfect for keeping costs low and should not be changed for most traders. Experienced users can customize lot size to fit their specific trading strategy.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Визначає, як ваш ордер ділиться на кілька ордерів у книзі ордерів. Optimized зменшує кількість ордерів і загальні комісії майнерам, адже кожне виконання потребує комісії. Optimized допомагає знизити витрати, і більшості трейдерів не варто його змінювати. Досвідчені користувачі можуть налаштувати розмір лота під свою стратегію.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>BUY</source>
        <translation>КУПИТИ</translation>
    </message>
    <message>
        <source>SELL</source>
        <translation>ПРОДАТИ</translation>
    </message>
    <message>
        <source>ORDER BOOK</source>
        <translation>КНИГА ОРДЕРІВ</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - buy orders with potential to match your sell order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - sell orders with potential to match your buy order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - orders that can not match with your order due to lot size restrictions.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - ордери на купівлю, що можуть збігтися з вашим ордером на продаж.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - ордери на продаж, що можуть збігтися з вашим ордером на купівлю.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - ордери, що не можуть збігтися з вашим через розмір лота.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Market Price - </source>
        <translation>Ринкова ціна - </translation>
    </message>
    <message>
        <source>ACTIVE ORDERS</source>
        <translation>АКТИВНІ ОРДЕРИ</translation>
    </message>
    <message>
        <source>No active orders yet</source>
        <translation>Активних ордерів поки немає</translation>
    </message>
    <message>
        <source>SWAPS IN PROGRESS</source>
        <translation>СВОПИ В ПРОЦЕСІ</translation>
    </message>
    <message>
        <source>No swaps in progress yet</source>
        <translation>Свопів у процесі поки немає</translation>
    </message>
    <message>
        <source>RECENT SWAPS</source>
        <translation>НЕЩОДАВНІ СВОПИ</translation>
    </message>
    <message>
        <source>No recent swaps yet</source>
        <translation>Нещодавніх свопів поки немає</translation>
    </message>
    <message>
        <source>min </source>
        <translation>мін. </translation>
    </message>
    <message>
        <source>BUY %1</source>
        <translation>КУПИТИ %1</translation>
    </message>
    <message>
        <source>SELL %1</source>
        <translation>ПРОДАТИ %1</translation>
    </message>
    <message>
        <source>Invalid price or percent</source>
        <translation>Невірна ціна або відсоток</translation>
    </message>
    <message>
        <source>Invalid lot</source>
        <translation>Невірний лот</translation>
    </message>
    <message>
        <source>Failed to determine lot size</source>
        <translation>Не вдалося визначити розмір лота</translation>
    </message>
    <message>
        <source>The entered amount cannot be divided into lots</source>
        <translation>Введену кількість не можна поділити на лоти</translation>
    </message>
    <message>
        <source>No orders selected</source>
        <translation>Ордери не вибрано</translation>
    </message>
    <message>
        <source>Placing order...</source>
        <translation>Розміщення ордера...</translation>
    </message>
    <message>
        <source>Send as multiple orders to minimize blockchain fees</source>
        <translation>Надіслати кількома ордерами, щоб зменшити комісії блокчейну</translation>
    </message>
    <message>
        <source>User defined lot size %1</source>
        <translation>Розмір лота, заданий користувачем: %1</translation>
    </message>
    <message>
        <source>Insufficient funds: available - %1 %2, required - %3 %4</source>
        <translation>Недостатньо коштів: доступно - %1 %2, потрібно - %3 %4</translation>
    </message>
    <message>
        <source>Client is not connected</source>
        <translation>Клієнт не підключений</translation>
    </message>
    <message>
        <source>Placing orders...</source>
        <translation>Розміщення ордерів...</translation>
    </message>
    <message>
        <source>Failed to place orders</source>
        <translation>Не вдалося розмістити ордери</translation>
    </message>
    <message>
        <source>Canceling order...</source>
        <translation>Скасування ордера...</translation>
    </message>
    <message>
        <source>Failed to cancel order</source>
        <translation>Не вдалося скасувати ордер</translation>
    </message>
    <message>
        <source>Orders placed</source>
        <translation>Ордери розміщено</translation>
    </message>
    <message>
        <source>Orders canceled</source>
        <translation>Ордери скасовано</translation>
    </message>
    <message>
        <source>Orders sending timeout exceeded. Continue waiting?</source>
        <translation>Час надсилання ордерів вичерпано. Чекати далі?</translation>
    </message>
    <message>
        <source>Failed to publish orders</source>
        <translation>Не вдалося опублікувати ордери</translation>
    </message>
    <message>
        <source>Order canceling timeout exceeded. Continue waiting?</source>
        <translation>Час скасування ордера вичерпано. Чекати далі?</translation>
    </message>
    <message>
        <source>Some orders with %1 were automatically deleted due to insufficient balance</source>
        <translation>Деякі ордери з %1 автоматично видалено через нестачу коштів</translation>
    </message>
    <message>
        <source>The P2P network cannot be reached: too few of its nodes answer.
Trading waits for the network; deposits, balances and settings can be used meanwhile.
Check the internet connection and the bootstrap nodes (&quot;bootstrap-nodes&quot; in config.json).</source>
        <translation>Мережа P2P недоступна: відповідає надто мало її вузлів.
Торгівля чекає на мережу; тим часом можна користуватися поповненням, балансами та налаштуваннями.
Перевірте підключення до інтернету та початкові вузли (&quot;bootstrap-nodes&quot; у config.json).</translation>
    </message>
    <message>
        <source>The P2P relay of this program could not start: %1
It tries again by itself. Trading waits for it; deposits, balances and settings can be used meanwhile.</source>
        <translation>P2P-ретранслятор цієї програми не зміг запуститися: %1
Він сам спробує знову. Торгівля чекає на нього; тим часом можна користуватися поповненням, балансами та налаштуваннями.</translation>
    </message>
    <message>
        <source>The balance of %1 is not known yet</source>
        <translation>Баланс %1 ще не відомий</translation>
    </message>
    <message>
        <source>the %1 server does not answer</source>
        <translation>сервер %1 не відповідає</translation>
    </message>
    <message>
        <source>the %1 server cannot be reached (%2)</source>
        <translation>сервер %1 недоступний (%2)</translation>
    </message>
    <message>
        <source>The network fee is still being estimated: try again in a moment</source>
        <translation>Комісія мережі ще розраховується: спробуйте трохи пізніше</translation>
    </message>
    <message>
        <source>The network fee is unknown: %1</source>
        <translation>Комісія мережі невідома: %1</translation>
    </message>
    <message>
        <source>No spot price yet: a floating price needs market data, a fixed one does not</source>
        <translation>Ринкової ціни ще немає: плаваючій ціні потрібні ринкові дані, фіксованій — ні</translation>
    </message>
    <message>
        <source>Enter a valid limit price</source>
        <translation>Введіть правильну лімітну ціну</translation>
    </message>
    <message>
        <source>Enter a valid amount</source>
        <translation>Введіть правильну кількість</translation>
    </message>
    <message>
        <source>Enter a valid total</source>
        <translation>Введіть правильну суму</translation>
    </message>
    <message>
        <source>The pair&apos;s base asset is unknown</source>
        <translation>Базовий актив пари невідомий</translation>
    </message>
    <message>
        <source>The pair&apos;s quote asset is unknown</source>
        <translation>Котируваний актив пари невідомий</translation>
    </message>
    <message>
        <source>The %1 balance is not known yet</source>
        <translation>Баланс %1 ще невідомий</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot; as an amount: use digits and one point, such as 0.05</source>
        <translation>«%1» не читається як кількість: використовуйте цифри й одну крапку, наприклад 0.05</translation>
    </message>
    <message>
        <source>Below the minimum order of %1 %2</source>
        <translation>Менше за мінімальний ордер %1 %2</translation>
    </message>
    <message>
        <source>Not a whole number of lots: use a multiple of %1 %2</source>
        <translation>Не ціле число лотів: вкажіть кількість, кратну %1 %2</translation>
    </message>
    <message>
        <source>The total is below the minimum of %1 %2</source>
        <translation>Сума менша за мінімальну: %1 %2</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2</source>
        <translation>Більше за ваш баланс %1 %2</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2 once the network fee of %3 %2 is added</source>
        <translation>Більше за ваш баланс %1 %2 з урахуванням мережевої комісії %3 %2</translation>
    </message>
</context>
<context>
    <name>HistoryPageWidget</name>
    <message>
        <source>ORDERS</source>
        <translation>ОРДЕРИ</translation>
    </message>
    <message>
        <source>TRANSACTIONS</source>
        <translation>ТРАНЗАКЦІЇ</translation>
    </message>
    <message>
        <source>NOTIFICATIONS</source>
        <translation>СПОВІЩЕННЯ</translation>
    </message>
    <message>
        <source>Orders Log</source>
        <translation>Журнал ордерів</translation>
    </message>
    <message>
        <source>Transactions Log</source>
        <translation>Журнал транзакцій</translation>
    </message>
    <message>
        <source>No transactions yet</source>
        <translation>Транзакцій ще немає</translation>
    </message>
    <message>
        <source>Notification Log</source>
        <translation>Журнал сповіщень</translation>
    </message>
    <message>
        <source>No notifications yet</source>
        <translation>Сповіщень ще немає</translation>
    </message>
</context>
<context>
    <name>InitUIWidget</name>
    <message>
        <source>NEW WALLET</source>
        <translation>НОВИЙ ГАМАНЕЦЬ</translation>
    </message>
    <message>
        <source>RESTORE WALLET</source>
        <translation>ВІДНОВИТИ ГАМАНЕЦЬ</translation>
    </message>
    <message>
        <source>SET PASSWORD</source>
        <translation>ВСТАНОВИТИ ПАРОЛЬ</translation>
    </message>
    <message>
        <source>BACK</source>
        <translation>НАЗАД</translation>
    </message>
    <message>
        <source>Write down your 24 word Recovery Seed and keep it in a secure place. It can be used to restore your wallet.</source>
        <translation>Запишіть 24 слова вашої сід-фрази та зберігайте їх у надійному місці. За їх допомогою можна відновити ваш гаманець.</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>КОПІЮВАТИ В БУФЕР ОБМІНУ</translation>
    </message>
    <message>
        <source>CREATE WALLET</source>
        <translation>СТВОРИТИ ГАМАНЕЦЬ</translation>
    </message>
    <message>
        <source>OPEN WALLET</source>
        <translation>ВІДКРИТИ ГАМАНЕЦЬ</translation>
    </message>
    <message>
        <source>CREATE NEW WALLET</source>
        <translation>СТВОРИТИ НОВИЙ ГАМАНЕЦЬ</translation>
    </message>
    <message>
        <source>Input your mnemonic words</source>
        <translation>Введіть слова вашої сід-фрази</translation>
    </message>
    <message>
        <source>RESTORE</source>
        <translation>ВІДНОВИТИ</translation>
    </message>
</context>
<context>
    <name>KeysHeadWidget</name>
    <message>
        <source>All assets:</source>
        <translation>Усі активи:</translation>
    </message>
    <message>
        <source>Asset:</source>
        <translation>Актив:</translation>
    </message>
    <message>
        <source>Public address:</source>
        <translation>Публічна адреса:</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quick Swap</source>
        <translation>Швидкий своп</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>Біржа</translation>
    </message>
    <message>
        <source>Direct OTC</source>
        <translation>Прямий OTC</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Історія</translation>
    </message>
</context>
<context>
    <name>MessageBoxDialog</name>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>СКАСУВАТИ</translation>
    </message>
</context>
<context>
    <name>OrderOptimization</name>
    <message>
        <source>On-chain Order</source>
        <translation>Ордер у блокчейні</translation>
    </message>
    <message>
        <source>Breakdown</source>
        <translation>Розбивка</translation>
    </message>
    <message>
        <source>Max Fills</source>
        <translation>Макс. виконань</translation>
    </message>
    <message>
        <source>Fee</source>
        <translation>Комісія</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>НАДІСЛАТИ</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>СКАСУВАТИ</translation>
    </message>
</context>
<context>
    <name>PriceWidget</name>
    <message>
        <source>Fixed</source>
        <translation>Фікс.</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>Плав.</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fixed – Order at a fixed price limit.&lt;/p&gt;&lt;p&gt;Floating – Order at a constantly changing % of spot price limit.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Фікс. – ордер із фіксованою граничною ціною.&lt;/p&gt;&lt;p&gt;Плав. – ордер із межею, що змінюється як % від спотової ціни.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Limit Price</source>
        <translation>Лімітна ціна</translation>
    </message>
    <message>
        <source>Price Offset</source>
        <translation>Зміщення ціни</translation>
    </message>
    <message>
        <source>Current Spot</source>
        <translation>Поточний спот</translation>
    </message>
</context>
<context>
    <name>ProgressBar</name>
    <message>
        <source>Cancel</source>
        <translation>Скасувати</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>Повторіть пароль</translation>
    </message>
    <message>
        <source>Failed to get wallet mnemonic!</source>
        <translation>Не вдалося отримати сід-фразу гаманця!</translation>
    </message>
    <message>
        <source>Updating database, please wait...</source>
        <translation>Оновлення бази даних, зачекайте...</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>ПОМИЛКА</translation>
    </message>
    <message>
        <source>Failed to create or update database</source>
        <translation>Не вдалося створити або оновити базу даних</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>ЗАКРИТИ</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts, and freeze ongoing swaps!</source>
        <translation>Ваші ордери буде прибрано з книги ордерів до перезапуску Quorvex, а поточні свопи буде призупинено!</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts!</source>
        <translation>Ваші ордери буде прибрано з книги ордерів до перезапуску Quorvex!</translation>
    </message>
    <message>
        <source>This will freeze your ongoing swaps!</source>
        <translation>Ваші поточні свопи буде призупинено!</translation>
    </message>
    <message>
        <source>Are you sure you want to close Quorvex?</source>
        <translation>Ви впевнені, що хочете закрити Quorvex?</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>ПОПЕРЕДЖЕННЯ</translation>
    </message>
    <message>
        <source>LEAVE IT OPEN</source>
        <translation>НЕ ЗАКРИВАТИ</translation>
    </message>
    <message>
        <source>CLOSE ANYWAY</source>
        <translation>ВСЕ ОДНО ЗАКРИТИ</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Увага!</translation>
    </message>
    <message>
        <source>Please complete the wallet migration by entering the current wallet password. If you don&apos;t do this, you will be asked for the current wallet password again at the next startup to try to complete the migration. Do you want to continue the wallet migration?</source>
        <translation>Завершіть перенесення гаманця, ввівши пароль поточного гаманця. Якщо ви цього не зробите, під час наступного запуску пароль поточного гаманця буде запитано знову, щоб завершити перенесення. Продовжити перенесення гаманця?</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>ПРОДОВЖИТИ</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>СКАСУВАТИ</translation>
    </message>
    <message>
        <source>Make sure that you have a backup of your 24 words seed phrase</source>
        <translation>Переконайтеся, що у вас є резервна копія 24 слів вашої сід-фрази</translation>
    </message>
    <message>
        <source>Enter mnemonic!</source>
        <translation>Введіть сід-фразу!</translation>
    </message>
    <message>
        <source>Invalid mnemonic!</source>
        <translation>Неправильна сід-фраза!</translation>
    </message>
    <message>
        <source>Word %1, &quot;%2&quot;, is not in the word list.</source>
        <translation>Слово %1, «%2», відсутнє у списку слів.</translation>
    </message>
    <message>
        <source>Enter password!</source>
        <translation>Введіть пароль!</translation>
    </message>
    <message>
        <source>The password must be at least 8 characters!</source>
        <translation>Пароль має містити щонайменше 8 символів!</translation>
    </message>
    <message>
        <source>Password is mismatch!</source>
        <translation>Паролі не збігаються!</translation>
    </message>
    <message>
        <source>Failed to create wallet data file!</source>
        <translation>Не вдалося створити файл даних гаманця!</translation>
    </message>
    <message>
        <source>Failed to load wallet data: %1</source>
        <translation>Не вдалося завантажити дані гаманця: %1</translation>
    </message>
    <message>
        <source>Mnemonics do not match (probably a collision)</source>
        <translation>Сід-фрази не збігаються (ймовірно, колізія)</translation>
    </message>
    <message>
        <source>Failed to save wallets data!</source>
        <translation>Не вдалося зберегти список гаманців!</translation>
    </message>
    <message>
        <source>Failed to set wallet mnemonic!</source>
        <translation>Не вдалося зберегти сід-фразу гаманця!</translation>
    </message>
    <message>
        <source>Failed to generate entropy!</source>
        <translation>Не вдалося згенерувати ентропію!</translation>
    </message>
    <message>
        <source>Wallet already exists, try again (probably a collision)</source>
        <translation>Гаманець уже існує, спробуйте ще раз (ймовірно, колізія)</translation>
    </message>
    <message>
        <source>Seed phrase copied</source>
        <translation>Сід-фразу скопійовано</translation>
    </message>
    <message>
        <source>Wallet migration failed!</source>
        <translation>Не вдалося перенести гаманець!</translation>
    </message>
    <message>
        <source>Wallet migration failed: %1</source>
        <translation>Не вдалося перенести гаманець: %1</translation>
    </message>
    <message>
        <source>Previously opened wallet not found!</source>
        <translation>Раніше відкритий гаманець не знайдено!</translation>
    </message>
    <message>
        <source>Wallet not found!</source>
        <translation>Гаманець не знайдено!</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>Скопійовано в буфер обміну</translation>
    </message>
    <message>
        <source>Invalid password!</source>
        <translation>Неправильний пароль!</translation>
    </message>
    <message>
        <source>Configuration changes saved</source>
        <translation>Зміни налаштувань збережено</translation>
    </message>
    <message>
        <source>Failed to save configuration changes!</source>
        <translation>Не вдалося зберегти зміни налаштувань!</translation>
    </message>
    <message>
        <source>Enter old password!</source>
        <translation>Введіть старий пароль!</translation>
    </message>
    <message>
        <source>Enter new password!</source>
        <translation>Введіть новий пароль!</translation>
    </message>
    <message>
        <source>Enter new repeated password!</source>
        <translation>Повторіть новий пароль!</translation>
    </message>
    <message>
        <source>Password changed!</source>
        <translation>Пароль змінено!</translation>
    </message>
    <message>
        <source>Failed to change password: the wallet file could not be written!</source>
        <translation>Пароль не змінено: не вдалося записати файл гаманця!</translation>
    </message>
    <message>
        <source>Failed to change password: invalid old password!</source>
        <translation>Пароль не змінено: неправильний старий пароль!</translation>
    </message>
    <message>
        <source>Seed phrase</source>
        <translation>Сід-фраза</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>Старий пароль</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Новий пароль</translation>
    </message>
    <message>
        <source>Repeated new password</source>
        <translation>Повтор нового пароля</translation>
    </message>
    <message>
        <source>Native</source>
        <translation>Нативний</translation>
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
        <translation>Назва: %1
Код: %2
Символ: %3
Тип токена: %4
ID ланцюга: %5
ID мережі: %6
Назва мережі: %7
Контракт: %8</translation>
    </message>
    <message>
        <source>This wallet is open in another copy of the program!</source>
        <translation>Цей гаманець відкрито в іншому екземплярі програми!</translation>
    </message>
    <message>
        <source>Failed to save the wallet file: the wallet was not opened. Check the free disk space and the folder&apos;s permissions.</source>
        <translation>Не вдалося зберегти файл гаманця: гаманець не відкрито. Перевірте вільне місце на диску та права доступу до теки.</translation>
    </message>
    <message>
        <source>The last wallet was never completed and holds no seed phrase; the previous wallet is opened instead.</source>
        <translation>Останній гаманець так і не було створено до кінця, і він не містить сід-фрази; замість нього відкривається попередній гаманець.</translation>
    </message>
    <message>
        <source>The list of wallets was damaged and has been rebuilt from the wallet folders. Enter the password of the last wallet used.</source>
        <translation>Список гаманців був пошкоджений і його відновлено з тек гаманців. Введіть пароль останнього використаного гаманця.</translation>
    </message>
    <message>
        <source>The wallet&apos;s database is missing or empty: stored swaps and orders are not shown. Earlier copies are kept in the wallet&apos;s folder.</source>
        <translation>База даних гаманця відсутня або порожня: збережені свопи та ордери не показано. Попередні копії зберігаються в теці гаманця.</translation>
    </message>
    <message>
        <source>%1 stored swaps could not be read; they are kept unchanged in the database.</source>
        <translation>Не вдалося прочитати збережені свопи: %1; вони зберігаються в базі даних без змін.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database; it was left untouched.</source>
        <translation>Файл «%1» не є базою даних; його залишено без змін.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database of this wallet; it was left untouched.</source>
        <translation>Файл «%1» не є базою даних цього гаманця; його залишено без змін.</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>ТАК</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>НІ</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Разом</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Кількість</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Ціна</translation>
    </message>
    <message>
        <source>      B      </source>
        <translation>      К      </translation>
    </message>
    <message>
        <source>      S      </source>
        <translation>      П      </translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Пара</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Сторона</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Lot size</source>
        <translation>Розмір лота</translation>
    </message>
    <message>
        <source>You&apos;re using an outdated version.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;&lt;br&gt;Your swaps and orders will be restored when you launch the update.</source>
        <translation>Ви використовуєте застарілу версію.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;Завантажити останню версію&lt;/a&gt;&lt;br&gt;Ваші свопи та ордери буде відновлено під час запуску оновлення.</translation>
    </message>
    <message>
        <source>⚠ Update Required</source>
        <translation>⚠ Потрібне оновлення</translation>
    </message>
    <message>
        <source>QUIT</source>
        <translation>ВИЙТИ</translation>
    </message>
    <message>
        <source>☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;.</source>
        <translation>☛ &lt;a href=&quot;%1&quot;&gt;Завантажити останню версію&lt;/a&gt;.</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>Доступне оновлення</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>немає зв&apos;язку</translation>
    </message>
    <message>
        <source>The server of this account does not answer.</source>
        <translation>Сервер цього рахунку не відповідає.</translation>
    </message>
    <message>
        <source>The server of this account cannot be reached: %1</source>
        <translation>Сервер цього рахунку недоступний: %1</translation>
    </message>
    <message>
        <source>A balance shown is the last one known and may be out of date.</source>
        <translation>Показаний баланс — останній відомий і може бути застарілим.</translation>
    </message>
    <message>
        <source>Loading data...</source>
        <translation>Завантаження даних...</translation>
    </message>
    <message>
        <source>SEND %1</source>
        <translation>НАДІСЛАТИ %1</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Підсумок</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Enter the address to send to.</source>
        <translation>Введіть адресу одержувача.</translation>
    </message>
    <message>
        <source>This is a main network %1 address; this wallet runs on the test network.</source>
        <translation>Це адреса %1 основної мережі; цей гаманець працює в тестовій мережі.</translation>
    </message>
    <message>
        <source>This is a test network %1 address; this wallet runs on the main network.</source>
        <translation>Це адреса %1 тестової мережі; цей гаманець працює в основній мережі.</translation>
    </message>
    <message>
        <source>Enter the amount as a number, such as 0.5.</source>
        <translation>Введіть суму числом, наприклад 0.5.</translation>
    </message>
    <message>
        <source>Enter an amount above zero.</source>
        <translation>Введіть суму більшу за нуль.</translation>
    </message>
    <message>
        <source>The network does not relay payments below %1.</source>
        <translation>Мережа не передає платежі менші за %1.</translation>
    </message>
    <message>
        <source>The amount is more than the %1 available.</source>
        <translation>Сума більша за доступні %1.</translation>
    </message>
    <message>
        <source>The amount and the network fee of %1 are more than the %2 available. Lower the amount, or press 100% to send everything less the fee.</source>
        <translation>Сума та мережева комісія %1 більші за доступні %2. Зменште суму або натисніть 100%, щоб надіслати все за вирахуванням комісії.</translation>
    </message>
    <message>
        <source>You are trying to send coins to your address. Do you really want to do this?</source>
        <translation>Ви намагаєтеся надіслати монети на власну адресу. Ви справді хочете це зробити?</translation>
    </message>
    <message>
        <source>This is an address of this account.</source>
        <translation>Це адреса цього рахунку.</translation>
    </message>
    <message>
        <source>Preparing transaction...</source>
        <translation>Підготовка транзакції...</translation>
    </message>
    <message>
        <source>Broadcasting transaction...</source>
        <translation>Розсилання транзакції...</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3</source>
        <translation>%1 %2 надіслано на %3</translation>
    </message>
    <message>
        <source>Track at:</source>
        <translation>Відстежити:</translation>
    </message>
    <message>
        <source>The wallet is not connected to the %1 server. Try again once the account is online.</source>
        <translation>Гаманець не під&apos;єднано до сервера %1. Спробуйте ще раз, коли рахунок буде в мережі.</translation>
    </message>
    <message>
        <source>The %1 server did not answer in time. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>Сервер %1 не відповів вчасно. Спробуйте ще раз: повторне НАДСИЛАННЯ розсилає ту саму транзакцію, а не другу.</translation>
    </message>
    <message>
        <source>This account cannot pay to this address.</source>
        <translation>Цей рахунок не може платити на цю адресу.</translation>
    </message>
    <message>
        <source>The amount and the network fee together are more than the balance.</source>
        <translation>Сума разом із мережевою комісією більша за баланс.</translation>
    </message>
    <message>
        <source>Coins this payment spends were spent meanwhile. Go back and prepare it again.</source>
        <translation>Монети, які витрачає цей платіж, тим часом уже витрачено. Поверніться та підготуйте його знову.</translation>
    </message>
    <message>
        <source>Send coins...</source>
        <translation>Надсилання монет...</translation>
    </message>
    <message>
        <source>Copy %1: %2</source>
        <translation>Копіювати %1: %2</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Тип:</translation>
    </message>
    <message>
        <source>When:</source>
        <translation>Коли:</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>Повідомлення:</translation>
    </message>
    <message>
        <source>The capital letters of this address do not match its checksum: a character is mistyped.</source>
        <translation>Великі літери цієї адреси не відповідають її контрольній сумі: один символ введено з помилкою.</translation>
    </message>
    <message>
        <source>This is the zero address: nobody can spend what is sent to it.</source>
        <translation>Це нульова адреса: ніхто не зможе витратити те, що на неї надіслано.</translation>
    </message>
    <message>
        <source>The network fee of up to %1 is paid in %2, and this address holds %3. Add %2 to it first.</source>
        <translation>Комісія мережі до %1 сплачується в %2, а на цій адресі %3. Спочатку надішліть на неї %2.</translation>
    </message>
    <message>
        <source>The %1 wallet could not tell whether the payment went out. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>Гаманець %1 не зміг визначити, чи пішов платіж. Спробуйте ще раз: повторне НАДСИЛАННЯ розсилає ту саму транзакцію, а не другу.</translation>
    </message>
    <message>
        <source>This is an address for %1; this account sends %2.</source>
        <translation>Це адреса %1; цей рахунок надсилає %2.</translation>
    </message>
    <message>
        <source>This is not a valid %1 address, or it is mistyped.</source>
        <translation>Це не дійсна адреса %1, або в ній помилка.</translation>
    </message>
    <message>
        <source>Enter the amount in plain digits, such as 0.5, without an exponent.</source>
        <translation>Введіть суму звичайними цифрами, наприклад 0.5, без показника степеня.</translation>
    </message>
    <message>
        <source>Enter the amount without a sign, such as 0.5.</source>
        <translation>Введіть суму без знака, наприклад 0.5.</translation>
    </message>
    <message>
        <source>%1 has at most %2 digits after the decimal point.</source>
        <translation>У %1 не більше %2 знаків після коми.</translation>
    </message>
    <message>
        <source>The amount is too large.</source>
        <translation>Сума завелика.</translation>
    </message>
    <message>
        <source>This is not a valid %1 address for this network.</source>
        <translation>Це недійсна адреса %1 для цієї мережі.</translation>
    </message>
    <message>
        <source>The %1 balance is held in outputs too small to pay this amount in one transaction. Send a smaller amount, or first send the whole balance to your own address with 100% to join them, then try again.</source>
        <translation>Баланс %1 складається із занадто дрібних виходів, щоб сплатити цю суму однією транзакцією. Надішліть меншу суму або спершу надішліть увесь баланс на власну адресу кнопкою 100%, щоб об’єднати їх, і спробуйте знову.</translation>
    </message>
    <message>
        <source>The %1 network refused the payment. Check the address and the amount, and try again.</source>
        <translation>Мережа %1 відхилила платіж. Перевірте адресу й суму та спробуйте знову.</translation>
    </message>
    <message>
        <source>This account is offline: no server is set for its network.</source>
        <translation>Цей рахунок не в мережі: для його мережі не задано сервер.</translation>
    </message>
    <message>
        <source>This account is offline: its server does not answer. Sending is possible here as soon as it does.</source>
        <translation>Цей рахунок не в мережі: його сервер не відповідає. Надіслати звідси можна буде, щойно він відповість.</translation>
    </message>
    <message>
        <source>Connecting to the server of this account...</source>
        <translation>Підключення до сервера цього рахунку...</translation>
    </message>
    <message>
        <source>The balance of this account could not be read. Trying again...</source>
        <translation>Не вдалося прочитати баланс цього рахунку. Повторна спроба...</translation>
    </message>
    <message>
        <source>This account is still syncing with its network. Sending is possible here as soon as it is done.</source>
        <translation>Цей рахунок ще синхронізується зі своєю мережею. Надіслати звідси можна буде, щойно синхронізація завершиться.</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3. Transaction: %4</source>
        <translation>%1 %2 надіслано на %3. Транзакція: %4</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 на %2</translation>
    </message>
    <message>
        <source>The payment of %1 may not have gone out. Look for it in the history before sending it again.</source>
        <translation>Платіж %1 міг не піти. Перевірте історію, перш ніж надсилати його знову.</translation>
    </message>
    <message>
        <source>config.json gives both Monero wallet processes the same port, %1 (rpc-bind-port-main and rpc-bind-port-swaps under servers/monero/rpc-server). That is refused: the swaps&apos; process takes a free port for now. Set two different free ports there.</source>
        <translation>У config.json обом процесам гаманця Monero задано той самий порт, %1 (rpc-bind-port-main і rpc-bind-port-swaps у servers/monero/rpc-server). Це відхилено: процес обмінів поки використовує вільний порт. Вкажіть там два різні вільні порти.</translation>
    </message>
    <message>
        <source>Port %1 of the Monero wallet (%2 under servers/monero/rpc-server in config.json) is in use by another program, perhaps another copy of this program. The Monero wallet uses port %3 for now; to keep a port of its own, set a free one there.</source>
        <translation>Порт %1 гаманця Monero (%2 у servers/monero/rpc-server у config.json) зайнятий іншою програмою, можливо, іншою копією цієї програми. Гаманець Monero поки використовує порт %3; щоб мати власний порт, вкажіть там вільний.</translation>
    </message>
    <message>
        <source>%1 %2 more is locked and cannot be sent yet.</source>
        <translation>Ще %1 %2 заблоковані й поки не можуть бути надіслані.</translation>
    </message>
    <message>
        <source>The payment may not have gone out: the %1 wallet got no answer to its broadcast. Look for it in the history before sending it again; SEND here repeats the same transaction, never a second one.</source>
        <translation>Платіж міг не піти: гаманець %1 не отримав відповіді на його розсилку. Перевірте історію, перш ніж надсилати його знову; НАДСИЛАННЯ тут повторює ту саму транзакцію, а не другу.</translation>
    </message>
    <message>
        <source>%1 %3 in all, of which %2 %3 is still locked by the network: the coins of a payment, its change among them, can be sent 10 blocks after it was mined.</source>
        <translation>Усього %1 %3, з них %2 %3 ще заблоковані мережею: монети платежу, зокрема решту, можна надіслати через 10 блоків після того, як його видобуто.</translation>
    </message>
    <message>
        <source>%1 %2 sent to this account are not yet in a block: they count once they are.</source>
        <translation>%1 %2, надіслані на цей рахунок, ще не в блоці: вони враховуються, щойно потраплять у блок.</translation>
    </message>
    <message>
        <source>New swap %1/%2: %3 %1 for %4 %2</source>
        <translation>Новий своп %1/%2: %3 %1 за %4 %2</translation>
    </message>
    <message>
        <source>Its server is on %1, not on %2: nothing is read from that server or sent to it.</source>
        <translation>Його сервер працює в мережі %1, а не %2: з цього сервера нічого не читається і на нього нічого не надсилається.</translation>
    </message>
    <message>
        <source>This account is offline. %1</source>
        <translation>Цей рахунок не в мережі. %1</translation>
    </message>
    <message>
        <source>offline: other network</source>
        <translation>немає зв&apos;язку: інша мережа</translation>
    </message>
    <message>
        <source>locked: %1</source>
        <translation>заблоковано: %1</translation>
    </message>
    <message>
        <source>pending: +%1</source>
        <translation>в очікуванні: +%1</translation>
    </message>
</context>
<context>
    <name>QuickSwapPageWidget</name>
    <message>
        <source>QUICK SWAP</source>
        <translation>ШВИДКИЙ СВОП</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>Доступно:</translation>
    </message>
    <message>
        <source>participate tx fee:</source>
        <translation>комісія tx участі:</translation>
    </message>
    <message>
        <source>redeem tx fee:</source>
        <translation>комісія tx викупу:</translation>
    </message>
    <message>
        <source>Total fee:</source>
        <translation>Загальна комісія:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Курс:</translation>
    </message>
    <message>
        <source>EXCHANGE NOW</source>
        <translation>ОБМІНЯТИ ЗАРАЗ</translation>
    </message>
</context>
<context>
    <name>QuotesViewWidget</name>
    <message>
        <source>Market cap:</source>
        <translation>Капіталізація:</translation>
    </message>
    <message>
        <source>24h vol:</source>
        <translation>Обсяг 24год:</translation>
    </message>
</context>
<context>
    <name>RestoreOrders</name>
    <message>
        <source>Your previous orders are listed below. Would you like to reinstate any of them?</source>
        <translation>Ваші попередні ордери наведено нижче. Бажаєте відновити якісь із них?</translation>
    </message>
    <message>
        <source>REINSTATE</source>
        <translation>ВІДНОВИТИ</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>СКАСУВАТИ</translation>
    </message>
</context>
<context>
    <name>SeedPhraseDialog</name>
    <message>
        <source>To see the seed phrase please enter your wallet password:</source>
        <translation>Щоб побачити сід-фразу, введіть пароль гаманця:</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>ПОКАЗАТИ</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>КОПІЮВАТИ В БУФЕР ОБМІНУ</translation>
    </message>
</context>
<context>
    <name>SendCoinsDialog</name>
    <message>
        <source>SEND BITCOIN</source>
        <translation>НАДІСЛАТИ BITCOIN</translation>
    </message>
    <message>
        <source>Amount available to send is</source>
        <translation>Доступно для надсилання:</translation>
    </message>
    <message>
        <source>Recipient address:</source>
        <translation>Адреса одержувача:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Сума</translation>
    </message>
    <message>
        <source>Equivalent to</source>
        <translation>Еквівалент</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Мережева комісія:</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>ПРОДОВЖИТИ</translation>
    </message>
    <message>
        <source>You are sending:</source>
        <translation>Ви надсилаєте:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Кому:</translation>
    </message>
    <message>
        <source>Amount :</source>
        <translation>Сума:</translation>
    </message>
    <message>
        <source>Transaction Fee:</source>
        <translation>Комісія транзакції:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>Загальна сума:</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>НАДІСЛАТИ</translation>
    </message>
    <message>
        <source>GOT IT</source>
        <translation>ЗРОЗУМІЛО</translation>
    </message>
</context>
<context>
    <name>SendConfirmationDialog</name>
    <message>
        <source>Are you sure you want to send</source>
        <translation>Ви впевнені, що хочете надіслати</translation>
    </message>
    <message>
        <source>to:</source>
        <translation>кому:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Сума:</translation>
    </message>
    <message>
        <source>Transaction fee:</source>
        <translation>Комісія транзакції:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>Загальна сума:</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>СКАСУВАТИ</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>НАДІСЛАТИ</translation>
    </message>
</context>
<context>
    <name>SettingsGeneralPage</name>
    <message>
        <source>Language</source>
        <translation>Мова</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>ЗБЕРЕГТИ</translation>
    </message>
</context>
<context>
    <name>SettingsKeysPage</name>
    <message>
        <source>***

Your wallet addresses (public keys) are listed below. You may use any of these addresses to receive funds into your wallet.</source>
        <translation>***

Нижче наведено адреси (публічні ключі) вашого гаманця. Будь-яку з них можна використати, щоб отримати кошти на гаманець.</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>Пошук ...</translation>
    </message>
</context>
<context>
    <name>SettingsPageWidget</name>
    <message>
        <source>GENERAL</source>
        <translation>ЗАГАЛЬНІ</translation>
    </message>
    <message>
        <source>SECURITY</source>
        <translation>БЕЗПЕКА</translation>
    </message>
    <message>
        <source>MY ADDRESSES</source>
        <translation>МОЇ АДРЕСИ</translation>
    </message>
</context>
<context>
    <name>SettingsSecPage</name>
    <message>
        <source>***

Password keeps your wallet protected via encryption. Attention is needed when changing your password as this action cannot be undone. Always make sure you have a wallet backup written down and safely stored before you continue.</source>
        <translation>***

Пароль захищає ваш гаманець шифруванням. Будьте уважні, змінюючи пароль: цю дію не можна скасувати. Перш ніж продовжити, завжди переконайтеся, що маєте записану й надійно збережену резервну копію гаманця.</translation>
    </message>
    <message>
        <source>PASSWORD:</source>
        <translation>ПАРОЛЬ:</translation>
    </message>
    <message>
        <source>SEED PHRASE:</source>
        <translation>СІД-ФРАЗА:</translation>
    </message>
    <message>
        <source>CHANGE</source>
        <translation>ЗМІНИТИ</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>ПОКАЗАТИ</translation>
    </message>
</context>
<context>
    <name>SideBar</name>
    <message>
        <source>Wallet</source>
        <translation>Гаманець</translation>
    </message>
    <message>
        <source>Quotes</source>
        <translation>Котирування</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>Пошук ...</translation>
    </message>
</context>
<context>
    <name>SwapContract</name>
    <message>
        <source>%1/%2 cannot be swapped: no swap contract is set (&quot;swap-contracts&quot;/&quot;%3&quot; in blockchain-settings.json)</source>
        <translation>Своп %1/%2 неможливий: контракт свопу не задано (&quot;swap-contracts&quot;/&quot;%3&quot; у blockchain-settings.json)</translation>
    </message>
</context>
<context>
    <name>SwapLog</name>
    <message>
        <source>Maker</source>
        <translation>Мейкер</translation>
    </message>
    <message>
        <source>Taker</source>
        <translation>Тейкер</translation>
    </message>
    <message>
        <source>fund transaction</source>
        <translation>транзакція фінансування</translation>
    </message>
    <message>
        <source>fund create transaction</source>
        <translation>транзакція створення свопу</translation>
    </message>
    <message>
        <source>fund ERC20 transaction</source>
        <translation>транзакція фінансування ERC20</translation>
    </message>
    <message>
        <source>fund get asset transaction</source>
        <translation>транзакція отримання активу</translation>
    </message>
    <message>
        <source>deploy transaction</source>
        <translation>транзакція розгортання</translation>
    </message>
    <message>
        <source>set ready transaction</source>
        <translation>транзакція встановлення готовності</translation>
    </message>
    <message>
        <source>redeem transaction</source>
        <translation>транзакція викупу</translation>
    </message>
    <message>
        <source>refund transaction</source>
        <translation>транзакція повернення</translation>
    </message>
    <message>
        <source>cancel transaction</source>
        <translation>транзакція скасування</translation>
    </message>
    <message>
        <source>punish transaction</source>
        <translation>штрафна транзакція</translation>
    </message>
    <message>
        <source>Start swap</source>
        <translation>Своп розпочато</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Завершено</translation>
    </message>
    <message>
        <source>Swap created, id: %1</source>
        <translation>Своп створено, id: %1</translation>
    </message>
    <message>
        <source>Your are %1</source>
        <translation>Ваша роль: %1</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>Перевірка часу UTC</translation>
    </message>
    <message>
        <source>UTC time checking successfully passed</source>
        <translation>Перевірку часу UTC пройдено</translation>
    </message>
    <message>
        <source>UTC time checking failed. The time difference is too big.</source>
        <translation>Перевірку часу UTC не пройдено. Завелика різниця в часі.</translation>
    </message>
    <message>
        <source>UTC time checking timed out</source>
        <translation>Час перевірки часу UTC вичерпано</translation>
    </message>
    <message>
        <source>Invalid data</source>
        <translation>Недійсні дані</translation>
    </message>
    <message>
        <source>Communication data set successfully</source>
        <translation>Дані зв&apos;язку успішно встановлено</translation>
    </message>
    <message>
        <source>Failed to setup communication data</source>
        <translation>Не вдалося встановити дані зв&apos;язку</translation>
    </message>
    <message>
        <source>Failed to check balance: %1</source>
        <translation>Не вдалося перевірити баланс: %1</translation>
    </message>
    <message>
        <source>%1 has insufficient funds to complete the swap</source>
        <translation>%1 не має достатньо коштів для завершення свопу</translation>
    </message>
    <message>
        <source>An error has occurred in the protocol, swap will continue in error mode</source>
        <translation>У протоколі сталася помилка, своп продовжиться в режимі помилки</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: %2</source>
        <translation>Повідомлення %1 контрагента відхилено: %2</translation>
    </message>
    <message>
        <source>Funds blocking time has expired</source>
        <translation>Час блокування коштів минув</translation>
    </message>
    <message>
        <source>Funding is named by another swap</source>
        <translation>Це фінансування вказане іншим свопом</translation>
    </message>
    <message>
        <source>Locktime of funding expired</source>
        <translation>Час блокування фінансування минув</translation>
    </message>
    <message>
        <source>Waiting for cancellation</source>
        <translation>Очікування скасування</translation>
    </message>
    <message>
        <source>Secret exchange completed</source>
        <translation>Обмін секретами завершено</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the redeem transaction</source>
        <translation>Не вдалося перевірити адаптерний підпис транзакції викупу</translation>
    </message>
    <message>
        <source>The secret taken from the contract does not spend the shared Monero wallet</source>
        <translation>Секрет, узятий із контракту, не дає змоги витратити спільний гаманець Monero</translation>
    </message>
    <message>
        <source>The fund transaction was never published</source>
        <translation>Транзакцію фінансування так і не було опубліковано</translation>
    </message>
    <message>
        <source>The swap failed before its fund transaction was sent</source>
        <translation>Своп не вдався до надсилання його транзакції фінансування</translation>
    </message>
    <message>
        <source>No funding transaction can be mined any more</source>
        <translation>Жодна транзакція фінансування більше не може бути видобута</translation>
    </message>
    <message>
        <source>Funding transaction can no longer be mined, txid: %1</source>
        <translation>Транзакцію фінансування більше не може бути видобуто, txid: %1</translation>
    </message>
    <message>
        <source>Funding transaction mined after all, txid: %1</source>
        <translation>Транзакцію фінансування все ж видобуто, txid: %1</translation>
    </message>
    <message>
        <source>Transaction mined after all, txid: %1</source>
        <translation>Транзакцію все ж видобуто, txid: %1</translation>
    </message>
    <message>
        <source>Failed to send punish transaction (inputs missing or spent)</source>
        <translation>Не вдалося надіслати штрафну транзакцію (входи відсутні або витрачені)</translation>
    </message>
    <message>
        <source>Failed to send refund transaction (inputs missing or spent)</source>
        <translation>Не вдалося надіслати транзакцію повернення (входи відсутні або витрачені)</translation>
    </message>
    <message>
        <source>Deploy transaction failed</source>
        <translation>Транзакція розгортання не вдалася</translation>
    </message>
    <message>
        <source>Fund transaction failed</source>
        <translation>Транзакція фінансування не вдалася</translation>
    </message>
    <message>
        <source>Redeem transaction failed</source>
        <translation>Транзакція викупу не вдалася</translation>
    </message>
    <message>
        <source>Refund transaction failed</source>
        <translation>Транзакція повернення не вдалася</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a redeem transaction.</source>
        <translation>Блокчейн автоматично перевірено на наявність транзакції викупу.</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a refund transaction.</source>
        <translation>Блокчейн автоматично перевірено на наявність транзакції повернення.</translation>
    </message>
    <message>
        <source>Error while funding</source>
        <translation>Помилка під час фінансування</translation>
    </message>
    <message>
        <source>Error while redeeming</source>
        <translation>Помилка під час викупу</translation>
    </message>
    <message>
        <source>Error while refunding</source>
        <translation>Помилка під час повернення</translation>
    </message>
    <message>
        <source>%1 funding completed</source>
        <translation>%1: фінансування завершено</translation>
    </message>
    <message>
        <source>%1 set ready completed</source>
        <translation>%1: встановлення готовності завершено</translation>
    </message>
    <message>
        <source>%1 redeeming completed</source>
        <translation>%1: викуп завершено</translation>
    </message>
    <message>
        <source>%1 refunding completed</source>
        <translation>%1: повернення завершено</translation>
    </message>
    <message>
        <source>%1 canceling completed</source>
        <translation>%1: скасування завершено</translation>
    </message>
    <message>
        <source>%1 funding error</source>
        <translation>%1: помилка фінансування</translation>
    </message>
    <message>
        <source>%1 set ready error</source>
        <translation>%1: помилка встановлення готовності</translation>
    </message>
    <message>
        <source>%1 redeeming error</source>
        <translation>%1: помилка викупу</translation>
    </message>
    <message>
        <source>%1 refunding error</source>
        <translation>%1: помилка повернення</translation>
    </message>
    <message>
        <source>%1 redeem error</source>
        <translation>%1: помилка викупу</translation>
    </message>
    <message>
        <source>%1 refund error</source>
        <translation>%1: помилка повернення</translation>
    </message>
    <message>
        <source>%1 sent his secret</source>
        <translation>%1 надіслав свій секрет</translation>
    </message>
    <message>
        <source>%1 received secret</source>
        <translation>%1 отримав секрет</translation>
    </message>
    <message>
        <source>%1 verified secret</source>
        <translation>%1 перевірив секрет</translation>
    </message>
    <message>
        <source>%1 not verified secret</source>
        <translation>%1 не підтвердив секрет</translation>
    </message>
    <message>
        <source>%1 extracted secrets successfully</source>
        <translation>%1 успішно витягнув секрети</translation>
    </message>
    <message>
        <source>%1 extracted keys successfully</source>
        <translation>%1 успішно витягнув ключі</translation>
    </message>
    <message>
        <source>%1 did not complete the refund on time</source>
        <translation>%1 не завершив повернення вчасно</translation>
    </message>
    <message>
        <source>%1 contract is already spent</source>
        <translation>%1: контракт уже витрачено</translation>
    </message>
    <message>
        <source>%1 fund transaction has another lock time than agreed</source>
        <translation>%1: у транзакції фінансування інший час блокування, ніж узгоджено</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: too little of the first lock is left for it to be mined ahead of the cancel</source>
        <translation>%1: транзакцію викупу не надіслано: від першого блокування лишилося замало, щоб її видобули раніше за скасування</translation>
    </message>
    <message>
        <source>%1 redeem transaction not mined before the first lock passed: canceling</source>
        <translation>%1: транзакцію викупу не видобуто до кінця першого блокування: скасування</translation>
    </message>
    <message>
        <source>%1 redeem transaction mined ahead of the cancel, txid: %2</source>
        <translation>%1: транзакцію викупу видобуто раніше за скасування, txid: %2</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: %2</source>
        <translation>%1: транзакцію викупу не надіслано: %2</translation>
    </message>
    <message>
        <source>%1 %2 dropped: its input was spent by another transaction</source>
        <translation>%1: %2 відкинута: її вхід витрачено іншою транзакцією</translation>
    </message>
    <message>
        <source>%1 %2 broadcast, txid: %3</source>
        <translation>%1: %2 надіслана, txid: %3</translation>
    </message>
    <message>
        <source>%1 %2 confirmed, confirmations count: %3</source>
        <translation>%1: %2 підтверджена, підтверджень: %3</translation>
    </message>
    <message>
        <source>%1 %2 verified</source>
        <translation>%1: %2 перевірена</translation>
    </message>
    <message>
        <source>%1 %2 not verified</source>
        <translation>%1: %2 не пройшла перевірку</translation>
    </message>
    <message>
        <source>%1 %2 failed</source>
        <translation>%1: %2 не вдалася</translation>
    </message>
    <message>
        <source>contract address</source>
        <translation>адреса контракту</translation>
    </message>
    <message>
        <source>contract swap id</source>
        <translation>id свопу в контракті</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>Транзакція викупу нічого не перевела: контракт досі зберігає свою вартість, txid: %1</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>Транзакція викупу нічого не перевела: контракт уже виплатив кошти, txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>Транзакція повернення нічого не перевела: контракт досі зберігає свою вартість, txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>Транзакція повернення нічого не перевела: контракт уже виплатив кошти, txid: %1</translation>
    </message>
    <message>
        <source>The %1 was replaced with one paying a higher fee, txid: %2</source>
        <translation>%1 — замінена транзакцією з вищою комісією, txid: %2</translation>
    </message>
    <message>
        <source>The %1 waits unconfirmed: a child paying a higher fee was sent, txid: %2</source>
        <translation>%1 — не підтверджена: надіслано дочірню транзакцію з вищою комісією, txid: %2</translation>
    </message>
    <message>
        <source>Fee held at the cap of %1 sat, below the %2 sat the chain asks: the %3 may wait</source>
        <translation>Комісію втримано на межі %1 sat, нижче %2 sat, яких вимагає мережа: %3 може затриматися</translation>
    </message>
    <message>
        <source>Nonce gap before the %1 at nonce %2 filled at nonce %3, txid: %4</source>
        <translation>Пропуск nonce заповнено на nonce %3 (перед: %1, nonce %2), txid: %4</translation>
    </message>
    <message>
        <source>This version cannot run the step &quot;%1&quot; of a Monero swap; nothing was locked</source>
        <translation>Ця версія не може виконати крок «%1» свопу Monero; нічого не заблоковано</translation>
    </message>
    <message>
        <source>Counterparty&apos;s lock is already spent: nothing was locked against it</source>
        <translation>Блокування контрагента вже витрачено: проти нього нічого не заблоковано</translation>
    </message>
    <message>
        <source>The swap setup timed out before anything was locked</source>
        <translation>Час підготовки свопу сплив до будь-якого блокування</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message has no known status</source>
        <translation>Повідомлення %1 контрагента не має відомого статусу</translation>
    </message>
    <message>
        <source>Swap ended before anything was locked: %1</source>
        <translation>Своп завершено до будь-якого блокування: %1</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: its data is not readable</source>
        <translation>Повідомлення %1 контрагента відхилено: його дані неможливо прочитати</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions verified</source>
        <translation>%1: транзакції розгортання та фінансування перевірені</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions not verified</source>
        <translation>%1: транзакції розгортання та фінансування не пройшли перевірку</translation>
    </message>
    <message>
        <source>%1 punishing completed</source>
        <translation>%1: штраф завершено</translation>
    </message>
    <message>
        <source>Locktime check failed</source>
        <translation>Перевірку часу блокування не пройдено</translation>
    </message>
    <message>
        <source>Relative locktime check failed</source>
        <translation>Перевірку відносного часу блокування не пройдено</translation>
    </message>
    <message>
        <source>Secret hash check failed</source>
        <translation>Перевірку хешу секрету не пройдено</translation>
    </message>
    <message>
        <source>Identity check failed</source>
        <translation>Перевірку особи не пройдено</translation>
    </message>
    <message>
        <source>Invalid DLEQ proof</source>
        <translation>Недійсний доказ DLEQ</translation>
    </message>
    <message>
        <source>Secret hash is used by another swap</source>
        <translation>Хеш секрету використовує інший своп</translation>
    </message>
    <message>
        <source>Swap refused before anything was locked, a fee is out of bounds: %1</source>
        <translation>Своп відхилено до будь-якого блокування, комісія поза межами: %1</translation>
    </message>
    <message>
        <source>Invalid outputs of the fund transaction</source>
        <translation>Недійсні виходи транзакції фінансування</translation>
    </message>
    <message>
        <source>Invalid cancel transaction</source>
        <translation>Недійсна транзакція скасування</translation>
    </message>
    <message>
        <source>Invalid inputs of the cancel transaction</source>
        <translation>Недійсні входи транзакції скасування</translation>
    </message>
    <message>
        <source>Invalid outputs of the cancel transaction</source>
        <translation>Недійсні виходи транзакції скасування</translation>
    </message>
    <message>
        <source>Invalid amount of the cancel transaction</source>
        <translation>Недійсна сума транзакції скасування</translation>
    </message>
    <message>
        <source>Invalid endorsement of the cancel transaction</source>
        <translation>Недійсне схвалення транзакції скасування</translation>
    </message>
    <message>
        <source>Invalid signature of the cancel transaction</source>
        <translation>Недійсний підпис транзакції скасування</translation>
    </message>
    <message>
        <source>Invalid refund transaction</source>
        <translation>Недійсна транзакція повернення</translation>
    </message>
    <message>
        <source>Invalid inputs of the refund transaction</source>
        <translation>Недійсні входи транзакції повернення</translation>
    </message>
    <message>
        <source>Invalid amount of the refund transaction</source>
        <translation>Недійсна сума транзакції повернення</translation>
    </message>
    <message>
        <source>Failed to sign cancel transaction</source>
        <translation>Не вдалося підписати транзакцію скасування</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the refund transaction</source>
        <translation>Не вдалося перевірити адаптерний підпис транзакції повернення</translation>
    </message>
    <message>
        <source>Fund create transaction failed</source>
        <translation>Транзакція створення свопу не вдалася</translation>
    </message>
    <message>
        <source>Fund ERC20 transaction failed</source>
        <translation>Транзакція фінансування ERC20 не вдалася</translation>
    </message>
    <message>
        <source>Fund get asset transaction failed</source>
        <translation>Транзакція отримання активу не вдалася</translation>
    </message>
    <message>
        <source>Set ready transaction failed</source>
        <translation>Транзакція встановлення готовності не вдалася</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a set ready transaction.</source>
        <translation>Блокчейн автоматично перевірено на наявність транзакції встановлення готовності.</translation>
    </message>
    <message>
        <source>Error while the secret exchange</source>
        <translation>Помилка під час обміну секретами</translation>
    </message>
    <message>
        <source>%1 contract is no longer on the chain: a reorganisation took its funding back, and no redeem of it can be mined</source>
        <translation>Контракт %1 більше не в ланцюжку: реорганізація скасувала його поповнення, і його погашення не може бути включене в блок</translation>
    </message>
    <message>
        <source>%1 lock is no longer on the chain: a reorganisation took it back and spent its inputs elsewhere, and nothing of this swap can be redeemed, cancelled or refunded from it</source>
        <translation>Блокування %1 більше не в ланцюжку: реорганізація скасувала його і витратила його входи деінде, і з нього нічого в цьому обміні не можна погасити, скасувати чи повернути</translation>
    </message>
    <message>
        <source>The block holding transaction %1 changed; its lock now counts from %2</source>
        <translation>Блок із транзакцією %1 змінився; її блокування тепер відлічується від %2</translation>
    </message>
    <message>
        <source>%1 fund transaction can never be mined: its inputs are no longer on the chain</source>
        <translation>%1: транзакція фінансування ніколи не потрапить у блок: її входів більше немає в ланцюжку</translation>
    </message>
    <message>
        <source>Server %1 did not show transaction %2, which server %3 lists</source>
        <translation>Сервер %1 не показав транзакцію %2, яку показує сервер %3</translation>
    </message>
</context>
<context>
    <name>SwapProgress</name>
    <message>
        <source>Initialization</source>
        <translation>Ініціалізація</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>Перевірка часу UTC</translation>
    </message>
    <message>
        <source>Balance checking</source>
        <translation>Перевірка балансу</translation>
    </message>
    <message>
        <source>Prepare transactions</source>
        <translation>Підготовка транзакцій</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Розпочато</translation>
    </message>
    <message>
        <source>Deploying</source>
        <translation>Розгортання</translation>
    </message>
    <message>
        <source>Funding</source>
        <translation>Фінансування</translation>
    </message>
    <message>
        <source>Get asset</source>
        <translation>Отримання активу</translation>
    </message>
    <message>
        <source>Transfer ERC20</source>
        <translation>Переказ ERC20</translation>
    </message>
    <message>
        <source>Secret exchange</source>
        <translation>Обмін секретами</translation>
    </message>
    <message>
        <source>Secrets exchange</source>
        <translation>Обмін секретами</translation>
    </message>
    <message>
        <source>Set ready</source>
        <translation>Встановлення готовності</translation>
    </message>
    <message>
        <source>Ready setting</source>
        <translation>Встановлення готовності</translation>
    </message>
    <message>
        <source>Waiting for readiness</source>
        <translation>Очікування готовності</translation>
    </message>
    <message>
        <source>Redeeming</source>
        <translation>Викуп</translation>
    </message>
    <message>
        <source>Refunding</source>
        <translation>Повернення</translation>
    </message>
    <message>
        <source>Canceling</source>
        <translation>Скасування</translation>
    </message>
    <message>
        <source>Punishing</source>
        <translation>Штраф</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Завершено</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Помилка</translation>
    </message>
</context>
<context>
    <name>velkor::models::NotificationsTableModel</name>
    <message>
        <source>Error</source>
        <translation>Помилка</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Інформація</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Попередження</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
</context>
<context>
    <name>velkor::models::OrdersTableModel</name>
    <message>
        <source>Limit</source>
        <translation>Лімітний</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>Плаваючий</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Скасувати</translation>
    </message>
</context>
<context>
    <name>velkor::models::SwapsTableModel</name>
    <message>
        <source>From</source>
        <translation>З</translation>
    </message>
    <message>
        <source>To</source>
        <translation>У</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Ціна</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Статус</translation>
    </message>
</context>
<context>
    <name>velkor::models::TransactionsHistoryTableModel</name>
    <message>
        <source>Not mined</source>
        <translation>Не підтверджена</translation>
    </message>
    <message>
        <source>Swap contract call</source>
        <translation>Виклик контракту свопу</translation>
    </message>
    <message>
        <source>A call of a swap&apos;s contract: it moves no %1, only its network fee is paid.</source>
        <translation>Виклик контракту свопу: він не переміщує %1, сплачується лише комісія мережі.</translation>
    </message>
</context>
</TS>
