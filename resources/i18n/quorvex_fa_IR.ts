<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fa_IR">
<context>
    <name>AppData</name>
    <message>
        <source>file system is not initialilzed</source>
        <translation>سامانهٔ فایل راه‌اندازی نشده است</translation>
    </message>
    <message>
        <source>wallet data file not exists</source>
        <translation>فایل داده‌های کیف پول وجود ندارد</translation>
    </message>
    <message>
        <source>failed to open wallet data file</source>
        <translation>باز کردن فایل داده‌های کیف پول ناموفق بود</translation>
    </message>
    <message>
        <source>failed to unpack wallet data</source>
        <translation>باز کردن بستهٔ داده‌های کیف پول ناموفق بود</translation>
    </message>
    <message>
        <source>invalid password</source>
        <translation>رمز عبور نادرست است</translation>
    </message>
    <message>
        <source>failed to update wallet data file</source>
        <translation>به‌روزرسانی فایل داده‌های کیف پول ناموفق بود</translation>
    </message>
    <message>
        <source>wallet data file is damaged</source>
        <translation>فایل داده‌های کیف پول آسیب دیده است</translation>
    </message>
    <message>
        <source>not enough memory to open wallet data file</source>
        <translation>حافظهٔ کافی برای باز کردن فایل داده‌های کیف پول وجود ندارد</translation>
    </message>
</context>
<context>
    <name>CurControlWidget</name>
    <message>
        <source>Are you sure you want to rescan the %1 blockchain? This may take a long time.</source>
        <translation>آیا مطمئن هستید که می‌خواهید بلاک‌چین %1 را دوباره اسکن کنید؟ این کار ممکن است زمان زیادی ببرد.</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>هشدار</translation>
    </message>
    <message>
        <source>RESCAN</source>
        <translation>اسکن دوباره</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>ارسال</translation>
    </message>
</context>
<context>
    <name>CurDepositeWidget</name>
    <message>
        <source>COPIED!</source>
        <translation>کپی شد!</translation>
    </message>
    <message>
        <source>COPY</source>
        <translation>کپی</translation>
    </message>
    <message>
        <source>Your %1 public address:</source>
        <translation>آدرس عمومی %1 شما:</translation>
    </message>
</context>
<context>
    <name>ExchangePageWidget</name>
    <message>
        <source>TRADE</source>
        <translation>معامله</translation>
    </message>
</context>
<context>
    <name>ExchangeTradePage</name>
    <message>
        <source>Connecting to P2P mesh...</source>
        <translation>در حال اتصال به شبکه P2P...</translation>
    </message>
    <message>
        <source>Connected to P2P mesh</source>
        <translation>به شبکه P2P متصل شد</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>موجود:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>مقدار</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>مجموع</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Maximum amount is 100% minus on-chain fees&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;حداکثر مقدار ۱۰۰٪ منهای کارمزدهای زنجیره است&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>پیشرفته</translation>
    </message>
    <message>
        <source>Lot Size</source>
        <translation>اندازه لات</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Determines how your order is divided into multiple orders in the order book. Optimized setting minimizes the number of orders, reducing total miner fees, as each fill requires a miner fee. Optimized is perfect for keeping costs low and should not be changed for most traders. Experienced users can customize lot size to fit their specific trading strategy.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;تعیین می‌کند سفارش شما در دفتر سفارش‌ها چگونه به چند سفارش تقسیم شود. Optimized تعداد سفارش‌ها را کم می‌کند و کارمزد کل استخراج را کاهش می‌دهد، زیرا هر اجرا کارمزد دارد. Optimized برای پایین نگه داشتن هزینه‌ها مناسب است و بیشتر معامله‌گران نباید آن را تغییر دهند. کاربران باتجربه می‌توانند اندازه لات را با راهبرد خود تنظیم کنند.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>BUY</source>
        <translation>خرید</translation>
    </message>
    <message>
        <source>SELL</source>
        <translation>فروش</translation>
    </message>
    <message>
        <source>ORDER BOOK</source>
        <translation>دفتر سفارش‌ها</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - buy orders with potential to match your sell order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - sell orders with potential to match your buy order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - orders that can not match with your order due to lot size restrictions.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - سفارش‌های خریدی که می‌توانند با سفارش فروش شما تطبیق یابند.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - سفارش‌های فروشی که می‌توانند با سفارش خرید شما تطبیق یابند.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - سفارش‌هایی که به دلیل اندازه لات با سفارش شما تطبیق نمی‌یابند.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Market Price - </source>
        <translation>قیمت بازار - </translation>
    </message>
    <message>
        <source>ACTIVE ORDERS</source>
        <translation>سفارش‌های فعال</translation>
    </message>
    <message>
        <source>No active orders yet</source>
        <translation>هنوز سفارش فعالی نیست</translation>
    </message>
    <message>
        <source>SWAPS IN PROGRESS</source>
        <translation>مبادله‌های در جریان</translation>
    </message>
    <message>
        <source>No swaps in progress yet</source>
        <translation>هنوز مبادله‌ای در جریان نیست</translation>
    </message>
    <message>
        <source>RECENT SWAPS</source>
        <translation>مبادله‌های اخیر</translation>
    </message>
    <message>
        <source>No recent swaps yet</source>
        <translation>هنوز مبادله اخیری نیست</translation>
    </message>
    <message>
        <source>min </source>
        <translation>حداقل </translation>
    </message>
    <message>
        <source>BUY %1</source>
        <translation>خرید %1</translation>
    </message>
    <message>
        <source>SELL %1</source>
        <translation>فروش %1</translation>
    </message>
    <message>
        <source>Invalid price or percent</source>
        <translation>قیمت یا درصد نامعتبر است</translation>
    </message>
    <message>
        <source>Invalid lot</source>
        <translation>لات نامعتبر است</translation>
    </message>
    <message>
        <source>Failed to determine lot size</source>
        <translation>تعیین اندازه لات ناموفق بود</translation>
    </message>
    <message>
        <source>The entered amount cannot be divided into lots</source>
        <translation>مقدار وارد شده به لات‌ها تقسیم نمی‌شود</translation>
    </message>
    <message>
        <source>No orders selected</source>
        <translation>سفارشی انتخاب نشده است</translation>
    </message>
    <message>
        <source>Placing order...</source>
        <translation>در حال ثبت سفارش...</translation>
    </message>
    <message>
        <source>Send as multiple orders to minimize blockchain fees</source>
        <translation>ارسال به صورت چند سفارش برای کاهش کارمزد بلاکچین</translation>
    </message>
    <message>
        <source>User defined lot size %1</source>
        <translation>اندازه لات تعیین‌شده توسط کاربر %1</translation>
    </message>
    <message>
        <source>Insufficient funds: available - %1 %2, required - %3 %4</source>
        <translation>موجودی ناکافی: موجود - %1 %2، لازم - %3 %4</translation>
    </message>
    <message>
        <source>Client is not connected</source>
        <translation>کلاینت متصل نیست</translation>
    </message>
    <message>
        <source>Placing orders...</source>
        <translation>در حال ثبت سفارش‌ها...</translation>
    </message>
    <message>
        <source>Failed to place orders</source>
        <translation>ثبت سفارش‌ها ناموفق بود</translation>
    </message>
    <message>
        <source>Canceling order...</source>
        <translation>در حال لغو سفارش...</translation>
    </message>
    <message>
        <source>Failed to cancel order</source>
        <translation>لغو سفارش ناموفق بود</translation>
    </message>
    <message>
        <source>Orders placed</source>
        <translation>سفارش‌ها ثبت شدند</translation>
    </message>
    <message>
        <source>Orders canceled</source>
        <translation>سفارش‌ها لغو شدند</translation>
    </message>
    <message>
        <source>Orders sending timeout exceeded. Continue waiting?</source>
        <translation>زمان ارسال سفارش‌ها تمام شد. همچنان منتظر بمانیم؟</translation>
    </message>
    <message>
        <source>Failed to publish orders</source>
        <translation>انتشار سفارش‌ها ناموفق بود</translation>
    </message>
    <message>
        <source>Order canceling timeout exceeded. Continue waiting?</source>
        <translation>زمان لغو سفارش تمام شد. همچنان منتظر بمانیم؟</translation>
    </message>
    <message>
        <source>Some orders with %1 were automatically deleted due to insufficient balance</source>
        <translation>برخی سفارش‌های %1 به دلیل موجودی ناکافی خودکار حذف شدند</translation>
    </message>
    <message>
        <source>The P2P network cannot be reached: too few of its nodes answer.
Trading waits for the network; deposits, balances and settings can be used meanwhile.
Check the internet connection and the bootstrap nodes (&quot;bootstrap-nodes&quot; in config.json).</source>
        <translation>شبکه P2P در دسترس نیست: تعداد بسیار کمی از گره‌های آن پاسخ می‌دهند.
