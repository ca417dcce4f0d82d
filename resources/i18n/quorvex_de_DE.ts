<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AppData</name>
    <message>
        <source>file system is not initialilzed</source>
        <translation>Dateisystem ist nicht initialisiert</translation>
    </message>
    <message>
        <source>wallet data file not exists</source>
        <translation>Wallet-Datendatei existiert nicht</translation>
    </message>
    <message>
        <source>failed to open wallet data file</source>
        <translation>Wallet-Datendatei konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>failed to unpack wallet data</source>
        <translation>Wallet-Daten konnten nicht entpackt werden</translation>
    </message>
    <message>
        <source>invalid password</source>
        <translation>ungültiges Passwort</translation>
    </message>
    <message>
        <source>failed to update wallet data file</source>
        <translation>Wallet-Datendatei konnte nicht aktualisiert werden</translation>
    </message>
    <message>
        <source>wallet data file is damaged</source>
        <translation>Wallet-Datendatei ist beschädigt</translation>
    </message>
    <message>
        <source>not enough memory to open wallet data file</source>
        <translation>nicht genug Arbeitsspeicher, um die Wallet-Datendatei zu öffnen</translation>
    </message>
</context>
<context>
    <name>CurControlWidget</name>
    <message>
        <source>Are you sure you want to rescan the %1 blockchain? This may take a long time.</source>
        <translation>Möchten Sie die %1-Blockchain wirklich neu scannen? Das kann lange dauern.</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>WARNUNG</translation>
    </message>
    <message>
        <source>RESCAN</source>
        <translation>NEU SCANNEN</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ABBRECHEN</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
</context>
<context>
    <name>CurDepositeWidget</name>
    <message>
        <source>COPIED!</source>
        <translation>KOPIERT!</translation>
    </message>
    <message>
        <source>COPY</source>
        <translation>KOPIEREN</translation>
    </message>
    <message>
        <source>Your %1 public address:</source>
        <translation>Ihre öffentliche %1-Adresse:</translation>
    </message>
</context>
<context>
    <name>ExchangePageWidget</name>
    <message>
        <source>TRADE</source>
        <translation>HANDEL</translation>
    </message>
</context>
<context>
    <name>ExchangeTradePage</name>
    <message>
        <source>Connecting to P2P mesh...</source>
        <translation>Verbindung zum P2P-Netz wird hergestellt...</translation>
    </message>
    <message>
        <source>Connected to P2P mesh</source>
        <translation>Mit dem P2P-Netz verbunden</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>Verfügbar:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Menge</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Gesamt</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Maximum amount is 100% minus on-chain fees&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Der Höchstbetrag ist 100 % abzüglich der On-Chain-Gebühren&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>Lot Size</source>
        <translation>Losgröße</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Determines how your order is divided into multiple orders in the order book. Optimized setting minimizes the number of orders, reducing total miner fees, as each fill requires a miner fee. Optimized is perfect for keeping costs low and should not be changed for most traders. Experienced users can customize lot size to fit their specific trading strategy.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Legt fest, wie Ihre Order im Orderbuch in mehrere Orders aufgeteilt wird. Optimized hält die Zahl der Orders klein und senkt so die gesamten Miner-Gebühren, denn jede Ausführung kostet eine Miner-Gebühr. Optimized hält die Kosten niedrig und sollte von den meisten Händlern nicht geändert werden. Erfahrene Nutzer können die Losgröße ihrer Handelsstrategie anpassen.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>BUY</source>
        <translation>KAUFEN</translation>
    </message>
    <message>
        <source>SELL</source>
        <translation>VERKAUFEN</translation>
    </message>
    <message>
        <source>ORDER BOOK</source>
        <translation>ORDERBUCH</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - buy orders with potential to match your sell order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - sell orders with potential to match your buy order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - orders that can not match with your order due to lot size restrictions.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - Kauforders, die zu Ihrer Verkaufsorder passen können.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - Verkaufsorders, die zu Ihrer Kauforder passen können.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - Orders, die wegen der Losgröße nicht zu Ihrer Order passen können.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Market Price - </source>
        <translation>Marktpreis - </translation>
    </message>
    <message>
        <source>ACTIVE ORDERS</source>
        <translation>AKTIVE ORDERS</translation>
    </message>
    <message>
        <source>No active orders yet</source>
        <translation>Noch keine aktiven Orders</translation>
    </message>
    <message>
        <source>SWAPS IN PROGRESS</source>
        <translation>LAUFENDE SWAPS</translation>
    </message>
    <message>
        <source>No swaps in progress yet</source>
        <translation>Noch keine laufenden Swaps</translation>
    </message>
    <message>
        <source>RECENT SWAPS</source>
        <translation>LETZTE SWAPS</translation>
    </message>
    <message>
        <source>No recent swaps yet</source>
        <translation>Noch keine letzten Swaps</translation>
    </message>
    <message>
        <source>min </source>
        <translation>min. </translation>
    </message>
    <message>
        <source>BUY %1</source>
        <translation>%1 KAUFEN</translation>
    </message>
    <message>
        <source>SELL %1</source>
        <translation>%1 VERKAUFEN</translation>
    </message>
    <message>
        <source>Invalid price or percent</source>
        <translation>Ungültiger Preis oder Prozentsatz</translation>
    </message>
    <message>
        <source>Invalid lot</source>
        <translation>Ungültiges Los</translation>
    </message>
    <message>
        <source>Failed to determine lot size</source>
        <translation>Die Losgröße konnte nicht bestimmt werden</translation>
    </message>
    <message>
        <source>The entered amount cannot be divided into lots</source>
        <translation>Die eingegebene Menge lässt sich nicht in Lose aufteilen</translation>
    </message>
    <message>
        <source>No orders selected</source>
        <translation>Keine Orders ausgewählt</translation>
    </message>
    <message>
        <source>Placing order...</source>
        <translation>Order wird platziert...</translation>
    </message>
    <message>
        <source>Send as multiple orders to minimize blockchain fees</source>
        <translation>Als mehrere Orders senden, um Blockchain-Gebühren zu sparen</translation>
    </message>
    <message>
        <source>User defined lot size %1</source>
        <translation>Eigene Losgröße %1</translation>
    </message>
    <message>
        <source>Insufficient funds: available - %1 %2, required - %3 %4</source>
        <translation>Unzureichendes Guthaben: verfügbar - %1 %2, benötigt - %3 %4</translation>
    </message>
    <message>
        <source>Client is not connected</source>
        <translation>Der Client ist nicht verbunden</translation>
    </message>
    <message>
        <source>Placing orders...</source>
        <translation>Orders werden platziert...</translation>
    </message>
    <message>
        <source>Failed to place orders</source>
        <translation>Die Orders konnten nicht platziert werden</translation>
    </message>
    <message>
        <source>Canceling order...</source>
        <translation>Order wird storniert...</translation>
    </message>
    <message>
        <source>Failed to cancel order</source>
        <translation>Die Order konnte nicht storniert werden</translation>
    </message>
    <message>
        <source>Orders placed</source>
        <translation>Orders platziert</translation>
    </message>
    <message>
        <source>Orders canceled</source>
        <translation>Orders storniert</translation>
    </message>
    <message>
        <source>Orders sending timeout exceeded. Continue waiting?</source>
        <translation>Zeitlimit für das Senden der Orders überschritten. Weiter warten?</translation>
    </message>
    <message>
        <source>Failed to publish orders</source>
        <translation>Die Orders konnten nicht veröffentlicht werden</translation>
    </message>
    <message>
        <source>Order canceling timeout exceeded. Continue waiting?</source>
        <translation>Zeitlimit für das Stornieren der Order überschritten. Weiter warten?</translation>
    </message>
    <message>
        <source>Some orders with %1 were automatically deleted due to insufficient balance</source>
        <translation>Einige Orders mit %1 wurden wegen unzureichenden Guthabens automatisch gelöscht</translation>
    </message>
    <message>
        <source>The P2P network cannot be reached: too few of its nodes answer.
Trading waits for the network; deposits, balances and settings can be used meanwhile.
Check the internet connection and the bootstrap nodes (&quot;bootstrap-nodes&quot; in config.json).</source>
        <translation>Das P2P-Netz ist nicht erreichbar: Zu wenige seiner Knoten antworten.
