<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zu_ZA">
<context>
    <name>AppData</name>
    <message>
        <source>file system is not initialilzed</source>
        <translation>uhlelo lwamafayela aluqalisiwe</translation>
    </message>
    <message>
        <source>wallet data file not exists</source>
        <translation>ifayela ledatha yesikhwama alikho</translation>
    </message>
    <message>
        <source>failed to open wallet data file</source>
        <translation>kuhlulekile ukuvula ifayela ledatha yesikhwama</translation>
    </message>
    <message>
        <source>failed to unpack wallet data</source>
        <translation>kuhlulekile ukuvula idatha yesikhwama</translation>
    </message>
    <message>
        <source>invalid password</source>
        <translation>iphasiwedi engalungile</translation>
    </message>
    <message>
        <source>failed to update wallet data file</source>
        <translation>kuhlulekile ukubuyekeza ifayela ledatha yesikhwama</translation>
    </message>
    <message>
        <source>wallet data file is damaged</source>
        <translation>ifayela ledatha yesikhwama lonakele</translation>
    </message>
    <message>
        <source>not enough memory to open wallet data file</source>
        <translation>ayanele imemori yokuvula ifayela ledatha yesikhwama</translation>
    </message>
</context>
<context>
    <name>CurControlWidget</name>
    <message>
        <source>Are you sure you want to rescan the %1 blockchain? This may take a long time.</source>
        <translation>Uqinisekile ukuthi ufuna ukuphinda uskena i-blockchain ye-%1? Lokhu kungathatha isikhathi eside.</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>ISEXWAYISO</translation>
    </message>
    <message>
        <source>RESCAN</source>
        <translation>SKENA FUTHI</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>KHANSELA</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Thumela</translation>
    </message>
</context>
<context>
    <name>CurDepositeWidget</name>
    <message>
        <source>COPIED!</source>
        <translation>KUKOPISHIWE!</translation>
    </message>
    <message>
        <source>COPY</source>
        <translation>KOPISHA</translation>
    </message>
    <message>
        <source>Your %1 public address:</source>
        <translation>Ikheli lakho lomphakathi le-%1:</translation>
    </message>
</context>
<context>
    <name>ExchangePageWidget</name>
    <message>
        <source>TRADE</source>
        <translation>HWEBA</translation>
    </message>
</context>
<context>
    <name>ExchangeTradePage</name>
    <message>
        <source>Connecting to P2P mesh...</source>
        <translation>Kuxhunyw&apos; nenethiwekhi ye-P2P...</translation>
    </message>
    <message>
        <source>Connected to P2P mesh</source>
        <translation>Kuxhunyiwe nenethiwekhi ye-P2P</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>Okutholakalayo:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Inani</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Isamba</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Maximum amount is 100% minus on-chain fees&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Inani eliphezulu ngu-100% kususwe izindleko ze-on-chain&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Okuthuthukisiwe</translation>
    </message>
    <message>
        <source>Lot Size</source>
        <translation>Usayizi Welothi</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Determines how your order is divided into multiple orders in the order book. Optimized setting minimizes the number of orders, reducing total miner fees, as each fill requires a miner fee. Optimized is perfect for keeping costs low and should not be changed for most traders. Experienced users can customize lot size to fit their specific trading strategy.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Inquma ukuthi i-oda lakho lihlukaniswa kanjani libe ama-oda amaningi encwadini yama-oda. I-Optimized yehlisa inani lama-oda nezindleko zabavukuzi, ngoba ukugcwaliswa ngakunye kudinga imali yomvukuzi. I-Optimized igcina izindleko ziphansi futhi abahwebi abaningi akufanele bayishintshe. Abasebenzisi abanolwazi bangashintsha usayizi welothi ngokwesu labo.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>BUY</source>
        <translation>THENGA</translation>
    </message>
    <message>
        <source>SELL</source>
        <translation>DAYISA</translation>
    </message>
    <message>
        <source>ORDER BOOK</source>
        <translation>INCWADI YAMA-ODA</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - buy orders with potential to match your sell order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - sell orders with potential to match your buy order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - orders that can not match with your order due to lot size restrictions.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - ama-oda okuthenga angahambisana ne-oda lakho lokudayisa.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - ama-oda okudayisa angahambisana ne-oda lakho lokuthenga.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - ama-oda angeke ahambisane ne-oda lakho ngenxa kasayizi welothi.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Market Price - </source>
        <translation>Intengo yemakethe - </translation>
    </message>
    <message>
        <source>ACTIVE ORDERS</source>
        <translation>AMA-ODA ASEBENZAYO</translation>
    </message>
    <message>
        <source>No active orders yet</source>
        <translation>Awekho ama-oda asebenzayo okwamanje</translation>
    </message>
    <message>
        <source>SWAPS IN PROGRESS</source>
        <translation>UKUSHINTSHANA OKUQHUBEKAYO</translation>
    </message>
    <message>
        <source>No swaps in progress yet</source>
        <translation>Akukho ukushintshana okuqhubekayo okwamanje</translation>
    </message>
    <message>
        <source>RECENT SWAPS</source>
        <translation>UKUSHINTSHANA KWAKAMUVA</translation>
    </message>
    <message>
        <source>No recent swaps yet</source>
        <translation>Akukho ukushintshana kwakamuva okwamanje</translation>
    </message>
    <message>
        <source>min </source>
        <translation>okuncane </translation>
    </message>
    <message>
        <source>BUY %1</source>
        <translation>THENGA %1</translation>
    </message>
    <message>
        <source>SELL %1</source>
        <translation>DAYISA %1</translation>
    </message>
    <message>
        <source>Invalid price or percent</source>
        <translation>Intengo noma iphesenti elingalungile</translation>
    </message>
    <message>
        <source>Invalid lot</source>
        <translation>Ilothi elingalungile</translation>
    </message>
    <message>
        <source>Failed to determine lot size</source>
        <translation>Yehlulekile ukunquma usayizi welothi</translation>
    </message>
    <message>
        <source>The entered amount cannot be divided into lots</source>
        <translation>Inani elifakiwe alikwazi ukuhlukaniswa ngamalothi</translation>
    </message>
    <message>
        <source>No orders selected</source>
        <translation>Awekho ama-oda akhethiwe</translation>
    </message>
    <message>
        <source>Placing order...</source>
        <translation>Kufakwa i-oda...</translation>
    </message>
    <message>
        <source>Send as multiple orders to minimize blockchain fees</source>
        <translation>Thumela njengama-oda amaningi ukunciphisa izindleko ze-blockchain</translation>
    </message>
    <message>
        <source>User defined lot size %1</source>
        <translation>Usayizi welothi okhethwe umsebenzisi %1</translation>
    </message>
    <message>
        <source>Insufficient funds: available - %1 %2, required - %3 %4</source>
        <translation>Imali ayanele: etholakalayo - %1 %2, edingekayo - %3 %4</translation>
    </message>
    <message>
        <source>Client is not connected</source>
        <translation>Iklayenti alixhunyiwe</translation>
    </message>
    <message>
        <source>Placing orders...</source>
        <translation>Kufakwa ama-oda...</translation>
    </message>
    <message>
        <source>Failed to place orders</source>
        <translation>Yehlulekile ukufaka ama-oda</translation>
    </message>
    <message>
        <source>Canceling order...</source>
        <translation>Kukhanselwa i-oda...</translation>
    </message>
    <message>
        <source>Failed to cancel order</source>
        <translation>Yehlulekile ukukhansela i-oda</translation>
    </message>
    <message>
        <source>Orders placed</source>
        <translation>Ama-oda afakiwe</translation>
    </message>
    <message>
        <source>Orders canceled</source>
        <translation>Ama-oda akhanseliwe</translation>
    </message>
    <message>
        <source>Orders sending timeout exceeded. Continue waiting?</source>
        <translation>Isikhathi sokuthumela ama-oda siphelile. Uqhubeke ulinde?</translation>
    </message>
    <message>
        <source>Failed to publish orders</source>
        <translation>Yehlulekile ukushicilela ama-oda</translation>
    </message>
    <message>
        <source>Order canceling timeout exceeded. Continue waiting?</source>
        <translation>Isikhathi sokukhansela i-oda siphelile. Uqhubeke ulinde?</translation>
    </message>
    <message>
        <source>Some orders with %1 were automatically deleted due to insufficient balance</source>
        <translation>Amanye ama-oda ane-%1 asuswe ngokuzenzakalelayo ngenxa yemali enganele</translation>
    </message>
    <message>
        <source>The P2P network cannot be reached: too few of its nodes answer.
Trading waits for the network; deposits, balances and settings can be used meanwhile.
Check the internet connection and the bootstrap nodes (&quot;bootstrap-nodes&quot; in config.json).</source>
        <translation>Inethiwekhi ye-P2P ayifinyeleleki: mbalwa kakhulu ama-node ayo aphendulayo.