معامله منتظر شبکه می‌ماند؛ در این مدت واریز، موجودی‌ها و تنظیمات قابل استفاده‌اند.
اتصال اینترنت و گره‌های راه‌انداز (&quot;bootstrap-nodes&quot; در config.json) را بررسی کنید.</translation>
    </message>
    <message>
        <source>The P2P relay of this program could not start: %1
It tries again by itself. Trading waits for it; deposits, balances and settings can be used meanwhile.</source>
        <translation>رله P2P این برنامه نتوانست راه‌اندازی شود: %1
خودش دوباره تلاش می‌کند. معامله منتظر آن می‌ماند؛ در این مدت واریز، موجودی‌ها و تنظیمات قابل استفاده‌اند.</translation>
    </message>
    <message>
        <source>The balance of %1 is not known yet</source>
        <translation>موجودی %1 هنوز معلوم نیست</translation>
    </message>
    <message>
        <source>the %1 server does not answer</source>
        <translation>سرور %1 پاسخ نمی‌دهد</translation>
    </message>
    <message>
        <source>the %1 server cannot be reached (%2)</source>
        <translation>سرور %1 در دسترس نیست (%2)</translation>
    </message>
    <message>
        <source>The network fee is still being estimated: try again in a moment</source>
        <translation>کارمزد شبکه هنوز در حال برآورد است: لحظاتی دیگر دوباره تلاش کنید</translation>
    </message>
    <message>
        <source>The network fee is unknown: %1</source>
        <translation>کارمزد شبکه نامعلوم است: %1</translation>
    </message>
    <message>
        <source>No spot price yet: a floating price needs market data, a fixed one does not</source>
        <translation>هنوز قیمت بازار نیست: قیمت شناور به داده‌های بازار نیاز دارد، قیمت ثابت نه</translation>
    </message>
    <message>
        <source>Enter a valid limit price</source>
        <translation>یک قیمت محدود معتبر وارد کنید</translation>
    </message>
    <message>
        <source>Enter a valid amount</source>
        <translation>یک مقدار معتبر وارد کنید</translation>
    </message>
    <message>
        <source>Enter a valid total</source>
        <translation>یک مجموع معتبر وارد کنید</translation>
    </message>
    <message>
        <source>The pair&apos;s base asset is unknown</source>
        <translation>دارایی پایه این جفت نامعلوم است</translation>
    </message>
    <message>
        <source>The pair&apos;s quote asset is unknown</source>
        <translation>دارایی مظنه این جفت نامعلوم است</translation>
    </message>
    <message>
        <source>The %1 balance is not known yet</source>
        <translation>موجودی %1 هنوز معلوم نیست</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot; as an amount: use digits and one point, such as 0.05</source>
        <translation>«%1» به‌عنوان مقدار خوانده نمی‌شود: فقط رقم و یک نقطه به کار ببرید، مانند 0.05</translation>
    </message>
    <message>
        <source>Below the minimum order of %1 %2</source>
        <translation>کمتر از حداقل سفارش %1 %2</translation>
    </message>
    <message>
        <source>Not a whole number of lots: use a multiple of %1 %2</source>
        <translation>تعداد لات‌ها عدد صحیح نیست: مضربی از %1 %2 وارد کنید</translation>
    </message>
    <message>
        <source>The total is below the minimum of %1 %2</source>
        <translation>مجموع کمتر از حداقل %1 %2 است</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2</source>
        <translation>بیشتر از موجودی شما، %1 %2</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2 once the network fee of %3 %2 is added</source>
        <translation>با افزودن کارمزد شبکه %3 %2 بیشتر از موجودی شما، %1 %2</translation>
    </message>
</context>
<context>
    <name>HistoryPageWidget</name>
    <message>
        <source>ORDERS</source>
        <translation>سفارش‌ها</translation>
    </message>
    <message>
        <source>TRANSACTIONS</source>
        <translation>تراکنش‌ها</translation>
    </message>
    <message>
        <source>NOTIFICATIONS</source>
        <translation>اعلان‌ها</translation>
    </message>
    <message>
        <source>Orders Log</source>
        <translation>گزارش سفارش‌ها</translation>
    </message>
    <message>
        <source>Transactions Log</source>
        <translation>گزارش تراکنش‌ها</translation>
    </message>
    <message>
        <source>No transactions yet</source>
        <translation>هنوز تراکنشی نیست</translation>
    </message>
    <message>
        <source>Notification Log</source>
        <translation>گزارش اعلان‌ها</translation>
    </message>
    <message>
        <source>No notifications yet</source>
        <translation>هنوز اعلانی نیست</translation>
    </message>
</context>
<context>
    <name>InitUIWidget</name>
    <message>
        <source>NEW WALLET</source>
        <translation>کیف پول جدید</translation>
    </message>
    <message>
        <source>RESTORE WALLET</source>
        <translation>بازیابی کیف پول</translation>
    </message>
    <message>
        <source>SET PASSWORD</source>
        <translation>تعیین رمز عبور</translation>
    </message>
    <message>
        <source>BACK</source>
        <translation>بازگشت</translation>
    </message>
    <message>
        <source>Write down your 24 word Recovery Seed and keep it in a secure place. It can be used to restore your wallet.</source>
        <translation>۲۴ واژهٔ عبارت بازیابی خود را یادداشت کنید و در جای امنی نگه دارید. با آن می‌توانید کیف پول خود را بازیابی کنید.</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>کپی در کلیپ‌بورد</translation>
    </message>
    <message>
        <source>CREATE WALLET</source>
        <translation>ساخت کیف پول</translation>
    </message>
    <message>
        <source>OPEN WALLET</source>
        <translation>باز کردن کیف پول</translation>
    </message>
    <message>
        <source>CREATE NEW WALLET</source>
        <translation>ساخت کیف پول جدید</translation>
    </message>
    <message>
        <source>Input your mnemonic words</source>
        <translation>واژه‌های عبارت بازیابی خود را وارد کنید</translation>
    </message>
    <message>
        <source>RESTORE</source>
        <translation>بازیابی</translation>
    </message>
</context>
<context>
    <name>KeysHeadWidget</name>
    <message>
        <source>All assets:</source>
        <translation>همه دارایی‌ها:</translation>
    </message>
    <message>
        <source>Asset:</source>
        <translation>دارایی:</translation>
    </message>
    <message>
        <source>Public address:</source>
        <translation>آدرس عمومی:</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quick Swap</source>
        <translation>مبادلهٔ سریع</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>صرافی</translation>
    </message>
    <message>
        <source>Direct OTC</source>
        <translation>معاملهٔ مستقیم (OTC)</translation>
    </message>
    <message>
        <source>History</source>
        <translation>تاریخچه</translation>
    </message>
</context>
<context>
    <name>MessageBoxDialog</name>
    <message>
        <source>OK</source>
        <translation>تأیید</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>لغو</translation>
    </message>
</context>
<context>
    <name>OrderOptimization</name>
    <message>
        <source>On-chain Order</source>
        <translation>سفارش روی زنجیره</translation>
    </message>
    <message>
        <source>Breakdown</source>
        <translation>تفکیک</translation>
    </message>
    <message>
        <source>Max Fills</source>
        <translation>حداکثر اجرا</translation>
    </message>
    <message>
        <source>Fee</source>
        <translation>کارمزد</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>ارسال</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>لغو</translation>
    </message>
</context>
<context>
    <name>PriceWidget</name>
    <message>
        <source>Fixed</source>
        <translation>ثابت</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>شناور</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fixed – Order at a fixed price limit.&lt;/p&gt;&lt;p&gt;Floating – Order at a constantly changing % of spot price limit.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;ثابت – سفارش با سقف قیمت ثابت.&lt;/p&gt;&lt;p&gt;شناور – سفارش با سقفی که به صورت % از قیمت لحظه‌ای تغییر می‌کند.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Limit Price</source>
        <translation>قیمت محدود</translation>
    </message>
    <message>
        <source>Price Offset</source>
        <translation>اختلاف قیمت</translation>
    </message>
    <message>
        <source>Current Spot</source>
        <translation>قیمت لحظه‌ای</translation>
    </message>