Der Handel wartet auf das Netz; Einzahlungen, Guthaben und Einstellungen sind so lange nutzbar.
Prüfen Sie die Internetverbindung und die Bootstrap-Knoten („bootstrap-nodes“ in config.json).</translation>
    </message>
    <message>
        <source>The P2P relay of this program could not start: %1
It tries again by itself. Trading waits for it; deposits, balances and settings can be used meanwhile.</source>
        <translation>Das P2P-Relay dieses Programms konnte nicht starten: %1
Es versucht es von selbst erneut. Der Handel wartet darauf; Einzahlungen, Guthaben und Einstellungen sind so lange nutzbar.</translation>
    </message>
    <message>
        <source>The balance of %1 is not known yet</source>
        <translation>Das Guthaben von %1 ist noch nicht bekannt</translation>
    </message>
    <message>
        <source>the %1 server does not answer</source>
        <translation>der %1-Server antwortet nicht</translation>
    </message>
    <message>
        <source>the %1 server cannot be reached (%2)</source>
        <translation>der %1-Server ist nicht erreichbar (%2)</translation>
    </message>
    <message>
        <source>The network fee is still being estimated: try again in a moment</source>
        <translation>Die Netzwerkgebühr wird noch geschätzt: versuchen Sie es gleich noch einmal</translation>
    </message>
    <message>
        <source>The network fee is unknown: %1</source>
        <translation>Die Netzwerkgebühr ist nicht bekannt: %1</translation>
    </message>
    <message>
        <source>No spot price yet: a floating price needs market data, a fixed one does not</source>
        <translation>Noch kein Marktpreis: Ein variabler Preis braucht Marktdaten, ein fester nicht</translation>
    </message>
    <message>
        <source>Enter a valid limit price</source>
        <translation>Geben Sie einen gültigen Limitpreis ein</translation>
    </message>
    <message>
        <source>Enter a valid amount</source>
        <translation>Geben Sie eine gültige Menge ein</translation>
    </message>
    <message>
        <source>Enter a valid total</source>
        <translation>Geben Sie einen gültigen Gesamtbetrag ein</translation>
    </message>
    <message>
        <source>The pair&apos;s base asset is unknown</source>
        <translation>Das Basis-Asset des Paares ist unbekannt</translation>
    </message>
    <message>
        <source>The pair&apos;s quote asset is unknown</source>
        <translation>Das Kurs-Asset des Paares ist unbekannt</translation>
    </message>
    <message>
        <source>The %1 balance is not known yet</source>
        <translation>Das %1-Guthaben ist noch nicht bekannt</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot; as an amount: use digits and one point, such as 0.05</source>
        <translation>„%1“ ist keine lesbare Menge: nur Ziffern und ein Punkt, z. B. 0.05</translation>
    </message>
    <message>
        <source>Below the minimum order of %1 %2</source>
        <translation>Unter dem Mindestauftrag von %1 %2</translation>
    </message>
    <message>
        <source>Not a whole number of lots: use a multiple of %1 %2</source>
        <translation>Keine ganze Zahl von Losen: verwenden Sie ein Vielfaches von %1 %2</translation>
    </message>
    <message>
        <source>The total is below the minimum of %1 %2</source>
        <translation>Der Gesamtbetrag liegt unter dem Minimum von %1 %2</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2</source>
        <translation>Mehr als Ihr Guthaben von %1 %2</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2 once the network fee of %3 %2 is added</source>
        <translation>Mehr als Ihr Guthaben von %1 %2, sobald die Netzwerkgebühr von %3 %2 hinzukommt</translation>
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
        <translation>TRANSAKTIONEN</translation>
    </message>
    <message>
        <source>NOTIFICATIONS</source>
        <translation>BENACHRICHTIGUNGEN</translation>
    </message>
    <message>
        <source>Orders Log</source>
        <translation>Order-Protokoll</translation>
    </message>
    <message>
        <source>Transactions Log</source>
        <translation>Transaktionsprotokoll</translation>
    </message>
    <message>
        <source>No transactions yet</source>
        <translation>Noch keine Transaktionen</translation>
    </message>
    <message>
        <source>Notification Log</source>
        <translation>Benachrichtigungsprotokoll</translation>
    </message>
    <message>
        <source>No notifications yet</source>
        <translation>Noch keine Benachrichtigungen</translation>
    </message>
</context>
<context>
    <name>InitUIWidget</name>
    <message>
        <source>NEW WALLET</source>
        <translation>NEUE WALLET</translation>
    </message>
    <message>
        <source>RESTORE WALLET</source>
        <translation>WALLET WIEDERHERSTELLEN</translation>
    </message>
    <message>
        <source>SET PASSWORD</source>
        <translation>PASSWORT FESTLEGEN</translation>
    </message>
    <message>
        <source>BACK</source>
        <translation>ZURÜCK</translation>
    </message>
    <message>
        <source>Write down your 24 word Recovery Seed and keep it in a secure place. It can be used to restore your wallet.</source>
        <translation>Schreiben Sie die 24 Wörter Ihrer Seed-Phrase auf und bewahren Sie sie an einem sicheren Ort auf. Damit können Sie Ihre Wallet wiederherstellen.</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>IN DIE ZWISCHENABLAGE KOPIEREN</translation>
    </message>
    <message>
        <source>CREATE WALLET</source>
        <translation>WALLET ERSTELLEN</translation>
    </message>
    <message>
        <source>OPEN WALLET</source>
        <translation>WALLET ÖFFNEN</translation>
    </message>
    <message>
        <source>CREATE NEW WALLET</source>
        <translation>NEUE WALLET ERSTELLEN</translation>
    </message>
    <message>
        <source>Input your mnemonic words</source>
        <translation>Geben Sie die Wörter Ihrer Seed-Phrase ein</translation>
    </message>
    <message>
        <source>RESTORE</source>
        <translation>WIEDERHERSTELLEN</translation>
    </message>
</context>
<context>
    <name>KeysHeadWidget</name>
    <message>
        <source>All assets:</source>
        <translation>Alle Assets:</translation>
    </message>
    <message>
        <source>Asset:</source>
        <translation>Asset:</translation>
    </message>
    <message>
        <source>Public address:</source>
        <translation>Öffentliche Adresse:</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quick Swap</source>
        <translation>Schnell-Swap</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>Börse</translation>
    </message>
    <message>
        <source>Direct OTC</source>
        <translation>Direkt-OTC</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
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
        <translation>ABBRECHEN</translation>
    </message>
</context>
<context>
    <name>OrderOptimization</name>
    <message>
        <source>On-chain Order</source>
        <translation>On-Chain-Order</translation>
    </message>
    <message>
        <source>Breakdown</source>
        <translation>Aufteilung</translation>
    </message>
    <message>
        <source>Max Fills</source>
        <translation>Max. Ausführungen</translation>
    </message>
    <message>
        <source>Fee</source>
        <translation>Gebühr</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>SENDEN</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ABBRECHEN</translation>
    </message>
</context>
<context>
    <name>PriceWidget</name>
    <message>
        <source>Fixed</source>
        <translation>Fest</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>Variabel</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fixed – Order at a fixed price limit.&lt;/p&gt;&lt;p&gt;Floating – Order at a constantly changing % of spot price limit.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fest – Order mit festem Preislimit.&lt;/p&gt;&lt;p&gt;Variabel – Order mit einem Limit, das als % des Spotpreises mitläuft.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Limit Price</source>
        <translation>Limitpreis</translation>
    </message>
    <message>
        <source>Price Offset</source>
        <translation>Preisabstand</translation>
    </message>
    <message>
        <source>Current Spot</source>
        <translation>Aktueller Spot</translation>
    </message>