Ukuhweba kulinda inethiwekhi; okwamanje ungasebenzisa amadiphozithi, amabhalansi nezilungiselelo.
Hlola ukuxhumeka kwe-inthanethi nama-node okuqalisa (&quot;bootstrap-nodes&quot; ku-config.json).</translation>
    </message>
    <message>
        <source>The P2P relay of this program could not start: %1
It tries again by itself. Trading waits for it; deposits, balances and settings can be used meanwhile.</source>
        <translation>I-relay ye-P2P yalolu hlelo ayikwazanga ukuqala: %1
Izozama futhi ngokwayo. Ukuhweba kuyayilinda; okwamanje ungasebenzisa amadiphozithi, amabhalansi nezilungiselelo.</translation>
    </message>
    <message>
        <source>The balance of %1 is not known yet</source>
        <translation>Ibhalansi ye-%1 ayikaziwa okwamanje</translation>
    </message>
    <message>
        <source>the %1 server does not answer</source>
        <translation>iseva ye-%1 ayiphenduli</translation>
    </message>
    <message>
        <source>the %1 server cannot be reached (%2)</source>
        <translation>iseva ye-%1 ayifinyeleleki (%2)</translation>
    </message>
    <message>
        <source>The network fee is still being estimated: try again in a moment</source>
        <translation>Imali yenethiwekhi isalinganiselwa: zama futhi ngemuva kwesikhashana</translation>
    </message>
    <message>
        <source>The network fee is unknown: %1</source>
        <translation>Imali yenethiwekhi ayaziwa: %1</translation>
    </message>
    <message>
        <source>No spot price yet: a floating price needs market data, a fixed one does not</source>
        <translation>Alikabi intengo yemakethe: intengo eguquguqukayo idinga imininingwane yemakethe, engaguquki ayiyidingi</translation>
    </message>
    <message>
        <source>Enter a valid limit price</source>
        <translation>Faka intengo yomkhawulo evumelekile</translation>
    </message>
    <message>
        <source>Enter a valid amount</source>
        <translation>Faka inani elivumelekile</translation>
    </message>
    <message>
        <source>Enter a valid total</source>
        <translation>Faka isamba esivumelekile</translation>
    </message>
    <message>
        <source>The pair&apos;s base asset is unknown</source>
        <translation>Impahla eyisisekelo yalesi sibhangqa ayaziwa</translation>
    </message>
    <message>
        <source>The pair&apos;s quote asset is unknown</source>
        <translation>Impahla yokucaphuna yalesi sibhangqa ayaziwa</translation>
    </message>
    <message>
        <source>The %1 balance is not known yet</source>
        <translation>Ibhalansi ye-%1 ayikaziwa</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot; as an amount: use digits and one point, such as 0.05</source>
        <translation>Angikwazi ukufunda u-&quot;%1&quot; njengenani: sebenzisa izinombolo nephoyinti elilodwa, njengo-0.05</translation>
    </message>
    <message>
        <source>Below the minimum order of %1 %2</source>
        <translation>Ngaphansi kwe-oda elincane le-%1 %2</translation>
    </message>
    <message>
        <source>Not a whole number of lots: use a multiple of %1 %2</source>
        <translation>Akusiyo inani eliphelele lamalothi: sebenzisa iphindaphindo le-%1 %2</translation>
    </message>
    <message>
        <source>The total is below the minimum of %1 %2</source>
        <translation>Isamba singaphansi kwesincane se-%1 %2</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2</source>
        <translation>Ngaphezu kwebhalansi yakho ye-%1 %2</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2 once the network fee of %3 %2 is added</source>
        <translation>Ngaphezu kwebhalansi yakho ye-%1 %2 uma kwengezwa imali yenethiwekhi ye-%3 %2</translation>
    </message>
</context>
<context>
    <name>HistoryPageWidget</name>
    <message>
        <source>ORDERS</source>
        <translation>AMA-ODA</translation>
    </message>
    <message>
        <source>TRANSACTIONS</source>
        <translation>IMISEBENZI</translation>
    </message>
    <message>
        <source>NOTIFICATIONS</source>
        <translation>IZAZISO</translation>
    </message>
    <message>
        <source>Orders Log</source>
        <translation>Irekhodi lama-oda</translation>
    </message>
    <message>
        <source>Transactions Log</source>
        <translation>Irekhodi lemisebenzi</translation>
    </message>
    <message>
        <source>No transactions yet</source>
        <translation>Azikabikho imisebenzi</translation>
    </message>
    <message>
        <source>Notification Log</source>
        <translation>Irekhodi lezaziso</translation>
    </message>
    <message>
        <source>No notifications yet</source>
        <translation>Azikabikho izaziso</translation>
    </message>
</context>
<context>
    <name>InitUIWidget</name>
    <message>
        <source>NEW WALLET</source>
        <translation>ISIKHWAMA ESISHA</translation>
    </message>
    <message>
        <source>RESTORE WALLET</source>
        <translation>BUYISELA ISIKHWAMA</translation>
    </message>
    <message>
        <source>SET PASSWORD</source>
        <translation>SETHA IPHASIWEDI</translation>
    </message>
    <message>
        <source>BACK</source>
        <translation>EMUVA</translation>
    </message>
    <message>
        <source>Write down your 24 word Recovery Seed and keep it in a secure place. It can be used to restore your wallet.</source>
        <translation>Bhala phansi amagama akho angu-24 embewu uwagcine endaweni ephephile. Angasetshenziswa ukubuyisela isikhwama sakho.</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>KOPISHELA EBHODINI LOKUNAMATHISELA</translation>
    </message>
    <message>
        <source>CREATE WALLET</source>
        <translation>DALA ISIKHWAMA</translation>
    </message>
    <message>
        <source>OPEN WALLET</source>
        <translation>VULA ISIKHWAMA</translation>
    </message>
    <message>
        <source>CREATE NEW WALLET</source>
        <translation>DALA ISIKHWAMA ESISHA</translation>
    </message>
    <message>
        <source>Input your mnemonic words</source>
        <translation>Faka amagama akho embewu</translation>
    </message>
    <message>
        <source>RESTORE</source>
        <translation>BUYISELA</translation>
    </message>
</context>
<context>
    <name>KeysHeadWidget</name>
    <message>
        <source>All assets:</source>
        <translation>Yonke impahla:</translation>
    </message>
    <message>
        <source>Asset:</source>
        <translation>Impahla:</translation>
    </message>
    <message>
        <source>Public address:</source>
        <translation>Ikheli lomphakathi:</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quick Swap</source>
        <translation>Ukushintshana okusheshayo</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>Imakethe</translation>
    </message>
    <message>
        <source>Direct OTC</source>
        <translation>I-OTC eqondile</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Umlando</translation>
    </message>
</context>
<context>
    <name>MessageBoxDialog</name>
    <message>
        <source>OK</source>
        <translation>KULUNGILE</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>KHANSELA</translation>
    </message>
</context>
<context>
    <name>OrderOptimization</name>
    <message>
        <source>On-chain Order</source>
        <translation>I-oda ku-blockchain</translation>
    </message>
    <message>
        <source>Breakdown</source>
        <translation>Ukwahlukaniswa</translation>
    </message>
    <message>
        <source>Max Fills</source>
        <translation>Ukugcwaliswa okuphezulu</translation>
    </message>
    <message>
        <source>Fee</source>
        <translation>Imali yokusebenza</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>THUMELA</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>KHANSELA</translation>
    </message>
</context>
<context>
    <name>PriceWidget</name>
    <message>
        <source>Fixed</source>
        <translation>Okungaguquki</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>Okuguqukayo</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fixed – Order at a fixed price limit.&lt;/p&gt;&lt;p&gt;Floating – Order at a constantly changing % of spot price limit.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Okungaguquki – I-oda elinentengo emisiwe.&lt;/p&gt;&lt;p&gt;Okuguqukayo – I-oda elinomkhawulo olandela i-% yentengo yamanje.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Limit Price</source>
        <translation>Intengo Yomkhawulo</translation>
    </message>
    <message>
        <source>Price Offset</source>
        <translation>Umehluko Wentengo</translation>
    </message>
    <message>
        <source>Current Spot</source>
        <translation>Intengo Yamanje</translation>
    </message>
