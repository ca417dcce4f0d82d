<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL">
<context>
    <name>AppData</name>
    <message>
        <source>file system is not initialilzed</source>
        <translation>bestandssysteem is niet geïnitialiseerd</translation>
    </message>
    <message>
        <source>wallet data file not exists</source>
        <translation>het gegevensbestand van de wallet bestaat niet</translation>
    </message>
    <message>
        <source>failed to open wallet data file</source>
        <translation>kan het gegevensbestand van de wallet niet openen</translation>
    </message>
    <message>
        <source>failed to unpack wallet data</source>
        <translation>kan de gegevens van de wallet niet uitpakken</translation>
    </message>
    <message>
        <source>invalid password</source>
        <translation>ongeldig wachtwoord</translation>
    </message>
    <message>
        <source>failed to update wallet data file</source>
        <translation>kan het gegevensbestand van de wallet niet bijwerken</translation>
    </message>
    <message>
        <source>wallet data file is damaged</source>
        <translation>het gegevensbestand van de wallet is beschadigd</translation>
    </message>
    <message>
        <source>not enough memory to open wallet data file</source>
        <translation>onvoldoende geheugen om het gegevensbestand van de wallet te openen</translation>
    </message>
</context>
<context>
    <name>CurControlWidget</name>
    <message>
        <source>Are you sure you want to rescan the %1 blockchain? This may take a long time.</source>
        <translation>Weet je zeker dat je de %1-blockchain opnieuw wilt scannen? Dit kan lang duren.</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>WAARSCHUWING</translation>
    </message>
    <message>
        <source>RESCAN</source>
        <translation>OPNIEUW SCANNEN</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ANNULEREN</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Verzenden</translation>
    </message>
</context>
<context>
    <name>CurDepositeWidget</name>
    <message>
        <source>COPIED!</source>
        <translation>GEKOPIEERD!</translation>
    </message>
    <message>
        <source>COPY</source>
        <translation>KOPIËREN</translation>
    </message>
    <message>
        <source>Your %1 public address:</source>
        <translation>Je openbare %1-adres:</translation>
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
        <translation>Verbinden met het P2P-netwerk...</translation>
    </message>
    <message>
        <source>Connected to P2P mesh</source>
        <translation>Verbonden met het P2P-netwerk</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>Beschikbaar:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Hoeveelheid</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Totaal</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Maximum amount is 100% minus on-chain fees&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Het maximum is 100% min de on-chain kosten&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Geavanceerd</translation>
    </message>
    <message>
        <source>Lot Size</source>
        <translation>Lotgrootte</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Determines how your order is divided into multiple orders in the order book. Optimized setting minimizes the number of orders, reducing total miner fees, as each fill requires a miner fee. Optimized is perfect for keeping costs low and should not be changed for most traders. Experienced users can customize lot size to fit their specific trading strategy.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Bepaalt hoe uw order in het orderboek in meerdere orders wordt verdeeld. Optimized beperkt het aantal orders en daarmee de totale minerkosten, omdat elke uitvoering minerkosten vraagt. Optimized houdt de kosten laag en hoeft door de meeste handelaren niet te worden gewijzigd. Ervaren gebruikers kunnen de lotgrootte aan hun strategie aanpassen.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>BUY</source>
        <translation>KOPEN</translation>
    </message>
    <message>
        <source>SELL</source>
        <translation>VERKOPEN</translation>
    </message>
    <message>
        <source>ORDER BOOK</source>
        <translation>ORDERBOEK</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - buy orders with potential to match your sell order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - sell orders with potential to match your buy order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - orders that can not match with your order due to lot size restrictions.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - kooporders die met uw verkooporder kunnen matchen.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - verkooporders die met uw kooporder kunnen matchen.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - orders die door de lotgrootte niet met uw order kunnen matchen.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Market Price - </source>
        <translation>Marktprijs - </translation>
    </message>
    <message>
        <source>ACTIVE ORDERS</source>
        <translation>ACTIEVE ORDERS</translation>
    </message>
    <message>
        <source>No active orders yet</source>
        <translation>Nog geen actieve orders</translation>
    </message>
    <message>
        <source>SWAPS IN PROGRESS</source>
        <translation>LOPENDE SWAPS</translation>
    </message>
    <message>
        <source>No swaps in progress yet</source>
        <translation>Nog geen lopende swaps</translation>
    </message>
    <message>
        <source>RECENT SWAPS</source>
        <translation>RECENTE SWAPS</translation>
    </message>
    <message>
        <source>No recent swaps yet</source>
        <translation>Nog geen recente swaps</translation>
    </message>
    <message>
        <source>min </source>
        <translation>min. </translation>
    </message>
    <message>
        <source>BUY %1</source>
        <translation>%1 KOPEN</translation>
    </message>
    <message>
        <source>SELL %1</source>
        <translation>%1 VERKOPEN</translation>
    </message>
    <message>
        <source>Invalid price or percent</source>
        <translation>Ongeldige prijs of percentage</translation>
    </message>
    <message>
        <source>Invalid lot</source>
        <translation>Ongeldig lot</translation>
    </message>
    <message>
        <source>Failed to determine lot size</source>
        <translation>Lotgrootte kon niet worden bepaald</translation>
    </message>
    <message>
        <source>The entered amount cannot be divided into lots</source>
        <translation>De ingevoerde hoeveelheid kan niet in lots worden verdeeld</translation>
    </message>
    <message>
        <source>No orders selected</source>
        <translation>Geen orders geselecteerd</translation>
    </message>
    <message>
        <source>Placing order...</source>
        <translation>Order wordt geplaatst...</translation>
    </message>
    <message>
        <source>Send as multiple orders to minimize blockchain fees</source>
        <translation>Verzenden als meerdere orders om blockchainkosten te beperken</translation>
    </message>
    <message>
        <source>User defined lot size %1</source>
        <translation>Zelf gekozen lotgrootte %1</translation>
    </message>
    <message>
        <source>Insufficient funds: available - %1 %2, required - %3 %4</source>
        <translation>Onvoldoende saldo: beschikbaar - %1 %2, nodig - %3 %4</translation>
    </message>
    <message>
        <source>Client is not connected</source>
        <translation>De client is niet verbonden</translation>
    </message>
    <message>
        <source>Placing orders...</source>
        <translation>Orders worden geplaatst...</translation>
    </message>
    <message>
        <source>Failed to place orders</source>
        <translation>Orders konden niet worden geplaatst</translation>
    </message>
    <message>
        <source>Canceling order...</source>
        <translation>Order wordt geannuleerd...</translation>
    </message>
    <message>
        <source>Failed to cancel order</source>
        <translation>Order kon niet worden geannuleerd</translation>
    </message>
    <message>
        <source>Orders placed</source>
        <translation>Orders geplaatst</translation>
    </message>
    <message>
        <source>Orders canceled</source>
        <translation>Orders geannuleerd</translation>
    </message>
    <message>
        <source>Orders sending timeout exceeded. Continue waiting?</source>
        <translation>Time-out bij het verzenden van de orders. Blijven wachten?</translation>
    </message>
    <message>
        <source>Failed to publish orders</source>
        <translation>Orders konden niet worden gepubliceerd</translation>
    </message>
    <message>
        <source>Order canceling timeout exceeded. Continue waiting?</source>
        <translation>Time-out bij het annuleren van de order. Blijven wachten?</translation>
    </message>
    <message>
        <source>Some orders with %1 were automatically deleted due to insufficient balance</source>
        <translation>Enkele orders met %1 zijn wegens onvoldoende saldo automatisch verwijderd</translation>
    </message>
    <message>
        <source>The P2P network cannot be reached: too few of its nodes answer.
Trading waits for the network; deposits, balances and settings can be used meanwhile.
Check the internet connection and the bootstrap nodes (&quot;bootstrap-nodes&quot; in config.json).</source>
        <translation>Het P2P-netwerk is niet bereikbaar: te weinig van zijn knooppunten antwoorden.