</context>
<context>
    <name>ProgressBar</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>Passwort wiederholen</translation>
    </message>
    <message>
        <source>Failed to get wallet mnemonic!</source>
        <translation>Die Seed-Phrase der Wallet konnte nicht gelesen werden!</translation>
    </message>
    <message>
        <source>Updating database, please wait...</source>
        <translation>Datenbank wird aktualisiert, bitte warten...</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>FEHLER</translation>
    </message>
    <message>
        <source>Failed to create or update database</source>
        <translation>Die Datenbank konnte nicht erstellt oder aktualisiert werden</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>SCHLIESSEN</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts, and freeze ongoing swaps!</source>
        <translation>Dadurch werden Ihre Orders bis zum Neustart von Quorvex aus dem Orderbuch entfernt und laufende Swaps angehalten!</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts!</source>
        <translation>Dadurch werden Ihre Orders bis zum Neustart von Quorvex aus dem Orderbuch entfernt!</translation>
    </message>
    <message>
        <source>This will freeze your ongoing swaps!</source>
        <translation>Dadurch werden Ihre laufenden Swaps angehalten!</translation>
    </message>
    <message>
        <source>Are you sure you want to close Quorvex?</source>
        <translation>Möchten Sie Quorvex wirklich schließen?</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>WARNUNG</translation>
    </message>
    <message>
        <source>LEAVE IT OPEN</source>
        <translation>GEÖFFNET LASSEN</translation>
    </message>
    <message>
        <source>CLOSE ANYWAY</source>
        <translation>TROTZDEM SCHLIESSEN</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Warnung!</translation>
    </message>
    <message>
        <source>Please complete the wallet migration by entering the current wallet password. If you don&apos;t do this, you will be asked for the current wallet password again at the next startup to try to complete the migration. Do you want to continue the wallet migration?</source>
        <translation>Bitte schließen Sie die Migration der Wallet ab, indem Sie das Passwort der aktuellen Wallet eingeben. Andernfalls werden Sie beim nächsten Start erneut nach dem Passwort der aktuellen Wallet gefragt, um die Migration abzuschließen. Möchten Sie die Migration der Wallet fortsetzen?</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>FORTFAHREN</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ABBRECHEN</translation>
    </message>
    <message>
        <source>Make sure that you have a backup of your 24 words seed phrase</source>
        <translation>Stellen Sie sicher, dass Sie eine Sicherung der 24 Wörter Ihrer Seed-Phrase haben</translation>
    </message>
    <message>
        <source>Enter mnemonic!</source>
        <translation>Geben Sie die Seed-Phrase ein!</translation>
    </message>
    <message>
        <source>Invalid mnemonic!</source>
        <translation>Ungültige Seed-Phrase!</translation>
    </message>
    <message>
        <source>Word %1, &quot;%2&quot;, is not in the word list.</source>
        <translation>Wort %1, „%2“, steht nicht in der Wortliste.</translation>
    </message>
    <message>
        <source>Enter password!</source>
        <translation>Geben Sie das Passwort ein!</translation>
    </message>
    <message>
        <source>The password must be at least 8 characters!</source>
        <translation>Das Passwort muss mindestens 8 Zeichen lang sein!</translation>
    </message>
    <message>
        <source>Password is mismatch!</source>
        <translation>Die Passwörter stimmen nicht überein!</translation>
    </message>
    <message>
        <source>Failed to create wallet data file!</source>
        <translation>Die Wallet-Datendatei konnte nicht erstellt werden!</translation>
    </message>
    <message>
        <source>Failed to load wallet data: %1</source>
        <translation>Die Wallet-Daten konnten nicht geladen werden: %1</translation>
    </message>
    <message>
        <source>Mnemonics do not match (probably a collision)</source>
        <translation>Die Seed-Phrasen stimmen nicht überein (wahrscheinlich eine Kollision)</translation>
    </message>
    <message>
        <source>Failed to save wallets data!</source>
        <translation>Die Liste der Wallets konnte nicht gespeichert werden!</translation>
    </message>
    <message>
        <source>Failed to set wallet mnemonic!</source>
        <translation>Die Seed-Phrase der Wallet konnte nicht gespeichert werden!</translation>
    </message>
    <message>
        <source>Failed to generate entropy!</source>
        <translation>Die Entropie konnte nicht erzeugt werden!</translation>
    </message>
    <message>
        <source>Wallet already exists, try again (probably a collision)</source>
        <translation>Die Wallet existiert bereits, versuchen Sie es erneut (wahrscheinlich eine Kollision)</translation>
    </message>
    <message>
        <source>Seed phrase copied</source>
        <translation>Seed-Phrase kopiert</translation>
    </message>
    <message>
        <source>Wallet migration failed!</source>
        <translation>Die Migration der Wallet ist fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Wallet migration failed: %1</source>
        <translation>Die Migration der Wallet ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Previously opened wallet not found!</source>
        <translation>Die zuletzt geöffnete Wallet wurde nicht gefunden!</translation>
    </message>
    <message>
        <source>Wallet not found!</source>
        <translation>Wallet nicht gefunden!</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>In die Zwischenablage kopiert</translation>
    </message>
    <message>
        <source>Invalid password!</source>
        <translation>Ungültiges Passwort!</translation>
    </message>
    <message>
        <source>Configuration changes saved</source>
        <translation>Einstellungen gespeichert</translation>
    </message>
    <message>
        <source>Failed to save configuration changes!</source>
        <translation>Die Einstellungen konnten nicht gespeichert werden!</translation>
    </message>
    <message>
        <source>Enter old password!</source>
        <translation>Geben Sie das alte Passwort ein!</translation>
    </message>
    <message>
        <source>Enter new password!</source>
        <translation>Geben Sie das neue Passwort ein!</translation>
    </message>
    <message>
        <source>Enter new repeated password!</source>
        <translation>Wiederholen Sie das neue Passwort!</translation>
    </message>
    <message>
        <source>Password changed!</source>
        <translation>Passwort geändert!</translation>
    </message>
    <message>
        <source>Failed to change password: the wallet file could not be written!</source>
        <translation>Passwort nicht geändert: Die Wallet-Datei konnte nicht geschrieben werden!</translation>
    </message>
    <message>
        <source>Failed to change password: invalid old password!</source>
        <translation>Passwort nicht geändert: Das alte Passwort ist falsch!</translation>
    </message>
    <message>
        <source>Seed phrase</source>
        <translation>Seed-Phrase</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>Altes Passwort</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Neues Passwort</translation>
    </message>
    <message>
        <source>Repeated new password</source>
        <translation>Neues Passwort wiederholen</translation>
    </message>
    <message>
        <source>Native</source>
        <translation>Nativ</translation>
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
Token-Typ: %4
Chain-ID: %5
Netzwerk-ID: %6
Netzwerkname: %7
Vertrag: %8</translation>
    </message>
    <message>
        <source>This wallet is open in another copy of the program!</source>
        <translation>Diese Wallet ist in einer anderen Instanz des Programms geöffnet!</translation>
    </message>
    <message>
        <source>Failed to save the wallet file: the wallet was not opened. Check the free disk space and the folder&apos;s permissions.</source>
        <translation>Die Wallet-Datei konnte nicht gespeichert werden: Die Wallet wurde nicht geöffnet. Prüfen Sie den freien Speicherplatz und die Berechtigungen des Ordners.</translation>
    </message>
    <message>
        <source>The last wallet was never completed and holds no seed phrase; the previous wallet is opened instead.</source>
        <translation>Die zuletzt verwendete Wallet wurde nie fertig angelegt und enthält keine Seed-Phrase; stattdessen wird die vorherige Wallet geöffnet.</translation>
    </message>
    <message>
        <source>The list of wallets was damaged and has been rebuilt from the wallet folders. Enter the password of the last wallet used.</source>
        <translation>Die Liste der Wallets war beschädigt und wurde aus den Wallet-Ordnern neu aufgebaut. Geben Sie das Passwort der zuletzt verwendeten Wallet ein.</translation>
    </message>
    <message>
        <source>The wallet&apos;s database is missing or empty: stored swaps and orders are not shown. Earlier copies are kept in the wallet&apos;s folder.</source>
        <translation>Die Datenbank der Wallet fehlt oder ist leer: Gespeicherte Swaps und Orders werden nicht angezeigt. Frühere Kopien liegen im Ordner der Wallet.</translation>
    </message>
    <message>
        <source>%1 stored swaps could not be read; they are kept unchanged in the database.</source>
        <translation>%1 gespeicherte Swaps konnten nicht gelesen werden; sie bleiben unverändert in der Datenbank.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database; it was left untouched.</source>
        <translation>Die Datei „%1“ ist keine Datenbank; sie wurde nicht verändert.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database of this wallet; it was left untouched.</source>
        <translation>Die Datei „%1“ ist keine Datenbank dieser Wallet; sie wurde nicht verändert.</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>JA</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>NEIN</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Gesamt</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Menge</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preis</translation>
    </message>
    <message>
        <source>      B      </source>
        <translation>      K      </translation>
    </message>
    <message>
        <source>      S      </source>
        <translation>      V      </translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Paar</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Lot size</source>
        <translation>Losgröße</translation>
    </message>
    <message>
        <source>You&apos;re using an outdated version.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;&lt;br&gt;Your swaps and orders will be restored when you launch the update.</source>
        <translation>Sie verwenden eine veraltete Version.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;Neueste Version herunterladen&lt;/a&gt;&lt;br&gt;Ihre Swaps und Orders werden wiederhergestellt, wenn Sie das Update starten.</translation>
    </message>
    <message>
        <source>⚠ Update Required</source>
        <translation>⚠ Update erforderlich</translation>
    </message>
    <message>
        <source>QUIT</source>
        <translation>BEENDEN</translation>
    </message>
    <message>
        <source>☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;.</source>
        <translation>☛ &lt;a href=&quot;%1&quot;&gt;Neueste Version herunterladen&lt;/a&gt;.</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>Update verfügbar</translation>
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
        <translation>Der Server dieses Kontos antwortet nicht.</translation>
    </message>
    <message>
        <source>The server of this account cannot be reached: %1</source>
        <translation>Der Server dieses Kontos ist nicht erreichbar: %1</translation>
    </message>
    <message>
        <source>A balance shown is the last one known and may be out of date.</source>
        <translation>Ein angezeigtes Guthaben ist das zuletzt bekannte und kann veraltet sein.</translation>
    </message>
    <message>
        <source>Loading data...</source>
        <translation>Daten werden geladen...</translation>
    </message>
    <message>
        <source>SEND %1</source>
        <translation>%1 SENDEN</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Übersicht</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Enter the address to send to.</source>
        <translation>Geben Sie die Zieladresse ein.</translation>
    </message>
    <message>
        <source>This is a main network %1 address; this wallet runs on the test network.</source>
        <translation>Das ist eine %1-Adresse des Hauptnetzes; diese Wallet läuft im Testnetz.</translation>
    </message>
    <message>
        <source>This is a test network %1 address; this wallet runs on the main network.</source>
        <translation>Das ist eine %1-Adresse des Testnetzes; diese Wallet läuft im Hauptnetz.</translation>
    </message>
    <message>
        <source>Enter the amount as a number, such as 0.5.</source>
        <translation>Geben Sie den Betrag als Zahl ein, etwa 0.5.</translation>
    </message>
    <message>
        <source>Enter an amount above zero.</source>
        <translation>Geben Sie einen Betrag über null ein.</translation>
    </message>
    <message>
        <source>The network does not relay payments below %1.</source>
        <translation>Das Netzwerk leitet keine Zahlungen unter %1 weiter.</translation>
    </message>
    <message>
        <source>The amount is more than the %1 available.</source>
        <translation>Der Betrag ist höher als die verfügbaren %1.</translation>
    </message>
    <message>
        <source>The amount and the network fee of %1 are more than the %2 available. Lower the amount, or press 100% to send everything less the fee.</source>
        <translation>Betrag und Netzwerkgebühr von %1 übersteigen die verfügbaren %2. Senken Sie den Betrag oder wählen Sie 100 %, um alles abzüglich der Gebühr zu senden.</translation>
    </message>
    <message>
        <source>You are trying to send coins to your address. Do you really want to do this?</source>
        <translation>Sie versuchen, Coins an Ihre eigene Adresse zu senden. Möchten Sie das wirklich?</translation>
    </message>
    <message>
        <source>This is an address of this account.</source>
        <translation>Das ist eine Adresse dieses Kontos.</translation>
    </message>
    <message>
        <source>Preparing transaction...</source>
        <translation>Transaktion wird vorbereitet...</translation>
    </message>
    <message>
        <source>Broadcasting transaction...</source>
        <translation>Transaktion wird gesendet...</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3</source>
        <translation>%1 %2 gesendet an %3</translation>
    </message>
    <message>
        <source>Track at:</source>
        <translation>Verfolgen unter:</translation>
    </message>
    <message>
        <source>The wallet is not connected to the %1 server. Try again once the account is online.</source>
        <translation>Die Wallet ist nicht mit dem %1-Server verbunden. Versuchen Sie es erneut, sobald das Konto online ist.</translation>
    </message>
    <message>
        <source>The %1 server did not answer in time. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>Der %1-Server hat nicht rechtzeitig geantwortet. Versuchen Sie es erneut: Ein erneutes SENDEN überträgt dieselbe Transaktion, nie eine zweite.</translation>
    </message>
    <message>
        <source>This account cannot pay to this address.</source>
        <translation>Dieses Konto kann an diese Adresse nicht zahlen.</translation>
    </message>
    <message>
        <source>The amount and the network fee together are more than the balance.</source>
        <translation>Betrag und Netzwerkgebühr zusammen übersteigen das Guthaben.</translation>
    </message>
    <message>
        <source>Coins this payment spends were spent meanwhile. Go back and prepare it again.</source>
        <translation>Coins, die diese Zahlung ausgibt, wurden inzwischen ausgegeben. Gehen Sie zurück und bereiten Sie sie neu vor.</translation>
    </message>
    <message>
        <source>Send coins...</source>
        <translation>Coins senden...</translation>
    </message>
    <message>
        <source>Copy %1: %2</source>
        <translation>%1 kopieren: %2</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Typ:</translation>
    </message>
    <message>
        <source>When:</source>
        <translation>Wann:</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>Nachricht:</translation>
    </message>
    <message>
        <source>The capital letters of this address do not match its checksum: a character is mistyped.</source>
        <translation>Die Großbuchstaben dieser Adresse passen nicht zu ihrer Prüfsumme: ein Zeichen ist falsch eingegeben.</translation>
    </message>
    <message>
        <source>This is the zero address: nobody can spend what is sent to it.</source>
        <translation>Dies ist die Nulladresse: Was an sie gesendet wird, kann niemand ausgeben.</translation>
    </message>
    <message>
        <source>The network fee of up to %1 is paid in %2, and this address holds %3. Add %2 to it first.</source>
        <translation>Die Netzwerkgebühr von bis zu %1 wird in %2 bezahlt, und diese Adresse hält %3. Senden Sie zuerst %2 an sie.</translation>
    </message>
    <message>
        <source>The %1 wallet could not tell whether the payment went out. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>Die %1-Wallet konnte nicht feststellen, ob die Zahlung hinausging. Versuchen Sie es erneut: Ein erneutes SENDEN überträgt dieselbe Transaktion, nie eine zweite.</translation>
    </message>
    <message>
        <source>This is an address for %1; this account sends %2.</source>
        <translation>Das ist eine Adresse für %1; dieses Konto sendet %2.</translation>
    </message>
    <message>
        <source>This is not a valid %1 address, or it is mistyped.</source>
        <translation>Das ist keine gültige %1-Adresse, oder sie ist vertippt.</translation>
    </message>
    <message>
        <source>Enter the amount in plain digits, such as 0.5, without an exponent.</source>
        <translation>Geben Sie den Betrag in einfachen Ziffern ein, zum Beispiel 0.5, ohne Exponent.</translation>
    </message>
    <message>
        <source>Enter the amount without a sign, such as 0.5.</source>
        <translation>Geben Sie den Betrag ohne Vorzeichen ein, zum Beispiel 0.5.</translation>
    </message>
    <message>
        <source>%1 has at most %2 digits after the decimal point.</source>
        <translation>%1 hat höchstens %2 Nachkommastellen.</translation>
    </message>
    <message>
        <source>The amount is too large.</source>
        <translation>Der Betrag ist zu groß.</translation>
    </message>
    <message>
        <source>This is not a valid %1 address for this network.</source>
        <translation>Dies ist keine gültige %1-Adresse für dieses Netzwerk.</translation>
    </message>
    <message>
        <source>The %1 balance is held in outputs too small to pay this amount in one transaction. Send a smaller amount, or first send the whole balance to your own address with 100% to join them, then try again.</source>
        <translation>Das %1-Guthaben liegt in Outputs, die zu klein sind, um diesen Betrag in einer Transaktion zu zahlen. Senden Sie einen kleineren Betrag, oder senden Sie zuerst mit 100% das ganze Guthaben an Ihre eigene Adresse, um sie zusammenzuführen, und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The %1 network refused the payment. Check the address and the amount, and try again.</source>
        <translation>Das %1-Netzwerk hat die Zahlung abgelehnt. Prüfen Sie Adresse und Betrag und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>This account is offline: no server is set for its network.</source>
        <translation>Dieses Konto ist offline: Für sein Netzwerk ist kein Server eingetragen.</translation>
    </message>
    <message>
        <source>This account is offline: its server does not answer. Sending is possible here as soon as it does.</source>
        <translation>Dieses Konto ist offline: Sein Server antwortet nicht. Senden ist hier möglich, sobald er antwortet.</translation>
    </message>
    <message>
        <source>Connecting to the server of this account...</source>
        <translation>Verbindung zum Server dieses Kontos wird hergestellt...</translation>
    </message>
    <message>
        <source>The balance of this account could not be read. Trying again...</source>
        <translation>Das Guthaben dieses Kontos konnte nicht gelesen werden. Neuer Versuch läuft...</translation>
    </message>
    <message>
        <source>This account is still syncing with its network. Sending is possible here as soon as it is done.</source>
        <translation>Dieses Konto synchronisiert sich noch mit seinem Netzwerk. Senden ist hier möglich, sobald das abgeschlossen ist.</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3. Transaction: %4</source>
        <translation>%1 %2 an %3 gesendet. Transaktion: %4</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 an %2</translation>
    </message>
    <message>
        <source>The payment of %1 may not have gone out. Look for it in the history before sending it again.</source>
        <translation>Die Zahlung von %1 ist möglicherweise nicht hinausgegangen. Sehen Sie im Verlauf nach, bevor Sie sie erneut senden.</translation>
    </message>
    <message>
        <source>config.json gives both Monero wallet processes the same port, %1 (rpc-bind-port-main and rpc-bind-port-swaps under servers/monero/rpc-server). That is refused: the swaps&apos; process takes a free port for now. Set two different free ports there.</source>
        <translation>config.json gibt beiden Monero-Wallet-Prozessen denselben Port, %1 (rpc-bind-port-main und rpc-bind-port-swaps unter servers/monero/rpc-server). Das wird abgelehnt: Der Prozess der Swaps nimmt vorerst einen freien Port. Tragen Sie dort zwei verschiedene freie Ports ein.</translation>
    </message>
    <message>
        <source>Port %1 of the Monero wallet (%2 under servers/monero/rpc-server in config.json) is in use by another program, perhaps another copy of this program. The Monero wallet uses port %3 for now; to keep a port of its own, set a free one there.</source>
        <translation>Port %1 der Monero-Wallet (%2 unter servers/monero/rpc-server in config.json) wird von einem anderen Programm belegt, vielleicht von einer weiteren Kopie dieses Programms. Die Monero-Wallet nutzt vorerst Port %3; damit sie einen eigenen Port behält, tragen Sie dort einen freien ein.</translation>
    </message>
    <message>
        <source>%1 %2 more is locked and cannot be sent yet.</source>
        <translation>Weitere %1 %2 sind gesperrt und können noch nicht gesendet werden.</translation>
    </message>
    <message>
        <source>The payment may not have gone out: the %1 wallet got no answer to its broadcast. Look for it in the history before sending it again; SEND here repeats the same transaction, never a second one.</source>
        <translation>Die Zahlung ist möglicherweise nicht hinausgegangen: Die %1-Wallet hat auf ihre Übertragung keine Antwort erhalten. Sehen Sie im Verlauf nach, bevor Sie sie erneut senden; SENDEN hier wiederholt dieselbe Transaktion, nie eine zweite.</translation>
    </message>
    <message>
        <source>%1 %3 in all, of which %2 %3 is still locked by the network: the coins of a payment, its change among them, can be sent 10 blocks after it was mined.</source>
        <translation>%1 %3 insgesamt, davon sind %2 %3 noch vom Netzwerk gesperrt: Die Coins einer Zahlung, ihr Wechselgeld eingeschlossen, können 10 Blöcke nach ihrem Mining gesendet werden.</translation>
    </message>
    <message>
        <source>%1 %2 sent to this account are not yet in a block: they count once they are.</source>
        <translation>%1 %2, an dieses Konto gesendet, sind noch in keinem Block: Sie zählen, sobald sie es sind.</translation>
    </message>
    <message>
        <source>New swap %1/%2: %3 %1 for %4 %2</source>
        <translation>Neuer Swap %1/%2: %3 %1 für %4 %2</translation>
    </message>
    <message>
        <source>Its server is on %1, not on %2: nothing is read from that server or sent to it.</source>
        <translation>Sein Server ist auf %1, nicht auf %2: Von diesem Server wird nichts gelesen und nichts an ihn gesendet.</translation>
    </message>
    <message>
        <source>This account is offline. %1</source>
        <translation>Dieses Konto ist offline. %1</translation>
    </message>
    <message>
        <source>offline: other network</source>
        <translation>offline: anderes Netzwerk</translation>
    </message>
    <message>
        <source>locked: %1</source>
        <translation>gesperrt: %1</translation>
    </message>
    <message>
        <source>pending: +%1</source>
        <translation>ausstehend: +%1</translation>
    </message>
