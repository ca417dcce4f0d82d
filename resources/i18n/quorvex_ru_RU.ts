<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AppData</name>
    <message>
        <source>file system is not initialilzed</source>
        <translation>файловая система не инициализирована</translation>
    </message>
    <message>
        <source>wallet data file not exists</source>
        <translation>файл данных кошелька не существует</translation>
    </message>
    <message>
        <source>failed to open wallet data file</source>
        <translation>не удалось открыть файл данных кошелька</translation>
    </message>
    <message>
        <source>failed to unpack wallet data</source>
        <translation>не удалось распаковать данные кошелька</translation>
    </message>
    <message>
        <source>invalid password</source>
        <translation>неверный пароль</translation>
    </message>
    <message>
        <source>failed to update wallet data file</source>
        <translation>не удалось обновить файл данных кошелька</translation>
    </message>
    <message>
        <source>wallet data file is damaged</source>
        <translation>файл данных кошелька повреждён</translation>
    </message>
    <message>
        <source>not enough memory to open wallet data file</source>
        <translation>недостаточно памяти, чтобы открыть файл данных кошелька</translation>
    </message>
</context>
<context>
    <name>CurControlWidget</name>
    <message>
        <source>Are you sure you want to rescan the %1 blockchain? This may take a long time.</source>
        <translation>Вы уверены, что хотите заново просканировать блокчейн %1? Это может занять много времени.</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>ВНИМАНИЕ</translation>
    </message>
    <message>
        <source>RESCAN</source>
        <translation>ПЕРЕСКАНИРОВАТЬ</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ОТМЕНА</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Отправить</translation>
    </message>
</context>
<context>
    <name>CurDepositeWidget</name>
    <message>
        <source>COPIED!</source>
        <translation>СКОПИРОВАНО!</translation>
    </message>
    <message>
        <source>COPY</source>
        <translation>КОПИРОВАТЬ</translation>
    </message>
    <message>
        <source>Your %1 public address:</source>
        <translation>Ваш публичный адрес %1:</translation>
    </message>
</context>
<context>
    <name>ExchangePageWidget</name>
    <message>
        <source>TRADE</source>
        <translation>ТОРГОВЛЯ</translation>
    </message>
</context>
<context>
    <name>ExchangeTradePage</name>
    <message>
        <source>Connecting to P2P mesh...</source>
        <translation>Подключение к P2P-сети...</translation>
    </message>
    <message>
        <source>Connected to P2P mesh</source>
        <translation>Подключено к P2P-сети</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>Доступно:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Количество</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Итого</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Maximum amount is 100% minus on-chain fees&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Максимальная сумма — 100% за вычетом комиссий сети&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Дополнительно</translation>
    </message>
    <message>
        <source>Lot Size</source>
        <translation>Размер лота</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Determines how your order is divided into multiple orders in the order book. Optimized setting minimizes the number of orders, reducing total miner fees, as each fill requires a miner fee. Optimized is perfect for keeping costs low and should not be changed for most traders. Experienced users can customize lot size to fit their specific trading strategy.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Определяет, как ваш ордер делится на несколько ордеров в книге ордеров. Optimized уменьшает число ордеров и общие комиссии майнерам, так как каждое исполнение требует комиссии. Optimized помогает снизить расходы, и большинству трейдеров не нужно его менять. Опытные пользователи могут настроить размер лота под свою стратегию.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>BUY</source>
        <translation>КУПИТЬ</translation>
    </message>
    <message>
        <source>SELL</source>
        <translation>ПРОДАТЬ</translation>
    </message>
    <message>
        <source>ORDER BOOK</source>
        <translation>КНИГА ОРДЕРОВ</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - buy orders with potential to match your sell order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - sell orders with potential to match your buy order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - orders that can not match with your order due to lot size restrictions.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - ордера на покупку, которые могут совпасть с вашим ордером на продажу.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - ордера на продажу, которые могут совпасть с вашим ордером на покупку.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - ордера, которые не могут совпасть с вашим из-за размера лота.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Market Price - </source>
        <translation>Рыночная цена - </translation>
    </message>
    <message>
        <source>ACTIVE ORDERS</source>
        <translation>АКТИВНЫЕ ОРДЕРА</translation>
    </message>
    <message>
        <source>No active orders yet</source>
        <translation>Активных ордеров пока нет</translation>
    </message>
    <message>
        <source>SWAPS IN PROGRESS</source>
        <translation>СВОПЫ В ПРОЦЕССЕ</translation>
    </message>
    <message>
        <source>No swaps in progress yet</source>
        <translation>Свопов в процессе пока нет</translation>
    </message>
    <message>
        <source>RECENT SWAPS</source>
        <translation>НЕДАВНИЕ СВОПЫ</translation>
    </message>
    <message>
        <source>No recent swaps yet</source>
        <translation>Недавних свопов пока нет</translation>
    </message>
    <message>
        <source>min </source>
        <translation>мин. </translation>
    </message>
    <message>
        <source>BUY %1</source>
        <translation>КУПИТЬ %1</translation>
    </message>
    <message>
        <source>SELL %1</source>
        <translation>ПРОДАТЬ %1</translation>
    </message>
    <message>
        <source>Invalid price or percent</source>
        <translation>Неверная цена или процент</translation>
    </message>
    <message>
        <source>Invalid lot</source>
        <translation>Неверный лот</translation>
    </message>
    <message>
        <source>Failed to determine lot size</source>
        <translation>Не удалось определить размер лота</translation>
    </message>
    <message>
        <source>The entered amount cannot be divided into lots</source>
        <translation>Введённое количество нельзя разделить на лоты</translation>
    </message>
    <message>
        <source>No orders selected</source>
        <translation>Ордера не выбраны</translation>
    </message>
    <message>
        <source>Placing order...</source>
        <translation>Размещение ордера...</translation>
    </message>
    <message>
        <source>Send as multiple orders to minimize blockchain fees</source>
        <translation>Отправить несколькими ордерами, чтобы снизить комиссии блокчейна</translation>
    </message>
    <message>
        <source>User defined lot size %1</source>
        <translation>Размер лота, заданный пользователем: %1</translation>
    </message>
    <message>
        <source>Insufficient funds: available - %1 %2, required - %3 %4</source>
        <translation>Недостаточно средств: доступно - %1 %2, требуется - %3 %4</translation>
    </message>
    <message>
        <source>Client is not connected</source>
        <translation>Клиент не подключён</translation>
    </message>
    <message>
        <source>Placing orders...</source>
        <translation>Размещение ордеров...</translation>
    </message>
    <message>
        <source>Failed to place orders</source>
        <translation>Не удалось разместить ордера</translation>
    </message>
    <message>
        <source>Canceling order...</source>
        <translation>Отмена ордера...</translation>
    </message>
    <message>
        <source>Failed to cancel order</source>
        <translation>Не удалось отменить ордер</translation>
    </message>
    <message>
        <source>Orders placed</source>
        <translation>Ордера размещены</translation>
    </message>
    <message>
        <source>Orders canceled</source>
        <translation>Ордера отменены</translation>
    </message>
    <message>
        <source>Orders sending timeout exceeded. Continue waiting?</source>
        <translation>Время отправки ордеров истекло. Продолжить ожидание?</translation>
    </message>
    <message>
        <source>Failed to publish orders</source>
        <translation>Не удалось опубликовать ордера</translation>
    </message>
    <message>
        <source>Order canceling timeout exceeded. Continue waiting?</source>
        <translation>Время отмены ордера истекло. Продолжить ожидание?</translation>
    </message>
    <message>
        <source>Some orders with %1 were automatically deleted due to insufficient balance</source>
        <translation>Некоторые ордера с %1 автоматически удалены из-за недостатка средств</translation>
    </message>
    <message>
        <source>The P2P network cannot be reached: too few of its nodes answer.