</context>
<context>
    <name>ProgressBar</name>
    <message>
        <source>Cancel</source>
        <translation>Khansela</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Password</source>
        <translation>Iphasiwedi</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>Phinda iphasiwedi</translation>
    </message>
    <message>
        <source>Failed to get wallet mnemonic!</source>
        <translation>Kuhlulekile ukuthola amagama embewu esikhwama!</translation>
    </message>
    <message>
        <source>Updating database, please wait...</source>
        <translation>Kubuyekezwa isizindalwazi, sicela ulinde...</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>IPHUTHA</translation>
    </message>
    <message>
        <source>Failed to create or update database</source>
        <translation>Kuhlulekile ukudala noma ukubuyekeza isizindalwazi</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>VALA</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts, and freeze ongoing swaps!</source>
        <translation>Lokhu kuzosusa ama-oda akho encwadini yama-oda kuze kuqale kabusha i-Quorvex, futhi kumise ukushintshana okuqhubekayo!</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts!</source>
        <translation>Lokhu kuzosusa ama-oda akho encwadini yama-oda kuze kuqale kabusha i-Quorvex!</translation>
    </message>
    <message>
        <source>This will freeze your ongoing swaps!</source>
        <translation>Lokhu kuzomisa ukushintshana kwakho okuqhubekayo!</translation>
    </message>
    <message>
        <source>Are you sure you want to close Quorvex?</source>
        <translation>Uqinisekile ukuthi ufuna ukuvala i-Quorvex?</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>ISEXWAYISO</translation>
    </message>
    <message>
        <source>LEAVE IT OPEN</source>
        <translation>YIYEKE IVULEKILE</translation>
    </message>
    <message>
        <source>CLOSE ANYWAY</source>
        <translation>VALA NOMA KUNJALO</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Isexwayiso!</translation>
    </message>
    <message>
        <source>Please complete the wallet migration by entering the current wallet password. If you don&apos;t do this, you will be asked for the current wallet password again at the next startup to try to complete the migration. Do you want to continue the wallet migration?</source>
        <translation>Sicela uqedele ukuthuthwa kwesikhwama ngokufaka iphasiwedi yesikhwama samanje. Uma ungakwenzi lokhu, uzophinde ucelwe iphasiwedi yesikhwama samanje uma uqala ngokulandelayo ukuze kuqedelwe ukuthuthwa. Ingabe ufuna ukuqhubeka nokuthuthwa kwesikhwama?</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>QHUBEKA</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>KHANSELA</translation>
    </message>
    <message>
        <source>Make sure that you have a backup of your 24 words seed phrase</source>
        <translation>Qiniseka ukuthi unekhophi yasenqolobaneni yamagama akho angu-24 embewu</translation>
    </message>
    <message>
        <source>Enter mnemonic!</source>
        <translation>Faka amagama embewu!</translation>
    </message>
    <message>
        <source>Invalid mnemonic!</source>
        <translation>Amagama embewu awalungile!</translation>
    </message>
    <message>
        <source>Word %1, &quot;%2&quot;, is not in the word list.</source>
        <translation>Igama %1, &quot;%2&quot;, alikho ohlwini lwamagama.</translation>
    </message>
    <message>
        <source>Enter password!</source>
        <translation>Faka iphasiwedi!</translation>
    </message>
    <message>
        <source>The password must be at least 8 characters!</source>
        <translation>Iphasiwedi kumele okungenani ibe nezinhlamvu ezingu-8!</translation>
    </message>
    <message>
        <source>Password is mismatch!</source>
        <translation>Amaphasiwedi awafani!</translation>
    </message>
    <message>
        <source>Failed to create wallet data file!</source>
        <translation>Kuhlulekile ukudala ifayela ledatha yesikhwama!</translation>
    </message>
    <message>
        <source>Failed to load wallet data: %1</source>
        <translation>Kuhlulekile ukulayisha idatha yesikhwama: %1</translation>
    </message>
    <message>
        <source>Mnemonics do not match (probably a collision)</source>
        <translation>Amagama embewu awafani (mhlawumbe ukungqubuzana)</translation>
    </message>
    <message>
        <source>Failed to save wallets data!</source>
        <translation>Kuhlulekile ukulondoloza uhlu lwezikhwama!</translation>
    </message>
    <message>
        <source>Failed to set wallet mnemonic!</source>
        <translation>Kuhlulekile ukulondoloza amagama embewu esikhwama!</translation>
    </message>
    <message>
        <source>Failed to generate entropy!</source>
        <translation>Kuhlulekile ukukhiqiza i-entropy!</translation>
    </message>
    <message>
        <source>Wallet already exists, try again (probably a collision)</source>
        <translation>Isikhwama sesikhona kakade, zama futhi (mhlawumbe ukungqubuzana)</translation>
    </message>
    <message>
        <source>Seed phrase copied</source>
        <translation>Amagama embewu akopishiwe</translation>
    </message>
    <message>
        <source>Wallet migration failed!</source>
        <translation>Ukuthuthwa kwesikhwama kuhlulekile!</translation>
    </message>
    <message>
        <source>Wallet migration failed: %1</source>
        <translation>Ukuthuthwa kwesikhwama kuhlulekile: %1</translation>
    </message>
    <message>
        <source>Previously opened wallet not found!</source>
        <translation>Isikhwama esivulwe ngaphambilini asitholakalanga!</translation>
    </message>
    <message>
        <source>Wallet not found!</source>
        <translation>Isikhwama asitholakalanga!</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>Kukopishelwe ebhodini lokunamathisela</translation>
    </message>
    <message>
        <source>Invalid password!</source>
        <translation>Iphasiwedi engalungile!</translation>
    </message>
    <message>
        <source>Configuration changes saved</source>
        <translation>Izinguquko zokuhlela zigciniwe</translation>
    </message>
    <message>
        <source>Failed to save configuration changes!</source>
        <translation>Izinguquko zokuhlela azikwazanga ukugcinwa!</translation>
    </message>
    <message>
        <source>Enter old password!</source>
        <translation>Faka iphasiwedi endala!</translation>
    </message>
    <message>
        <source>Enter new password!</source>
        <translation>Faka iphasiwedi entsha!</translation>
    </message>
    <message>
        <source>Enter new repeated password!</source>
        <translation>Phinda ufake iphasiwedi entsha!</translation>
    </message>
    <message>
        <source>Password changed!</source>
        <translation>Iphasiwedi ishintshiwe!</translation>
    </message>
    <message>
        <source>Failed to change password: the wallet file could not be written!</source>
        <translation>Iphasiwedi ayishintshiwe: ifayela lesikhwama alikwazanga ukubhalwa!</translation>
    </message>
    <message>
        <source>Failed to change password: invalid old password!</source>
        <translation>Iphasiwedi ayishintshiwe: iphasiwedi endala ayilungile!</translation>
    </message>
    <message>
        <source>Seed phrase</source>
        <translation>Amagama embewu</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>Iphasiwedi endala</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Iphasiwedi entsha</translation>
    </message>
    <message>
        <source>Repeated new password</source>
        <translation>Phinda iphasiwedi entsha</translation>
    </message>
    <message>
        <source>Native</source>
        <translation>Okwendabuko</translation>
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
        <translation>Igama: %1