Handelen wacht op het netwerk; stortingen, saldi en instellingen zijn intussen te gebruiken.
Controleer de internetverbinding en de bootstrap-knooppunten (&quot;bootstrap-nodes&quot; in config.json).</translation>
    </message>
    <message>
        <source>The P2P relay of this program could not start: %1
It tries again by itself. Trading waits for it; deposits, balances and settings can be used meanwhile.</source>
        <translation>De P2P-relay van dit programma kon niet starten: %1
Hij probeert het zelf opnieuw. Handelen wacht erop; stortingen, saldi en instellingen zijn intussen te gebruiken.</translation>
    </message>
    <message>
        <source>The balance of %1 is not known yet</source>
        <translation>Het saldo van %1 is nog niet bekend</translation>
    </message>
    <message>
        <source>the %1 server does not answer</source>
        <translation>de %1-server antwoordt niet</translation>
    </message>
    <message>
        <source>the %1 server cannot be reached (%2)</source>
        <translation>de %1-server is niet bereikbaar (%2)</translation>
    </message>
    <message>
        <source>The network fee is still being estimated: try again in a moment</source>
        <translation>De netwerkkosten worden nog geschat: probeer het zo dadelijk opnieuw</translation>
    </message>
    <message>
        <source>The network fee is unknown: %1</source>
        <translation>De netwerkkosten zijn onbekend: %1</translation>
    </message>
    <message>
        <source>No spot price yet: a floating price needs market data, a fixed one does not</source>
        <translation>Nog geen marktprijs: een zwevende prijs heeft marktgegevens nodig, een vaste niet</translation>
    </message>
    <message>
        <source>Enter a valid limit price</source>
        <translation>Voer een geldige limietprijs in</translation>
    </message>
    <message>
        <source>Enter a valid amount</source>
        <translation>Voer een geldige hoeveelheid in</translation>
    </message>
    <message>
        <source>Enter a valid total</source>
        <translation>Voer een geldig totaal in</translation>
    </message>
    <message>
        <source>The pair&apos;s base asset is unknown</source>
        <translation>Het basisactivum van het paar is onbekend</translation>
    </message>
    <message>
        <source>The pair&apos;s quote asset is unknown</source>
        <translation>Het noteringsactivum van het paar is onbekend</translation>
    </message>
    <message>
        <source>The %1 balance is not known yet</source>
        <translation>Het %1-saldo is nog niet bekend</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot; as an amount: use digits and one point, such as 0.05</source>
        <translation>„%1” is niet te lezen als hoeveelheid: gebruik cijfers en één punt, zoals 0.05</translation>
    </message>
    <message>
        <source>Below the minimum order of %1 %2</source>
        <translation>Onder de minimale order van %1 %2</translation>
    </message>
    <message>
        <source>Not a whole number of lots: use a multiple of %1 %2</source>
        <translation>Geen heel aantal lots: gebruik een veelvoud van %1 %2</translation>
    </message>
    <message>
        <source>The total is below the minimum of %1 %2</source>
        <translation>Het totaal ligt onder het minimum van %1 %2</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2</source>
        <translation>Meer dan uw saldo van %1 %2</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2 once the network fee of %3 %2 is added</source>
        <translation>Meer dan uw saldo van %1 %2 zodra de netwerkkosten van %3 %2 erbij komen</translation>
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
        <translation>TRANSACTIES</translation>
    </message>
    <message>
        <source>NOTIFICATIONS</source>
        <translation>MELDINGEN</translation>
    </message>
    <message>
        <source>Orders Log</source>
        <translation>Orderlogboek</translation>
    </message>
    <message>
        <source>Transactions Log</source>
        <translation>Transactielogboek</translation>
    </message>
    <message>
        <source>No transactions yet</source>
        <translation>Nog geen transacties</translation>
    </message>
    <message>
        <source>Notification Log</source>
        <translation>Meldingenlogboek</translation>
    </message>
    <message>
        <source>No notifications yet</source>
        <translation>Nog geen meldingen</translation>
    </message>
</context>
<context>
    <name>InitUIWidget</name>
    <message>
        <source>NEW WALLET</source>
        <translation>NIEUWE WALLET</translation>
    </message>
    <message>
        <source>RESTORE WALLET</source>
        <translation>WALLET HERSTELLEN</translation>
    </message>
    <message>
        <source>SET PASSWORD</source>
        <translation>WACHTWOORD INSTELLEN</translation>
    </message>
    <message>
        <source>BACK</source>
        <translation>TERUG</translation>
    </message>
    <message>
        <source>Write down your 24 word Recovery Seed and keep it in a secure place. It can be used to restore your wallet.</source>
        <translation>Schrijf de 24 woorden van je herstelzin op en bewaar ze op een veilige plek. Hiermee kun je je wallet herstellen.</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>KOPIËREN NAAR KLEMBORD</translation>
    </message>
    <message>
        <source>CREATE WALLET</source>
        <translation>WALLET AANMAKEN</translation>
    </message>
    <message>
        <source>OPEN WALLET</source>
        <translation>WALLET OPENEN</translation>
    </message>
    <message>
        <source>CREATE NEW WALLET</source>
        <translation>NIEUWE WALLET AANMAKEN</translation>
    </message>
    <message>
        <source>Input your mnemonic words</source>
        <translation>Voer de woorden van je herstelzin in</translation>
    </message>
    <message>
        <source>RESTORE</source>
        <translation>HERSTELLEN</translation>
    </message>
</context>
<context>
    <name>KeysHeadWidget</name>
    <message>
        <source>All assets:</source>
        <translation>Alle activa:</translation>
    </message>
    <message>
        <source>Asset:</source>
        <translation>Activum:</translation>
    </message>
    <message>
        <source>Public address:</source>
        <translation>Openbaar adres:</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quick Swap</source>
        <translation>Snelle swap</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>Beurs</translation>
    </message>
    <message>
        <source>Direct OTC</source>
        <translation>Directe OTC</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Geschiedenis</translation>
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
        <translation>ANNULEREN</translation>
    </message>
</context>
<context>
    <name>OrderOptimization</name>
    <message>
        <source>On-chain Order</source>
        <translation>On-chain order</translation>
    </message>
    <message>
        <source>Breakdown</source>
        <translation>Verdeling</translation>
    </message>
    <message>
        <source>Max Fills</source>
        <translation>Max. uitvoeringen</translation>
    </message>
    <message>
        <source>Fee</source>
        <translation>Kosten</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>VERSTUREN</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ANNULEREN</translation>
    </message>
</context>
<context>
    <name>PriceWidget</name>
    <message>
        <source>Fixed</source>
        <translation>Vast</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>Zwevend</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fixed – Order at a fixed price limit.&lt;/p&gt;&lt;p&gt;Floating – Order at a constantly changing % of spot price limit.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Vast – Order met een vaste limietprijs.&lt;/p&gt;&lt;p&gt;Zwevend – Order met een limiet die als % van de spotprijs meebeweegt.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Limit Price</source>
        <translation>Limietprijs</translation>
    </message>
    <message>
        <source>Price Offset</source>
        <translation>Prijsafwijking</translation>
    </message>
    <message>
        <source>Current Spot</source>
        <translation>Huidige spot</translation>
    </message>