</context>
<context>
    <name>QuickSwapPageWidget</name>
    <message>
        <source>QUICK SWAP</source>
        <translation>SCHNELLER SWAP</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>Verfügbar:</translation>
    </message>
    <message>
        <source>participate tx fee:</source>
        <translation>Gebühr der Teilnahme-Tx:</translation>
    </message>
    <message>
        <source>redeem tx fee:</source>
        <translation>Gebühr der Einlöse-Tx:</translation>
    </message>
    <message>
        <source>Total fee:</source>
        <translation>Gesamtgebühr:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Kurs:</translation>
    </message>
    <message>
        <source>EXCHANGE NOW</source>
        <translation>JETZT TAUSCHEN</translation>
    </message>
</context>
<context>
    <name>QuotesViewWidget</name>
    <message>
        <source>Market cap:</source>
        <translation>Marktkap.:</translation>
    </message>
    <message>
        <source>24h vol:</source>
        <translation>24h-Vol.:</translation>
    </message>
</context>
<context>
    <name>RestoreOrders</name>
    <message>
        <source>Your previous orders are listed below. Would you like to reinstate any of them?</source>
        <translation>Ihre früheren Orders sind unten aufgeführt. Möchten Sie welche davon wiederherstellen?</translation>
    </message>
    <message>
        <source>REINSTATE</source>
        <translation>WIEDERHERSTELLEN</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ABBRECHEN</translation>
    </message>