Ikhodi: %2
Uphawu: %3
Uhlobo lwethokheni: %4
I-ID yochungechunge: %5
I-ID yenethiwekhi: %6
Igama lenethiwekhi: %7
Inkontileka: %8</translation>
    </message>
    <message>
        <source>This wallet is open in another copy of the program!</source>
        <translation>Lesi sikhwama sivuliwe kwenye ikhophi yohlelo!</translation>
    </message>
    <message>
        <source>Failed to save the wallet file: the wallet was not opened. Check the free disk space and the folder&apos;s permissions.</source>
        <translation>Ifayela lesikhwama alikwazanga ukulondolozwa: isikhwama asivulwanga. Hlola isikhala esikhululekile kudiski nezimvume zefolda.</translation>
    </message>
    <message>
        <source>The last wallet was never completed and holds no seed phrase; the previous wallet is opened instead.</source>
        <translation>Isikhwama sokugcina asizange siqedwe futhi asinawo amagama embewu; esikhundleni saso kuvulwa isikhwama sangaphambili.</translation>
    </message>
    <message>
        <source>The list of wallets was damaged and has been rebuilt from the wallet folders. Enter the password of the last wallet used.</source>
        <translation>Uhlu lwezikhwama belonakele futhi lwakhiwe kabusha kusuka kumafolda ezikhwama. Faka iphasiwedi yesikhwama osisebenzise ekugcineni.</translation>
    </message>
    <message>
        <source>The wallet&apos;s database is missing or empty: stored swaps and orders are not shown. Earlier copies are kept in the wallet&apos;s folder.</source>
        <translation>Isizindalwazi sesikhwama asikho noma asinalutho: ukushintshana nama-oda agciniwe akuboniswa. Amakhophi angaphambili agcinwe kufolda yesikhwama.</translation>
    </message>
    <message>
        <source>%1 stored swaps could not be read; they are kept unchanged in the database.</source>
        <translation>Ukushintshana okugciniwe okungu-%1 akukwazanga ukufundwa; kugcinwe kungashintshiwe esizindalwazini.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database; it was left untouched.</source>
        <translation>Ifayela elithi &quot;%1&quot; akusona isizindalwazi; lishiywe lingathintwanga.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database of this wallet; it was left untouched.</source>
        <translation>Ifayela elithi &quot;%1&quot; akusona isizindalwazi salesi sikhwama; lishiywe lingathintwanga.</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>YEBO</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>CHA</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Isamba</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Inani</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Intengo</translation>
    </message>
    <message>
        <source>      B      </source>
        <translation>      T      </translation>
    </message>
    <message>
        <source>      S      </source>
        <translation>      D      </translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Ipheya</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Uhlangothi</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Uhlobo</translation>
    </message>
    <message>
        <source>Lot size</source>
        <translation>Usayizi welothi</translation>
    </message>
    <message>
        <source>You&apos;re using an outdated version.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;&lt;br&gt;Your swaps and orders will be restored when you launch the update.</source>
        <translation>Usebenzisa inguqulo endala.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;Landa inguqulo yakamuva&lt;/a&gt;&lt;br&gt;Ukushintshana kwakho nama-oda akho kuzobuyiselwa uma uqala isibuyekezo.</translation>
    </message>
    <message>
        <source>⚠ Update Required</source>
        <translation>⚠ Kudingeka isibuyekezo</translation>
    </message>
    <message>
        <source>QUIT</source>
        <translation>PHUMA</translation>
    </message>
    <message>
        <source>☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;.</source>
        <translation>☛ &lt;a href=&quot;%1&quot;&gt;Landa inguqulo yakamuva&lt;/a&gt;.</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>Isibuyekezo siyatholakala</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>KULUNGILE</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>akuxhunyiwe</translation>
    </message>
    <message>
        <source>The server of this account does not answer.</source>
        <translation>Iseva yale akhawunti ayiphenduli.</translation>
    </message>
    <message>
        <source>The server of this account cannot be reached: %1</source>
        <translation>Iseva yale akhawunti ayifinyeleleki: %1</translation>
    </message>
    <message>
        <source>A balance shown is the last one known and may be out of date.</source>
        <translation>Ibhalansi eboniswayo yileyo eyaziwa okokugcina futhi ingase ingabi yintsha.</translation>
    </message>
    <message>
        <source>Loading data...</source>
        <translation>Ilayisha idatha...</translation>
    </message>
    <message>
        <source>SEND %1</source>
        <translation>THUMELA %1</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Isifinyezo</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Kuqediwe</translation>
    </message>
    <message>
        <source>Enter the address to send to.</source>
        <translation>Faka ikheli okuthunyelwa kulo.</translation>
    </message>
    <message>
        <source>This is a main network %1 address; this wallet runs on the test network.</source>
        <translation>Leli ikheli le-%1 lenethiwekhi eyinhloko; lesi sikhwama sisebenza kunethiwekhi yokuhlola.</translation>
    </message>
    <message>
        <source>This is a test network %1 address; this wallet runs on the main network.</source>
        <translation>Leli ikheli le-%1 lenethiwekhi yokuhlola; lesi sikhwama sisebenza kunethiwekhi eyinhloko.</translation>
    </message>
    <message>
        <source>Enter the amount as a number, such as 0.5.</source>
        <translation>Faka inani njengenombolo, njenge-0.5.</translation>
    </message>
    <message>
        <source>Enter an amount above zero.</source>
        <translation>Faka inani elingaphezu kukaziro.</translation>
    </message>
    <message>
        <source>The network does not relay payments below %1.</source>
        <translation>Inethiwekhi ayidluliseli izinkokhelo ezingaphansi kuka-%1.</translation>
    </message>
    <message>
        <source>The amount is more than the %1 available.</source>
        <translation>Inani lidlula u-%1 okhona.</translation>
    </message>
    <message>
        <source>The amount and the network fee of %1 are more than the %2 available. Lower the amount, or press 100% to send everything less the fee.</source>
        <translation>Inani nemali yenethiwekhi ka-%1 kudlula u-%2 okhona. Yehlisa inani, noma cindezela u-100% ukuze uthumele konke ngaphandle kwemali.</translation>
    </message>
    <message>
        <source>You are trying to send coins to your address. Do you really want to do this?</source>
        <translation>Uzama ukuthumela izinhlamvu zemali ekhelini lakho. Ingabe ufuna ngempela ukwenza lokhu?</translation>
    </message>
    <message>
        <source>This is an address of this account.</source>
        <translation>Leli ikheli lale akhawunti.</translation>
    </message>
    <message>
        <source>Preparing transaction...</source>
        <translation>Ilungiselela ukuthengiselana...</translation>
    </message>
    <message>
        <source>Broadcasting transaction...</source>
        <translation>Isakaza ukuthengiselana...</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3</source>
        <translation>%1 %2 kuthunyelwe ku-%3</translation>
    </message>
    <message>
        <source>Track at:</source>
        <translation>Landelela ku:</translation>
    </message>
    <message>
        <source>The wallet is not connected to the %1 server. Try again once the account is online.</source>
        <translation>Isikhwama asixhunyiwe kuseva ye-%1. Zama futhi uma i-akhawunti isixhumekile.</translation>
    </message>
    <message>
        <source>The %1 server did not answer in time. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>Iseva ye-%1 ayiphendulanga ngesikhathi. Zama futhi: ukuTHUMELA futhi kusakaza ukuthengiselana okufanayo, hhayi okwesibili.</translation>
    </message>
    <message>
        <source>This account cannot pay to this address.</source>
        <translation>Le akhawunti ayikwazi ukukhokha kuleli kheli.</translation>
    </message>
    <message>
        <source>The amount and the network fee together are more than the balance.</source>
        <translation>Inani nemali yenethiwekhi ndawonye kudlula ibhalansi.</translation>
    </message>
    <message>
        <source>Coins this payment spends were spent meanwhile. Go back and prepare it again.</source>
        <translation>Izinhlamvu zemali lokhu kukhokha okuzisebenzisayo sezisetshenzisiwe phakathi nalokho. Buyela emuva uphinde ukulungiselele.</translation>
    </message>
    <message>
        <source>Send coins...</source>
        <translation>Ithumela izinhlamvu zemali...</translation>
    </message>
    <message>
        <source>Copy %1: %2</source>
        <translation>Kopisha %1: %2</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Uhlobo:</translation>
    </message>
    <message>
        <source>When:</source>
        <translation>Nini:</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>Umlayezo:</translation>
    </message>
    <message>
        <source>The capital letters of this address do not match its checksum: a character is mistyped.</source>
        <translation>Izinhlamvu ezinkulu zaleli kheli azihambisani ne-checksum yalo: kukhona uhlamvu olubhalwe ngephutha.</translation>
    </message>
    <message>
        <source>This is the zero address: nobody can spend what is sent to it.</source>
        <translation>Leli yikheli eliyiziro: akekho ongasebenzisa lokho okuthunyelwa kulo.</translation>
    </message>
    <message>
        <source>The network fee of up to %1 is paid in %2, and this address holds %3. Add %2 to it first.</source>
        <translation>Imali yenethiwekhi efika ku-%1 ikhokhwa nge-%2, futhi leli kheli linokungu-%3. Qala ngokufaka i-%2 kulo.</translation>
    </message>
    <message>
        <source>The %1 wallet could not tell whether the payment went out. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>Isikhwama se-%1 asikwazanga ukubona ukuthi inkokhelo iphumile yini. Zama futhi: ukuTHUMELA futhi kusakaza ukuthengiselana okufanayo, hhayi okwesibili.</translation>
    </message>
    <message>
        <source>This is an address for %1; this account sends %2.</source>
        <translation>Leli ikheli le-%1; le akhawunti ithumela i-%2.</translation>
    </message>
    <message>
        <source>This is not a valid %1 address, or it is mistyped.</source>
        <translation>Leli akulona ikheli le-%1 elivumelekile, noma libhalwe kabi.</translation>
    </message>
    <message>
        <source>Enter the amount in plain digits, such as 0.5, without an exponent.</source>
        <translation>Faka inani ngezinombolo ezijwayelekile, njengo-0.5, ngaphandle kwe-exponent.</translation>
    </message>
    <message>
        <source>Enter the amount without a sign, such as 0.5.</source>
        <translation>Faka inani ngaphandle kophawu, njengo-0.5.</translation>
    </message>
    <message>
        <source>%1 has at most %2 digits after the decimal point.</source>
        <translation>I-%1 inezinombolo ezingaba ngu-%2 kuphela ngemuva kwephoyinti ledesimali.</translation>
    </message>
    <message>
        <source>The amount is too large.</source>
        <translation>Inani likhulu kakhulu.</translation>
    </message>
    <message>
        <source>This is not a valid %1 address for this network.</source>
        <translation>Leli akulona ikheli le-%1 elivumelekile kule nethiwekhi.</translation>
    </message>
    <message>
        <source>The %1 balance is held in outputs too small to pay this amount in one transaction. Send a smaller amount, or first send the whole balance to your own address with 100% to join them, then try again.</source>
        <translation>Ibhalansi ye-%1 igcinwe kuma-output amancane kakhulu ukuthi akhokhe leli nani ngokuthengiselana okukodwa. Thumela inani elincane, noma uqale uthumele yonke ibhalansi ekhelini lakho nge-100% ukuze uwahlanganise, bese uzama futhi.</translation>
    </message>
    <message>
        <source>The %1 network refused the payment. Check the address and the amount, and try again.</source>
        <translation>Inethiwekhi ye-%1 yenqabe ukukhokha. Hlola ikheli nenani, bese uzama futhi.</translation>
    </message>
    <message>
        <source>This account is offline: no server is set for its network.</source>
        <translation>Le akhawunti ayixhunyiwe: ayikho iseva esethelwe inethiwekhi yayo.</translation>
    </message>
    <message>
        <source>This account is offline: its server does not answer. Sending is possible here as soon as it does.</source>
        <translation>Le akhawunti ayixhunyiwe: iseva yayo ayiphenduli. Ungathumela lapha uma isiphendula.</translation>
    </message>
    <message>
        <source>Connecting to the server of this account...</source>
        <translation>Kuxhunywa neseva yale akhawunti...</translation>
    </message>
    <message>
        <source>The balance of this account could not be read. Trying again...</source>
        <translation>Ibhalansi yale akhawunti ayikwazanga ukufundwa. Kuzanywa futhi...</translation>
    </message>
    <message>
        <source>This account is still syncing with its network. Sending is possible here as soon as it is done.</source>
        <translation>Le akhawunti isavumelanisa nenethiwekhi yayo. Ungathumela lapha uma isiqedile.</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3. Transaction: %4</source>
        <translation>%1 %2 kuthunyelwe ku-%3. Umsebenzi: %4</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 ku-%2</translation>
    </message>
    <message>
        <source>The payment of %1 may not have gone out. Look for it in the history before sending it again.</source>
        <translation>Inkokhelo ka-%1 kungenzeka ukuthi ayiphumanga. Yibheke emlandweni ngaphambi kokuyithumela futhi.</translation>
    </message>
    <message>
        <source>config.json gives both Monero wallet processes the same port, %1 (rpc-bind-port-main and rpc-bind-port-swaps under servers/monero/rpc-server). That is refused: the swaps&apos; process takes a free port for now. Set two different free ports there.</source>
        <translation>I-config.json inika zombili izinqubo ze-wallet ye-Monero ichweba elifanayo, %1 (rpc-bind-port-main ne-rpc-bind-port-swaps ngaphansi kwe-servers/monero/rpc-server). Lokho kuyenqatshwa: okwamanje inqubo yokushintshana ithatha ichweba elikhululekile. Setha lapho amachweba amabili ahlukene akhululekile.</translation>
    </message>
    <message>
        <source>Port %1 of the Monero wallet (%2 under servers/monero/rpc-server in config.json) is in use by another program, perhaps another copy of this program. The Monero wallet uses port %3 for now; to keep a port of its own, set a free one there.</source>
        <translation>Ichweba %1 le-wallet ye-Monero (%2 ngaphansi kwe-servers/monero/rpc-server ku-config.json) lisetshenziswa olunye uhlelo, mhlawumbe elinye ikhophi lalolu hlelo. Okwamanje i-wallet ye-Monero isebenzisa ichweba %3; ukuze ibe nechweba layo, setha lapho elikhululekile.</translation>
    </message>
    <message>
        <source>%1 %2 more is locked and cannot be sent yet.</source>
        <translation>Okunye okungu-%1 %2 kukhiyiwe futhi akukwazi ukuthunyelwa okwamanje.</translation>
    </message>
    <message>
        <source>The payment may not have gone out: the %1 wallet got no answer to its broadcast. Look for it in the history before sending it again; SEND here repeats the same transaction, never a second one.</source>
        <translation>Inkokhelo kungenzeka ukuthi ayiphumanga: isikhwama se-%1 asitholanga mpendulo ekusakazweni kwayo. Yibheke emlandweni ngaphambi kokuyithumela futhi; ukuTHUMELA lapha kuphinda ukuthengiselana okufanayo, hhayi okwesibili.</translation>
    </message>
    <message>
        <source>%1 %3 in all, of which %2 %3 is still locked by the network: the coins of a payment, its change among them, can be sent 10 blocks after it was mined.</source>
        <translation>%1 %3 sekukonke, okukho ku-%2 %3 kusakhiyiwe yinethiwekhi: izinhlamvu zemali zenkokhelo, kuhlanganise noshintshi wayo, zingathunyelwa emva kwamabhulokhi angu-10 emva kokuba imbiwe.</translation>
    </message>
    <message>
        <source>%1 %2 sent to this account are not yet in a block: they count once they are.</source>
        <translation>U-%1 %2 othunyelwe kule akhawunti akakabi sebhulokini: uyabalwa uma esekulo.</translation>
    </message>
    <message>
        <source>New swap %1/%2: %3 %1 for %4 %2</source>
        <translation>Ukushintshana okusha %1/%2: %3 %1 ngo-%4 %2</translation>
    </message>
    <message>
        <source>Its server is on %1, not on %2: nothing is read from that server or sent to it.</source>
        <translation>Iseva yayo iku-%1, hhayi ku-%2: akukho okufundwa kuleyo seva noma okuthunyelwa kuyo.</translation>
    </message>
    <message>
        <source>This account is offline. %1</source>
        <translation>Le akhawunti ayixhunyiwe. %1</translation>
    </message>
    <message>
        <source>offline: other network</source>
        <translation>akuxhunyiwe: enye inethiwekhi</translation>
    </message>
    <message>
        <source>locked: %1</source>
        <translation>kukhiyiwe: %1</translation>
    </message>
    <message>
        <source>pending: +%1</source>
        <translation>kulindile: +%1</translation>
    </message>