Trading waits for the network; deposits, balances and settings can be used meanwhile.
Check the internet connection and the bootstrap nodes (&quot;bootstrap-nodes&quot; in config.json).</source>
        <translation>Сеть P2P недоступна: отвечает слишком мало её узлов.
Торговля ждёт сеть; тем временем можно пользоваться пополнением, балансами и настройками.
Проверьте подключение к интернету и начальные узлы (&quot;bootstrap-nodes&quot; в config.json).</translation>
    </message>
    <message>
        <source>The P2P relay of this program could not start: %1
It tries again by itself. Trading waits for it; deposits, balances and settings can be used meanwhile.</source>
        <translation>P2P-ретранслятор этой программы не смог запуститься: %1
Он сам попробует снова. Торговля ждёт его; тем временем можно пользоваться пополнением, балансами и настройками.</translation>
    </message>
    <message>
        <source>The balance of %1 is not known yet</source>
        <translation>Баланс %1 ещё не известен</translation>
    </message>
    <message>
        <source>the %1 server does not answer</source>
        <translation>сервер %1 не отвечает</translation>
    </message>
    <message>
        <source>the %1 server cannot be reached (%2)</source>
        <translation>сервер %1 недоступен (%2)</translation>
    </message>
    <message>
        <source>The network fee is still being estimated: try again in a moment</source>
        <translation>Комиссия сети ещё рассчитывается: повторите попытку чуть позже</translation>
    </message>
    <message>
        <source>The network fee is unknown: %1</source>
        <translation>Комиссия сети неизвестна: %1</translation>
    </message>
    <message>
        <source>No spot price yet: a floating price needs market data, a fixed one does not</source>
        <translation>Рыночной цены пока нет: плавающей цене нужны рыночные данные, фиксированной — нет</translation>
    </message>
    <message>
        <source>Enter a valid limit price</source>
        <translation>Введите правильную лимитную цену</translation>
    </message>
    <message>
        <source>Enter a valid amount</source>
        <translation>Введите правильное количество</translation>
    </message>
    <message>
        <source>Enter a valid total</source>
        <translation>Введите правильную сумму</translation>
    </message>
    <message>
        <source>The pair&apos;s base asset is unknown</source>
        <translation>Базовый актив пары неизвестен</translation>
    </message>
    <message>
        <source>The pair&apos;s quote asset is unknown</source>
        <translation>Котируемый актив пары неизвестен</translation>
    </message>
    <message>
        <source>The %1 balance is not known yet</source>
        <translation>Баланс %1 пока неизвестен</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot; as an amount: use digits and one point, such as 0.05</source>
        <translation>«%1» не читается как количество: используйте цифры и одну точку, например 0.05</translation>
    </message>
    <message>
        <source>Below the minimum order of %1 %2</source>
        <translation>Меньше минимального ордера %1 %2</translation>
    </message>
    <message>
        <source>Not a whole number of lots: use a multiple of %1 %2</source>
        <translation>Не целое число лотов: укажите количество, кратное %1 %2</translation>
    </message>
    <message>
        <source>The total is below the minimum of %1 %2</source>
        <translation>Сумма меньше минимальной: %1 %2</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2</source>
        <translation>Больше вашего баланса %1 %2</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2 once the network fee of %3 %2 is added</source>
        <translation>Больше вашего баланса %1 %2 с учётом сетевой комиссии %3 %2</translation>
    </message>
</context>
<context>
    <name>HistoryPageWidget</name>
    <message>
        <source>ORDERS</source>
        <translation>ОРДЕРА</translation>
    </message>
    <message>
        <source>TRANSACTIONS</source>
        <translation>ТРАНЗАКЦИИ</translation>
    </message>
    <message>
        <source>NOTIFICATIONS</source>
        <translation>УВЕДОМЛЕНИЯ</translation>
    </message>
    <message>
        <source>Orders Log</source>
        <translation>Журнал ордеров</translation>
    </message>
    <message>
        <source>Transactions Log</source>
        <translation>Журнал транзакций</translation>
    </message>
    <message>
        <source>No transactions yet</source>
        <translation>Транзакций пока нет</translation>
    </message>
    <message>
        <source>Notification Log</source>
        <translation>Журнал уведомлений</translation>
    </message>
    <message>
        <source>No notifications yet</source>
        <translation>Уведомлений пока нет</translation>
    </message>
</context>
<context>
    <name>InitUIWidget</name>
    <message>
        <source>NEW WALLET</source>
        <translation>НОВЫЙ КОШЕЛЁК</translation>
    </message>
    <message>
        <source>RESTORE WALLET</source>
        <translation>ВОССТАНОВИТЬ КОШЕЛЁК</translation>
    </message>
    <message>
        <source>SET PASSWORD</source>
        <translation>ЗАДАТЬ ПАРОЛЬ</translation>
    </message>
    <message>
        <source>BACK</source>
        <translation>НАЗАД</translation>
    </message>
    <message>
        <source>Write down your 24 word Recovery Seed and keep it in a secure place. It can be used to restore your wallet.</source>
        <translation>Запишите 24 слова вашей сид-фразы и храните их в надёжном месте. С их помощью можно восстановить ваш кошелёк.</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>КОПИРОВАТЬ В БУФЕР ОБМЕНА</translation>
    </message>
    <message>
        <source>CREATE WALLET</source>
        <translation>СОЗДАТЬ КОШЕЛЁК</translation>
    </message>
    <message>
        <source>OPEN WALLET</source>
        <translation>ОТКРЫТЬ КОШЕЛЁК</translation>
    </message>
    <message>
        <source>CREATE NEW WALLET</source>
        <translation>СОЗДАТЬ НОВЫЙ КОШЕЛЁК</translation>
    </message>
    <message>
        <source>Input your mnemonic words</source>
        <translation>Введите слова вашей сид-фразы</translation>
    </message>
    <message>
        <source>RESTORE</source>
        <translation>ВОССТАНОВИТЬ</translation>
    </message>
</context>
<context>
    <name>KeysHeadWidget</name>
    <message>
        <source>All assets:</source>
        <translation>Все активы:</translation>
    </message>
    <message>
        <source>Asset:</source>
        <translation>Актив:</translation>
    </message>
    <message>
        <source>Public address:</source>
        <translation>Публичный адрес:</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quick Swap</source>
        <translation>Быстрый своп</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>Биржа</translation>
    </message>
    <message>
        <source>Direct OTC</source>
        <translation>Прямой OTC</translation>
    </message>
    <message>
        <source>History</source>
        <translation>История</translation>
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
        <translation>ОТМЕНА</translation>
    </message>
</context>
<context>
    <name>OrderOptimization</name>
    <message>
        <source>On-chain Order</source>
        <translation>Ордер в блокчейне</translation>
    </message>
    <message>
        <source>Breakdown</source>
        <translation>Разбивка</translation>
    </message>
    <message>
        <source>Max Fills</source>
        <translation>Макс. исполнений</translation>
    </message>
    <message>
        <source>Fee</source>
        <translation>Комиссия</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>ОТПРАВИТЬ</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ОТМЕНА</translation>
    </message>
</context>
<context>
    <name>PriceWidget</name>
    <message>
        <source>Fixed</source>
        <translation>Фикс.</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>Плав.</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fixed – Order at a fixed price limit.&lt;/p&gt;&lt;p&gt;Floating – Order at a constantly changing % of spot price limit.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Фикс. – ордер с фиксированной предельной ценой.&lt;/p&gt;&lt;p&gt;Плав. – ордер с пределом, который меняется как % от спотовой цены.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Limit Price</source>
        <translation>Лимитная цена</translation>
    </message>
    <message>
        <source>Price Offset</source>
        <translation>Смещение цены</translation>
    </message>
    <message>
        <source>Current Spot</source>
        <translation>Текущий спот</translation>
    </message>