</context>
<context>
    <name>ProgressBar</name>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Password</source>
        <translation>رمز عبور</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>تکرار رمز عبور</translation>
    </message>
    <message>
        <source>Failed to get wallet mnemonic!</source>
        <translation>خواندن عبارت بازیابی کیف پول ناموفق بود!</translation>
    </message>
    <message>
        <source>Updating database, please wait...</source>
        <translation>در حال به‌روزرسانی پایگاه داده، لطفاً صبر کنید...</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>خطا</translation>
    </message>
    <message>
        <source>Failed to create or update database</source>
        <translation>ساخت یا به‌روزرسانی پایگاه داده ناموفق بود</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>بستن</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts, and freeze ongoing swaps!</source>
        <translation>با این کار سفارش‌های شما تا راه‌اندازی دوبارهٔ Quorvex از دفتر سفارش‌ها برداشته می‌شوند و مبادله‌های در جریان متوقف می‌شوند!</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts!</source>
        <translation>با این کار سفارش‌های شما تا راه‌اندازی دوبارهٔ Quorvex از دفتر سفارش‌ها برداشته می‌شوند!</translation>
    </message>
    <message>
        <source>This will freeze your ongoing swaps!</source>
        <translation>با این کار مبادله‌های در جریان شما متوقف می‌شوند!</translation>
    </message>
    <message>
        <source>Are you sure you want to close Quorvex?</source>
        <translation>آیا مطمئن هستید که می‌خواهید Quorvex را ببندید؟</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>هشدار</translation>
    </message>
    <message>
        <source>LEAVE IT OPEN</source>
        <translation>باز بماند</translation>
    </message>
    <message>
        <source>CLOSE ANYWAY</source>
        <translation>در هر صورت ببند</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>هشدار!</translation>
    </message>
    <message>
        <source>Please complete the wallet migration by entering the current wallet password. If you don&apos;t do this, you will be asked for the current wallet password again at the next startup to try to complete the migration. Do you want to continue the wallet migration?</source>
        <translation>لطفاً با وارد کردن رمز عبور کیف پول فعلی، انتقال کیف پول را کامل کنید. اگر این کار را نکنید، در راه‌اندازی بعدی دوباره رمز عبور کیف پول فعلی از شما خواسته می‌شود تا انتقال کامل شود. آیا می‌خواهید انتقال کیف پول را ادامه دهید؟</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>ادامه</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Make sure that you have a backup of your 24 words seed phrase</source>
        <translation>مطمئن شوید که از ۲۴ واژهٔ عبارت بازیابی خود نسخهٔ پشتیبان دارید</translation>
    </message>
    <message>
        <source>Enter mnemonic!</source>
        <translation>عبارت بازیابی را وارد کنید!</translation>
    </message>
    <message>
        <source>Invalid mnemonic!</source>
        <translation>عبارت بازیابی نامعتبر است!</translation>
    </message>
    <message>
        <source>Word %1, &quot;%2&quot;, is not in the word list.</source>
        <translation>واژهٔ %1، «%2»، در فهرست واژه‌ها نیست.</translation>
    </message>
    <message>
        <source>Enter password!</source>
        <translation>رمز عبور را وارد کنید!</translation>
    </message>
    <message>
        <source>The password must be at least 8 characters!</source>
        <translation>رمز عبور باید دست‌کم ۸ نویسه باشد!</translation>
    </message>
    <message>
        <source>Password is mismatch!</source>
        <translation>رمزهای عبور یکسان نیستند!</translation>
    </message>
    <message>
        <source>Failed to create wallet data file!</source>
        <translation>ساخت فایل داده‌های کیف پول ناموفق بود!</translation>
    </message>
    <message>
        <source>Failed to load wallet data: %1</source>
        <translation>بارگذاری داده‌های کیف پول ناموفق بود: %1</translation>
    </message>
    <message>
        <source>Mnemonics do not match (probably a collision)</source>
        <translation>عبارت‌های بازیابی یکسان نیستند (احتمالاً یک برخورد)</translation>
    </message>
    <message>
        <source>Failed to save wallets data!</source>
        <translation>ذخیرهٔ فهرست کیف پول‌ها ناموفق بود!</translation>
    </message>
    <message>
        <source>Failed to set wallet mnemonic!</source>
        <translation>ذخیرهٔ عبارت بازیابی کیف پول ناموفق بود!</translation>
    </message>
    <message>
        <source>Failed to generate entropy!</source>
        <translation>تولید آنتروپی ناموفق بود!</translation>
    </message>
    <message>
        <source>Wallet already exists, try again (probably a collision)</source>
        <translation>کیف پول از پیش وجود دارد، دوباره تلاش کنید (احتمالاً یک برخورد)</translation>
    </message>
    <message>
        <source>Seed phrase copied</source>
        <translation>عبارت بازیابی کپی شد</translation>
    </message>
    <message>
        <source>Wallet migration failed!</source>
        <translation>انتقال کیف پول ناموفق بود!</translation>
    </message>
    <message>
        <source>Wallet migration failed: %1</source>
        <translation>انتقال کیف پول ناموفق بود: %1</translation>
    </message>
    <message>
        <source>Previously opened wallet not found!</source>
        <translation>کیف پولی که پیش‌تر باز شده بود پیدا نشد!</translation>
    </message>
    <message>
        <source>Wallet not found!</source>
        <translation>کیف پول پیدا نشد!</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>در کلیپ‌بورد کپی شد</translation>
    </message>
    <message>
        <source>Invalid password!</source>
        <translation>رمز عبور نامعتبر است!</translation>
    </message>
    <message>
        <source>Configuration changes saved</source>
        <translation>تغییرات تنظیمات ذخیره شد</translation>
    </message>
    <message>
        <source>Failed to save configuration changes!</source>
        <translation>ذخیرهٔ تغییرات تنظیمات ممکن نشد!</translation>
    </message>
    <message>
        <source>Enter old password!</source>
        <translation>رمز عبور قبلی را وارد کنید!</translation>
    </message>
    <message>
        <source>Enter new password!</source>
        <translation>رمز عبور جدید را وارد کنید!</translation>
    </message>
    <message>
        <source>Enter new repeated password!</source>
        <translation>رمز عبور جدید را تکرار کنید!</translation>
    </message>
    <message>
        <source>Password changed!</source>
        <translation>رمز عبور تغییر کرد!</translation>
    </message>
    <message>
        <source>Failed to change password: the wallet file could not be written!</source>
        <translation>رمز عبور تغییر نکرد: فایل کیف پول نوشته نشد!</translation>
    </message>
    <message>
        <source>Failed to change password: invalid old password!</source>
        <translation>رمز عبور تغییر نکرد: رمز عبور قبلی نامعتبر است!</translation>
    </message>
    <message>
        <source>Seed phrase</source>
        <translation>عبارت بازیابی</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>رمز عبور قبلی</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>رمز عبور جدید</translation>
    </message>
    <message>
        <source>Repeated new password</source>
        <translation>تکرار رمز عبور جدید</translation>
    </message>
    <message>
        <source>Native</source>
        <translation>بومی</translation>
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
        <translation>نام: %1