</context>
<context>
    <name>QuickSwapPageWidget</name>
    <message>
        <source>QUICK SWAP</source>
        <translation>UKUSHINTSHANA OKUSHESHAYO</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>Okutholakalayo:</translation>
    </message>
    <message>
        <source>participate tx fee:</source>
        <translation>imali ye-tx yokubamba iqhaza:</translation>
    </message>
    <message>
        <source>redeem tx fee:</source>
        <translation>imali ye-tx yokuhlenga:</translation>
    </message>
    <message>
        <source>Total fee:</source>
        <translation>Imali iyonke:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Izinga:</translation>
    </message>
    <message>
        <source>EXCHANGE NOW</source>
        <translation>SHINTSHA MANJE</translation>
    </message>
</context>
<context>
    <name>QuotesViewWidget</name>
    <message>
        <source>Market cap:</source>
        <translation>Inani lemakethe:</translation>
    </message>
    <message>
        <source>24h vol:</source>
        <translation>Ivolumu ye-24h:</translation>
    </message>
</context>
<context>
    <name>RestoreOrders</name>
    <message>
        <source>Your previous orders are listed below. Would you like to reinstate any of them?</source>
        <translation>Ama-oda akho angaphambilini abhalwe ngezansi. Ungathanda ukubuyisela noma yiliphi kuwo?</translation>
    </message>
    <message>
        <source>REINSTATE</source>
        <translation>BUYISELA</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>KHANSELA</translation>
    </message>
</context>
<context>
    <name>SeedPhraseDialog</name>
    <message>
        <source>To see the seed phrase please enter your wallet password:</source>
        <translation>Ukuze ubone amagama embewu faka iphasiwedi yesikhwama sakho:</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>BONISA</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>KOPISHELA EBHODINI LOKUNAMATHISELA</translation>
    </message>
</context>
<context>
    <name>SendCoinsDialog</name>
    <message>
        <source>SEND BITCOIN</source>
        <translation>THUMELA I-BITCOIN</translation>
    </message>
    <message>
        <source>Amount available to send is</source>
        <translation>Inani elitholakalayo ukuthumela</translation>
    </message>
    <message>
        <source>Recipient address:</source>
        <translation>Ikheli lomamukeli:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Inani</translation>
    </message>
    <message>
        <source>Equivalent to</source>
        <translation>Kulingana no</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Imali yenethiwekhi:</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>QHUBEKA</translation>
    </message>
    <message>
        <source>You are sending:</source>
        <translation>Uthumela:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Ku:</translation>
    </message>
    <message>
        <source>Amount :</source>
        <translation>Inani:</translation>
    </message>
    <message>
        <source>Transaction Fee:</source>
        <translation>Imali yokuthengiselana:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>Inani eliphelele:</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Emuva</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>THUMELA</translation>
    </message>
    <message>
        <source>GOT IT</source>
        <translation>NGIYEZWA</translation>
    </message>
</context>
<context>
    <name>SendConfirmationDialog</name>
    <message>
        <source>Are you sure you want to send</source>
        <translation>Uqinisekile ukuthi ufuna ukuthumela</translation>
    </message>
    <message>
        <source>to:</source>
        <translation>ku:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Inani:</translation>
    </message>
    <message>
        <source>Transaction fee:</source>
        <translation>Imali yokuthengiselana:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>Inani eliphelele:</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>KHANSELA</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>THUMELA</translation>
    </message>
</context>
<context>
    <name>SettingsGeneralPage</name>
    <message>
        <source>Language</source>
        <translation>Ulimi</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>GCINA</translation>
    </message>