</context>
<context>
    <name>ProgressBar</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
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
        <translation>Повторите пароль</translation>
    </message>
    <message>
        <source>Failed to get wallet mnemonic!</source>
        <translation>Не удалось получить сид-фразу кошелька!</translation>
    </message>
    <message>
        <source>Updating database, please wait...</source>
        <translation>Обновление базы данных, пожалуйста, подождите...</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>ОШИБКА</translation>
    </message>
    <message>
        <source>Failed to create or update database</source>
        <translation>Не удалось создать или обновить базу данных</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>ЗАКРЫТЬ</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts, and freeze ongoing swaps!</source>
        <translation>Ваши ордера будут убраны из книги ордеров до перезапуска Quorvex, а текущие свопы будут приостановлены!</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts!</source>
        <translation>Ваши ордера будут убраны из книги ордеров до перезапуска Quorvex!</translation>
    </message>
    <message>
        <source>This will freeze your ongoing swaps!</source>
        <translation>Ваши текущие свопы будут приостановлены!</translation>
    </message>
    <message>
        <source>Are you sure you want to close Quorvex?</source>
        <translation>Вы уверены, что хотите закрыть Quorvex?</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>ПРЕДУПРЕЖДЕНИЕ</translation>
    </message>
    <message>
        <source>LEAVE IT OPEN</source>
        <translation>НЕ ЗАКРЫВАТЬ</translation>
    </message>
    <message>
        <source>CLOSE ANYWAY</source>
        <translation>ВСЁ РАВНО ЗАКРЫТЬ</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Внимание!</translation>
    </message>
    <message>
        <source>Please complete the wallet migration by entering the current wallet password. If you don&apos;t do this, you will be asked for the current wallet password again at the next startup to try to complete the migration. Do you want to continue the wallet migration?</source>
        <translation>Завершите перенос кошелька, введя пароль текущего кошелька. Если вы этого не сделаете, при следующем запуске пароль текущего кошелька будет запрошен снова, чтобы завершить перенос. Продолжить перенос кошелька?</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>ПРОДОЛЖИТЬ</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ОТМЕНА</translation>
    </message>
    <message>
        <source>Make sure that you have a backup of your 24 words seed phrase</source>
        <translation>Убедитесь, что у вас есть резервная копия 24 слов вашей сид-фразы</translation>
    </message>
    <message>
        <source>Enter mnemonic!</source>
        <translation>Введите сид-фразу!</translation>
    </message>
    <message>
        <source>Invalid mnemonic!</source>
        <translation>Неверная сид-фраза!</translation>
    </message>
    <message>
        <source>Word %1, &quot;%2&quot;, is not in the word list.</source>
        <translation>Слово %1, «%2», отсутствует в списке слов.</translation>
    </message>
    <message>
        <source>Enter password!</source>
        <translation>Введите пароль!</translation>
    </message>
    <message>
        <source>The password must be at least 8 characters!</source>
        <translation>Пароль должен содержать не менее 8 символов!</translation>
    </message>
    <message>
        <source>Password is mismatch!</source>
        <translation>Пароли не совпадают!</translation>
    </message>
    <message>
        <source>Failed to create wallet data file!</source>
        <translation>Не удалось создать файл данных кошелька!</translation>
    </message>
    <message>
        <source>Failed to load wallet data: %1</source>
        <translation>Не удалось загрузить данные кошелька: %1</translation>
    </message>
    <message>
        <source>Mnemonics do not match (probably a collision)</source>
        <translation>Сид-фразы не совпадают (вероятно, коллизия)</translation>
    </message>
    <message>
        <source>Failed to save wallets data!</source>
        <translation>Не удалось сохранить список кошельков!</translation>
    </message>
    <message>
        <source>Failed to set wallet mnemonic!</source>
        <translation>Не удалось сохранить сид-фразу кошелька!</translation>
    </message>
    <message>
        <source>Failed to generate entropy!</source>
        <translation>Не удалось сгенерировать энтропию!</translation>
    </message>
    <message>
        <source>Wallet already exists, try again (probably a collision)</source>
        <translation>Кошелёк уже существует, попробуйте ещё раз (вероятно, коллизия)</translation>
    </message>
    <message>
        <source>Seed phrase copied</source>
        <translation>Сид-фраза скопирована</translation>
    </message>
    <message>
        <source>Wallet migration failed!</source>
        <translation>Не удалось перенести кошелёк!</translation>
    </message>
    <message>
        <source>Wallet migration failed: %1</source>
        <translation>Не удалось перенести кошелёк: %1</translation>
    </message>
    <message>
        <source>Previously opened wallet not found!</source>
        <translation>Ранее открытый кошелёк не найден!</translation>
    </message>
    <message>
        <source>Wallet not found!</source>
        <translation>Кошелёк не найден!</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>Скопировано в буфер обмена</translation>
    </message>
    <message>
        <source>Invalid password!</source>
        <translation>Неверный пароль!</translation>
    </message>
    <message>
        <source>Configuration changes saved</source>
        <translation>Изменения настроек сохранены</translation>
    </message>
    <message>
        <source>Failed to save configuration changes!</source>
        <translation>Не удалось сохранить изменения настроек!</translation>
    </message>
    <message>
        <source>Enter old password!</source>
        <translation>Введите старый пароль!</translation>
    </message>
    <message>
        <source>Enter new password!</source>
        <translation>Введите новый пароль!</translation>
    </message>
    <message>
        <source>Enter new repeated password!</source>
        <translation>Повторите новый пароль!</translation>
    </message>
    <message>
        <source>Password changed!</source>
        <translation>Пароль изменён!</translation>
    </message>
    <message>
        <source>Failed to change password: the wallet file could not be written!</source>
        <translation>Пароль не изменён: не удалось записать файл кошелька!</translation>
    </message>
    <message>
        <source>Failed to change password: invalid old password!</source>
        <translation>Пароль не изменён: неверный старый пароль!</translation>
    </message>
    <message>
        <source>Seed phrase</source>
        <translation>Сид-фраза</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>Старый пароль</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Новый пароль</translation>
    </message>
    <message>
        <source>Repeated new password</source>
        <translation>Повтор нового пароля</translation>
    </message>
    <message>
        <source>Native</source>
        <translation>Нативный</translation>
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
        <translation>Название: %1