</context>
<context>
    <name>ProgressBar</name>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Password</source>
        <translation>Wachtwoord</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>Herhaal wachtwoord</translation>
    </message>
    <message>
        <source>Failed to get wallet mnemonic!</source>
        <translation>Kan de herstelzin van de wallet niet lezen!</translation>
    </message>
    <message>
        <source>Updating database, please wait...</source>
        <translation>Database wordt bijgewerkt, even geduld...</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>FOUT</translation>
    </message>
    <message>
        <source>Failed to create or update database</source>
        <translation>Kan de database niet aanmaken of bijwerken</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>SLUITEN</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts, and freeze ongoing swaps!</source>
        <translation>Hiermee worden je orders uit het orderboek gehaald tot Quorvex opnieuw start, en lopende swaps bevroren!</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts!</source>
        <translation>Hiermee worden je orders uit het orderboek gehaald tot Quorvex opnieuw start!</translation>
    </message>
    <message>
        <source>This will freeze your ongoing swaps!</source>
        <translation>Hiermee worden je lopende swaps bevroren!</translation>
    </message>
    <message>
        <source>Are you sure you want to close Quorvex?</source>
        <translation>Weet je zeker dat je Quorvex wilt sluiten?</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>WAARSCHUWING</translation>
    </message>
    <message>
        <source>LEAVE IT OPEN</source>
        <translation>OPEN LATEN</translation>
    </message>
    <message>
        <source>CLOSE ANYWAY</source>
        <translation>TOCH SLUITEN</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Let op!</translation>
    </message>
    <message>
        <source>Please complete the wallet migration by entering the current wallet password. If you don&apos;t do this, you will be asked for the current wallet password again at the next startup to try to complete the migration. Do you want to continue the wallet migration?</source>
        <translation>Voltooi de migratie van de wallet door het wachtwoord van de huidige wallet in te voeren. Doe je dat niet, dan wordt bij de volgende start opnieuw om het wachtwoord van de huidige wallet gevraagd om de migratie te voltooien. Wil je doorgaan met de migratie van de wallet?</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>DOORGAAN</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ANNULEREN</translation>
    </message>
    <message>
        <source>Make sure that you have a backup of your 24 words seed phrase</source>
        <translation>Zorg dat je een back-up hebt van de 24 woorden van je herstelzin</translation>
    </message>
    <message>
        <source>Enter mnemonic!</source>
        <translation>Voer de herstelzin in!</translation>
    </message>
    <message>
        <source>Invalid mnemonic!</source>
        <translation>Ongeldige herstelzin!</translation>
    </message>
    <message>
        <source>Word %1, &quot;%2&quot;, is not in the word list.</source>
        <translation>Woord %1, &quot;%2&quot;, staat niet in de woordenlijst.</translation>
    </message>
    <message>
        <source>Enter password!</source>
        <translation>Voer het wachtwoord in!</translation>
    </message>
    <message>
        <source>The password must be at least 8 characters!</source>
        <translation>Het wachtwoord moet minstens 8 tekens lang zijn!</translation>
    </message>
    <message>
        <source>Password is mismatch!</source>
        <translation>De wachtwoorden komen niet overeen!</translation>
    </message>
    <message>
        <source>Failed to create wallet data file!</source>
        <translation>Kan het gegevensbestand van de wallet niet aanmaken!</translation>
    </message>
    <message>
        <source>Failed to load wallet data: %1</source>
        <translation>Kan de gegevens van de wallet niet laden: %1</translation>
    </message>
    <message>
        <source>Mnemonics do not match (probably a collision)</source>
        <translation>De herstelzinnen komen niet overeen (waarschijnlijk een botsing)</translation>
    </message>
    <message>
        <source>Failed to save wallets data!</source>
        <translation>Kan de lijst met wallets niet opslaan!</translation>
    </message>
    <message>
        <source>Failed to set wallet mnemonic!</source>
        <translation>Kan de herstelzin van de wallet niet opslaan!</translation>
    </message>
    <message>
        <source>Failed to generate entropy!</source>
        <translation>Kan geen entropie genereren!</translation>
    </message>
    <message>
        <source>Wallet already exists, try again (probably a collision)</source>
        <translation>De wallet bestaat al, probeer het opnieuw (waarschijnlijk een botsing)</translation>
    </message>
    <message>
        <source>Seed phrase copied</source>
        <translation>Herstelzin gekopieerd</translation>
    </message>
    <message>
        <source>Wallet migration failed!</source>
        <translation>Migratie van de wallet mislukt!</translation>
    </message>
    <message>
        <source>Wallet migration failed: %1</source>
        <translation>Migratie van de wallet mislukt: %1</translation>
    </message>
    <message>
        <source>Previously opened wallet not found!</source>
        <translation>De eerder geopende wallet is niet gevonden!</translation>
    </message>
    <message>
        <source>Wallet not found!</source>
        <translation>Wallet niet gevonden!</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>Gekopieerd naar klembord</translation>
    </message>
    <message>
        <source>Invalid password!</source>
        <translation>Ongeldig wachtwoord!</translation>
    </message>
    <message>
        <source>Configuration changes saved</source>
        <translation>Instellingen opgeslagen</translation>
    </message>
    <message>
        <source>Failed to save configuration changes!</source>
        <translation>De instellingen konden niet worden opgeslagen!</translation>
    </message>
    <message>
        <source>Enter old password!</source>
        <translation>Voer het oude wachtwoord in!</translation>
    </message>
    <message>
        <source>Enter new password!</source>
        <translation>Voer het nieuwe wachtwoord in!</translation>
    </message>
    <message>
        <source>Enter new repeated password!</source>
        <translation>Herhaal het nieuwe wachtwoord!</translation>
    </message>
    <message>
        <source>Password changed!</source>
        <translation>Wachtwoord gewijzigd!</translation>
    </message>
    <message>
        <source>Failed to change password: the wallet file could not be written!</source>
        <translation>Wachtwoord niet gewijzigd: het walletbestand kon niet worden geschreven!</translation>
    </message>
    <message>
        <source>Failed to change password: invalid old password!</source>
        <translation>Wachtwoord niet gewijzigd: ongeldig oud wachtwoord!</translation>
    </message>
    <message>
        <source>Seed phrase</source>
        <translation>Herstelzin</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>Oud wachtwoord</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Nieuw wachtwoord</translation>
    </message>
    <message>
        <source>Repeated new password</source>
        <translation>Herhaal nieuw wachtwoord</translation>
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
        <translation>Naam: %1