</context>
<context>
    <name>SettingsKeysPage</name>
    <message>
        <source>***

Your wallet addresses (public keys) are listed below. You may use any of these addresses to receive funds into your wallet.</source>
        <translation>***

Amakheli esikhwama sakho (okhiye bomphakathi) abhalwe ngezansi. Ungasebenzisa noma yiliphi lala makheli ukuze wamukele imali esikhwameni sakho.</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>Sesha ...</translation>
    </message>
</context>
<context>
    <name>SettingsPageWidget</name>
    <message>
        <source>GENERAL</source>
        <translation>OKUJWAYELEKILE</translation>
    </message>
    <message>
        <source>SECURITY</source>
        <translation>UKUPHEPHA</translation>
    </message>
    <message>
        <source>MY ADDRESSES</source>
        <translation>AMAKHELI AMI</translation>
    </message>
</context>
<context>
    <name>SettingsSecPage</name>
    <message>
        <source>***

Password keeps your wallet protected via encryption. Attention is needed when changing your password as this action cannot be undone. Always make sure you have a wallet backup written down and safely stored before you continue.</source>
        <translation>***

Iphasiwedi ivikela isikhwama sakho ngokubethela. Qaphela uma ushintsha iphasiwedi yakho ngoba lesi senzo asikwazi ukuhlehliswa. Njalo qiniseka ukuthi unekhophi yesipele yesikhwama sakho ebhaliwe futhi egcinwe ngokuphephile ngaphambi kokuqhubeka.</translation>
    </message>
    <message>
        <source>PASSWORD:</source>
        <translation>IPHASIWEDI:</translation>
    </message>
    <message>
        <source>SEED PHRASE:</source>
        <translation>AMAGAMA EMBEWU:</translation>
    </message>
    <message>
        <source>CHANGE</source>
        <translation>SHINTSHA</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>BONISA</translation>
    </message>
</context>
<context>
    <name>SideBar</name>
    <message>
        <source>Wallet</source>
        <translation>Isikhwama</translation>
    </message>
    <message>
        <source>Quotes</source>
        <translation>Amanani</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>Sesha ...</translation>
    </message>
</context>
<context>
    <name>SwapContract</name>
    <message>
        <source>%1/%2 cannot be swapped: no swap contract is set (&quot;swap-contracts&quot;/&quot;%3&quot; in blockchain-settings.json)</source>
        <translation>I-%1/%2 ayikwazi ukushintshaniswa: ayikho inkontileka yokushintshana esethiwe (&quot;swap-contracts&quot;/&quot;%3&quot; ku-blockchain-settings.json)</translation>
    </message>