کد: %2
نماد: %3
نوع توکن: %4
شناسهٔ زنجیره: %5
شناسهٔ شبکه: %6
نام شبکه: %7
قرارداد: %8</translation>
    </message>
    <message>
        <source>This wallet is open in another copy of the program!</source>
        <translation>این کیف پول در نسخهٔ دیگری از برنامه باز است!</translation>
    </message>
    <message>
        <source>Failed to save the wallet file: the wallet was not opened. Check the free disk space and the folder&apos;s permissions.</source>
        <translation>ذخیرهٔ فایل کیف پول ممکن نشد: کیف پول باز نشد. فضای خالی دیسک و مجوزهای پوشه را بررسی کنید.</translation>
    </message>
    <message>
        <source>The last wallet was never completed and holds no seed phrase; the previous wallet is opened instead.</source>
        <translation>آخرین کیف پول هرگز کامل نشد و عبارت بازیابی ندارد؛ به جای آن کیف پول قبلی باز می‌شود.</translation>
    </message>
    <message>
        <source>The list of wallets was damaged and has been rebuilt from the wallet folders. Enter the password of the last wallet used.</source>
        <translation>فهرست کیف پول‌ها آسیب دیده بود و از روی پوشه‌های کیف پول دوباره ساخته شد. رمز عبور آخرین کیف پول استفاده‌شده را وارد کنید.</translation>
    </message>
    <message>
        <source>The wallet&apos;s database is missing or empty: stored swaps and orders are not shown. Earlier copies are kept in the wallet&apos;s folder.</source>
        <translation>پایگاه دادهٔ کیف پول وجود ندارد یا خالی است: مبادله‌ها و سفارش‌های ذخیره‌شده نمایش داده نمی‌شوند. نسخه‌های قبلی در پوشهٔ کیف پول نگه داشته شده‌اند.</translation>
    </message>
    <message>
        <source>%1 stored swaps could not be read; they are kept unchanged in the database.</source>
        <translation>%1 مبادلهٔ ذخیره‌شده خوانده نشد؛ آن‌ها بدون تغییر در پایگاه داده نگه داشته می‌شوند.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database; it was left untouched.</source>
        <translation>فایل «%1» پایگاه داده نیست؛ دست‌نخورده باقی ماند.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database of this wallet; it was left untouched.</source>
        <translation>فایل «%1» پایگاه دادهٔ این کیف پول نیست؛ دست‌نخورده باقی ماند.</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>بله</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>خیر</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>مجموع</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>مقدار</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>قیمت</translation>
    </message>
    <message>
        <source>      B      </source>
        <translation>      خ      </translation>
    </message>
    <message>
        <source>      S      </source>
        <translation>      ف      </translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>جفت</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>سمت</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>نوع</translation>
    </message>
    <message>
        <source>Lot size</source>
        <translation>اندازه لات</translation>
    </message>
    <message>
        <source>You&apos;re using an outdated version.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;&lt;br&gt;Your swaps and orders will be restored when you launch the update.</source>
        <translation>شما از نسخه‌ای قدیمی استفاده می‌کنید.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;دریافت آخرین نسخه&lt;/a&gt;&lt;br&gt;مبادله‌ها و سفارش‌های شما هنگام اجرای نسخهٔ جدید بازیابی می‌شوند.</translation>
    </message>
    <message>
        <source>⚠ Update Required</source>
        <translation>⚠ به‌روزرسانی لازم است</translation>
    </message>
    <message>
        <source>QUIT</source>
        <translation>خروج</translation>
    </message>
    <message>
        <source>☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;.</source>
        <translation>☛ &lt;a href=&quot;%1&quot;&gt;دریافت آخرین نسخه&lt;/a&gt;.</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>به‌روزرسانی موجود است</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>تأیید</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>آفلاین</translation>
    </message>
    <message>
        <source>The server of this account does not answer.</source>
        <translation>سرور این حساب پاسخ نمی‌دهد.</translation>
    </message>
    <message>
        <source>The server of this account cannot be reached: %1</source>
        <translation>سرور این حساب در دسترس نیست: %1</translation>
    </message>
    <message>
        <source>A balance shown is the last one known and may be out of date.</source>
        <translation>موجودی نمایش‌داده‌شده آخرین موجودی شناخته‌شده است و ممکن است به‌روز نباشد.</translation>
    </message>
    <message>
        <source>Loading data...</source>
        <translation>در حال بارگیری داده‌ها...</translation>
    </message>
    <message>
        <source>SEND %1</source>
        <translation>ارسال %1</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>خلاصه</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>انجام شد</translation>
    </message>
    <message>
        <source>Enter the address to send to.</source>
        <translation>نشانی مقصد را وارد کنید.</translation>
    </message>
    <message>
        <source>This is a main network %1 address; this wallet runs on the test network.</source>
        <translation>این نشانی %1 شبکهٔ اصلی است؛ این کیف پول روی شبکهٔ آزمایشی کار می‌کند.</translation>
    </message>
    <message>
        <source>This is a test network %1 address; this wallet runs on the main network.</source>
        <translation>این نشانی %1 شبکهٔ آزمایشی است؛ این کیف پول روی شبکهٔ اصلی کار می‌کند.</translation>
    </message>
    <message>
        <source>Enter the amount as a number, such as 0.5.</source>
        <translation>مبلغ را به صورت عدد وارد کنید، مانند 0.5.</translation>
    </message>
    <message>
        <source>Enter an amount above zero.</source>
        <translation>مبلغی بیشتر از صفر وارد کنید.</translation>
    </message>
    <message>
        <source>The network does not relay payments below %1.</source>
        <translation>شبکه پرداخت‌های کمتر از %1 را منتقل نمی‌کند.</translation>
    </message>
    <message>
        <source>The amount is more than the %1 available.</source>
        <translation>مبلغ بیشتر از %1 موجود است.</translation>
    </message>
    <message>
        <source>The amount and the network fee of %1 are more than the %2 available. Lower the amount, or press 100% to send everything less the fee.</source>
        <translation>مبلغ و کارمزد شبکهٔ %1 بیشتر از %2 موجود است. مبلغ را کم کنید، یا 100% را بزنید تا همه چیز منهای کارمزد ارسال شود.</translation>
    </message>
    <message>
        <source>You are trying to send coins to your address. Do you really want to do this?</source>
        <translation>شما در حال ارسال کوین به نشانی خودتان هستید. آیا واقعاً می‌خواهید این کار را انجام دهید؟</translation>
    </message>
    <message>
        <source>This is an address of this account.</source>
        <translation>این نشانیِ همین حساب است.</translation>
    </message>
    <message>
        <source>Preparing transaction...</source>
        <translation>در حال آماده‌سازی تراکنش...</translation>
    </message>
    <message>
        <source>Broadcasting transaction...</source>
        <translation>در حال پخش تراکنش...</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3</source>
        <translation>%1 %2 به %3 ارسال شد</translation>
    </message>
    <message>
        <source>Track at:</source>
        <translation>پیگیری در:</translation>
    </message>
    <message>
        <source>The wallet is not connected to the %1 server. Try again once the account is online.</source>
        <translation>کیف پول به سرور %1 متصل نیست. وقتی حساب آنلاین شد دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>The %1 server did not answer in time. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>سرور %1 به موقع پاسخ نداد. دوباره تلاش کنید: ارسال دوباره همان تراکنش را پخش می‌کند، هرگز تراکنش دومی را.</translation>
    </message>
    <message>
        <source>This account cannot pay to this address.</source>
        <translation>این حساب نمی‌تواند به این نشانی پرداخت کند.</translation>
    </message>
    <message>
        <source>The amount and the network fee together are more than the balance.</source>
        <translation>مجموع مبلغ و کارمزد شبکه بیشتر از موجودی است.</translation>
    </message>
    <message>
        <source>Coins this payment spends were spent meanwhile. Go back and prepare it again.</source>
        <translation>کوین‌هایی که این پرداخت خرج می‌کند در این میان خرج شده‌اند. برگردید و آن را دوباره آماده کنید.</translation>
    </message>
    <message>
        <source>Send coins...</source>
        <translation>در حال ارسال کوین‌ها...</translation>
    </message>
    <message>
        <source>Copy %1: %2</source>
        <translation>کپی %1: %2</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>نوع:</translation>
    </message>
    <message>
        <source>When:</source>
        <translation>زمان:</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>پیام:</translation>
    </message>
    <message>
        <source>The capital letters of this address do not match its checksum: a character is mistyped.</source>
        <translation>حروف بزرگ این نشانی با جمع‌آزمای آن همخوانی ندارد: یک نویسه اشتباه تایپ شده است.</translation>
    </message>
    <message>
        <source>This is the zero address: nobody can spend what is sent to it.</source>
        <translation>این نشانی صفر است: هیچ‌کس نمی‌تواند آنچه به آن فرستاده می‌شود را خرج کند.</translation>
    </message>
    <message>
        <source>The network fee of up to %1 is paid in %2, and this address holds %3. Add %2 to it first.</source>
        <translation>کارمزد شبکه تا %1 به %2 پرداخت می‌شود و این آدرس %3 دارد. ابتدا به آن %2 اضافه کنید.</translation>
    </message>
    <message>
        <source>The %1 wallet could not tell whether the payment went out. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>کیف پول %1 نتوانست تشخیص دهد که پرداخت انجام شد یا نه. دوباره تلاش کنید: ارسال دوباره همان تراکنش را پخش می‌کند، هرگز تراکنش دومی را.</translation>
    </message>
    <message>
        <source>This is an address for %1; this account sends %2.</source>
        <translation>این یک آدرس %1 است؛ این حساب %2 می‌فرستد.</translation>
    </message>
    <message>
        <source>This is not a valid %1 address, or it is mistyped.</source>
        <translation>این نشانی معتبر %1 نیست، یا اشتباه تایپ شده است.</translation>
    </message>
    <message>
        <source>Enter the amount in plain digits, such as 0.5, without an exponent.</source>
        <translation>مبلغ را با رقم‌های ساده و بدون توان وارد کنید، مثلاً 0.5.</translation>
    </message>
    <message>
        <source>Enter the amount without a sign, such as 0.5.</source>
        <translation>مبلغ را بدون علامت وارد کنید، مثلاً 0.5.</translation>
    </message>
    <message>
        <source>%1 has at most %2 digits after the decimal point.</source>
        <translation>%1 حداکثر %2 رقم بعد از ممیز دارد.</translation>
    </message>
    <message>
        <source>The amount is too large.</source>
        <translation>مبلغ بیش از حد بزرگ است.</translation>
    </message>
    <message>
        <source>This is not a valid %1 address for this network.</source>
        <translation>این یک آدرس %1 معتبر برای این شبکه نیست.</translation>
    </message>
    <message>
        <source>The %1 balance is held in outputs too small to pay this amount in one transaction. Send a smaller amount, or first send the whole balance to your own address with 100% to join them, then try again.</source>
        <translation>موجودی %1 در خروجی‌هایی نگه داشته شده که برای پرداخت این مبلغ در یک تراکنش بیش از حد کوچک‌اند. مبلغ کمتری بفرستید، یا ابتدا با 100% کل موجودی را به آدرس خودتان بفرستید تا یکی شوند، سپس دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>The %1 network refused the payment. Check the address and the amount, and try again.</source>
        <translation>شبکه %1 پرداخت را رد کرد. آدرس و مبلغ را بررسی کنید و دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>This account is offline: no server is set for its network.</source>
        <translation>این حساب آفلاین است: هیچ سروری برای شبکه آن تنظیم نشده است.</translation>
    </message>
    <message>
        <source>This account is offline: its server does not answer. Sending is possible here as soon as it does.</source>
        <translation>این حساب آفلاین است: سرور آن پاسخ نمی‌دهد. به محض پاسخ دادن آن، ارسال از اینجا ممکن است.</translation>
    </message>
    <message>
        <source>Connecting to the server of this account...</source>
        <translation>در حال اتصال به سرور این حساب...</translation>
    </message>
    <message>
        <source>The balance of this account could not be read. Trying again...</source>
        <translation>موجودی این حساب خوانده نشد. تلاش دوباره...</translation>
    </message>
    <message>
        <source>This account is still syncing with its network. Sending is possible here as soon as it is done.</source>
        <translation>این حساب هنوز در حال همگام‌سازی با شبکه خود است. به محض پایان آن، ارسال از اینجا ممکن است.</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3. Transaction: %4</source>
        <translation>%1 %2 به %3 ارسال شد. تراکنش: %4</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 به %2</translation>
    </message>
    <message>
        <source>The payment of %1 may not have gone out. Look for it in the history before sending it again.</source>
        <translation>ممکن است پرداخت %1 انجام نشده باشد. پیش از ارسال دوباره، آن را در تاریخچه جستجو کنید.</translation>
    </message>
    <message>
        <source>config.json gives both Monero wallet processes the same port, %1 (rpc-bind-port-main and rpc-bind-port-swaps under servers/monero/rpc-server). That is refused: the swaps&apos; process takes a free port for now. Set two different free ports there.</source>
        <translation>config.json به هر دو فرایند کیف پول مونرو یک درگاه یکسان، %1، داده است (rpc-bind-port-main و rpc-bind-port-swaps در servers/monero/rpc-server). این پذیرفته نمی‌شود: فرایند مبادله‌ها فعلاً یک درگاه آزاد می‌گیرد. در آنجا دو درگاه آزاد متفاوت تعیین کنید.</translation>
    </message>
    <message>
        <source>Port %1 of the Monero wallet (%2 under servers/monero/rpc-server in config.json) is in use by another program, perhaps another copy of this program. The Monero wallet uses port %3 for now; to keep a port of its own, set a free one there.</source>
        <translation>درگاه %1 کیف پول مونرو (%2 در servers/monero/rpc-server در config.json) در دست برنامهٔ دیگری است، شاید نسخهٔ دیگری از همین برنامه. کیف پول مونرو فعلاً از درگاه %3 استفاده می‌کند؛ برای داشتن درگاهی از آنِ خود، در آنجا یک درگاه آزاد تعیین کنید.</translation>
    </message>
    <message>
        <source>%1 %2 more is locked and cannot be sent yet.</source>
        <translation>%1 %2 دیگر قفل است و هنوز قابل ارسال نیست.</translation>
    </message>
    <message>
        <source>The payment may not have gone out: the %1 wallet got no answer to its broadcast. Look for it in the history before sending it again; SEND here repeats the same transaction, never a second one.</source>
        <translation>ممکن است پرداخت انجام نشده باشد: کیف پول %1 برای پخش آن پاسخی دریافت نکرد. پیش از ارسال دوباره، آن را در تاریخچه جستجو کنید؛ ارسال در اینجا همان تراکنش را تکرار می‌کند، هرگز تراکنش دومی را.</translation>
    </message>
    <message>
        <source>%1 %3 in all, of which %2 %3 is still locked by the network: the coins of a payment, its change among them, can be sent 10 blocks after it was mined.</source>
        <translation>در مجموع %1 %3، که %2 %3 از آن هنوز توسط شبکه قفل است: سکه‌های یک پرداخت، از جمله باقی‌ماندهٔ آن، ۱۰ بلوک پس از استخراج آن قابل ارسال هستند.</translation>
    </message>
    <message>
        <source>%1 %2 sent to this account are not yet in a block: they count once they are.</source>
        <translation>%1 %2 ارسال‌شده به این حساب هنوز در هیچ بلوکی نیست: به محض قرار گرفتن در بلوک حساب می‌شود.</translation>
    </message>
    <message>
        <source>New swap %1/%2: %3 %1 for %4 %2</source>
        <translation>مبادلهٔ جدید %1/%2: %3 %1 در برابر %4 %2</translation>
    </message>
    <message>
        <source>Its server is on %1, not on %2: nothing is read from that server or sent to it.</source>
        <translation>سرور آن روی %1 است، نه روی %2: چیزی از آن سرور خوانده یا به آن فرستاده نمی‌شود.</translation>
    </message>
    <message>
        <source>This account is offline. %1</source>
        <translation>این حساب آفلاین است. %1</translation>
    </message>
    <message>
        <source>offline: other network</source>
        <translation>آفلاین: شبکهٔ دیگر</translation>
    </message>
    <message>
        <source>locked: %1</source>
        <translation>قفل‌شده: %1</translation>
    </message>
    <message>
        <source>pending: +%1</source>
        <translation>در انتظار: +%1</translation>
    </message>