Code: %2
Symbool: %3
Tokentype: %4
Chain-ID: %5
Netwerk-ID: %6
Netwerknaam: %7
Contract: %8</translation>
    </message>
    <message>
        <source>This wallet is open in another copy of the program!</source>
        <translation>Deze wallet is geopend in een ander exemplaar van het programma!</translation>
    </message>
    <message>
        <source>Failed to save the wallet file: the wallet was not opened. Check the free disk space and the folder&apos;s permissions.</source>
        <translation>Het walletbestand kon niet worden opgeslagen: de wallet is niet geopend. Controleer de vrije schijfruimte en de rechten van de map.</translation>
    </message>
    <message>
        <source>The last wallet was never completed and holds no seed phrase; the previous wallet is opened instead.</source>
        <translation>De laatste wallet is nooit voltooid en bevat geen herstelzin; in plaats daarvan wordt de vorige wallet geopend.</translation>
    </message>
    <message>
        <source>The list of wallets was damaged and has been rebuilt from the wallet folders. Enter the password of the last wallet used.</source>
        <translation>De lijst met wallets was beschadigd en is opnieuw opgebouwd uit de walletmappen. Voer het wachtwoord in van de laatst gebruikte wallet.</translation>
    </message>
    <message>
        <source>The wallet&apos;s database is missing or empty: stored swaps and orders are not shown. Earlier copies are kept in the wallet&apos;s folder.</source>
        <translation>De database van de wallet ontbreekt of is leeg: opgeslagen swaps en orders worden niet getoond. Eerdere kopieën staan in de map van de wallet.</translation>
    </message>
    <message>
        <source>%1 stored swaps could not be read; they are kept unchanged in the database.</source>
        <translation>%1 opgeslagen swaps konden niet worden gelezen; ze blijven ongewijzigd in de database.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database; it was left untouched.</source>
        <translation>Het bestand &quot;%1&quot; is geen database; het is ongewijzigd gelaten.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database of this wallet; it was left untouched.</source>
        <translation>Het bestand &quot;%1&quot; is geen database van deze wallet; het is ongewijzigd gelaten.</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>JA</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>NEE</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Totaal</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Hoeveelheid</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Prijs</translation>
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
        <translation>Kant</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Lot size</source>
        <translation>Lotgrootte</translation>
    </message>
    <message>
        <source>You&apos;re using an outdated version.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;&lt;br&gt;Your swaps and orders will be restored when you launch the update.</source>
        <translation>Je gebruikt een verouderde versie.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;Download de nieuwste versie&lt;/a&gt;&lt;br&gt;Je swaps en orders worden hersteld wanneer je de update start.</translation>
    </message>
    <message>
        <source>⚠ Update Required</source>
        <translation>⚠ Update vereist</translation>
    </message>
    <message>
        <source>QUIT</source>
        <translation>AFSLUITEN</translation>
    </message>
    <message>
        <source>☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;.</source>
        <translation>☛ &lt;a href=&quot;%1&quot;&gt;Download de nieuwste versie&lt;/a&gt;.</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>Update beschikbaar</translation>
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
        <translation>De server van deze rekening antwoordt niet.</translation>
    </message>
    <message>
        <source>The server of this account cannot be reached: %1</source>
        <translation>De server van deze rekening is niet bereikbaar: %1</translation>
    </message>
    <message>
        <source>A balance shown is the last one known and may be out of date.</source>
        <translation>Een getoond saldo is het laatst bekende en kan verouderd zijn.</translation>
    </message>
    <message>
        <source>Loading data...</source>
        <translation>Gegevens laden...</translation>
    </message>
    <message>
        <source>SEND %1</source>
        <translation>%1 VERSTUREN</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Overzicht</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Klaar</translation>
    </message>
    <message>
        <source>Enter the address to send to.</source>
        <translation>Voer het adres in waarheen u wilt versturen.</translation>
    </message>
    <message>
        <source>This is a main network %1 address; this wallet runs on the test network.</source>
        <translation>Dit is een %1-adres van het hoofdnetwerk; deze wallet draait op het testnetwerk.</translation>
    </message>
    <message>
        <source>This is a test network %1 address; this wallet runs on the main network.</source>
        <translation>Dit is een %1-adres van het testnetwerk; deze wallet draait op het hoofdnetwerk.</translation>
    </message>
    <message>
        <source>Enter the amount as a number, such as 0.5.</source>
        <translation>Voer het bedrag in als getal, zoals 0.5.</translation>
    </message>
    <message>
        <source>Enter an amount above zero.</source>
        <translation>Voer een bedrag boven nul in.</translation>
    </message>
    <message>
        <source>The network does not relay payments below %1.</source>
        <translation>Het netwerk geeft geen betalingen onder %1 door.</translation>
    </message>
    <message>
        <source>The amount is more than the %1 available.</source>
        <translation>Het bedrag is meer dan de beschikbare %1.</translation>
    </message>
    <message>
        <source>The amount and the network fee of %1 are more than the %2 available. Lower the amount, or press 100% to send everything less the fee.</source>
        <translation>Het bedrag en de netwerkkosten van %1 zijn meer dan de beschikbare %2. Verlaag het bedrag, of kies 100% om alles min de kosten te versturen.</translation>
    </message>
    <message>
        <source>You are trying to send coins to your address. Do you really want to do this?</source>
        <translation>U probeert munten naar uw eigen adres te versturen. Wilt u dit echt?</translation>
    </message>
    <message>
        <source>This is an address of this account.</source>
        <translation>Dit is een adres van dit account.</translation>
    </message>
    <message>
        <source>Preparing transaction...</source>
        <translation>Transactie voorbereiden...</translation>
    </message>
    <message>
        <source>Broadcasting transaction...</source>
        <translation>Transactie uitzenden...</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3</source>
        <translation>%1 %2 verstuurd naar %3</translation>
    </message>
    <message>
        <source>Track at:</source>
        <translation>Volgen op:</translation>
    </message>
    <message>
        <source>The wallet is not connected to the %1 server. Try again once the account is online.</source>
        <translation>De wallet is niet verbonden met de %1-server. Probeer het opnieuw zodra het account online is.</translation>
    </message>
    <message>
        <source>The %1 server did not answer in time. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>De %1-server antwoordde niet op tijd. Probeer het opnieuw: nogmaals VERSTUREN zendt dezelfde transactie uit, nooit een tweede.</translation>
    </message>
    <message>
        <source>This account cannot pay to this address.</source>
        <translation>Dit account kan niet naar dit adres betalen.</translation>
    </message>
    <message>
        <source>The amount and the network fee together are more than the balance.</source>
        <translation>Het bedrag en de netwerkkosten samen zijn meer dan het saldo.</translation>
    </message>
    <message>
        <source>Coins this payment spends were spent meanwhile. Go back and prepare it again.</source>
        <translation>Munten die deze betaling uitgeeft zijn intussen uitgegeven. Ga terug en bereid haar opnieuw voor.</translation>
    </message>
    <message>
        <source>Send coins...</source>
        <translation>Munten versturen...</translation>
    </message>
    <message>
        <source>Copy %1: %2</source>
        <translation>%1 kopiëren: %2</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Soort:</translation>
    </message>
    <message>
        <source>When:</source>
        <translation>Wanneer:</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>Bericht:</translation>
    </message>
    <message>
        <source>The capital letters of this address do not match its checksum: a character is mistyped.</source>
        <translation>De hoofdletters van dit adres passen niet bij de controlesom: er is een teken verkeerd getypt.</translation>
    </message>
    <message>
        <source>This is the zero address: nobody can spend what is sent to it.</source>
        <translation>Dit is het nuladres: niemand kan uitgeven wat ernaartoe wordt gestuurd.</translation>
    </message>
    <message>
        <source>The network fee of up to %1 is paid in %2, and this address holds %3. Add %2 to it first.</source>
        <translation>De netwerkkosten van maximaal %1 worden in %2 betaald, en dit adres heeft %3. Voeg er eerst %2 aan toe.</translation>
    </message>
    <message>
        <source>The %1 wallet could not tell whether the payment went out. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>De %1-wallet kon niet vaststellen of de betaling is verstuurd. Probeer het opnieuw: nogmaals VERSTUREN zendt dezelfde transactie uit, nooit een tweede.</translation>
    </message>
    <message>
        <source>This is an address for %1; this account sends %2.</source>
        <translation>Dit is een adres voor %1; dit account verstuurt %2.</translation>
    </message>
    <message>
        <source>This is not a valid %1 address, or it is mistyped.</source>
        <translation>Dit is geen geldig %1-adres, of het is verkeerd getypt.</translation>
    </message>
    <message>
        <source>Enter the amount in plain digits, such as 0.5, without an exponent.</source>
        <translation>Voer het bedrag in gewone cijfers in, bijvoorbeeld 0.5, zonder exponent.</translation>
    </message>
    <message>
        <source>Enter the amount without a sign, such as 0.5.</source>
        <translation>Voer het bedrag in zonder teken, bijvoorbeeld 0.5.</translation>
    </message>
    <message>
        <source>%1 has at most %2 digits after the decimal point.</source>
        <translation>%1 heeft hoogstens %2 cijfers achter de komma.</translation>
    </message>
    <message>
        <source>The amount is too large.</source>
        <translation>Het bedrag is te groot.</translation>
    </message>
    <message>
        <source>This is not a valid %1 address for this network.</source>
        <translation>Dit is geen geldig %1-adres voor dit netwerk.</translation>
    </message>
    <message>
        <source>The %1 balance is held in outputs too small to pay this amount in one transaction. Send a smaller amount, or first send the whole balance to your own address with 100% to join them, then try again.</source>
        <translation>Het %1-saldo zit in outputs die te klein zijn om dit bedrag in één transactie te betalen. Stuur een kleiner bedrag, of stuur eerst met 100% het hele saldo naar uw eigen adres om ze samen te voegen, en probeer het dan opnieuw.</translation>
    </message>
    <message>
        <source>The %1 network refused the payment. Check the address and the amount, and try again.</source>
        <translation>Het %1-netwerk heeft de betaling geweigerd. Controleer het adres en het bedrag en probeer het opnieuw.</translation>
    </message>
    <message>
        <source>This account is offline: no server is set for its network.</source>
        <translation>Dit account is offline: er is geen server ingesteld voor zijn netwerk.</translation>
    </message>
    <message>
        <source>This account is offline: its server does not answer. Sending is possible here as soon as it does.</source>
        <translation>Dit account is offline: de server antwoordt niet. Verzenden kan hier zodra hij antwoordt.</translation>
    </message>
    <message>
        <source>Connecting to the server of this account...</source>
        <translation>Verbinding maken met de server van dit account...</translation>
    </message>
    <message>
        <source>The balance of this account could not be read. Trying again...</source>
        <translation>Het saldo van dit account kon niet worden gelezen. Opnieuw proberen...</translation>
    </message>
    <message>
        <source>This account is still syncing with its network. Sending is possible here as soon as it is done.</source>
        <translation>Dit account synchroniseert nog met zijn netwerk. Verzenden kan hier zodra dat klaar is.</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3. Transaction: %4</source>
        <translation>%1 %2 verzonden naar %3. Transactie: %4</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 naar %2</translation>
    </message>
    <message>
        <source>The payment of %1 may not have gone out. Look for it in the history before sending it again.</source>
        <translation>De betaling van %1 is mogelijk niet verzonden. Zoek haar op in de geschiedenis voordat u haar opnieuw verzendt.</translation>
    </message>
    <message>
        <source>config.json gives both Monero wallet processes the same port, %1 (rpc-bind-port-main and rpc-bind-port-swaps under servers/monero/rpc-server). That is refused: the swaps&apos; process takes a free port for now. Set two different free ports there.</source>
        <translation>config.json geeft beide Monero-walletprocessen dezelfde poort, %1 (rpc-bind-port-main en rpc-bind-port-swaps onder servers/monero/rpc-server). Dat wordt geweigerd: het proces van de swaps neemt voorlopig een vrije poort. Stel daar twee verschillende vrije poorten in.</translation>
    </message>
    <message>
        <source>Port %1 of the Monero wallet (%2 under servers/monero/rpc-server in config.json) is in use by another program, perhaps another copy of this program. The Monero wallet uses port %3 for now; to keep a port of its own, set a free one there.</source>
        <translation>Poort %1 van de Monero-wallet (%2 onder servers/monero/rpc-server in config.json) is in gebruik door een ander programma, misschien een andere kopie van dit programma. De Monero-wallet gebruikt voorlopig poort %3; stel daar een vrije poort in om een eigen poort te houden.</translation>
    </message>
    <message>
        <source>%1 %2 more is locked and cannot be sent yet.</source>
        <translation>Nog %1 %2 is vergrendeld en kan nog niet worden verzonden.</translation>
    </message>
    <message>
        <source>The payment may not have gone out: the %1 wallet got no answer to its broadcast. Look for it in the history before sending it again; SEND here repeats the same transaction, never a second one.</source>
        <translation>De betaling is mogelijk niet verzonden: de %1-wallet kreeg geen antwoord op haar uitzending. Zoek haar op in de geschiedenis voordat u haar opnieuw verzendt; VERSTUREN hier herhaalt dezelfde transactie, nooit een tweede.</translation>
    </message>
    <message>
        <source>%1 %3 in all, of which %2 %3 is still locked by the network: the coins of a payment, its change among them, can be sent 10 blocks after it was mined.</source>
        <translation>%1 %3 in totaal, waarvan %2 %3 nog door het netwerk is vergrendeld: de munten van een betaling, het wisselgeld inbegrepen, kunnen 10 blokken na het minen ervan worden verzonden.</translation>
    </message>
    <message>
        <source>%1 %2 sent to this account are not yet in a block: they count once they are.</source>
        <translation>%1 %2 die naar deze rekening zijn gestuurd, staan nog in geen blok: ze tellen mee zodra ze erin staan.</translation>
    </message>
    <message>
        <source>New swap %1/%2: %3 %1 for %4 %2</source>
        <translation>Nieuwe swap %1/%2: %3 %1 voor %4 %2</translation>
    </message>
    <message>
        <source>Its server is on %1, not on %2: nothing is read from that server or sent to it.</source>
        <translation>De server ervan zit op %1, niet op %2: van die server wordt niets gelezen en er wordt niets naartoe gestuurd.</translation>
    </message>
    <message>
        <source>This account is offline. %1</source>
        <translation>Dit account is offline. %1</translation>
    </message>
    <message>
        <source>offline: other network</source>
        <translation>offline: ander netwerk</translation>
    </message>
    <message>
        <source>locked: %1</source>
        <translation>vergrendeld: %1</translation>
    </message>
    <message>
        <source>pending: +%1</source>
        <translation>in behandeling: +%1</translation>
    </message>