</context>
<context>
    <name>SwapLog</name>
    <message>
        <source>Maker</source>
        <translation>Umenzi</translation>
    </message>
    <message>
        <source>Taker</source>
        <translation>Umthathi</translation>
    </message>
    <message>
        <source>fund transaction</source>
        <translation>ukuthengiselana kokuxhasa</translation>
    </message>
    <message>
        <source>fund create transaction</source>
        <translation>ukuthengiselana kokudala ukushintshana</translation>
    </message>
    <message>
        <source>fund ERC20 transaction</source>
        <translation>ukuthengiselana kokuxhasa kwe-ERC20</translation>
    </message>
    <message>
        <source>fund get asset transaction</source>
        <translation>ukuthengiselana kokuthola impahla</translation>
    </message>
    <message>
        <source>deploy transaction</source>
        <translation>ukuthengiselana kokusungula</translation>
    </message>
    <message>
        <source>set ready transaction</source>
        <translation>ukuthengiselana kokusetha ukulunga</translation>
    </message>
    <message>
        <source>redeem transaction</source>
        <translation>ukuthengiselana kokuhlenga</translation>
    </message>
    <message>
        <source>refund transaction</source>
        <translation>ukuthengiselana kokubuyisela</translation>
    </message>
    <message>
        <source>cancel transaction</source>
        <translation>ukuthengiselana kokukhansela</translation>
    </message>
    <message>
        <source>punish transaction</source>
        <translation>ukuthengiselana kokujezisa</translation>
    </message>
    <message>
        <source>Start swap</source>
        <translation>Ukushintshana kuqalile</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Kuqediwe</translation>
    </message>
    <message>
        <source>Swap created, id: %1</source>
        <translation>Ukushintshana kwakhiwe, i-id: %1</translation>
    </message>
    <message>
        <source>Your are %1</source>
        <translation>Indima yakho: %1</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>Ukuhlola isikhathi se-UTC</translation>
    </message>
    <message>
        <source>UTC time checking successfully passed</source>
        <translation>Ukuhlola isikhathi se-UTC kuphumelele</translation>
    </message>
    <message>
        <source>UTC time checking failed. The time difference is too big.</source>
        <translation>Ukuhlola isikhathi se-UTC kuhlulekile. Umehluko wesikhathi mkhulu kakhulu.</translation>
    </message>
    <message>
        <source>UTC time checking timed out</source>
        <translation>Isikhathi sokuhlola isikhathi se-UTC siphelile</translation>
    </message>
    <message>
        <source>Invalid data</source>
        <translation>Idatha engavumelekile</translation>
    </message>
    <message>
        <source>Communication data set successfully</source>
        <translation>Idatha yokuxhumana isethwe ngempumelelo</translation>
    </message>
    <message>
        <source>Failed to setup communication data</source>
        <translation>Kwehlulekile ukusetha idatha yokuxhumana</translation>
    </message>
    <message>
        <source>Failed to check balance: %1</source>
        <translation>Kwehlulekile ukuhlola ibhalansi: %1</translation>
    </message>
    <message>
        <source>%1 has insufficient funds to complete the swap</source>
        <translation>U-%1 akanayo imali eyanele ukuqedela ukushintshana</translation>
    </message>
    <message>
        <source>An error has occurred in the protocol, swap will continue in error mode</source>
        <translation>Kwenzeke iphutha kuphrothokholi, ukushintshana kuzoqhubeka kwimodi yephutha</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: %2</source>
        <translation>Umlayezo %1 wohlangothi olunye wenqatshiwe: %2</translation>
    </message>
    <message>
        <source>Funds blocking time has expired</source>
        <translation>Isikhathi sokuvimba imali siphelile</translation>
    </message>
    <message>
        <source>Funding is named by another swap</source>
        <translation>Ukuxhaswa kuqanjwe ngokunye ukushintshana</translation>
    </message>
    <message>
        <source>Locktime of funding expired</source>
        <translation>Isikhathi sokukhiya ukuxhaswa siphelile</translation>
    </message>
    <message>
        <source>Waiting for cancellation</source>
        <translation>Kulindwe ukukhansela</translation>
    </message>
    <message>
        <source>Secret exchange completed</source>
        <translation>Ukushintshana izimfihlo kuqediwe</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the redeem transaction</source>
        <translation>Kwehlulekile ukuhlola isiginesha ye-adaptha yokuthengiselana kokuhlenga</translation>
    </message>
    <message>
        <source>The secret taken from the contract does not spend the shared Monero wallet</source>
        <translation>Imfihlo ethathwe kunkontileka ayisebenzisi isikhwama se-Monero esabelwanayo</translation>
    </message>
    <message>
        <source>The fund transaction was never published</source>
        <translation>Ukuthengiselana kokuxhasa akuzange kushicilelwe</translation>
    </message>
    <message>
        <source>The swap failed before its fund transaction was sent</source>
        <translation>Ukushintshana kuhlulekile ngaphambi kokuthunyelwa kokuthengiselana kwako kokuxhasa</translation>
    </message>
    <message>
        <source>No funding transaction can be mined any more</source>
        <translation>Akukho ukuthengiselana kokuxhasa okusazombiwa</translation>
    </message>
    <message>
        <source>Funding transaction can no longer be mined, txid: %1</source>
        <translation>Ukuthengiselana kokuxhasa akusakwazi ukumbiwa, txid: %1</translation>
    </message>
    <message>
        <source>Funding transaction mined after all, txid: %1</source>
        <translation>Ukuthengiselana kokuxhasa kugcine kumbiwe, txid: %1</translation>
    </message>
    <message>
        <source>Transaction mined after all, txid: %1</source>
        <translation>Ukuthengiselana kugcine kumbiwe, txid: %1</translation>
    </message>
    <message>
        <source>Failed to send punish transaction (inputs missing or spent)</source>
        <translation>Kwehlulekile ukuthumela ukuthengiselana kokujezisa (okufakwayo akukho noma sekusetshenzisiwe)</translation>
    </message>
    <message>
        <source>Failed to send refund transaction (inputs missing or spent)</source>
        <translation>Kwehlulekile ukuthumela ukuthengiselana kokubuyisela (okufakwayo akukho noma sekusetshenzisiwe)</translation>
    </message>
    <message>
        <source>Deploy transaction failed</source>
        <translation>Ukuthengiselana kokusungula kuhlulekile</translation>
    </message>
    <message>
        <source>Fund transaction failed</source>
        <translation>Ukuthengiselana kokuxhasa kuhlulekile</translation>
    </message>
    <message>
        <source>Redeem transaction failed</source>
        <translation>Ukuthengiselana kokuhlenga kuhlulekile</translation>
    </message>
    <message>
        <source>Refund transaction failed</source>
        <translation>Ukuthengiselana kokubuyisela kuhlulekile</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a redeem transaction.</source>
        <translation>I-blockchain iskenwe ngokuzenzakalela ukuthola ukuthengiselana kokuhlenga.</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a refund transaction.</source>
        <translation>I-blockchain iskenwe ngokuzenzakalela ukuthola ukuthengiselana kokubuyisela.</translation>
    </message>
    <message>
        <source>Error while funding</source>
        <translation>Iphutha ngesikhathi sokuxhasa</translation>
    </message>
    <message>
        <source>Error while redeeming</source>
        <translation>Iphutha ngesikhathi sokuhlenga</translation>
    </message>
    <message>
        <source>Error while refunding</source>
        <translation>Iphutha ngesikhathi sokubuyisela</translation>
    </message>
    <message>
        <source>%1 funding completed</source>
        <translation>%1: ukuxhasa kuqediwe</translation>
    </message>
    <message>
        <source>%1 set ready completed</source>
        <translation>%1: ukusetha ukulunga kuqediwe</translation>
    </message>
    <message>
        <source>%1 redeeming completed</source>
        <translation>%1: ukuhlenga kuqediwe</translation>
    </message>
    <message>
        <source>%1 refunding completed</source>
        <translation>%1: ukubuyisela kuqediwe</translation>
    </message>
    <message>
        <source>%1 canceling completed</source>
        <translation>%1: ukukhansela kuqediwe</translation>
    </message>
    <message>
        <source>%1 funding error</source>
        <translation>%1: iphutha lokuxhasa</translation>
    </message>
    <message>
        <source>%1 set ready error</source>
        <translation>%1: iphutha lokusetha ukulunga</translation>
    </message>
    <message>
        <source>%1 redeeming error</source>
        <translation>%1: iphutha lokuhlenga</translation>
    </message>
    <message>
        <source>%1 refunding error</source>
        <translation>%1: iphutha lokubuyisela</translation>
    </message>
    <message>
        <source>%1 redeem error</source>
        <translation>%1: iphutha lokuhlenga</translation>
    </message>
    <message>
        <source>%1 refund error</source>
        <translation>%1: iphutha lokubuyisela</translation>
    </message>
    <message>
        <source>%1 sent his secret</source>
        <translation>U-%1 uthumele imfihlo yakhe</translation>
    </message>
    <message>
        <source>%1 received secret</source>
        <translation>U-%1 uthole imfihlo</translation>
    </message>
    <message>
        <source>%1 verified secret</source>
        <translation>U-%1 uhlolisise imfihlo</translation>
    </message>
    <message>
        <source>%1 not verified secret</source>
        <translation>U-%1 akayihlolisisanga imfihlo</translation>
    </message>
    <message>
        <source>%1 extracted secrets successfully</source>
        <translation>U-%1 ukhiphe izimfihlo ngempumelelo</translation>
    </message>
    <message>
        <source>%1 extracted keys successfully</source>
        <translation>U-%1 ukhiphe okhiye ngempumelelo</translation>
    </message>
    <message>
        <source>%1 did not complete the refund on time</source>
        <translation>U-%1 akakuqedanga ukubuyisela ngesikhathi</translation>
    </message>
    <message>
        <source>%1 contract is already spent</source>
        <translation>%1: inkontileka isisetshenzisiwe</translation>
    </message>
    <message>
        <source>%1 fund transaction has another lock time than agreed</source>
        <translation>%1: ukuthengiselana kokuxhasa kunesikhathi sokukhiya esehlukile kulesi okuvunyelwene ngaso</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: too little of the first lock is left for it to be mined ahead of the cancel</source>
        <translation>%1: ukuthengiselana kokuhlenga akuthunyelwanga: kusele okuncane kakhulu kokukhiya kokuqala ukuthi kumbiwe ngaphambi kokukhansela</translation>
    </message>
    <message>
        <source>%1 redeem transaction not mined before the first lock passed: canceling</source>
        <translation>%1: ukuthengiselana kokuhlenga akumbiwanga ngaphambi kokuphela kokukhiya kokuqala: kuyakhanselwa</translation>
    </message>
    <message>
        <source>%1 redeem transaction mined ahead of the cancel, txid: %2</source>
        <translation>%1: ukuthengiselana kokuhlenga kumbiwe ngaphambi kokukhansela, txid: %2</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: %2</source>
        <translation>%1: ukuthengiselana kokuhlenga akuthunyelwanga: %2</translation>
    </message>
    <message>
        <source>%1 %2 dropped: its input was spent by another transaction</source>
        <translation>%1: %2 kulahliwe: okufakwayo kwakho kusetshenziswe okunye ukuthengiselana</translation>
    </message>
    <message>
        <source>%1 %2 broadcast, txid: %3</source>
        <translation>%1: %2 kuthunyelwe, txid: %3</translation>
    </message>
    <message>
        <source>%1 %2 confirmed, confirmations count: %3</source>
        <translation>%1: %2 kuqinisekisiwe, inani lokuqinisekisa: %3</translation>
    </message>
    <message>
        <source>%1 %2 verified</source>
        <translation>%1: %2 kuhlolisisiwe</translation>
    </message>
    <message>
        <source>%1 %2 not verified</source>
        <translation>%1: %2 akuhlolisisiwe</translation>
    </message>
    <message>
        <source>%1 %2 failed</source>
        <translation>%1: %2 kuhlulekile</translation>
    </message>
    <message>
        <source>contract address</source>
        <translation>ikheli lenkontileka</translation>
    </message>
    <message>
        <source>contract swap id</source>
        <translation>i-id yokushintshana kunkontileka</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>Ukuthengiselana kokuhlenga akuhambisanga lutho: inkontileka isaphethe inani layo, txid: %1</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>Ukuthengiselana kokuhlenga akuhambisanga lutho: inkontileka yayisivele ikhokhile, txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>Ukuthengiselana kokubuyisela akuhambisanga lutho: inkontileka isaphethe inani layo, txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>Ukuthengiselana kokubuyisela akuhambisanga lutho: inkontileka yayisivele ikhokhile, txid: %1</translation>
    </message>
    <message>
        <source>The %1 was replaced with one paying a higher fee, txid: %2</source>
        <translation>%1 kushintshwe ngokunye okukhokha imali ephezulu, txid: %2</translation>
    </message>
    <message>
        <source>The %1 waits unconfirmed: a child paying a higher fee was sent, txid: %2</source>
        <translation>%1 kulinde kungaqinisekisiwe: kuthunyelwe ingane ekhokha imali ephezulu, txid: %2</translation>
    </message>
    <message>
        <source>Fee held at the cap of %1 sat, below the %2 sat the chain asks: the %3 may wait</source>
        <translation>Imali igcinwe emkhawulweni we-%1 sat, ngaphansi kwe-%2 sat edingwa yichain: %3 kungase kulinde</translation>
    </message>
    <message>
        <source>Nonce gap before the %1 at nonce %2 filled at nonce %3, txid: %4</source>
        <translation>Igebe le-nonce ngaphambi kwe-%1 ku-nonce %2 ligcwaliswe ku-nonce %3, txid: %4</translation>
    </message>
    <message>
        <source>This version cannot run the step &quot;%1&quot; of a Monero swap; nothing was locked</source>
        <translation>Le nguqulo ayikwazi ukwenza isinyathelo esithi &quot;%1&quot; sokushintshana kwe-Monero; akukho okukhiyiwe</translation>
    </message>
    <message>
        <source>Counterparty&apos;s lock is already spent: nothing was locked against it</source>
        <translation>Ukukhiya komunye ohlangothini sekusetshenzisiwe: akukho okukhiyiwe ngokumelene nakho</translation>
    </message>
    <message>
        <source>The swap setup timed out before anything was locked</source>
        <translation>Ukulungiselela ukushintshana kuphelelwe yisikhathi ngaphambi kokuba kukhiywe lutho</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message has no known status</source>
        <translation>Umlayezo %1 wohlangothi olunye awunaso isimo esaziwayo</translation>
    </message>
    <message>
        <source>Swap ended before anything was locked: %1</source>
        <translation>Ukushintshana kuphele ngaphambi kokuba kukhiywe lutho: %1</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: its data is not readable</source>
        <translation>Umlayezo %1 wohlangothi olunye wenqatshiwe: idatha yawo ayifundeki</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions verified</source>
        <translation>%1: ukuthengiselana kokusungula nokuxhasa kuhlolisisiwe</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions not verified</source>
        <translation>%1: ukuthengiselana kokusungula nokuxhasa akuhlolisisiwe</translation>
    </message>
    <message>
        <source>%1 punishing completed</source>
        <translation>%1: ukujezisa kuqediwe</translation>
    </message>
    <message>
        <source>Locktime check failed</source>
        <translation>Ukuhlola isikhathi sokukhiya kuhlulekile</translation>
    </message>
    <message>
        <source>Relative locktime check failed</source>
        <translation>Ukuhlola isikhathi esihlobene sokukhiya kuhlulekile</translation>
    </message>
    <message>
        <source>Secret hash check failed</source>
        <translation>Ukuhlola i-hash yemfihlo kuhlulekile</translation>
    </message>
    <message>
        <source>Identity check failed</source>
        <translation>Ukuhlola ubunikazi kuhlulekile</translation>
    </message>
    <message>
        <source>Invalid DLEQ proof</source>
        <translation>Ubufakazi be-DLEQ obungavumelekile</translation>
    </message>
    <message>
        <source>Secret hash is used by another swap</source>
        <translation>I-hash yemfihlo isetshenziswa ngokunye ukushintshana</translation>
    </message>
    <message>
        <source>Swap refused before anything was locked, a fee is out of bounds: %1</source>
        <translation>Ukushintshana kwenqatshwe ngaphambi kokuba kukhiywe lutho, imali ethile ingaphandle kwemingcele: %1</translation>
    </message>
    <message>
        <source>Invalid outputs of the fund transaction</source>
        <translation>Okukhiphayo okungavumelekile kokuthengiselana kokuxhasa</translation>
    </message>
    <message>
        <source>Invalid cancel transaction</source>
        <translation>Ukuthengiselana kokukhansela okungavumelekile</translation>
    </message>
    <message>
        <source>Invalid inputs of the cancel transaction</source>
        <translation>Okufakwayo okungavumelekile kokuthengiselana kokukhansela</translation>
    </message>
    <message>
        <source>Invalid outputs of the cancel transaction</source>
        <translation>Okukhiphayo okungavumelekile kokuthengiselana kokukhansela</translation>
    </message>
    <message>
        <source>Invalid amount of the cancel transaction</source>
        <translation>Inani elingavumelekile lokuthengiselana kokukhansela</translation>
    </message>
    <message>
        <source>Invalid endorsement of the cancel transaction</source>
        <translation>Ukugunyazwa okungavumelekile kokuthengiselana kokukhansela</translation>
    </message>
    <message>
        <source>Invalid signature of the cancel transaction</source>
        <translation>Isiginesha engavumelekile yokuthengiselana kokukhansela</translation>
    </message>
    <message>
        <source>Invalid refund transaction</source>
        <translation>Ukuthengiselana kokubuyisela okungavumelekile</translation>
    </message>
    <message>
        <source>Invalid inputs of the refund transaction</source>
        <translation>Okufakwayo okungavumelekile kokuthengiselana kokubuyisela</translation>
    </message>
    <message>
        <source>Invalid amount of the refund transaction</source>
        <translation>Inani elingavumelekile lokuthengiselana kokubuyisela</translation>
    </message>
    <message>
        <source>Failed to sign cancel transaction</source>
        <translation>Kwehlulekile ukusayina ukuthengiselana kokukhansela</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the refund transaction</source>
        <translation>Kwehlulekile ukuhlola isiginesha ye-adaptha yokuthengiselana kokubuyisela</translation>
    </message>
    <message>
        <source>Fund create transaction failed</source>
        <translation>Ukuthengiselana kokudala ukushintshana kuhlulekile</translation>
    </message>
    <message>
        <source>Fund ERC20 transaction failed</source>
        <translation>Ukuthengiselana kokuxhasa kwe-ERC20 kuhlulekile</translation>
    </message>
    <message>
        <source>Fund get asset transaction failed</source>
        <translation>Ukuthengiselana kokuthola impahla kuhlulekile</translation>
    </message>
    <message>
        <source>Set ready transaction failed</source>
        <translation>Ukuthengiselana kokusetha ukulunga kuhlulekile</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a set ready transaction.</source>
        <translation>I-blockchain iskenwe ngokuzenzakalela ukuthola ukuthengiselana kokusetha ukulunga.</translation>
    </message>
    <message>
        <source>Error while the secret exchange</source>
        <translation>Iphutha ngesikhathi sokushintshana izimfihlo</translation>
    </message>
    <message>
        <source>%1 contract is no longer on the chain: a reorganisation took its funding back, and no redeem of it can be mined</source>
        <translation>Inkontileka ye-%1 ayisekho ochungechungeni: ukuhlelwa kabusha kuhoxise imali yayo, futhi akukho ukukhulula kwayo okungamayinwa</translation>
    </message>
    <message>
        <source>%1 lock is no longer on the chain: a reorganisation took it back and spent its inputs elsewhere, and nothing of this swap can be redeemed, cancelled or refunded from it</source>
        <translation>Ukukhiywa kwe-%1 akusekho ochungechungeni: ukuhlelwa kabusha kukuhoxisile futhi kwasebenzisa okokufaka kwakho kwenye indawo, futhi akukho lutho lwale swap olungakhululwa, lukhanselwe noma lubuyiselwe kukho</translation>
    </message>
    <message>
        <source>The block holding transaction %1 changed; its lock now counts from %2</source>
        <translation>Ibhlokhi enomsebenzi %1 ishintshile; ukukhiywa kwawo manje kubalwa kusukela ku-%2</translation>
    </message>
    <message>
        <source>%1 fund transaction can never be mined: its inputs are no longer on the chain</source>
        <translation>%1: ukuthengiselana kokuxhasa ngeke kufakwe ebhulokini: okokufaka kwakho akusekho kuchungechunge</translation>
    </message>
    <message>
        <source>Server %1 did not show transaction %2, which server %3 lists</source>
        <translation>Iseva %1 ayizange ibonise ukuthengiselana %2, iseva %3 ekubhalayo</translation>
    </message>