</context>
<context>
    <name>QuickSwapPageWidget</name>
    <message>
        <source>QUICK SWAP</source>
        <translation>مبادله سریع</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>موجود:</translation>
    </message>
    <message>
        <source>participate tx fee:</source>
        <translation>کارمزد تراکنش مشارکت:</translation>
    </message>
    <message>
        <source>redeem tx fee:</source>
        <translation>کارمزد تراکنش برداشت:</translation>
    </message>
    <message>
        <source>Total fee:</source>
        <translation>کارمزد کل:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>نرخ:</translation>
    </message>
    <message>
        <source>EXCHANGE NOW</source>
        <translation>اکنون مبادله کن</translation>
    </message>
</context>
<context>
    <name>QuotesViewWidget</name>
    <message>
        <source>Market cap:</source>
        <translation>ارزش بازار:</translation>
    </message>
    <message>
        <source>24h vol:</source>
        <translation>حجم ۲۴ ساعته:</translation>
    </message>
</context>
<context>
    <name>RestoreOrders</name>
    <message>
        <source>Your previous orders are listed below. Would you like to reinstate any of them?</source>
        <translation>سفارش‌های قبلی شما در زیر آمده‌اند. آیا می‌خواهید هر کدام را دوباره فعال کنید؟</translation>
    </message>
    <message>
        <source>REINSTATE</source>
        <translation>فعال‌سازی دوباره</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>لغو</translation>
    </message>
</context>
<context>
    <name>SeedPhraseDialog</name>
    <message>
        <source>To see the seed phrase please enter your wallet password:</source>
        <translation>برای دیدن عبارت بازیابی، رمز عبور کیف پول خود را وارد کنید:</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>نمایش</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>کپی در کلیپ‌بورد</translation>
    </message>
</context>
<context>
    <name>SendCoinsDialog</name>
    <message>
        <source>SEND BITCOIN</source>
        <translation>ارسال بیت‌کوین</translation>
    </message>
    <message>
        <source>Amount available to send is</source>
        <translation>مبلغ قابل ارسال</translation>
    </message>
    <message>
        <source>Recipient address:</source>
        <translation>نشانی گیرنده:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>مبلغ</translation>
    </message>
    <message>
        <source>Equivalent to</source>
        <translation>معادل</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>کارمزد شبکه:</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>ادامه</translation>
    </message>
    <message>
        <source>You are sending:</source>
        <translation>در حال ارسال:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>به:</translation>
    </message>
    <message>
        <source>Amount :</source>
        <translation>مبلغ:</translation>
    </message>
    <message>
        <source>Transaction Fee:</source>
        <translation>کارمزد تراکنش:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>مبلغ کل:</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>بازگشت</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>ارسال</translation>
    </message>
    <message>
        <source>GOT IT</source>
        <translation>متوجه شدم</translation>
    </message>