</context>
<context>
    <name>SeedPhraseDialog</name>
    <message>
        <source>To see the seed phrase please enter your wallet password:</source>
        <translation>Geben Sie Ihr Wallet-Passwort ein, um die Seed-Phrase zu sehen:</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>ANZEIGEN</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>IN DIE ZWISCHENABLAGE KOPIEREN</translation>
    </message>
</context>
<context>
    <name>SendCoinsDialog</name>
    <message>
        <source>SEND BITCOIN</source>
        <translation>BITCOIN SENDEN</translation>
    </message>
    <message>
        <source>Amount available to send is</source>
        <translation>Zum Senden verfügbar:</translation>
    </message>
    <message>
        <source>Recipient address:</source>
        <translation>Empfängeradresse:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Equivalent to</source>
        <translation>Entspricht</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netzwerkgebühr:</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>WEITER</translation>
    </message>
    <message>
        <source>You are sending:</source>
        <translation>Sie senden:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>An:</translation>
    </message>
    <message>
        <source>Amount :</source>
        <translation>Betrag:</translation>
    </message>
    <message>
        <source>Transaction Fee:</source>
        <translation>Transaktionsgebühr:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>Gesamtbetrag:</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>SENDEN</translation>
    </message>
    <message>
        <source>GOT IT</source>
        <translation>VERSTANDEN</translation>
    </message>