</context>
<context>
    <name>SwapProgress</name>
    <message>
        <source>Initialization</source>
        <translation>Ukuqalisa</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>Ukuhlola isikhathi se-UTC</translation>
    </message>
    <message>
        <source>Balance checking</source>
        <translation>Ukuhlola ibhalansi</translation>
    </message>
    <message>
        <source>Prepare transactions</source>
        <translation>Ukulungiselela ukuthengiselana</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Kuqalile</translation>
    </message>
    <message>
        <source>Deploying</source>
        <translation>Kuyasungulwa</translation>
    </message>
    <message>
        <source>Funding</source>
        <translation>Kuyaxhaswa</translation>
    </message>
    <message>
        <source>Get asset</source>
        <translation>Thola impahla</translation>
    </message>
    <message>
        <source>Transfer ERC20</source>
        <translation>Ukudlulisa i-ERC20</translation>
    </message>
    <message>
        <source>Secret exchange</source>
        <translation>Ukushintshana izimfihlo</translation>
    </message>
    <message>
        <source>Secrets exchange</source>
        <translation>Ukushintshana izimfihlo</translation>
    </message>
    <message>
        <source>Set ready</source>
        <translation>Setha ukulunga</translation>
    </message>
    <message>
        <source>Ready setting</source>
        <translation>Kusethwa ukulunga</translation>
    </message>
    <message>
        <source>Waiting for readiness</source>
        <translation>Kulindwe ukulunga</translation>
    </message>
    <message>
        <source>Redeeming</source>
        <translation>Kuyahlengwa</translation>
    </message>
    <message>
        <source>Refunding</source>
        <translation>Kuyabuyiselwa</translation>
    </message>
    <message>
        <source>Canceling</source>
        <translation>Kuyakhanselwa</translation>
    </message>
    <message>
        <source>Punishing</source>
        <translation>Kuyajeziswa</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Kuqediwe</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Iphutha</translation>
    </message>
</context>
<context>
    <name>velkor::models::NotificationsTableModel</name>
    <message>
        <source>Error</source>
        <translation>Iphutha</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Ulwazi</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Isexwayiso</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Umbhalo</translation>
    </message>
</context>
<context>
    <name>velkor::models::OrdersTableModel</name>
    <message>
        <source>Limit</source>
        <translation>Umkhawulo</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>Okuguqukayo</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Khansela</translation>
    </message>
</context>
<context>
    <name>velkor::models::SwapsTableModel</name>
    <message>
        <source>From</source>
        <translation>Kusuka</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Kuya</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Intengo</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Isimo</translation>
    </message>
</context>
<context>
    <name>velkor::models::TransactionsHistoryTableModel</name>
    <message>
        <source>Not mined</source>
        <translation>Akuqinisekisiwe</translation>
    </message>
    <message>
        <source>Swap contract call</source>
        <translation>Ukubiza inkontileka yokushintshana</translation>
    </message>
    <message>
        <source>A call of a swap&apos;s contract: it moves no %1, only its network fee is paid.</source>
        <translation>Ukubiza inkontileka yokushintshana: akuhambisi %1, kukhokhwa imali yenethiwekhi kuphela.</translation>
    </message>
</context>
</TS>