Код: %2
Символ: %3
Тип токена: %4
ID цепи: %5
ID сети: %6
Название сети: %7
Контракт: %8</translation>
    </message>
    <message>
        <source>This wallet is open in another copy of the program!</source>
        <translation>Этот кошелёк открыт в другом экземпляре программы!</translation>
    </message>
    <message>
        <source>Failed to save the wallet file: the wallet was not opened. Check the free disk space and the folder&apos;s permissions.</source>
        <translation>Не удалось сохранить файл кошелька: кошелёк не открыт. Проверьте свободное место на диске и права доступа к папке.</translation>
    </message>
    <message>
        <source>The last wallet was never completed and holds no seed phrase; the previous wallet is opened instead.</source>
        <translation>Последний кошелёк так и не был создан до конца и не содержит сид-фразы; вместо него открывается предыдущий кошелёк.</translation>
    </message>
    <message>
        <source>The list of wallets was damaged and has been rebuilt from the wallet folders. Enter the password of the last wallet used.</source>
        <translation>Список кошельков был повреждён и восстановлен по папкам кошельков. Введите пароль последнего использованного кошелька.</translation>
    </message>
    <message>
        <source>The wallet&apos;s database is missing or empty: stored swaps and orders are not shown. Earlier copies are kept in the wallet&apos;s folder.</source>
        <translation>База данных кошелька отсутствует или пуста: сохранённые свопы и ордера не показаны. Прежние копии хранятся в папке кошелька.</translation>
    </message>
    <message>
        <source>%1 stored swaps could not be read; they are kept unchanged in the database.</source>
        <translation>Не удалось прочитать сохранённые свопы: %1; они сохранены в базе данных без изменений.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database; it was left untouched.</source>
        <translation>Файл «%1» не является базой данных; он оставлен без изменений.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database of this wallet; it was left untouched.</source>
        <translation>Файл «%1» не является базой данных этого кошелька; он оставлен без изменений.</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>ДА</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>НЕТ</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Итого</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Количество</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Цена</translation>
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
        <translation>Размер лота</translation>
    </message>
    <message>
        <source>You&apos;re using an outdated version.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;&lt;br&gt;Your swaps and orders will be restored when you launch the update.</source>
        <translation>Вы используете устаревшую версию.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;Скачать последнюю версию&lt;/a&gt;&lt;br&gt;Ваши свопы и ордера будут восстановлены при запуске обновления.</translation>
    </message>
    <message>
        <source>⚠ Update Required</source>
        <translation>⚠ Требуется обновление</translation>
    </message>
    <message>
        <source>QUIT</source>
        <translation>ВЫЙТИ</translation>
    </message>
    <message>
        <source>☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;.</source>
        <translation>☛ &lt;a href=&quot;%1&quot;&gt;Скачать последнюю версию&lt;/a&gt;.</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>Доступно обновление</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>нет связи</translation>
    </message>
    <message>
        <source>The server of this account does not answer.</source>
        <translation>Сервер этого счёта не отвечает.</translation>
    </message>
    <message>
        <source>The server of this account cannot be reached: %1</source>
        <translation>Сервер этого счёта недоступен: %1</translation>
    </message>
    <message>
        <source>A balance shown is the last one known and may be out of date.</source>
        <translation>Показанный баланс — последний известный и может быть устаревшим.</translation>
    </message>
    <message>
        <source>Loading data...</source>
        <translation>Загрузка данных...</translation>
    </message>
    <message>
        <source>SEND %1</source>
        <translation>ОТПРАВИТЬ %1</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Сводка</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Enter the address to send to.</source>
        <translation>Введите адрес получателя.</translation>
    </message>
    <message>
        <source>This is a main network %1 address; this wallet runs on the test network.</source>
        <translation>Это адрес %1 основной сети; этот кошелёк работает в тестовой сети.</translation>
    </message>
    <message>
        <source>This is a test network %1 address; this wallet runs on the main network.</source>
        <translation>Это адрес %1 тестовой сети; этот кошелёк работает в основной сети.</translation>
    </message>
    <message>
        <source>Enter the amount as a number, such as 0.5.</source>
        <translation>Введите сумму числом, например 0.5.</translation>
    </message>
    <message>
        <source>Enter an amount above zero.</source>
        <translation>Введите сумму больше нуля.</translation>
    </message>
    <message>
        <source>The network does not relay payments below %1.</source>
        <translation>Сеть не передаёт платежи меньше %1.</translation>
    </message>
    <message>
        <source>The amount is more than the %1 available.</source>
        <translation>Сумма больше доступных %1.</translation>
    </message>
    <message>
        <source>The amount and the network fee of %1 are more than the %2 available. Lower the amount, or press 100% to send everything less the fee.</source>
        <translation>Сумма и сетевая комиссия %1 больше доступных %2. Уменьшите сумму или нажмите 100%, чтобы отправить всё за вычетом комиссии.</translation>
    </message>
    <message>
        <source>You are trying to send coins to your address. Do you really want to do this?</source>
        <translation>Вы пытаетесь отправить монеты на свой собственный адрес. Вы действительно хотите это сделать?</translation>
    </message>
    <message>
        <source>This is an address of this account.</source>
        <translation>Это адрес этого счёта.</translation>
    </message>
    <message>
        <source>Preparing transaction...</source>
        <translation>Подготовка транзакции...</translation>
    </message>
    <message>
        <source>Broadcasting transaction...</source>
        <translation>Рассылка транзакции...</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3</source>
        <translation>%1 %2 отправлено на %3</translation>
    </message>
    <message>
        <source>Track at:</source>
        <translation>Отследить:</translation>
    </message>
    <message>
        <source>The wallet is not connected to the %1 server. Try again once the account is online.</source>
        <translation>Кошелёк не подключён к серверу %1. Повторите попытку, когда счёт будет в сети.</translation>
    </message>
    <message>
        <source>The %1 server did not answer in time. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>Сервер %1 не ответил вовремя. Повторите попытку: повторная ОТПРАВКА рассылает ту же транзакцию, а не вторую.</translation>
    </message>
    <message>
        <source>This account cannot pay to this address.</source>
        <translation>Этот счёт не может платить на этот адрес.</translation>
    </message>
    <message>
        <source>The amount and the network fee together are more than the balance.</source>
        <translation>Сумма вместе с сетевой комиссией больше баланса.</translation>
    </message>
    <message>
        <source>Coins this payment spends were spent meanwhile. Go back and prepare it again.</source>
        <translation>Монеты, которые тратит этот платёж, тем временем уже потрачены. Вернитесь и подготовьте его заново.</translation>
    </message>
    <message>
        <source>Send coins...</source>
        <translation>Отправка монет...</translation>
    </message>
    <message>
        <source>Copy %1: %2</source>
        <translation>Копировать %1: %2</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Тип:</translation>
    </message>
    <message>
        <source>When:</source>
        <translation>Когда:</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>Сообщение:</translation>
    </message>
    <message>
        <source>The capital letters of this address do not match its checksum: a character is mistyped.</source>
        <translation>Заглавные буквы этого адреса не соответствуют его контрольной сумме: один символ введён с ошибкой.</translation>
    </message>
    <message>
        <source>This is the zero address: nobody can spend what is sent to it.</source>
        <translation>Это нулевой адрес: никто не сможет потратить то, что на него отправлено.</translation>
    </message>
    <message>
        <source>The network fee of up to %1 is paid in %2, and this address holds %3. Add %2 to it first.</source>
        <translation>Комиссия сети до %1 оплачивается в %2, а на этом адресе %3. Сначала отправьте на него %2.</translation>
    </message>
    <message>
        <source>The %1 wallet could not tell whether the payment went out. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>Кошелёк %1 не смог определить, ушёл ли платёж. Повторите попытку: повторная ОТПРАВКА рассылает ту же транзакцию, а не вторую.</translation>
    </message>
    <message>
        <source>This is an address for %1; this account sends %2.</source>
        <translation>Это адрес %1; этот счёт отправляет %2.</translation>
    </message>
    <message>
        <source>This is not a valid %1 address, or it is mistyped.</source>
        <translation>Это не действительный адрес %1, или в нём опечатка.</translation>
    </message>
    <message>
        <source>Enter the amount in plain digits, such as 0.5, without an exponent.</source>
        <translation>Введите сумму обычными цифрами, например 0.5, без показателя степени.</translation>
    </message>
    <message>
        <source>Enter the amount without a sign, such as 0.5.</source>
        <translation>Введите сумму без знака, например 0.5.</translation>
    </message>
    <message>
        <source>%1 has at most %2 digits after the decimal point.</source>
        <translation>У %1 не больше %2 знаков после запятой.</translation>
    </message>
    <message>
        <source>The amount is too large.</source>
        <translation>Сумма слишком велика.</translation>
    </message>
    <message>
        <source>This is not a valid %1 address for this network.</source>
        <translation>Это недействительный адрес %1 для этой сети.</translation>
    </message>
    <message>
        <source>The %1 balance is held in outputs too small to pay this amount in one transaction. Send a smaller amount, or first send the whole balance to your own address with 100% to join them, then try again.</source>
        <translation>Баланс %1 состоит из слишком мелких выходов, чтобы оплатить эту сумму одной транзакцией. Отправьте меньшую сумму или сначала отправьте весь баланс на свой адрес кнопкой 100%, чтобы объединить их, и попробуйте снова.</translation>
    </message>
    <message>
        <source>The %1 network refused the payment. Check the address and the amount, and try again.</source>
        <translation>Сеть %1 отклонила платёж. Проверьте адрес и сумму и попробуйте снова.</translation>
    </message>
    <message>
        <source>This account is offline: no server is set for its network.</source>
        <translation>Этот счёт не в сети: для его сети не задан сервер.</translation>
    </message>
    <message>
        <source>This account is offline: its server does not answer. Sending is possible here as soon as it does.</source>
        <translation>Этот счёт не в сети: его сервер не отвечает. Отправить отсюда можно будет, как только он ответит.</translation>
    </message>
    <message>
        <source>Connecting to the server of this account...</source>
        <translation>Подключение к серверу этого счёта...</translation>
    </message>
    <message>
        <source>The balance of this account could not be read. Trying again...</source>
        <translation>Не удалось прочитать баланс этого счёта. Повторная попытка...</translation>
    </message>
    <message>
        <source>This account is still syncing with its network. Sending is possible here as soon as it is done.</source>
        <translation>Этот счёт ещё синхронизируется со своей сетью. Отправить отсюда можно будет, как только синхронизация закончится.</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3. Transaction: %4</source>
        <translation>%1 %2 отправлено на %3. Транзакция: %4</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 на %2</translation>
    </message>
    <message>
        <source>The payment of %1 may not have gone out. Look for it in the history before sending it again.</source>
        <translation>Платёж %1 мог не уйти. Проверьте историю, прежде чем отправлять его снова.</translation>
    </message>
    <message>
        <source>config.json gives both Monero wallet processes the same port, %1 (rpc-bind-port-main and rpc-bind-port-swaps under servers/monero/rpc-server). That is refused: the swaps&apos; process takes a free port for now. Set two different free ports there.</source>
        <translation>В config.json обоим процессам кошелька Monero задан один и тот же порт, %1 (rpc-bind-port-main и rpc-bind-port-swaps в servers/monero/rpc-server). Это отклонено: процесс обменов пока использует свободный порт. Укажите там два разных свободных порта.</translation>
    </message>
    <message>
        <source>Port %1 of the Monero wallet (%2 under servers/monero/rpc-server in config.json) is in use by another program, perhaps another copy of this program. The Monero wallet uses port %3 for now; to keep a port of its own, set a free one there.</source>
        <translation>Порт %1 кошелька Monero (%2 в servers/monero/rpc-server в config.json) занят другой программой, возможно, другой копией этой программы. Кошелёк Monero пока использует порт %3; чтобы у него был свой порт, укажите там свободный.</translation>
    </message>
    <message>
        <source>%1 %2 more is locked and cannot be sent yet.</source>
        <translation>Ещё %1 %2 заблокированы и пока не могут быть отправлены.</translation>
    </message>
    <message>
        <source>The payment may not have gone out: the %1 wallet got no answer to its broadcast. Look for it in the history before sending it again; SEND here repeats the same transaction, never a second one.</source>
        <translation>Платёж мог не уйти: кошелёк %1 не получил ответа на его рассылку. Проверьте историю, прежде чем отправлять его снова; ОТПРАВКА здесь повторяет ту же транзакцию, а не вторую.</translation>
    </message>
    <message>
        <source>%1 %3 in all, of which %2 %3 is still locked by the network: the coins of a payment, its change among them, can be sent 10 blocks after it was mined.</source>
        <translation>Всего %1 %3, из них %2 %3 ещё заблокированы сетью: монеты платежа, включая сдачу, можно отправить через 10 блоков после того, как он добыт.</translation>
    </message>
    <message>
        <source>%1 %2 sent to this account are not yet in a block: they count once they are.</source>
        <translation>%1 %2, отправленные на этот счёт, ещё не в блоке: они учитываются, как только попадут в блок.</translation>
    </message>
    <message>
        <source>New swap %1/%2: %3 %1 for %4 %2</source>
        <translation>Новый своп %1/%2: %3 %1 за %4 %2</translation>
    </message>
    <message>
        <source>Its server is on %1, not on %2: nothing is read from that server or sent to it.</source>
        <translation>Его сервер работает в сети %1, а не %2: с этого сервера ничего не читается и на него ничего не отправляется.</translation>
    </message>
    <message>
        <source>This account is offline. %1</source>
        <translation>Этот счёт не в сети. %1</translation>
    </message>
    <message>
        <source>offline: other network</source>
        <translation>нет связи: другая сеть</translation>
    </message>
    <message>
        <source>locked: %1</source>
        <translation>заблокировано: %1</translation>
    </message>
    <message>
        <source>pending: +%1</source>
        <translation>в ожидании: +%1</translation>
    </message>