</context>
<context>
    <name>SendConfirmationDialog</name>
    <message>
        <source>Are you sure you want to send</source>
        <translation>آیا مطمئن هستید که می‌خواهید ارسال کنید</translation>
    </message>
    <message>
        <source>to:</source>
        <translation>به:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>مبلغ:</translation>
    </message>
    <message>
        <source>Transaction fee:</source>
        <translation>کارمزد تراکنش:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>مبلغ کل:</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>ارسال</translation>
    </message>
</context>
<context>
    <name>SettingsGeneralPage</name>
    <message>
        <source>Language</source>
        <translation>زبان</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>ذخیره</translation>
    </message>
</context>
<context>
    <name>SettingsKeysPage</name>
    <message>
        <source>***

Your wallet addresses (public keys) are listed below. You may use any of these addresses to receive funds into your wallet.</source>
        <translation>***

آدرس‌های کیف پول شما (کلیدهای عمومی) در زیر آمده‌اند. برای دریافت وجه در کیف پول خود می‌توانید از هر کدام از این آدرس‌ها استفاده کنید.</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>جستجو ...</translation>
    </message>
</context>
<context>
    <name>SettingsPageWidget</name>
    <message>
        <source>GENERAL</source>
        <translation>عمومی</translation>
    </message>
    <message>
        <source>SECURITY</source>
        <translation>امنیت</translation>
    </message>
    <message>
        <source>MY ADDRESSES</source>
        <translation>آدرس‌های من</translation>
    </message>
</context>
<context>
    <name>SettingsSecPage</name>
    <message>
        <source>***

Password keeps your wallet protected via encryption. Attention is needed when changing your password as this action cannot be undone. Always make sure you have a wallet backup written down and safely stored before you continue.</source>
        <translation>***

رمز عبور با رمزگذاری از کیف پول شما محافظت می‌کند. هنگام تغییر رمز عبور دقت کنید، زیرا این کار بازگشت‌پذیر نیست. پیش از ادامه همیشه مطمئن شوید که پشتیبانی از کیف پول خود را یادداشت کرده و در جای امنی نگه داشته‌اید.</translation>
    </message>
    <message>
        <source>PASSWORD:</source>
        <translation>رمز عبور:</translation>
    </message>
    <message>
        <source>SEED PHRASE:</source>
        <translation>عبارت بازیابی:</translation>
    </message>
    <message>
        <source>CHANGE</source>
        <translation>تغییر</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>نمایش</translation>
    </message>
</context>
<context>
    <name>SideBar</name>
    <message>
        <source>Wallet</source>
        <translation>کیف پول</translation>
    </message>
    <message>
        <source>Quotes</source>
        <translation>قیمت‌ها</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>جستجو ...</translation>
    </message>
</context>
<context>
    <name>SwapContract</name>
    <message>
        <source>%1/%2 cannot be swapped: no swap contract is set (&quot;swap-contracts&quot;/&quot;%3&quot; in blockchain-settings.json)</source>
        <translation>مبادلهٔ %1/%2 ممکن نیست: هیچ قرارداد مبادله‌ای تنظیم نشده است (&quot;swap-contracts&quot;/&quot;%3&quot; در blockchain-settings.json)</translation>
    </message>