</context>
<context>
    <name>SendConfirmationDialog</name>
    <message>
        <source>Are you sure you want to send</source>
        <translation>Möchten Sie wirklich senden</translation>
    </message>
    <message>
        <source>to:</source>
        <translation>an:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Betrag:</translation>
    </message>
    <message>
        <source>Transaction fee:</source>
        <translation>Transaktionsgebühr:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>Gesamtbetrag:</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ABBRECHEN</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>SENDEN</translation>
    </message>
</context>
<context>
    <name>SettingsGeneralPage</name>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>SPEICHERN</translation>
    </message>
</context>
<context>
    <name>SettingsKeysPage</name>
    <message>
        <source>***

Your wallet addresses (public keys) are listed below. You may use any of these addresses to receive funds into your wallet.</source>
        <translation>***

Die Adressen (öffentlichen Schlüssel) Ihrer Wallet sind unten aufgeführt. Sie können jede dieser Adressen verwenden, um Guthaben in Ihre Wallet zu empfangen.</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>Suchen ...</translation>
    </message>
</context>
<context>
    <name>SettingsPageWidget</name>
    <message>
        <source>GENERAL</source>
        <translation>ALLGEMEIN</translation>
    </message>
    <message>
        <source>SECURITY</source>
        <translation>SICHERHEIT</translation>
    </message>
    <message>
        <source>MY ADDRESSES</source>
        <translation>MEINE ADRESSEN</translation>
    </message>
</context>
<context>
    <name>SettingsSecPage</name>
    <message>
        <source>***

Password keeps your wallet protected via encryption. Attention is needed when changing your password as this action cannot be undone. Always make sure you have a wallet backup written down and safely stored before you continue.</source>
        <translation>***

Das Passwort schützt Ihre Wallet durch Verschlüsselung. Seien Sie beim Ändern des Passworts aufmerksam, denn der Schritt lässt sich nicht rückgängig machen. Stellen Sie immer sicher, dass Sie eine Sicherung Ihrer Wallet aufgeschrieben und sicher verwahrt haben, bevor Sie fortfahren.</translation>
    </message>
    <message>
        <source>PASSWORD:</source>
        <translation>PASSWORT:</translation>
    </message>
    <message>
        <source>SEED PHRASE:</source>
        <translation>SEED-PHRASE:</translation>
    </message>
    <message>
        <source>CHANGE</source>
        <translation>ÄNDERN</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>ANZEIGEN</translation>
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
        <translation>Kurse</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>Suchen ...</translation>
    </message>