</context>
<context>
    <name>QuickSwapPageWidget</name>
    <message>
        <source>QUICK SWAP</source>
        <translation>БЫСТРЫЙ СВОП</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>Доступно:</translation>
    </message>
    <message>
        <source>participate tx fee:</source>
        <translation>комиссия tx участия:</translation>
    </message>
    <message>
        <source>redeem tx fee:</source>
        <translation>комиссия tx выкупа:</translation>
    </message>
    <message>
        <source>Total fee:</source>
        <translation>Итоговая комиссия:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Курс:</translation>
    </message>
    <message>
        <source>EXCHANGE NOW</source>
        <translation>ОБМЕНЯТЬ СЕЙЧАС</translation>
    </message>
</context>
<context>
    <name>QuotesViewWidget</name>
    <message>
        <source>Market cap:</source>
        <translation>Капитализация:</translation>
    </message>
    <message>
        <source>24h vol:</source>
        <translation>Объём 24ч:</translation>
    </message>
</context>
<context>
    <name>RestoreOrders</name>
    <message>
        <source>Your previous orders are listed below. Would you like to reinstate any of them?</source>
        <translation>Ваши прежние ордеры перечислены ниже. Хотите восстановить какие-либо из них?</translation>
    </message>
    <message>
        <source>REINSTATE</source>
        <translation>ВОССТАНОВИТЬ</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ОТМЕНА</translation>
    </message>
</context>
<context>
    <name>SeedPhraseDialog</name>
    <message>
        <source>To see the seed phrase please enter your wallet password:</source>
        <translation>Чтобы увидеть сид-фразу, введите пароль кошелька:</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>ПОКАЗАТЬ</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>КОПИРОВАТЬ В БУФЕР ОБМЕНА</translation>
    </message>
</context>
<context>
    <name>SendCoinsDialog</name>
    <message>
        <source>SEND BITCOIN</source>
        <translation>ОТПРАВИТЬ BITCOIN</translation>
    </message>
    <message>
        <source>Amount available to send is</source>
        <translation>Доступно для отправки:</translation>
    </message>
    <message>
        <source>Recipient address:</source>
        <translation>Адрес получателя:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Сумма</translation>
    </message>
    <message>
        <source>Equivalent to</source>
        <translation>Эквивалент</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Сетевая комиссия:</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>ПРОДОЛЖИТЬ</translation>
    </message>
    <message>
        <source>You are sending:</source>
        <translation>Вы отправляете:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Кому:</translation>
    </message>
    <message>
        <source>Amount :</source>
        <translation>Сумма:</translation>
    </message>
    <message>
        <source>Transaction Fee:</source>
        <translation>Комиссия транзакции:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>Общая сумма:</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>ОТПРАВИТЬ</translation>
    </message>
    <message>
        <source>GOT IT</source>
        <translation>ПОНЯТНО</translation>
    </message>