</context>
<context>
    <name>SwapLog</name>
    <message>
        <source>Maker</source>
        <translation>سازنده</translation>
    </message>
    <message>
        <source>Taker</source>
        <translation>پذیرنده</translation>
    </message>
    <message>
        <source>fund transaction</source>
        <translation>تراکنش تأمین وجه</translation>
    </message>
    <message>
        <source>fund create transaction</source>
        <translation>تراکنش ایجاد مبادله</translation>
    </message>
    <message>
        <source>fund ERC20 transaction</source>
        <translation>تراکنش تأمین وجه ERC20</translation>
    </message>
    <message>
        <source>fund get asset transaction</source>
        <translation>تراکنش دریافت دارایی</translation>
    </message>
    <message>
        <source>deploy transaction</source>
        <translation>تراکنش استقرار</translation>
    </message>
    <message>
        <source>set ready transaction</source>
        <translation>تراکنش اعلام آمادگی</translation>
    </message>
    <message>
        <source>redeem transaction</source>
        <translation>تراکنش برداشت</translation>
    </message>
    <message>
        <source>refund transaction</source>
        <translation>تراکنش بازپرداخت</translation>
    </message>
    <message>
        <source>cancel transaction</source>
        <translation>تراکنش لغو</translation>
    </message>
    <message>
        <source>punish transaction</source>
        <translation>تراکنش جریمه</translation>
    </message>
    <message>
        <source>Start swap</source>
        <translation>مبادله آغاز شد</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>پایان یافت</translation>
    </message>
    <message>
        <source>Swap created, id: %1</source>
        <translation>مبادله ایجاد شد، شناسه: %1</translation>
    </message>
    <message>
        <source>Your are %1</source>
        <translation>نقش شما: %1</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>بررسی زمان UTC</translation>
    </message>
    <message>
        <source>UTC time checking successfully passed</source>
        <translation>بررسی زمان UTC با موفقیت انجام شد</translation>
    </message>
    <message>
        <source>UTC time checking failed. The time difference is too big.</source>
        <translation>بررسی زمان UTC ناموفق بود. اختلاف زمان بیش از حد است.</translation>
    </message>
    <message>
        <source>UTC time checking timed out</source>
        <translation>مهلت بررسی زمان UTC به پایان رسید</translation>
    </message>
    <message>
        <source>Invalid data</source>
        <translation>داده نامعتبر</translation>
    </message>
    <message>
        <source>Communication data set successfully</source>
        <translation>داده‌های ارتباطی با موفقیت تنظیم شد</translation>
    </message>
    <message>
        <source>Failed to setup communication data</source>
        <translation>تنظیم داده‌های ارتباطی ناموفق بود</translation>
    </message>
    <message>
        <source>Failed to check balance: %1</source>
        <translation>بررسی موجودی ناموفق بود: %1</translation>
    </message>
    <message>
        <source>%1 has insufficient funds to complete the swap</source>
        <translation>%1 موجودی کافی برای تکمیل مبادله ندارد</translation>
    </message>
    <message>
        <source>An error has occurred in the protocol, swap will continue in error mode</source>
        <translation>خطایی در پروتکل رخ داد؛ مبادله در حالت خطا ادامه می‌یابد</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: %2</source>
        <translation>پیام %1 طرف مقابل رد شد: %2</translation>
    </message>
    <message>
        <source>Funds blocking time has expired</source>
        <translation>زمان مسدودسازی وجوه به پایان رسید</translation>
    </message>
    <message>
        <source>Funding is named by another swap</source>
        <translation>این تأمین وجه به مبادلهٔ دیگری تعلق دارد</translation>
    </message>
    <message>
        <source>Locktime of funding expired</source>
        <translation>زمان قفل تأمین وجه به پایان رسید</translation>
    </message>
    <message>
        <source>Waiting for cancellation</source>
        <translation>در انتظار لغو</translation>
    </message>
    <message>
        <source>Secret exchange completed</source>
        <translation>تبادل راز تکمیل شد</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the redeem transaction</source>
        <translation>تأیید امضای آداپتور تراکنش برداشت ناموفق بود</translation>
    </message>
    <message>
        <source>The secret taken from the contract does not spend the shared Monero wallet</source>
        <translation>رازی که از قرارداد گرفته شد کیف پول مشترک مونرو را خرج نمی‌کند</translation>
    </message>
    <message>
        <source>The fund transaction was never published</source>
        <translation>تراکنش تأمین وجه هرگز منتشر نشد</translation>
    </message>
    <message>
        <source>The swap failed before its fund transaction was sent</source>
        <translation>مبادله پیش از ارسال تراکنش تأمین وجه آن ناموفق شد</translation>
    </message>
    <message>
        <source>No funding transaction can be mined any more</source>
        <translation>دیگر هیچ تراکنش تأمین وجهی استخراج نمی‌شود</translation>
    </message>
    <message>
        <source>Funding transaction can no longer be mined, txid: %1</source>
        <translation>تراکنش تأمین وجه دیگر استخراج نمی‌شود، txid: %1</translation>
    </message>
    <message>
        <source>Funding transaction mined after all, txid: %1</source>
        <translation>تراکنش تأمین وجه سرانجام استخراج شد، txid: %1</translation>
    </message>
    <message>
        <source>Transaction mined after all, txid: %1</source>
        <translation>تراکنش سرانجام استخراج شد، txid: %1</translation>
    </message>
    <message>
        <source>Failed to send punish transaction (inputs missing or spent)</source>
        <translation>ارسال تراکنش جریمه ناموفق بود (ورودی‌ها وجود ندارند یا خرج شده‌اند)</translation>
    </message>
    <message>
        <source>Failed to send refund transaction (inputs missing or spent)</source>
        <translation>ارسال تراکنش بازپرداخت ناموفق بود (ورودی‌ها وجود ندارند یا خرج شده‌اند)</translation>
    </message>
    <message>
        <source>Deploy transaction failed</source>
        <translation>تراکنش استقرار ناموفق بود</translation>
    </message>
    <message>
        <source>Fund transaction failed</source>
        <translation>تراکنش تأمین وجه ناموفق بود</translation>
    </message>
    <message>
        <source>Redeem transaction failed</source>
        <translation>تراکنش برداشت ناموفق بود</translation>
    </message>
    <message>
        <source>Refund transaction failed</source>
        <translation>تراکنش بازپرداخت ناموفق بود</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a redeem transaction.</source>
        <translation>بلاک‌چین به‌طور خودکار برای یافتن تراکنش برداشت بررسی شد.</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a refund transaction.</source>
        <translation>بلاک‌چین به‌طور خودکار برای یافتن تراکنش بازپرداخت بررسی شد.</translation>
    </message>
    <message>
        <source>Error while funding</source>
        <translation>خطا هنگام تأمین وجه</translation>
    </message>
    <message>
        <source>Error while redeeming</source>
        <translation>خطا هنگام برداشت</translation>
    </message>
    <message>
        <source>Error while refunding</source>
        <translation>خطا هنگام بازپرداخت</translation>
    </message>
    <message>
        <source>%1 funding completed</source>
        <translation>%1: تأمین وجه تکمیل شد</translation>
    </message>
    <message>
        <source>%1 set ready completed</source>
        <translation>%1: اعلام آمادگی تکمیل شد</translation>
    </message>
    <message>
        <source>%1 redeeming completed</source>
        <translation>%1: برداشت تکمیل شد</translation>
    </message>
    <message>
        <source>%1 refunding completed</source>
        <translation>%1: بازپرداخت تکمیل شد</translation>
    </message>
    <message>
        <source>%1 canceling completed</source>
        <translation>%1: لغو تکمیل شد</translation>
    </message>
    <message>
        <source>%1 funding error</source>
        <translation>%1: خطای تأمین وجه</translation>
    </message>
    <message>
        <source>%1 set ready error</source>
        <translation>%1: خطای اعلام آمادگی</translation>
    </message>
    <message>
        <source>%1 redeeming error</source>
        <translation>%1: خطای برداشت</translation>
    </message>
    <message>
        <source>%1 refunding error</source>
        <translation>%1: خطای بازپرداخت</translation>
    </message>
    <message>
        <source>%1 redeem error</source>
        <translation>%1: خطای برداشت</translation>
    </message>
    <message>
        <source>%1 refund error</source>
        <translation>%1: خطای بازپرداخت</translation>
    </message>
    <message>
        <source>%1 sent his secret</source>
        <translation>%1 راز خود را فرستاد</translation>
    </message>
    <message>
        <source>%1 received secret</source>
        <translation>%1 راز را دریافت کرد</translation>
    </message>
    <message>
        <source>%1 verified secret</source>
        <translation>%1 راز را تأیید کرد</translation>
    </message>
    <message>
        <source>%1 not verified secret</source>
        <translation>%1 راز را تأیید نکرد</translation>
    </message>
    <message>
        <source>%1 extracted secrets successfully</source>
        <translation>%1 رازها را با موفقیت استخراج کرد</translation>
    </message>
    <message>
        <source>%1 extracted keys successfully</source>
        <translation>%1 کلیدها را با موفقیت استخراج کرد</translation>
    </message>
    <message>
        <source>%1 did not complete the refund on time</source>
        <translation>%1 بازپرداخت را به‌موقع تکمیل نکرد</translation>
    </message>
    <message>
        <source>%1 contract is already spent</source>
        <translation>%1: قرارداد قبلاً خرج شده است</translation>
    </message>
    <message>
        <source>%1 fund transaction has another lock time than agreed</source>
        <translation>%1: زمان قفل تراکنش تأمین وجه با توافق متفاوت است</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: too little of the first lock is left for it to be mined ahead of the cancel</source>
        <translation>%1: تراکنش برداشت ارسال نشد: از قفل اول زمان کافی برای استخراج آن پیش از لغو باقی نمانده است</translation>
    </message>
    <message>
        <source>%1 redeem transaction not mined before the first lock passed: canceling</source>
        <translation>%1: تراکنش برداشت پیش از پایان قفل اول استخراج نشد: در حال لغو</translation>
    </message>
    <message>
        <source>%1 redeem transaction mined ahead of the cancel, txid: %2</source>
        <translation>%1: تراکنش برداشت پیش از لغو استخراج شد، txid: %2</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: %2</source>
        <translation>%1: تراکنش برداشت ارسال نشد: %2</translation>
    </message>
    <message>
        <source>%1 %2 dropped: its input was spent by another transaction</source>
        <translation>%1: %2 کنار گذاشته شد: ورودی آن را تراکنش دیگری خرج کرد</translation>
    </message>
    <message>
        <source>%1 %2 broadcast, txid: %3</source>
        <translation>%1: %2 منتشر شد، txid: %3</translation>
    </message>
    <message>
        <source>%1 %2 confirmed, confirmations count: %3</source>
        <translation>%1: %2 تأیید شد، تعداد تأییدها: %3</translation>
    </message>
    <message>
        <source>%1 %2 verified</source>
        <translation>%1: %2 بررسی و تأیید شد</translation>
    </message>
    <message>
        <source>%1 %2 not verified</source>
        <translation>%1: %2 تأیید نشد</translation>
    </message>
    <message>
        <source>%1 %2 failed</source>
        <translation>%1: %2 ناموفق بود</translation>
    </message>
    <message>
        <source>contract address</source>
        <translation>آدرس قرارداد</translation>
    </message>
    <message>
        <source>contract swap id</source>
        <translation>شناسهٔ مبادله در قرارداد</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>تراکنش برداشت چیزی جابه‌جا نکرد: قرارداد هنوز ارزش خود را نگه داشته است، txid: %1</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>تراکنش برداشت چیزی جابه‌جا نکرد: قرارداد پیش‌تر پرداخت کرده بود، txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>تراکنش بازپرداخت چیزی جابه‌جا نکرد: قرارداد هنوز ارزش خود را نگه داشته است، txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>تراکنش بازپرداخت چیزی جابه‌جا نکرد: قرارداد پیش‌تر پرداخت کرده بود، txid: %1</translation>
    </message>
    <message>
        <source>The %1 was replaced with one paying a higher fee, txid: %2</source>
        <translation>%1 با تراکنشی با کارمزد بالاتر جایگزین شد، txid: %2</translation>
    </message>
    <message>
        <source>The %1 waits unconfirmed: a child paying a higher fee was sent, txid: %2</source>
        <translation>%1 بدون تأیید در انتظار است: تراکنش فرزندی با کارمزد بالاتر ارسال شد، txid: %2</translation>
    </message>
    <message>
        <source>Fee held at the cap of %1 sat, below the %2 sat the chain asks: the %3 may wait</source>
        <translation>کارمزد در سقف %1 ساتوشی نگه داشته شد، کمتر از %2 ساتوشی که زنجیره می‌خواهد: %3 ممکن است معطل بماند</translation>
    </message>
    <message>
        <source>Nonce gap before the %1 at nonce %2 filled at nonce %3, txid: %4</source>
        <translation>شکاف nonce پیش از %1 در nonce %2 با nonce %3 پر شد، txid: %4</translation>
    </message>
    <message>
        <source>This version cannot run the step &quot;%1&quot; of a Monero swap; nothing was locked</source>
        <translation>این نسخه نمی‌تواند مرحلهٔ «%1» یک مبادلهٔ مونرو را اجرا کند؛ چیزی قفل نشد</translation>
    </message>
    <message>
        <source>Counterparty&apos;s lock is already spent: nothing was locked against it</source>
        <translation>قفل طرف مقابل پیش‌تر خرج شده است؛ چیزی در برابر آن قفل نشد</translation>
    </message>
    <message>
        <source>The swap setup timed out before anything was locked</source>
        <translation>مهلت آماده‌سازی مبادله پیش از قفل شدن هر چیزی به پایان رسید</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message has no known status</source>
        <translation>پیام %1 طرف مقابل وضعیت شناخته‌شده‌ای ندارد</translation>
    </message>
    <message>
        <source>Swap ended before anything was locked: %1</source>
        <translation>مبادله پیش از قفل شدن هر چیزی پایان یافت: %1</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: its data is not readable</source>
        <translation>پیام %1 طرف مقابل رد شد: داده‌های آن خوانا نیست</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions verified</source>
        <translation>%1: تراکنش‌های استقرار و تأمین وجه تأیید شدند</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions not verified</source>
        <translation>%1: تراکنش‌های استقرار و تأمین وجه تأیید نشدند</translation>
    </message>
    <message>
        <source>%1 punishing completed</source>
        <translation>%1: جریمه تکمیل شد</translation>
    </message>
    <message>
        <source>Locktime check failed</source>
        <translation>بررسی زمان قفل ناموفق بود</translation>
    </message>
    <message>
        <source>Relative locktime check failed</source>
        <translation>بررسی زمان قفل نسبی ناموفق بود</translation>
    </message>
    <message>
        <source>Secret hash check failed</source>
        <translation>بررسی هش راز ناموفق بود</translation>
    </message>
    <message>
        <source>Identity check failed</source>
        <translation>بررسی هویت ناموفق بود</translation>
    </message>
    <message>
        <source>Invalid DLEQ proof</source>
        <translation>اثبات DLEQ نامعتبر</translation>
    </message>
    <message>
        <source>Secret hash is used by another swap</source>
        <translation>هش راز را مبادلهٔ دیگری به کار می‌برد</translation>
    </message>
    <message>
        <source>Swap refused before anything was locked, a fee is out of bounds: %1</source>
        <translation>مبادله پیش از قفل شدن هر چیزی رد شد، یک کارمزد خارج از محدوده است: %1</translation>
    </message>
    <message>
        <source>Invalid outputs of the fund transaction</source>
        <translation>خروجی‌های نامعتبر تراکنش تأمین وجه</translation>
    </message>
    <message>
        <source>Invalid cancel transaction</source>
        <translation>تراکنش لغو نامعتبر</translation>
    </message>
    <message>
        <source>Invalid inputs of the cancel transaction</source>
        <translation>ورودی‌های نامعتبر تراکنش لغو</translation>
    </message>
    <message>
        <source>Invalid outputs of the cancel transaction</source>
        <translation>خروجی‌های نامعتبر تراکنش لغو</translation>
    </message>
    <message>
        <source>Invalid amount of the cancel transaction</source>
        <translation>مبلغ نامعتبر تراکنش لغو</translation>
    </message>
    <message>
        <source>Invalid endorsement of the cancel transaction</source>
        <translation>تأییدیهٔ نامعتبر تراکنش لغو</translation>
    </message>
    <message>
        <source>Invalid signature of the cancel transaction</source>
        <translation>امضای نامعتبر تراکنش لغو</translation>
    </message>
    <message>
        <source>Invalid refund transaction</source>
        <translation>تراکنش بازپرداخت نامعتبر</translation>
    </message>
    <message>
        <source>Invalid inputs of the refund transaction</source>
        <translation>ورودی‌های نامعتبر تراکنش بازپرداخت</translation>
    </message>
    <message>
        <source>Invalid amount of the refund transaction</source>
        <translation>مبلغ نامعتبر تراکنش بازپرداخت</translation>
    </message>
    <message>
        <source>Failed to sign cancel transaction</source>
        <translation>امضای تراکنش لغو ناموفق بود</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the refund transaction</source>
        <translation>تأیید امضای آداپتور تراکنش بازپرداخت ناموفق بود</translation>
    </message>
    <message>
        <source>Fund create transaction failed</source>
        <translation>تراکنش ایجاد مبادله ناموفق بود</translation>
    </message>
    <message>
        <source>Fund ERC20 transaction failed</source>
        <translation>تراکنش تأمین وجه ERC20 ناموفق بود</translation>
    </message>
    <message>
        <source>Fund get asset transaction failed</source>
        <translation>تراکنش دریافت دارایی ناموفق بود</translation>
    </message>
    <message>
        <source>Set ready transaction failed</source>
        <translation>تراکنش اعلام آمادگی ناموفق بود</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a set ready transaction.</source>
        <translation>بلاک‌چین به‌طور خودکار برای یافتن تراکنش اعلام آمادگی بررسی شد.</translation>
    </message>
    <message>
        <source>Error while the secret exchange</source>
        <translation>خطا هنگام تبادل راز</translation>
    </message>
    <message>
        <source>%1 contract is no longer on the chain: a reorganisation took its funding back, and no redeem of it can be mined</source>
        <translation>قرارداد %1 دیگر در زنجیره نیست: یک سازماندهی مجدد تأمین مالی آن را بازگرداند و هیچ بازخریدی از آن نمی‌تواند استخراج شود</translation>
    </message>
    <message>
        <source>%1 lock is no longer on the chain: a reorganisation took it back and spent its inputs elsewhere, and nothing of this swap can be redeemed, cancelled or refunded from it</source>
        <translation>قفل %1 دیگر در زنجیره نیست: یک سازماندهی مجدد آن را بازگرداند و ورودی‌هایش را جای دیگری خرج کرد، و از آن هیچ چیزی از این مبادله قابل بازخرید، لغو یا بازپرداخت نیست</translation>
    </message>
    <message>
        <source>The block holding transaction %1 changed; its lock now counts from %2</source>
        <translation>بلوکی که تراکنش %1 را در خود دارد تغییر کرد؛ قفل آن اکنون از %2 شمرده می‌شود</translation>
    </message>
    <message>
        <source>%1 fund transaction can never be mined: its inputs are no longer on the chain</source>
        <translation>%1: تراکنش تأمین وجه هرگز در بلاک قرار نمی‌گیرد: ورودی‌های آن دیگر روی زنجیره نیستند</translation>
    </message>
    <message>
        <source>Server %1 did not show transaction %2, which server %3 lists</source>
        <translation>سرور %1 تراکنش %2 را نشان نداد، که سرور %3 آن را فهرست می‌کند</translation>
    </message>