</context>
<context>
    <name>QuickSwapPageWidget</name>
    <message>
        <source>QUICK SWAP</source>
        <translation>SNELLE SWAP</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>Beschikbaar:</translation>
    </message>
    <message>
        <source>participate tx fee:</source>
        <translation>kosten deelname-tx:</translation>
    </message>
    <message>
        <source>redeem tx fee:</source>
        <translation>kosten inwissel-tx:</translation>
    </message>
    <message>
        <source>Total fee:</source>
        <translation>Totale kosten:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Koers:</translation>
    </message>
    <message>
        <source>EXCHANGE NOW</source>
        <translation>NU WISSELEN</translation>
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
        <translation>24u-vol.:</translation>
    </message>
</context>
<context>
    <name>RestoreOrders</name>
    <message>
        <source>Your previous orders are listed below. Would you like to reinstate any of them?</source>
        <translation>Uw eerdere orders staan hieronder. Wilt u er een of meer opnieuw plaatsen?</translation>
    </message>
    <message>
        <source>REINSTATE</source>
        <translation>OPNIEUW PLAATSEN</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ANNULEREN</translation>
    </message>
</context>
<context>
    <name>SeedPhraseDialog</name>
    <message>
        <source>To see the seed phrase please enter your wallet password:</source>
        <translation>Voer je walletwachtwoord in om de herstelzin te zien:</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>TONEN</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>KOPIËREN NAAR KLEMBORD</translation>
    </message>
</context>
<context>
    <name>SendCoinsDialog</name>
    <message>
        <source>SEND BITCOIN</source>
        <translation>BITCOIN VERSTUREN</translation>
    </message>
    <message>
        <source>Amount available to send is</source>
        <translation>Beschikbaar om te versturen:</translation>
    </message>
    <message>
        <source>Recipient address:</source>
        <translation>Adres van ontvanger:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Bedrag</translation>
    </message>
    <message>
        <source>Equivalent to</source>
        <translation>Gelijk aan</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Netwerkkosten:</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>DOORGAAN</translation>
    </message>
    <message>
        <source>You are sending:</source>
        <translation>U verstuurt:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Aan:</translation>
    </message>
    <message>
        <source>Amount :</source>
        <translation>Bedrag:</translation>
    </message>
    <message>
        <source>Transaction Fee:</source>
        <translation>Transactiekosten:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>Totaalbedrag:</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Terug</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>VERSTUREN</translation>
    </message>
    <message>
        <source>GOT IT</source>
        <translation>BEGREPEN</translation>
    </message>
</context>
<context>
    <name>SendConfirmationDialog</name>
    <message>
        <source>Are you sure you want to send</source>
        <translation>Weet u zeker dat u wilt versturen</translation>
    </message>
    <message>
        <source>to:</source>
        <translation>aan:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Bedrag:</translation>
    </message>
    <message>
        <source>Transaction fee:</source>
        <translation>Transactiekosten:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>Totaalbedrag:</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ANNULEREN</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>VERSTUREN</translation>
    </message>