</context>
<context>
    <name>SendConfirmationDialog</name>
    <message>
        <source>Are you sure you want to send</source>
        <translation>Вы уверены, что хотите отправить</translation>
    </message>
    <message>
        <source>to:</source>
        <translation>кому:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Сумма:</translation>
    </message>
    <message>
        <source>Transaction fee:</source>
        <translation>Комиссия транзакции:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>Общая сумма:</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ОТМЕНА</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>ОТПРАВИТЬ</translation>
    </message>
</context>
<context>
    <name>SettingsGeneralPage</name>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>СОХРАНИТЬ</translation>
    </message>
</context>
<context>
    <name>SettingsKeysPage</name>
    <message>
        <source>***

Your wallet addresses (public keys) are listed below. You may use any of these addresses to receive funds into your wallet.</source>
        <translation>***

Ниже перечислены адреса (публичные ключи) вашего кошелька. Любой из них можно использовать для получения средств на кошелёк.</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>Поиск ...</translation>
    </message>
</context>
<context>
    <name>SettingsPageWidget</name>
    <message>
        <source>GENERAL</source>
        <translation>ОБЩИЕ</translation>
    </message>
    <message>
        <source>SECURITY</source>
        <translation>БЕЗОПАСНОСТЬ</translation>
    </message>
    <message>
        <source>MY ADDRESSES</source>
        <translation>МОИ АДРЕСА</translation>
    </message>
</context>
<context>
    <name>SettingsSecPage</name>
    <message>
        <source>***

Password keeps your wallet protected via encryption. Attention is needed when changing your password as this action cannot be undone. Always make sure you have a wallet backup written down and safely stored before you continue.</source>
        <translation>***

Пароль защищает ваш кошелёк шифрованием. Будьте внимательны при смене пароля: это действие нельзя отменить. Прежде чем продолжить, всегда убедитесь, что у вас есть записанная и надёжно сохранённая резервная копия кошелька.</translation>
    </message>
    <message>
        <source>PASSWORD:</source>
        <translation>ПАРОЛЬ:</translation>
    </message>
    <message>
        <source>SEED PHRASE:</source>
        <translation>СИД-ФРАЗА:</translation>
    </message>
    <message>
        <source>CHANGE</source>
        <translation>ИЗМЕНИТЬ</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>ПОКАЗАТЬ</translation>
    </message>
</context>
<context>
    <name>SideBar</name>
    <message>
        <source>Wallet</source>
        <translation>Кошелёк</translation>
    </message>
    <message>
        <source>Quotes</source>
        <translation>Котировки</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>Поиск ...</translation>
    </message>