</context>
<context>
    <name>SwapProgress</name>
    <message>
        <source>Initialization</source>
        <translation>راه‌اندازی</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>بررسی زمان UTC</translation>
    </message>
    <message>
        <source>Balance checking</source>
        <translation>بررسی موجودی</translation>
    </message>
    <message>
        <source>Prepare transactions</source>
        <translation>آماده‌سازی تراکنش‌ها</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>شروع شد</translation>
    </message>
    <message>
        <source>Deploying</source>
        <translation>استقرار</translation>
    </message>
    <message>
        <source>Funding</source>
        <translation>تأمین وجه</translation>
    </message>
    <message>
        <source>Get asset</source>
        <translation>دریافت دارایی</translation>
    </message>
    <message>
        <source>Transfer ERC20</source>
        <translation>انتقال ERC20</translation>
    </message>
    <message>
        <source>Secret exchange</source>
        <translation>تبادل راز</translation>
    </message>
    <message>
        <source>Secrets exchange</source>
        <translation>تبادل رازها</translation>
    </message>
    <message>
        <source>Set ready</source>
        <translation>اعلام آمادگی</translation>
    </message>
    <message>
        <source>Ready setting</source>
        <translation>در حال اعلام آمادگی</translation>
    </message>
    <message>
        <source>Waiting for readiness</source>
        <translation>در انتظار آمادگی</translation>
    </message>
    <message>
        <source>Redeeming</source>
        <translation>برداشت</translation>
    </message>
    <message>
        <source>Refunding</source>
        <translation>بازپرداخت</translation>
    </message>
    <message>
        <source>Canceling</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>Punishing</source>
        <translation>جریمه</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>پایان یافت</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطا</translation>
    </message>
</context>
<context>
    <name>velkor::models::NotificationsTableModel</name>
    <message>
        <source>Error</source>
        <translation>خطا</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>اطلاعات</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>هشدار</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>متن</translation>
    </message>
</context>
<context>
    <name>velkor::models::OrdersTableModel</name>
    <message>
        <source>Limit</source>
        <translation>محدود</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>شناور</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
</context>
<context>
    <name>velkor::models::SwapsTableModel</name>
    <message>
        <source>From</source>
        <translation>از</translation>
    </message>
    <message>
        <source>To</source>
        <translation>به</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>قیمت</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>وضعیت</translation>
    </message>
</context>
<context>
    <name>velkor::models::TransactionsHistoryTableModel</name>
    <message>
        <source>Not mined</source>
        <translation>تأییدنشده</translation>
    </message>
    <message>
        <source>Swap contract call</source>
        <translation>فراخوانی قرارداد مبادله</translation>
    </message>
    <message>
        <source>A call of a swap&apos;s contract: it moves no %1, only its network fee is paid.</source>
        <translation>فراخوانی قرارداد مبادله: هیچ %1 جابه‌جا نمی‌کند و فقط کارمزد شبکهٔ آن پرداخت می‌شود.</translation>
    </message>
</context>
</TS>