</context>
<context>
    <name>SettingsGeneralPage</name>
    <message>
        <source>Language</source>
        <translation>Taal</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>OPSLAAN</translation>
    </message>
</context>
<context>
    <name>SettingsKeysPage</name>
    <message>
        <source>***

Your wallet addresses (public keys) are listed below. You may use any of these addresses to receive funds into your wallet.</source>
        <translation>***

De adressen (openbare sleutels) van je wallet staan hieronder. Je kunt elk van deze adressen gebruiken om geld in je wallet te ontvangen.</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>Zoeken ...</translation>
    </message>
</context>
<context>
    <name>SettingsPageWidget</name>
    <message>
        <source>GENERAL</source>
        <translation>ALGEMEEN</translation>
    </message>
    <message>
        <source>SECURITY</source>
        <translation>BEVEILIGING</translation>
    </message>
    <message>
        <source>MY ADDRESSES</source>
        <translation>MIJN ADRESSEN</translation>
    </message>
</context>
<context>
    <name>SettingsSecPage</name>
    <message>
        <source>***

Password keeps your wallet protected via encryption. Attention is needed when changing your password as this action cannot be undone. Always make sure you have a wallet backup written down and safely stored before you continue.</source>
        <translation>***

Het wachtwoord beschermt je wallet met versleuteling. Let goed op bij het wijzigen van je wachtwoord, want deze stap kan niet ongedaan worden gemaakt. Zorg er altijd voor dat je een back-up van je wallet hebt opgeschreven en veilig hebt opgeborgen voordat je verdergaat.</translation>
    </message>
    <message>
        <source>PASSWORD:</source>
        <translation>WACHTWOORD:</translation>
    </message>
    <message>
        <source>SEED PHRASE:</source>
        <translation>HERSTELZIN:</translation>
    </message>
    <message>
        <source>CHANGE</source>
        <translation>WIJZIGEN</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>TONEN</translation>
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
        <translation>Koersen</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>Zoeken ...</translation>
    </message>