</context>
<context>
    <name>SwapContract</name>
    <message>
        <source>%1/%2 cannot be swapped: no swap contract is set (&quot;swap-contracts&quot;/&quot;%3&quot; in blockchain-settings.json)</source>
        <translation>Своп %1/%2 невозможен: контракт свопа не задан (&quot;swap-contracts&quot;/&quot;%3&quot; в blockchain-settings.json)</translation>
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
        <translation>транзакция финансирования</translation>
    </message>
    <message>
        <source>fund create transaction</source>
        <translation>транзакция создания свопа</translation>
    </message>
    <message>
        <source>fund ERC20 transaction</source>
        <translation>транзакция финансирования ERC20</translation>
    </message>
    <message>
        <source>fund get asset transaction</source>
        <translation>транзакция получения актива</translation>
    </message>
    <message>
        <source>deploy transaction</source>
        <translation>транзакция развёртывания</translation>
    </message>
    <message>
        <source>set ready transaction</source>
        <translation>транзакция установки готовности</translation>
    </message>
    <message>
        <source>redeem transaction</source>
        <translation>транзакция выкупа</translation>
    </message>
    <message>
        <source>refund transaction</source>
        <translation>транзакция возврата</translation>
    </message>
    <message>
        <source>cancel transaction</source>
        <translation>транзакция отмены</translation>
    </message>
    <message>
        <source>punish transaction</source>
        <translation>штрафная транзакция</translation>
    </message>
    <message>
        <source>Start swap</source>
        <translation>Своп начат</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Завершён</translation>
    </message>
    <message>
        <source>Swap created, id: %1</source>
        <translation>Своп создан, id: %1</translation>
    </message>
    <message>
        <source>Your are %1</source>
        <translation>Ваша роль: %1</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>Проверка времени UTC</translation>
    </message>
    <message>
        <source>UTC time checking successfully passed</source>
        <translation>Проверка времени UTC пройдена</translation>
    </message>
    <message>
        <source>UTC time checking failed. The time difference is too big.</source>
        <translation>Проверка времени UTC не пройдена. Слишком большая разница во времени.</translation>
    </message>
    <message>
        <source>UTC time checking timed out</source>
        <translation>Время проверки времени UTC истекло</translation>
    </message>
    <message>
        <source>Invalid data</source>
        <translation>Недопустимые данные</translation>
    </message>
    <message>
        <source>Communication data set successfully</source>
        <translation>Данные связи успешно установлены</translation>
    </message>
    <message>
        <source>Failed to setup communication data</source>
        <translation>Не удалось установить данные связи</translation>
    </message>
    <message>
        <source>Failed to check balance: %1</source>
        <translation>Не удалось проверить баланс: %1</translation>
    </message>
    <message>
        <source>%1 has insufficient funds to complete the swap</source>
        <translation>У %1 недостаточно средств для завершения свопа</translation>
    </message>
    <message>
        <source>An error has occurred in the protocol, swap will continue in error mode</source>
        <translation>В протоколе произошла ошибка, своп продолжится в режиме ошибки</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: %2</source>
        <translation>Сообщение %1 контрагента отклонено: %2</translation>
    </message>
    <message>
        <source>Funds blocking time has expired</source>
        <translation>Время блокировки средств истекло</translation>
    </message>
    <message>
        <source>Funding is named by another swap</source>
        <translation>Это финансирование указано другим свопом</translation>
    </message>
    <message>
        <source>Locktime of funding expired</source>
        <translation>Время блокировки финансирования истекло</translation>
    </message>
    <message>
        <source>Waiting for cancellation</source>
        <translation>Ожидание отмены</translation>
    </message>
    <message>
        <source>Secret exchange completed</source>
        <translation>Обмен секретами завершён</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the redeem transaction</source>
        <translation>Не удалось проверить адаптерную подпись транзакции выкупа</translation>
    </message>
    <message>
        <source>The secret taken from the contract does not spend the shared Monero wallet</source>
        <translation>Секрет, взятый из контракта, не позволяет потратить общий кошелёк Monero</translation>
    </message>
    <message>
        <source>The fund transaction was never published</source>
        <translation>Транзакция финансирования так и не была опубликована</translation>
    </message>
    <message>
        <source>The swap failed before its fund transaction was sent</source>
        <translation>Своп не удался до отправки его транзакции финансирования</translation>
    </message>
    <message>
        <source>No funding transaction can be mined any more</source>
        <translation>Ни одна транзакция финансирования больше не может быть добыта</translation>
    </message>
    <message>
        <source>Funding transaction can no longer be mined, txid: %1</source>
        <translation>Транзакция финансирования больше не может быть добыта, txid: %1</translation>
    </message>
    <message>
        <source>Funding transaction mined after all, txid: %1</source>
        <translation>Транзакция финансирования всё же добыта, txid: %1</translation>
    </message>
    <message>
        <source>Transaction mined after all, txid: %1</source>
        <translation>Транзакция всё же добыта, txid: %1</translation>
    </message>
    <message>
        <source>Failed to send punish transaction (inputs missing or spent)</source>
        <translation>Не удалось отправить штрафную транзакцию (входы отсутствуют или потрачены)</translation>
    </message>
    <message>
        <source>Failed to send refund transaction (inputs missing or spent)</source>
        <translation>Не удалось отправить транзакцию возврата (входы отсутствуют или потрачены)</translation>
    </message>
    <message>
        <source>Deploy transaction failed</source>
        <translation>Транзакция развёртывания не удалась</translation>
    </message>
    <message>
        <source>Fund transaction failed</source>
        <translation>Транзакция финансирования не удалась</translation>
    </message>
    <message>
        <source>Redeem transaction failed</source>
        <translation>Транзакция выкупа не удалась</translation>
    </message>
    <message>
        <source>Refund transaction failed</source>
        <translation>Транзакция возврата не удалась</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a redeem transaction.</source>
        <translation>Блокчейн автоматически проверен на наличие транзакции выкупа.</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a refund transaction.</source>
        <translation>Блокчейн автоматически проверен на наличие транзакции возврата.</translation>
    </message>
    <message>
        <source>Error while funding</source>
        <translation>Ошибка при финансировании</translation>
    </message>
    <message>
        <source>Error while redeeming</source>
        <translation>Ошибка при выкупе</translation>
    </message>
    <message>
        <source>Error while refunding</source>
        <translation>Ошибка при возврате</translation>
    </message>
    <message>
        <source>%1 funding completed</source>
        <translation>%1: финансирование завершено</translation>
    </message>
    <message>
        <source>%1 set ready completed</source>
        <translation>%1: установка готовности завершена</translation>
    </message>
    <message>
        <source>%1 redeeming completed</source>
        <translation>%1: выкуп завершён</translation>
    </message>
    <message>
        <source>%1 refunding completed</source>
        <translation>%1: возврат завершён</translation>
    </message>
    <message>
        <source>%1 canceling completed</source>
        <translation>%1: отмена завершена</translation>
    </message>
    <message>
        <source>%1 funding error</source>
        <translation>%1: ошибка финансирования</translation>
    </message>
    <message>
        <source>%1 set ready error</source>
        <translation>%1: ошибка установки готовности</translation>
    </message>
    <message>
        <source>%1 redeeming error</source>
        <translation>%1: ошибка выкупа</translation>
    </message>
    <message>
        <source>%1 refunding error</source>
        <translation>%1: ошибка возврата</translation>
    </message>
    <message>
        <source>%1 redeem error</source>
        <translation>%1: ошибка выкупа</translation>
    </message>
    <message>
        <source>%1 refund error</source>
        <translation>%1: ошибка возврата</translation>
    </message>
    <message>
        <source>%1 sent his secret</source>
        <translation>%1 отправил свой секрет</translation>
    </message>
    <message>
        <source>%1 received secret</source>
        <translation>%1 получил секрет</translation>
    </message>
    <message>
        <source>%1 verified secret</source>
        <translation>%1 проверил секрет</translation>
    </message>
    <message>
        <source>%1 not verified secret</source>
        <translation>%1 не подтвердил секрет</translation>
    </message>
    <message>
        <source>%1 extracted secrets successfully</source>
        <translation>%1 успешно извлёк секреты</translation>
    </message>
    <message>
        <source>%1 extracted keys successfully</source>
        <translation>%1 успешно извлёк ключи</translation>
    </message>
    <message>
        <source>%1 did not complete the refund on time</source>
        <translation>%1 не завершил возврат вовремя</translation>
    </message>
    <message>
        <source>%1 contract is already spent</source>
        <translation>%1: контракт уже потрачен</translation>
    </message>
    <message>
        <source>%1 fund transaction has another lock time than agreed</source>
        <translation>%1: у транзакции финансирования другое время блокировки, чем согласовано</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: too little of the first lock is left for it to be mined ahead of the cancel</source>
        <translation>%1: транзакция выкупа не отправлена: от первой блокировки осталось слишком мало, чтобы её добыли раньше отмены</translation>
    </message>
    <message>
        <source>%1 redeem transaction not mined before the first lock passed: canceling</source>
        <translation>%1: транзакция выкупа не добыта до окончания первой блокировки: отмена</translation>
    </message>
    <message>
        <source>%1 redeem transaction mined ahead of the cancel, txid: %2</source>
        <translation>%1: транзакция выкупа добыта раньше отмены, txid: %2</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: %2</source>
        <translation>%1: транзакция выкупа не отправлена: %2</translation>
    </message>
    <message>
        <source>%1 %2 dropped: its input was spent by another transaction</source>
        <translation>%1: %2 отброшена: её вход потрачен другой транзакцией</translation>
    </message>
    <message>
        <source>%1 %2 broadcast, txid: %3</source>
        <translation>%1: %2 отправлена, txid: %3</translation>
    </message>
    <message>
        <source>%1 %2 confirmed, confirmations count: %3</source>
        <translation>%1: %2 подтверждена, подтверждений: %3</translation>
    </message>
    <message>
        <source>%1 %2 verified</source>
        <translation>%1: %2 проверена</translation>
    </message>
    <message>
        <source>%1 %2 not verified</source>
        <translation>%1: %2 не прошла проверку</translation>
    </message>
    <message>
        <source>%1 %2 failed</source>
        <translation>%1: %2 не удалась</translation>
    </message>
    <message>
        <source>contract address</source>
        <translation>адрес контракта</translation>
    </message>
    <message>
        <source>contract swap id</source>
        <translation>id свопа в контракте</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>Транзакция выкупа ничего не перевела: контракт всё ещё хранит свою стоимость, txid: %1</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>Транзакция выкупа ничего не перевела: контракт уже выплатил средства, txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>Транзакция возврата ничего не перевела: контракт всё ещё хранит свою стоимость, txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>Транзакция возврата ничего не перевела: контракт уже выплатил средства, txid: %1</translation>
    </message>
    <message>
        <source>The %1 was replaced with one paying a higher fee, txid: %2</source>
        <translation>%1 — заменена транзакцией с более высокой комиссией, txid: %2</translation>
    </message>
    <message>
        <source>The %1 waits unconfirmed: a child paying a higher fee was sent, txid: %2</source>
        <translation>%1 — не подтверждена: отправлена дочерняя транзакция с более высокой комиссией, txid: %2</translation>
    </message>
    <message>
        <source>Fee held at the cap of %1 sat, below the %2 sat the chain asks: the %3 may wait</source>
        <translation>Комиссия удержана на пределе %1 sat, ниже %2 sat, которых требует сеть: %3 может задержаться</translation>
    </message>
    <message>
        <source>Nonce gap before the %1 at nonce %2 filled at nonce %3, txid: %4</source>
        <translation>Пропуск nonce заполнен на nonce %3 (перед: %1, nonce %2), txid: %4</translation>
    </message>
    <message>
        <source>This version cannot run the step &quot;%1&quot; of a Monero swap; nothing was locked</source>
        <translation>Эта версия не может выполнить шаг «%1» свопа Monero; ничего не заблокировано</translation>
    </message>
    <message>
        <source>Counterparty&apos;s lock is already spent: nothing was locked against it</source>
        <translation>Блокировка контрагента уже потрачена: против неё ничего не заблокировано</translation>
    </message>
    <message>
        <source>The swap setup timed out before anything was locked</source>
        <translation>Время подготовки свопа истекло до какой-либо блокировки</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message has no known status</source>
        <translation>Сообщение %1 контрагента не имеет известного статуса</translation>
    </message>
    <message>
        <source>Swap ended before anything was locked: %1</source>
        <translation>Своп завершён до какой-либо блокировки: %1</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: its data is not readable</source>
        <translation>Сообщение %1 контрагента отклонено: его данные нечитаемы</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions verified</source>
        <translation>%1: транзакции развёртывания и финансирования проверены</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions not verified</source>
        <translation>%1: транзакции развёртывания и финансирования не прошли проверку</translation>
    </message>
    <message>
        <source>%1 punishing completed</source>
        <translation>%1: штраф завершён</translation>
    </message>
    <message>
        <source>Locktime check failed</source>
        <translation>Проверка времени блокировки не пройдена</translation>
    </message>
    <message>
        <source>Relative locktime check failed</source>
        <translation>Проверка относительного времени блокировки не пройдена</translation>
    </message>
    <message>
        <source>Secret hash check failed</source>
        <translation>Проверка хеша секрета не пройдена</translation>
    </message>
    <message>
        <source>Identity check failed</source>
        <translation>Проверка личности не пройдена</translation>
    </message>
    <message>
        <source>Invalid DLEQ proof</source>
        <translation>Недопустимое доказательство DLEQ</translation>
    </message>
    <message>
        <source>Secret hash is used by another swap</source>
        <translation>Хеш секрета используется другим свопом</translation>
    </message>
    <message>
        <source>Swap refused before anything was locked, a fee is out of bounds: %1</source>
        <translation>Своп отклонён до какой-либо блокировки, комиссия вне допустимых пределов: %1</translation>
    </message>
    <message>
        <source>Invalid outputs of the fund transaction</source>
        <translation>Недопустимые выходы транзакции финансирования</translation>
    </message>
    <message>
        <source>Invalid cancel transaction</source>
        <translation>Недопустимая транзакция отмены</translation>
    </message>
    <message>
        <source>Invalid inputs of the cancel transaction</source>
        <translation>Недопустимые входы транзакции отмены</translation>
    </message>
    <message>
        <source>Invalid outputs of the cancel transaction</source>
        <translation>Недопустимые выходы транзакции отмены</translation>
    </message>
    <message>
        <source>Invalid amount of the cancel transaction</source>
        <translation>Недопустимая сумма транзакции отмены</translation>
    </message>
    <message>
        <source>Invalid endorsement of the cancel transaction</source>
        <translation>Недопустимое одобрение транзакции отмены</translation>
    </message>
    <message>
        <source>Invalid signature of the cancel transaction</source>
        <translation>Недопустимая подпись транзакции отмены</translation>
    </message>
    <message>
        <source>Invalid refund transaction</source>
        <translation>Недопустимая транзакция возврата</translation>
    </message>
    <message>
        <source>Invalid inputs of the refund transaction</source>
        <translation>Недопустимые входы транзакции возврата</translation>
    </message>
    <message>
        <source>Invalid amount of the refund transaction</source>
        <translation>Недопустимая сумма транзакции возврата</translation>
    </message>
    <message>
        <source>Failed to sign cancel transaction</source>
        <translation>Не удалось подписать транзакцию отмены</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the refund transaction</source>
        <translation>Не удалось проверить адаптерную подпись транзакции возврата</translation>
    </message>
    <message>
        <source>Fund create transaction failed</source>
        <translation>Транзакция создания свопа не удалась</translation>
    </message>
    <message>
        <source>Fund ERC20 transaction failed</source>
        <translation>Транзакция финансирования ERC20 не удалась</translation>
    </message>
    <message>
        <source>Fund get asset transaction failed</source>
        <translation>Транзакция получения актива не удалась</translation>
    </message>
    <message>
        <source>Set ready transaction failed</source>
        <translation>Транзакция установки готовности не удалась</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a set ready transaction.</source>
        <translation>Блокчейн автоматически проверен на наличие транзакции установки готовности.</translation>
    </message>
    <message>
        <source>Error while the secret exchange</source>
        <translation>Ошибка при обмене секретами</translation>
    </message>
    <message>
        <source>%1 contract is no longer on the chain: a reorganisation took its funding back, and no redeem of it can be mined</source>
        <translation>Контракт %1 больше не в цепочке: реорганизация отменила его пополнение, и его погашение не может быть включено в блок</translation>
    </message>
    <message>
        <source>%1 lock is no longer on the chain: a reorganisation took it back and spent its inputs elsewhere, and nothing of this swap can be redeemed, cancelled or refunded from it</source>
        <translation>Блокировка %1 больше не в цепочке: реорганизация отменила её и потратила её входы в другом месте, и из неё ничего в этом обмене нельзя погасить, отменить или вернуть</translation>
    </message>
    <message>
        <source>The block holding transaction %1 changed; its lock now counts from %2</source>
        <translation>Блок с транзакцией %1 изменился; её блокировка теперь отсчитывается от %2</translation>
    </message>
    <message>
        <source>%1 fund transaction can never be mined: its inputs are no longer on the chain</source>
        <translation>%1: транзакция финансирования никогда не попадёт в блок: её входов больше нет в цепочке</translation>
    </message>
    <message>
        <source>Server %1 did not show transaction %2, which server %3 lists</source>
        <translation>Сервер %1 не показал транзакцию %2, которую показывает сервер %3</translation>
    </message>