</context>
<context>
    <name>SwapContract</name>
    <message>
        <source>%1/%2 cannot be swapped: no swap contract is set (&quot;swap-contracts&quot;/&quot;%3&quot; in blockchain-settings.json)</source>
        <translation>%1/%2 kann nicht per Swap getauscht werden: Es ist kein Swap-Vertrag festgelegt (&quot;swap-contracts&quot;/&quot;%3&quot; in blockchain-settings.json)</translation>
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
        <translation>Finanzierungstransaktion</translation>
    </message>
    <message>
        <source>fund create transaction</source>
        <translation>Swap-Anlagetransaktion</translation>
    </message>
    <message>
        <source>fund ERC20 transaction</source>
        <translation>ERC20-Finanzierungstransaktion</translation>
    </message>
    <message>
        <source>fund get asset transaction</source>
        <translation>Asset-Abruftransaktion</translation>
    </message>
    <message>
        <source>deploy transaction</source>
        <translation>Bereitstellungstransaktion</translation>
    </message>
    <message>
        <source>set ready transaction</source>
        <translation>Bereitschaftstransaktion</translation>
    </message>
    <message>
        <source>redeem transaction</source>
        <translation>Einlösetransaktion</translation>
    </message>
    <message>
        <source>refund transaction</source>
        <translation>Rückerstattungstransaktion</translation>
    </message>
    <message>
        <source>cancel transaction</source>
        <translation>Abbruchtransaktion</translation>
    </message>
    <message>
        <source>punish transaction</source>
        <translation>Straftransaktion</translation>
    </message>
    <message>
        <source>Start swap</source>
        <translation>Swap gestartet</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Abgeschlossen</translation>
    </message>
    <message>
        <source>Swap created, id: %1</source>
        <translation>Swap erstellt, ID: %1</translation>
    </message>
    <message>
        <source>Your are %1</source>
        <translation>Ihre Rolle: %1</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>UTC-Zeitprüfung</translation>
    </message>
    <message>
        <source>UTC time checking successfully passed</source>
        <translation>UTC-Zeitprüfung erfolgreich bestanden</translation>
    </message>
    <message>
        <source>UTC time checking failed. The time difference is too big.</source>
        <translation>UTC-Zeitprüfung fehlgeschlagen. Der Zeitunterschied ist zu groß.</translation>
    </message>
    <message>
        <source>UTC time checking timed out</source>
        <translation>Zeitüberschreitung bei der UTC-Zeitprüfung</translation>
    </message>
    <message>
        <source>Invalid data</source>
        <translation>Ungültige Daten</translation>
    </message>
    <message>
        <source>Communication data set successfully</source>
        <translation>Kommunikationsdaten erfolgreich festgelegt</translation>
    </message>
    <message>
        <source>Failed to setup communication data</source>
        <translation>Kommunikationsdaten konnten nicht festgelegt werden</translation>
    </message>
    <message>
        <source>Failed to check balance: %1</source>
        <translation>Saldo konnte nicht geprüft werden: %1</translation>
    </message>
    <message>
        <source>%1 has insufficient funds to complete the swap</source>
        <translation>%1 hat nicht genug Guthaben, um den Swap abzuschließen</translation>
    </message>
    <message>
        <source>An error has occurred in the protocol, swap will continue in error mode</source>
        <translation>Im Protokoll ist ein Fehler aufgetreten, der Swap läuft im Fehlermodus weiter</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: %2</source>
        <translation>Nachricht %1 der Gegenpartei abgelehnt: %2</translation>
    </message>
    <message>
        <source>Funds blocking time has expired</source>
        <translation>Die Sperrzeit der Mittel ist abgelaufen</translation>
    </message>
    <message>
        <source>Funding is named by another swap</source>
        <translation>Die Finanzierung wird von einem anderen Swap genannt</translation>
    </message>
    <message>
        <source>Locktime of funding expired</source>
        <translation>Die Sperrfrist der Finanzierung ist abgelaufen</translation>
    </message>
    <message>
        <source>Waiting for cancellation</source>
        <translation>Warten auf den Abbruch</translation>
    </message>
    <message>
        <source>Secret exchange completed</source>
        <translation>Geheimnisaustausch abgeschlossen</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the redeem transaction</source>
        <translation>Die Adaptersignatur der Einlösetransaktion konnte nicht geprüft werden</translation>
    </message>
    <message>
        <source>The secret taken from the contract does not spend the shared Monero wallet</source>
        <translation>Das aus dem Vertrag entnommene Geheimnis gibt die gemeinsame Monero-Wallet nicht frei</translation>
    </message>
    <message>
        <source>The fund transaction was never published</source>
        <translation>Die Finanzierungstransaktion wurde nie veröffentlicht</translation>
    </message>
    <message>
        <source>The swap failed before its fund transaction was sent</source>
        <translation>Der Swap ist gescheitert, bevor seine Finanzierungstransaktion gesendet wurde</translation>
    </message>
    <message>
        <source>No funding transaction can be mined any more</source>
        <translation>Keine Finanzierungstransaktion kann mehr in einen Block aufgenommen werden</translation>
    </message>
    <message>
        <source>Funding transaction can no longer be mined, txid: %1</source>
        <translation>Finanzierungstransaktion kann nicht mehr in einen Block aufgenommen werden, txid: %1</translation>
    </message>
    <message>
        <source>Funding transaction mined after all, txid: %1</source>
        <translation>Finanzierungstransaktion doch noch in einen Block aufgenommen, txid: %1</translation>
    </message>
    <message>
        <source>Transaction mined after all, txid: %1</source>
        <translation>Transaktion doch noch in einen Block aufgenommen, txid: %1</translation>
    </message>
    <message>
        <source>Failed to send punish transaction (inputs missing or spent)</source>
        <translation>Straftransaktion konnte nicht gesendet werden (Inputs fehlen oder sind ausgegeben)</translation>
    </message>
    <message>
        <source>Failed to send refund transaction (inputs missing or spent)</source>
        <translation>Rückerstattungstransaktion konnte nicht gesendet werden (Inputs fehlen oder sind ausgegeben)</translation>
    </message>
    <message>
        <source>Deploy transaction failed</source>
        <translation>Bereitstellungstransaktion fehlgeschlagen</translation>
    </message>
    <message>
        <source>Fund transaction failed</source>
        <translation>Finanzierungstransaktion fehlgeschlagen</translation>
    </message>
    <message>
        <source>Redeem transaction failed</source>
        <translation>Einlösetransaktion fehlgeschlagen</translation>
    </message>
    <message>
        <source>Refund transaction failed</source>
        <translation>Rückerstattungstransaktion fehlgeschlagen</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a redeem transaction.</source>
        <translation>Die Blockchain wurde automatisch nach einer Einlösetransaktion durchsucht.</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a refund transaction.</source>
        <translation>Die Blockchain wurde automatisch nach einer Rückerstattungstransaktion durchsucht.</translation>
    </message>
    <message>
        <source>Error while funding</source>
        <translation>Fehler bei der Finanzierung</translation>
    </message>
    <message>
        <source>Error while redeeming</source>
        <translation>Fehler bei der Einlösung</translation>
    </message>
    <message>
        <source>Error while refunding</source>
        <translation>Fehler bei der Rückerstattung</translation>
    </message>
    <message>
        <source>%1 funding completed</source>
        <translation>%1: Finanzierung abgeschlossen</translation>
    </message>
    <message>
        <source>%1 set ready completed</source>
        <translation>%1: Bereitschaft gesetzt</translation>
    </message>
    <message>
        <source>%1 redeeming completed</source>
        <translation>%1: Einlösung abgeschlossen</translation>
    </message>
    <message>
        <source>%1 refunding completed</source>
        <translation>%1: Rückerstattung abgeschlossen</translation>
    </message>
    <message>
        <source>%1 canceling completed</source>
        <translation>%1: Abbruch abgeschlossen</translation>
    </message>
    <message>
        <source>%1 funding error</source>
        <translation>%1: Fehler bei der Finanzierung</translation>
    </message>
    <message>
        <source>%1 set ready error</source>
        <translation>%1: Fehler beim Setzen der Bereitschaft</translation>
    </message>
    <message>
        <source>%1 redeeming error</source>
        <translation>%1: Fehler bei der Einlösung</translation>
    </message>
    <message>
        <source>%1 refunding error</source>
        <translation>%1: Fehler bei der Rückerstattung</translation>
    </message>
    <message>
        <source>%1 redeem error</source>
        <translation>%1: Fehler bei der Einlösung</translation>
    </message>
    <message>
        <source>%1 refund error</source>
        <translation>%1: Fehler bei der Rückerstattung</translation>
    </message>
    <message>
        <source>%1 sent his secret</source>
        <translation>%1 hat sein Geheimnis gesendet</translation>
    </message>
    <message>
        <source>%1 received secret</source>
        <translation>%1 hat das Geheimnis erhalten</translation>
    </message>
    <message>
        <source>%1 verified secret</source>
        <translation>%1 hat das Geheimnis geprüft</translation>
    </message>
    <message>
        <source>%1 not verified secret</source>
        <translation>%1 konnte das Geheimnis nicht prüfen</translation>
    </message>
    <message>
        <source>%1 extracted secrets successfully</source>
        <translation>%1 hat die Geheimnisse erfolgreich entnommen</translation>
    </message>
    <message>
        <source>%1 extracted keys successfully</source>
        <translation>%1 hat die Schlüssel erfolgreich entnommen</translation>
    </message>
    <message>
        <source>%1 did not complete the refund on time</source>
        <translation>%1 hat die Rückerstattung nicht rechtzeitig abgeschlossen</translation>
    </message>
    <message>
        <source>%1 contract is already spent</source>
        <translation>%1: Vertrag ist bereits ausgegeben</translation>
    </message>
    <message>
        <source>%1 fund transaction has another lock time than agreed</source>
        <translation>%1: Finanzierungstransaktion hat eine andere Sperrzeit als vereinbart</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: too little of the first lock is left for it to be mined ahead of the cancel</source>
        <translation>%1: Einlösetransaktion nicht gesendet: von der ersten Sperre ist zu wenig übrig, um sie vor dem Abbruch zu minen</translation>
    </message>
    <message>
        <source>%1 redeem transaction not mined before the first lock passed: canceling</source>
        <translation>%1: Einlösetransaktion vor Ablauf der ersten Sperre nicht in einen Block aufgenommen: Abbruch</translation>
    </message>
    <message>
        <source>%1 redeem transaction mined ahead of the cancel, txid: %2</source>
        <translation>%1: Einlösetransaktion vor dem Abbruch in einen Block aufgenommen, txid: %2</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: %2</source>
        <translation>%1: Einlösetransaktion nicht gesendet: %2</translation>
    </message>
    <message>
        <source>%1 %2 dropped: its input was spent by another transaction</source>
        <translation>%1: %2 verworfen: ihr Input wurde von einer anderen Transaktion ausgegeben</translation>
    </message>
    <message>
        <source>%1 %2 broadcast, txid: %3</source>
        <translation>%1: %2 gesendet, txid: %3</translation>
    </message>
    <message>
        <source>%1 %2 confirmed, confirmations count: %3</source>
        <translation>%1: %2 bestätigt, Anzahl der Bestätigungen: %3</translation>
    </message>
    <message>
        <source>%1 %2 verified</source>
        <translation>%1: %2 verifiziert</translation>
    </message>
    <message>
        <source>%1 %2 not verified</source>
        <translation>%1: %2 nicht verifiziert</translation>
    </message>
    <message>
        <source>%1 %2 failed</source>
        <translation>%1: %2 fehlgeschlagen</translation>
    </message>
    <message>
        <source>contract address</source>
        <translation>Vertragsadresse</translation>
    </message>
    <message>
        <source>contract swap id</source>
        <translation>Swap-ID im Vertrag</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>Einlösetransaktion hat nichts bewegt: Der Vertrag hält seinen Wert noch, txid: %1</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>Einlösetransaktion hat nichts bewegt: Der Vertrag hatte bereits ausgezahlt, txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>Rückerstattungstransaktion hat nichts bewegt: Der Vertrag hält seinen Wert noch, txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>Rückerstattungstransaktion hat nichts bewegt: Der Vertrag hatte bereits ausgezahlt, txid: %1</translation>
    </message>
    <message>
        <source>The %1 was replaced with one paying a higher fee, txid: %2</source>
        <translation>Die %1 wurde durch eine mit höherer Gebühr ersetzt, txid: %2</translation>
    </message>
    <message>
        <source>The %1 waits unconfirmed: a child paying a higher fee was sent, txid: %2</source>
        <translation>Die %1 wartet unbestätigt: Eine Folgetransaktion mit höherer Gebühr wurde gesendet, txid: %2</translation>
    </message>
    <message>
        <source>Fee held at the cap of %1 sat, below the %2 sat the chain asks: the %3 may wait</source>
        <translation>Gebühr bei der Obergrenze von %1 sat gehalten, unter den %2 sat, die die Chain verlangt: Die %3 kann sich verzögern</translation>
    </message>
    <message>
        <source>Nonce gap before the %1 at nonce %2 filled at nonce %3, txid: %4</source>
        <translation>Nonce-Lücke vor der %1 bei Nonce %2 mit Nonce %3 gefüllt, txid: %4</translation>
    </message>
    <message>
        <source>This version cannot run the step &quot;%1&quot; of a Monero swap; nothing was locked</source>
        <translation>Diese Version kann den Schritt „%1“ eines Monero-Swaps nicht ausführen; es wurde nichts gesperrt</translation>
    </message>
    <message>
        <source>Counterparty&apos;s lock is already spent: nothing was locked against it</source>
        <translation>Die Sperre der Gegenpartei ist bereits ausgegeben: Dagegen wurde nichts gesperrt</translation>
    </message>
    <message>
        <source>The swap setup timed out before anything was locked</source>
        <translation>Die Einrichtung des Swaps lief ab, bevor etwas gesperrt wurde</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message has no known status</source>
        <translation>Nachricht %1 der Gegenpartei hat keinen bekannten Status</translation>
    </message>
    <message>
        <source>Swap ended before anything was locked: %1</source>
        <translation>Swap beendet, bevor etwas gesperrt wurde: %1</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: its data is not readable</source>
        <translation>Nachricht %1 der Gegenpartei abgelehnt: Ihre Daten sind nicht lesbar</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions verified</source>
        <translation>%1: Bereitstellungs- und Finanzierungstransaktionen verifiziert</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions not verified</source>
        <translation>%1: Bereitstellungs- und Finanzierungstransaktionen nicht verifiziert</translation>
    </message>
    <message>
        <source>%1 punishing completed</source>
        <translation>%1: Bestrafung abgeschlossen</translation>
    </message>
    <message>
        <source>Locktime check failed</source>
        <translation>Prüfung der Sperrzeit fehlgeschlagen</translation>
    </message>
    <message>
        <source>Relative locktime check failed</source>
        <translation>Prüfung der relativen Sperrzeit fehlgeschlagen</translation>
    </message>
    <message>
        <source>Secret hash check failed</source>
        <translation>Prüfung des Geheimnis-Hashs fehlgeschlagen</translation>
    </message>
    <message>
        <source>Identity check failed</source>
        <translation>Identitätsprüfung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Invalid DLEQ proof</source>
        <translation>Ungültiger DLEQ-Beweis</translation>
    </message>
    <message>
        <source>Secret hash is used by another swap</source>
        <translation>Der Geheimnis-Hash wird von einem anderen Swap verwendet</translation>
    </message>
    <message>
        <source>Swap refused before anything was locked, a fee is out of bounds: %1</source>
        <translation>Swap abgelehnt, bevor etwas gesperrt wurde, eine Gebühr liegt außerhalb der Grenzen: %1</translation>
    </message>
    <message>
        <source>Invalid outputs of the fund transaction</source>
        <translation>Ungültige Outputs der Finanzierungstransaktion</translation>
    </message>
    <message>
        <source>Invalid cancel transaction</source>
        <translation>Ungültige Abbruchtransaktion</translation>
    </message>
    <message>
        <source>Invalid inputs of the cancel transaction</source>
        <translation>Ungültige Inputs der Abbruchtransaktion</translation>
    </message>
    <message>
        <source>Invalid outputs of the cancel transaction</source>
        <translation>Ungültige Outputs der Abbruchtransaktion</translation>
    </message>
    <message>
        <source>Invalid amount of the cancel transaction</source>
        <translation>Ungültiger Betrag der Abbruchtransaktion</translation>
    </message>
    <message>
        <source>Invalid endorsement of the cancel transaction</source>
        <translation>Ungültige Bestätigung der Abbruchtransaktion</translation>
    </message>
    <message>
        <source>Invalid signature of the cancel transaction</source>
        <translation>Ungültige Signatur der Abbruchtransaktion</translation>
    </message>
    <message>
        <source>Invalid refund transaction</source>
        <translation>Ungültige Rückerstattungstransaktion</translation>
    </message>
    <message>
        <source>Invalid inputs of the refund transaction</source>
        <translation>Ungültige Inputs der Rückerstattungstransaktion</translation>
    </message>
    <message>
        <source>Invalid amount of the refund transaction</source>
        <translation>Ungültiger Betrag der Rückerstattungstransaktion</translation>
    </message>
    <message>
        <source>Failed to sign cancel transaction</source>
        <translation>Abbruchtransaktion konnte nicht signiert werden</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the refund transaction</source>
        <translation>Die Adaptersignatur der Rückerstattungstransaktion konnte nicht geprüft werden</translation>
    </message>
    <message>
        <source>Fund create transaction failed</source>
        <translation>Swap-Anlagetransaktion fehlgeschlagen</translation>
    </message>
    <message>
        <source>Fund ERC20 transaction failed</source>
        <translation>ERC20-Finanzierungstransaktion fehlgeschlagen</translation>
    </message>
    <message>
        <source>Fund get asset transaction failed</source>
        <translation>Asset-Abruftransaktion fehlgeschlagen</translation>
    </message>
    <message>
        <source>Set ready transaction failed</source>
        <translation>Bereitschaftstransaktion fehlgeschlagen</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a set ready transaction.</source>
        <translation>Die Blockchain wurde automatisch nach einer Bereitschaftstransaktion durchsucht.</translation>
    </message>
    <message>
        <source>Error while the secret exchange</source>
        <translation>Fehler beim Geheimnisaustausch</translation>
    </message>
    <message>
        <source>%1 contract is no longer on the chain: a reorganisation took its funding back, and no redeem of it can be mined</source>
        <translation>%1-Vertrag ist nicht mehr in der Blockchain: Eine Reorganisation hat seine Einzahlung zurückgenommen, und keine Einlösung davon kann in einen Block aufgenommen werden</translation>
    </message>
    <message>
        <source>%1 lock is no longer on the chain: a reorganisation took it back and spent its inputs elsewhere, and nothing of this swap can be redeemed, cancelled or refunded from it</source>
        <translation>%1-Sperre ist nicht mehr in der Blockchain: Eine Reorganisation hat sie zurückgenommen und ihre Eingänge anderweitig ausgegeben; aus ihr kann in diesem Swap nichts mehr eingelöst, storniert oder zurückerstattet werden</translation>
    </message>
    <message>
        <source>The block holding transaction %1 changed; its lock now counts from %2</source>
        <translation>Der Block mit der Transaktion %1 hat sich geändert; ihre Sperre zählt jetzt ab %2</translation>
    </message>
    <message>
        <source>%1 fund transaction can never be mined: its inputs are no longer on the chain</source>
        <translation>%1: Finanzierungstransaktion kann nie in einen Block aufgenommen werden: ihre Eingänge sind nicht mehr auf der Kette</translation>
    </message>
    <message>
        <source>Server %1 did not show transaction %2, which server %3 lists</source>
        <translation>Server %1 hat die Transaktion %2 nicht gezeigt, die Server %3 aufführt</translation>
    </message>