</context>
<context>
    <name>SwapContract</name>
    <message>
        <source>%1/%2 cannot be swapped: no swap contract is set (&quot;swap-contracts&quot;/&quot;%3&quot; in blockchain-settings.json)</source>
        <translation>%1/%2 kan niet worden geswapt: er is geen swapcontract ingesteld (&quot;swap-contracts&quot;/&quot;%3&quot; in blockchain-settings.json)</translation>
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
        <translation>financieringstransactie</translation>
    </message>
    <message>
        <source>fund create transaction</source>
        <translation>swap-aanmaaktransactie</translation>
    </message>
    <message>
        <source>fund ERC20 transaction</source>
        <translation>ERC20-financieringstransactie</translation>
    </message>
    <message>
        <source>fund get asset transaction</source>
        <translation>asset-ophaaltransactie</translation>
    </message>
    <message>
        <source>deploy transaction</source>
        <translation>uitroltransactie</translation>
    </message>
    <message>
        <source>set ready transaction</source>
        <translation>gereedmeldingstransactie</translation>
    </message>
    <message>
        <source>redeem transaction</source>
        <translation>inwisseltransactie</translation>
    </message>
    <message>
        <source>refund transaction</source>
        <translation>terugbetalingstransactie</translation>
    </message>
    <message>
        <source>cancel transaction</source>
        <translation>annuleringstransactie</translation>
    </message>
    <message>
        <source>punish transaction</source>
        <translation>straftransactie</translation>
    </message>
    <message>
        <source>Start swap</source>
        <translation>Swap gestart</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Voltooid</translation>
    </message>
    <message>
        <source>Swap created, id: %1</source>
        <translation>Swap aangemaakt, id: %1</translation>
    </message>
    <message>
        <source>Your are %1</source>
        <translation>Uw rol: %1</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>UTC-tijdcontrole</translation>
    </message>
    <message>
        <source>UTC time checking successfully passed</source>
        <translation>UTC-tijdcontrole geslaagd</translation>
    </message>
    <message>
        <source>UTC time checking failed. The time difference is too big.</source>
        <translation>UTC-tijdcontrole mislukt. Het tijdsverschil is te groot.</translation>
    </message>
    <message>
        <source>UTC time checking timed out</source>
        <translation>Time-out bij de UTC-tijdcontrole</translation>
    </message>
    <message>
        <source>Invalid data</source>
        <translation>Ongeldige gegevens</translation>
    </message>
    <message>
        <source>Communication data set successfully</source>
        <translation>Communicatiegegevens ingesteld</translation>
    </message>
    <message>
        <source>Failed to setup communication data</source>
        <translation>Communicatiegegevens konden niet worden ingesteld</translation>
    </message>
    <message>
        <source>Failed to check balance: %1</source>
        <translation>Saldo kon niet worden gecontroleerd: %1</translation>
    </message>
    <message>
        <source>%1 has insufficient funds to complete the swap</source>
        <translation>%1 heeft onvoldoende saldo om de swap te voltooien</translation>
    </message>
    <message>
        <source>An error has occurred in the protocol, swap will continue in error mode</source>
        <translation>Er is een fout in het protocol opgetreden; de swap gaat verder in foutmodus</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: %2</source>
        <translation>Bericht %1 van de tegenpartij geweigerd: %2</translation>
    </message>
    <message>
        <source>Funds blocking time has expired</source>
        <translation>De blokkeertijd van het saldo is verlopen</translation>
    </message>
    <message>
        <source>Funding is named by another swap</source>
        <translation>De financiering wordt door een andere swap genoemd</translation>
    </message>
    <message>
        <source>Locktime of funding expired</source>
        <translation>De vergrendeltijd van de financiering is verlopen</translation>
    </message>
    <message>
        <source>Waiting for cancellation</source>
        <translation>Wachten op annulering</translation>
    </message>
    <message>
        <source>Secret exchange completed</source>
        <translation>Geheimuitwisseling voltooid</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the redeem transaction</source>
        <translation>De adapterhandtekening van de inwisseltransactie kon niet worden geverifieerd</translation>
    </message>
    <message>
        <source>The secret taken from the contract does not spend the shared Monero wallet</source>
        <translation>Het geheim uit het contract kan de gedeelde Monero-wallet niet uitgeven</translation>
    </message>
    <message>
        <source>The fund transaction was never published</source>
        <translation>De financieringstransactie is nooit gepubliceerd</translation>
    </message>
    <message>
        <source>The swap failed before its fund transaction was sent</source>
        <translation>De swap is mislukt voordat de financieringstransactie werd verzonden</translation>
    </message>
    <message>
        <source>No funding transaction can be mined any more</source>
        <translation>Geen enkele financieringstransactie kan nog worden gemined</translation>
    </message>
    <message>
        <source>Funding transaction can no longer be mined, txid: %1</source>
        <translation>Financieringstransactie kan niet meer worden gemined, txid: %1</translation>
    </message>
    <message>
        <source>Funding transaction mined after all, txid: %1</source>
        <translation>Financieringstransactie toch gemined, txid: %1</translation>
    </message>
    <message>
        <source>Transaction mined after all, txid: %1</source>
        <translation>Transactie toch gemined, txid: %1</translation>
    </message>
    <message>
        <source>Failed to send punish transaction (inputs missing or spent)</source>
        <translation>Straftransactie kon niet worden verzonden (inputs ontbreken of zijn uitgegeven)</translation>
    </message>
    <message>
        <source>Failed to send refund transaction (inputs missing or spent)</source>
        <translation>Terugbetalingstransactie kon niet worden verzonden (inputs ontbreken of zijn uitgegeven)</translation>
    </message>
    <message>
        <source>Deploy transaction failed</source>
        <translation>Uitroltransactie mislukt</translation>
    </message>
    <message>
        <source>Fund transaction failed</source>
        <translation>Financieringstransactie mislukt</translation>
    </message>
    <message>
        <source>Redeem transaction failed</source>
        <translation>Inwisseltransactie mislukt</translation>
    </message>
    <message>
        <source>Refund transaction failed</source>
        <translation>Terugbetalingstransactie mislukt</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a redeem transaction.</source>
        <translation>De blockchain is automatisch doorzocht op een inwisseltransactie.</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a refund transaction.</source>
        <translation>De blockchain is automatisch doorzocht op een terugbetalingstransactie.</translation>
    </message>
    <message>
        <source>Error while funding</source>
        <translation>Fout bij het financieren</translation>
    </message>
    <message>
        <source>Error while redeeming</source>
        <translation>Fout bij het inwisselen</translation>
    </message>
    <message>
        <source>Error while refunding</source>
        <translation>Fout bij het terugbetalen</translation>
    </message>
    <message>
        <source>%1 funding completed</source>
        <translation>%1: financiering voltooid</translation>
    </message>
    <message>
        <source>%1 set ready completed</source>
        <translation>%1: gereedmelding voltooid</translation>
    </message>
    <message>
        <source>%1 redeeming completed</source>
        <translation>%1: inwisselen voltooid</translation>
    </message>
    <message>
        <source>%1 refunding completed</source>
        <translation>%1: terugbetaling voltooid</translation>
    </message>
    <message>
        <source>%1 canceling completed</source>
        <translation>%1: annulering voltooid</translation>
    </message>
    <message>
        <source>%1 funding error</source>
        <translation>%1: fout bij financiering</translation>
    </message>
    <message>
        <source>%1 set ready error</source>
        <translation>%1: fout bij gereedmelding</translation>
    </message>
    <message>
        <source>%1 redeeming error</source>
        <translation>%1: fout bij inwisselen</translation>
    </message>
    <message>
        <source>%1 refunding error</source>
        <translation>%1: fout bij terugbetaling</translation>
    </message>
    <message>
        <source>%1 redeem error</source>
        <translation>%1: fout bij inwisselen</translation>
    </message>
    <message>
        <source>%1 refund error</source>
        <translation>%1: fout bij terugbetaling</translation>
    </message>
    <message>
        <source>%1 sent his secret</source>
        <translation>%1 heeft zijn geheim verzonden</translation>
    </message>
    <message>
        <source>%1 received secret</source>
        <translation>%1 heeft het geheim ontvangen</translation>
    </message>
    <message>
        <source>%1 verified secret</source>
        <translation>%1 heeft het geheim geverifieerd</translation>
    </message>
    <message>
        <source>%1 not verified secret</source>
        <translation>%1 kon het geheim niet verifiëren</translation>
    </message>
    <message>
        <source>%1 extracted secrets successfully</source>
        <translation>%1 heeft de geheimen opgehaald</translation>
    </message>
    <message>
        <source>%1 extracted keys successfully</source>
        <translation>%1 heeft de sleutels opgehaald</translation>
    </message>
    <message>
        <source>%1 did not complete the refund on time</source>
        <translation>%1 heeft de terugbetaling niet op tijd voltooid</translation>
    </message>
    <message>
        <source>%1 contract is already spent</source>
        <translation>%1: contract is al uitgegeven</translation>
    </message>
    <message>
        <source>%1 fund transaction has another lock time than agreed</source>
        <translation>%1: financieringstransactie heeft een andere vergrendeltijd dan afgesproken</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: too little of the first lock is left for it to be mined ahead of the cancel</source>
        <translation>%1: inwisseltransactie niet verzonden: van de eerste vergrendeling is te weinig over om haar vóór de annulering te minen</translation>
    </message>
    <message>
        <source>%1 redeem transaction not mined before the first lock passed: canceling</source>
        <translation>%1: inwisseltransactie niet gemined voordat de eerste vergrendeling verliep: annuleren</translation>
    </message>
    <message>
        <source>%1 redeem transaction mined ahead of the cancel, txid: %2</source>
        <translation>%1: inwisseltransactie vóór de annulering gemined, txid: %2</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: %2</source>
        <translation>%1: inwisseltransactie niet verzonden: %2</translation>
    </message>
    <message>
        <source>%1 %2 dropped: its input was spent by another transaction</source>
        <translation>%1: %2 vervallen: de input is door een andere transactie uitgegeven</translation>
    </message>
    <message>
        <source>%1 %2 broadcast, txid: %3</source>
        <translation>%1: %2 verzonden, txid: %3</translation>
    </message>
    <message>
        <source>%1 %2 confirmed, confirmations count: %3</source>
        <translation>%1: %2 bevestigd, aantal bevestigingen: %3</translation>
    </message>
    <message>
        <source>%1 %2 verified</source>
        <translation>%1: %2 geverifieerd</translation>
    </message>
    <message>
        <source>%1 %2 not verified</source>
        <translation>%1: %2 niet geverifieerd</translation>
    </message>
    <message>
        <source>%1 %2 failed</source>
        <translation>%1: %2 mislukt</translation>
    </message>
    <message>
        <source>contract address</source>
        <translation>contractadres</translation>
    </message>
    <message>
        <source>contract swap id</source>
        <translation>swap-id in het contract</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>Inwisseltransactie heeft niets verplaatst: het contract houdt zijn waarde nog vast, txid: %1</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>Inwisseltransactie heeft niets verplaatst: het contract had al uitbetaald, txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>Terugbetalingstransactie heeft niets verplaatst: het contract houdt zijn waarde nog vast, txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>Terugbetalingstransactie heeft niets verplaatst: het contract had al uitbetaald, txid: %1</translation>
    </message>
    <message>
        <source>The %1 was replaced with one paying a higher fee, txid: %2</source>
        <translation>De %1 is vervangen door een met een hogere vergoeding, txid: %2</translation>
    </message>
    <message>
        <source>The %1 waits unconfirmed: a child paying a higher fee was sent, txid: %2</source>
        <translation>De %1 wacht onbevestigd: een kindtransactie met een hogere vergoeding is verzonden, txid: %2</translation>
    </message>
    <message>
        <source>Fee held at the cap of %1 sat, below the %2 sat the chain asks: the %3 may wait</source>
        <translation>Vergoeding op het maximum van %1 sat gehouden, onder de %2 sat die de chain vraagt: de %3 kan blijven wachten</translation>
    </message>
    <message>
        <source>Nonce gap before the %1 at nonce %2 filled at nonce %3, txid: %4</source>
        <translation>Nonce-gat vóór de %1 bij nonce %2 opgevuld met nonce %3, txid: %4</translation>
    </message>
    <message>
        <source>This version cannot run the step &quot;%1&quot; of a Monero swap; nothing was locked</source>
        <translation>Deze versie kan de stap &quot;%1&quot; van een Monero-swap niet uitvoeren; er is niets vergrendeld</translation>
    </message>
    <message>
        <source>Counterparty&apos;s lock is already spent: nothing was locked against it</source>
        <translation>De vergrendeling van de tegenpartij is al uitgegeven: er is niets tegenover vergrendeld</translation>
    </message>
    <message>
        <source>The swap setup timed out before anything was locked</source>
        <translation>De voorbereiding van de swap is verlopen voordat er iets werd vergrendeld</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message has no known status</source>
        <translation>Bericht %1 van de tegenpartij heeft geen bekende status</translation>
    </message>
    <message>
        <source>Swap ended before anything was locked: %1</source>
        <translation>Swap beëindigd voordat er iets werd vergrendeld: %1</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: its data is not readable</source>
        <translation>Bericht %1 van de tegenpartij geweigerd: de gegevens zijn niet leesbaar</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions verified</source>
        <translation>%1: uitrol- en financieringstransacties geverifieerd</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions not verified</source>
        <translation>%1: uitrol- en financieringstransacties niet geverifieerd</translation>
    </message>
    <message>
        <source>%1 punishing completed</source>
        <translation>%1: bestraffing voltooid</translation>
    </message>
    <message>
        <source>Locktime check failed</source>
        <translation>Controle van de vergrendeltijd mislukt</translation>
    </message>
    <message>
        <source>Relative locktime check failed</source>
        <translation>Controle van de relatieve vergrendeltijd mislukt</translation>
    </message>
    <message>
        <source>Secret hash check failed</source>
        <translation>Controle van de geheim-hash mislukt</translation>
    </message>
    <message>
        <source>Identity check failed</source>
        <translation>Identiteitscontrole mislukt</translation>
    </message>
    <message>
        <source>Invalid DLEQ proof</source>
        <translation>Ongeldig DLEQ-bewijs</translation>
    </message>
    <message>
        <source>Secret hash is used by another swap</source>
        <translation>De geheim-hash wordt door een andere swap gebruikt</translation>
    </message>
    <message>
        <source>Swap refused before anything was locked, a fee is out of bounds: %1</source>
        <translation>Swap geweigerd voordat er iets werd vergrendeld, een vergoeding valt buiten de grenzen: %1</translation>
    </message>
    <message>
        <source>Invalid outputs of the fund transaction</source>
        <translation>Ongeldige outputs van de financieringstransactie</translation>
    </message>
    <message>
        <source>Invalid cancel transaction</source>
        <translation>Ongeldige annuleringstransactie</translation>
    </message>
    <message>
        <source>Invalid inputs of the cancel transaction</source>
        <translation>Ongeldige inputs van de annuleringstransactie</translation>
    </message>
    <message>
        <source>Invalid outputs of the cancel transaction</source>
        <translation>Ongeldige outputs van de annuleringstransactie</translation>
    </message>
    <message>
        <source>Invalid amount of the cancel transaction</source>
        <translation>Ongeldig bedrag van de annuleringstransactie</translation>
    </message>
    <message>
        <source>Invalid endorsement of the cancel transaction</source>
        <translation>Ongeldige goedkeuring van de annuleringstransactie</translation>
    </message>
    <message>
        <source>Invalid signature of the cancel transaction</source>
        <translation>Ongeldige handtekening van de annuleringstransactie</translation>
    </message>
    <message>
        <source>Invalid refund transaction</source>
        <translation>Ongeldige terugbetalingstransactie</translation>
    </message>
    <message>
        <source>Invalid inputs of the refund transaction</source>
        <translation>Ongeldige inputs van de terugbetalingstransactie</translation>
    </message>
    <message>
        <source>Invalid amount of the refund transaction</source>
        <translation>Ongeldig bedrag van de terugbetalingstransactie</translation>
    </message>
    <message>
        <source>Failed to sign cancel transaction</source>
        <translation>Annuleringstransactie kon niet worden ondertekend</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the refund transaction</source>
        <translation>De adapterhandtekening van de terugbetalingstransactie kon niet worden geverifieerd</translation>
    </message>
    <message>
        <source>Fund create transaction failed</source>
        <translation>Swap-aanmaaktransactie mislukt</translation>
    </message>
    <message>
        <source>Fund ERC20 transaction failed</source>
        <translation>ERC20-financieringstransactie mislukt</translation>
    </message>
    <message>
        <source>Fund get asset transaction failed</source>
        <translation>Asset-ophaaltransactie mislukt</translation>
    </message>
    <message>
        <source>Set ready transaction failed</source>
        <translation>Gereedmeldingstransactie mislukt</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a set ready transaction.</source>
        <translation>De blockchain is automatisch doorzocht op een gereedmeldingstransactie.</translation>
    </message>
    <message>
        <source>Error while the secret exchange</source>
        <translation>Fout bij de geheimuitwisseling</translation>
    </message>
    <message>
        <source>%1 contract is no longer on the chain: a reorganisation took its funding back, and no redeem of it can be mined</source>
        <translation>%1-contract staat niet meer op de keten: een reorganisatie heeft de storting teruggedraaid en geen inwisseling ervan kan worden gemined</translation>
    </message>
    <message>
        <source>%1 lock is no longer on the chain: a reorganisation took it back and spent its inputs elsewhere, and nothing of this swap can be redeemed, cancelled or refunded from it</source>
        <translation>%1-vergrendeling staat niet meer op de keten: een reorganisatie heeft haar teruggedraaid en haar inputs elders uitgegeven; niets van deze swap kan eruit worden ingewisseld, geannuleerd of terugbetaald</translation>
    </message>
    <message>
        <source>The block holding transaction %1 changed; its lock now counts from %2</source>
        <translation>Het blok met transactie %1 is veranderd; de vergrendeling telt nu vanaf %2</translation>
    </message>
    <message>
        <source>%1 fund transaction can never be mined: its inputs are no longer on the chain</source>
        <translation>%1: financieringstransactie kan nooit in een blok komen: haar invoer staat niet meer op de keten</translation>
    </message>
    <message>
        <source>Server %1 did not show transaction %2, which server %3 lists</source>
        <translation>Server %1 toonde transactie %2 niet, die server %3 wel vermeldt</translation>
    </message>