</context>
<context>
    <name>SwapProgress</name>
    <message>
        <source>Initialization</source>
        <translation>Инициализация</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>Проверка времени UTC</translation>
    </message>
    <message>
        <source>Balance checking</source>
        <translation>Проверка баланса</translation>
    </message>
    <message>
        <source>Prepare transactions</source>
        <translation>Подготовка транзакций</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Начат</translation>
    </message>
    <message>
        <source>Deploying</source>
        <translation>Развёртывание</translation>
    </message>
    <message>
        <source>Funding</source>
        <translation>Финансирование</translation>
    </message>
    <message>
        <source>Get asset</source>
        <translation>Получение актива</translation>
    </message>
    <message>
        <source>Transfer ERC20</source>
        <translation>Перевод ERC20</translation>
    </message>
    <message>
        <source>Secret exchange</source>
        <translation>Обмен секретами</translation>
    </message>
    <message>
        <source>Secrets exchange</source>
        <translation>Обмен секретами</translation>
    </message>
    <message>
        <source>Set ready</source>
        <translation>Установка готовности</translation>
    </message>
    <message>
        <source>Ready setting</source>
        <translation>Установка готовности</translation>
    </message>
    <message>
        <source>Waiting for readiness</source>
        <translation>Ожидание готовности</translation>
    </message>
    <message>
        <source>Redeeming</source>
        <translation>Выкуп</translation>
    </message>
    <message>
        <source>Refunding</source>
        <translation>Возврат</translation>
    </message>
    <message>
        <source>Canceling</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Punishing</source>
        <translation>Штраф</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Завершён</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
</context>
<context>
    <name>velkor::models::NotificationsTableModel</name>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Информация</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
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
        <translation>Лимитный</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>Плавающий</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>velkor::models::SwapsTableModel</name>
    <message>
        <source>From</source>
        <translation>Из</translation>
    </message>
    <message>
        <source>To</source>
        <translation>В</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Цена</translation>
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
        <translation>Не подтверждена</translation>
    </message>
    <message>
        <source>Swap contract call</source>
        <translation>Вызов контракта свопа</translation>
    </message>
    <message>
        <source>A call of a swap&apos;s contract: it moves no %1, only its network fee is paid.</source>
        <translation>Вызов контракта свопа: он не перемещает %1, оплачивается только комиссия сети.</translation>
    </message>
</context>
</TS>