</context>
<context>
    <name>SwapProgress</name>
    <message>
        <source>Initialization</source>
        <translation>Initialisierung</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>UTC-Zeitprüfung</translation>
    </message>
    <message>
        <source>Balance checking</source>
        <translation>Saldoprüfung</translation>
    </message>
    <message>
        <source>Prepare transactions</source>
        <translation>Transaktionen vorbereiten</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Gestartet</translation>
    </message>
    <message>
        <source>Deploying</source>
        <translation>Bereitstellung</translation>
    </message>
    <message>
        <source>Funding</source>
        <translation>Finanzierung</translation>
    </message>
    <message>
        <source>Get asset</source>
        <translation>Asset abrufen</translation>
    </message>
    <message>
        <source>Transfer ERC20</source>
        <translation>ERC20-Überweisung</translation>
    </message>
    <message>
        <source>Secret exchange</source>
        <translation>Geheimnisaustausch</translation>
    </message>
    <message>
        <source>Secrets exchange</source>
        <translation>Geheimnisaustausch</translation>
    </message>
    <message>
        <source>Set ready</source>
        <translation>Bereit setzen</translation>
    </message>
    <message>
        <source>Ready setting</source>
        <translation>Bereitschaft wird gesetzt</translation>
    </message>
    <message>
        <source>Waiting for readiness</source>
        <translation>Warten auf Bereitschaft</translation>
    </message>
    <message>
        <source>Redeeming</source>
        <translation>Einlösung</translation>
    </message>
    <message>
        <source>Refunding</source>
        <translation>Rückerstattung</translation>
    </message>
    <message>
        <source>Canceling</source>
        <translation>Abbruch</translation>
    </message>
    <message>
        <source>Punishing</source>
        <translation>Bestrafung</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Abgeschlossen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>velkor::models::NotificationsTableModel</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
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
        <translation>Variabel</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>velkor::models::SwapsTableModel</name>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>An</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preis</translation>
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
        <translation>Unbestätigt</translation>
    </message>
    <message>
        <source>Swap contract call</source>
        <translation>Aufruf des Swap-Vertrags</translation>
    </message>
    <message>
        <source>A call of a swap&apos;s contract: it moves no %1, only its network fee is paid.</source>
        <translation>Ein Aufruf des Swap-Vertrags: Er bewegt kein %1, nur seine Netzwerkgebühr wird bezahlt.</translation>
    </message>
</context>
</TS>