</context>
<context>
    <name>SwapProgress</name>
    <message>
        <source>Initialization</source>
        <translation>Initialisatie</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>UTC-tijdcontrole</translation>
    </message>
    <message>
        <source>Balance checking</source>
        <translation>Saldocontrole</translation>
    </message>
    <message>
        <source>Prepare transactions</source>
        <translation>Transacties voorbereiden</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Gestart</translation>
    </message>
    <message>
        <source>Deploying</source>
        <translation>Uitrollen</translation>
    </message>
    <message>
        <source>Funding</source>
        <translation>Financieren</translation>
    </message>
    <message>
        <source>Get asset</source>
        <translation>Asset ophalen</translation>
    </message>
    <message>
        <source>Transfer ERC20</source>
        <translation>ERC20-overdracht</translation>
    </message>
    <message>
        <source>Secret exchange</source>
        <translation>Geheimuitwisseling</translation>
    </message>
    <message>
        <source>Secrets exchange</source>
        <translation>Geheimuitwisseling</translation>
    </message>
    <message>
        <source>Set ready</source>
        <translation>Gereed zetten</translation>
    </message>
    <message>
        <source>Ready setting</source>
        <translation>Gereedmelding</translation>
    </message>
    <message>
        <source>Waiting for readiness</source>
        <translation>Wachten op gereedheid</translation>
    </message>
    <message>
        <source>Redeeming</source>
        <translation>Inwisselen</translation>
    </message>
    <message>
        <source>Refunding</source>
        <translation>Terugbetalen</translation>
    </message>
    <message>
        <source>Canceling</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Punishing</source>
        <translation>Bestraffen</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Voltooid</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fout</translation>
    </message>
</context>
<context>
    <name>velkor::models::NotificationsTableModel</name>
    <message>
        <source>Error</source>
        <translation>Fout</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Waarschuwing</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Tekst</translation>
    </message>
</context>
<context>
    <name>velkor::models::OrdersTableModel</name>
    <message>
        <source>Limit</source>
        <translation>Limiet</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>Zwevend</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
</context>
<context>
    <name>velkor::models::SwapsTableModel</name>
    <message>
        <source>From</source>
        <translation>Van</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Naar</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Prijs</translation>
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
        <translation>Onbevestigd</translation>
    </message>
    <message>
        <source>Swap contract call</source>
        <translation>Aanroep van het swapcontract</translation>
    </message>
    <message>
        <source>A call of a swap&apos;s contract: it moves no %1, only its network fee is paid.</source>
        <translation>Een aanroep van het swapcontract: er wordt geen %1 verplaatst, alleen de netwerkkosten worden betaald.</translation>
    </message>
</context>
</TS>
