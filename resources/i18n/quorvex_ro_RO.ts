<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ro_RO">
<context>
    <name>AppData</name>
    <message>
        <source>file system is not initialilzed</source>
        <translation>sistemul de fișiere nu este inițializat</translation>
    </message>
    <message>
        <source>wallet data file not exists</source>
        <translation>fișierul de date al portofelului nu există</translation>
    </message>
    <message>
        <source>failed to open wallet data file</source>
        <translation>fișierul de date al portofelului nu a putut fi deschis</translation>
    </message>
    <message>
        <source>failed to unpack wallet data</source>
        <translation>datele portofelului nu au putut fi despachetate</translation>
    </message>
    <message>
        <source>invalid password</source>
        <translation>parolă greșită</translation>
    </message>
    <message>
        <source>failed to update wallet data file</source>
        <translation>fișierul de date al portofelului nu a putut fi actualizat</translation>
    </message>
    <message>
        <source>wallet data file is damaged</source>
        <translation>fișierul de date al portofelului este deteriorat</translation>
    </message>
    <message>
        <source>not enough memory to open wallet data file</source>
        <translation>memorie insuficientă pentru a deschide fișierul de date al portofelului</translation>
    </message>
</context>
<context>
    <name>CurControlWidget</name>
    <message>
        <source>Are you sure you want to rescan the %1 blockchain? This may take a long time.</source>
        <translation>Sigur doriți să rescanați blockchain-ul %1? Poate dura mult timp.</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>AVERTISMENT</translation>
    </message>
    <message>
        <source>RESCAN</source>
        <translation>RESCANARE</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ANULARE</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Trimite</translation>
    </message>
</context>
<context>
    <name>CurDepositeWidget</name>
    <message>
        <source>COPIED!</source>
        <translation>COPIAT!</translation>
    </message>
    <message>
        <source>COPY</source>
        <translation>COPIAZĂ</translation>
    </message>
    <message>
        <source>Your %1 public address:</source>
        <translation>Adresa dvs. publică %1:</translation>
    </message>
</context>
<context>
    <name>ExchangePageWidget</name>
    <message>
        <source>TRADE</source>
        <translation>TRANZACȚIONARE</translation>
    </message>
</context>
<context>
    <name>ExchangeTradePage</name>
    <message>
        <source>Connecting to P2P mesh...</source>
        <translation>Conectare la rețeaua P2P...</translation>
    </message>
    <message>
        <source>Connected to P2P mesh</source>
        <translation>Conectat la rețeaua P2P</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>Disponibil:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Cantitate</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Maximum amount is 100% minus on-chain fees&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Suma maximă este 100% minus comisioanele on-chain&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Avansat</translation>
    </message>
    <message>
        <source>Lot Size</source>
        <translation>Mărimea lotului</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Determines how your order is divided into multiple orders in the order book. Optimized setting minimizes the number of orders, reducing total miner fees, as each fill requires a miner fee. Optimized is perfect for keeping costs low and should not be changed for most traders. Experienced users can customize lot size to fit their specific trading strategy.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Stabilește cum este împărțit ordinul în mai multe ordine în registrul de ordine. Optimized reduce numărul de ordine și astfel comisioanele totale de minare, deoarece fiecare execuție necesită un comision. Optimized menține costurile scăzute și majoritatea traderilor nu ar trebui să îl schimbe. Utilizatorii experimentați pot ajusta mărimea lotului după strategia lor.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>BUY</source>
        <translation>CUMPĂRĂ</translation>
    </message>
    <message>
        <source>SELL</source>
        <translation>VINDE</translation>
    </message>
    <message>
        <source>ORDER BOOK</source>
        <translation>REGISTRUL DE ORDINE</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - buy orders with potential to match your sell order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - sell orders with potential to match your buy order.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - orders that can not match with your order due to lot size restrictions.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-green.svg&quot;/&gt; - ordine de cumpărare care se pot potrivi cu ordinul tău de vânzare.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-red.svg&quot;/&gt; - ordine de vânzare care se pot potrivi cu ordinul tău de cumpărare.&lt;/p&gt;&lt;p&gt;&lt;img src=&quot;:/res/svg/ui/orderbook-legend-grey.svg&quot;/&gt; - ordine care nu se pot potrivi cu ordinul tău din cauza mărimii lotului.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Market Price - </source>
        <translation>Preț de piață - </translation>
    </message>
    <message>
        <source>ACTIVE ORDERS</source>
        <translation>ORDINE ACTIVE</translation>
    </message>
    <message>
        <source>No active orders yet</source>
        <translation>Încă nu există ordine active</translation>
    </message>
    <message>
        <source>SWAPS IN PROGRESS</source>
        <translation>SWAPURI ÎN DESFĂȘURARE</translation>
    </message>
    <message>
        <source>No swaps in progress yet</source>
        <translation>Încă nu există swapuri în desfășurare</translation>
    </message>
    <message>
        <source>RECENT SWAPS</source>
        <translation>SWAPURI RECENTE</translation>
    </message>
    <message>
        <source>No recent swaps yet</source>
        <translation>Încă nu există swapuri recente</translation>
    </message>
    <message>
        <source>min </source>
        <translation>min. </translation>
    </message>
    <message>
        <source>BUY %1</source>
        <translation>CUMPĂRĂ %1</translation>
    </message>
    <message>
        <source>SELL %1</source>
        <translation>VINDE %1</translation>
    </message>
    <message>
        <source>Invalid price or percent</source>
        <translation>Preț sau procent nevalid</translation>
    </message>
    <message>
        <source>Invalid lot</source>
        <translation>Lot nevalid</translation>
    </message>
    <message>
        <source>Failed to determine lot size</source>
        <translation>Mărimea lotului nu a putut fi stabilită</translation>
    </message>
    <message>
        <source>The entered amount cannot be divided into lots</source>
        <translation>Cantitatea introdusă nu poate fi împărțită în loturi</translation>
    </message>
    <message>
        <source>No orders selected</source>
        <translation>Niciun ordin selectat</translation>
    </message>
    <message>
        <source>Placing order...</source>
        <translation>Se plasează ordinul...</translation>
    </message>
    <message>
        <source>Send as multiple orders to minimize blockchain fees</source>
        <translation>Trimite ca mai multe ordine pentru a reduce comisioanele blockchain</translation>
    </message>
    <message>
        <source>User defined lot size %1</source>
        <translation>Mărime de lot aleasă de utilizator %1</translation>
    </message>
    <message>
        <source>Insufficient funds: available - %1 %2, required - %3 %4</source>
        <translation>Fonduri insuficiente: disponibil - %1 %2, necesar - %3 %4</translation>
    </message>
    <message>
        <source>Client is not connected</source>
        <translation>Clientul nu este conectat</translation>
    </message>
    <message>
        <source>Placing orders...</source>
        <translation>Se plasează ordinele...</translation>
    </message>
    <message>
        <source>Failed to place orders</source>
        <translation>Ordinele nu au putut fi plasate</translation>
    </message>
    <message>
        <source>Canceling order...</source>
        <translation>Se anulează ordinul...</translation>
    </message>
    <message>
        <source>Failed to cancel order</source>
        <translation>Ordinul nu a putut fi anulat</translation>
    </message>
    <message>
        <source>Orders placed</source>
        <translation>Ordine plasate</translation>
    </message>
    <message>
        <source>Orders canceled</source>
        <translation>Ordine anulate</translation>
    </message>
    <message>
        <source>Orders sending timeout exceeded. Continue waiting?</source>
        <translation>Timpul de trimitere a ordinelor a expirat. Continuați să așteptați?</translation>
    </message>
    <message>
        <source>Failed to publish orders</source>
        <translation>Ordinele nu au putut fi publicate</translation>
    </message>
    <message>
        <source>Order canceling timeout exceeded. Continue waiting?</source>
        <translation>Timpul de anulare a ordinului a expirat. Continuați să așteptați?</translation>
    </message>
    <message>
        <source>Some orders with %1 were automatically deleted due to insufficient balance</source>
        <translation>Unele ordine cu %1 au fost șterse automat din cauza fondurilor insuficiente</translation>
    </message>
    <message>
        <source>The P2P network cannot be reached: too few of its nodes answer.
Trading waits for the network; deposits, balances and settings can be used meanwhile.
Check the internet connection and the bootstrap nodes (&quot;bootstrap-nodes&quot; in config.json).</source>
        <translation>Rețeaua P2P nu poate fi accesată: prea puține dintre nodurile ei răspund.
Tranzacționarea așteaptă rețeaua; între timp se pot folosi depunerile, soldurile și setările.
Verificați conexiunea la internet și nodurile de pornire (&quot;bootstrap-nodes&quot; în config.json).</translation>
    </message>
    <message>
        <source>The P2P relay of this program could not start: %1
It tries again by itself. Trading waits for it; deposits, balances and settings can be used meanwhile.</source>
        <translation>Releul P2P al acestui program nu a putut porni: %1
Încearcă din nou singur. Tranzacționarea îl așteaptă; între timp se pot folosi depunerile, soldurile și setările.</translation>
    </message>
    <message>
        <source>The balance of %1 is not known yet</source>
        <translation>Soldul pentru %1 nu este încă cunoscut</translation>
    </message>
    <message>
        <source>the %1 server does not answer</source>
        <translation>serverul %1 nu răspunde</translation>
    </message>
    <message>
        <source>the %1 server cannot be reached (%2)</source>
        <translation>serverul %1 nu poate fi contactat (%2)</translation>
    </message>
    <message>
        <source>The network fee is still being estimated: try again in a moment</source>
        <translation>Comisionul de rețea este încă în curs de estimare: încercați din nou peste câteva momente</translation>
    </message>
    <message>
        <source>The network fee is unknown: %1</source>
        <translation>Comisionul de rețea este necunoscut: %1</translation>
    </message>
    <message>
        <source>No spot price yet: a floating price needs market data, a fixed one does not</source>
        <translation>Încă nu există preț de piață: un preț variabil are nevoie de date de piață, unul fix nu</translation>
    </message>
    <message>
        <source>Enter a valid limit price</source>
        <translation>Introduceți un preț limită valid</translation>
    </message>
    <message>
        <source>Enter a valid amount</source>
        <translation>Introduceți o cantitate validă</translation>
    </message>
    <message>
        <source>Enter a valid total</source>
        <translation>Introduceți un total valid</translation>
    </message>
    <message>
        <source>The pair&apos;s base asset is unknown</source>
        <translation>Activul de bază al perechii este necunoscut</translation>
    </message>
    <message>
        <source>The pair&apos;s quote asset is unknown</source>
        <translation>Activul de cotare al perechii este necunoscut</translation>
    </message>
    <message>
        <source>The %1 balance is not known yet</source>
        <translation>Soldul de %1 nu este încă cunoscut</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot; as an amount: use digits and one point, such as 0.05</source>
        <translation>„%1” nu poate fi citit ca o cantitate: folosiți cifre și un singur punct, de exemplu 0.05</translation>
    </message>
    <message>
        <source>Below the minimum order of %1 %2</source>
        <translation>Sub ordinul minim de %1 %2</translation>
    </message>
    <message>
        <source>Not a whole number of lots: use a multiple of %1 %2</source>
        <translation>Nu este un număr întreg de loturi: folosiți un multiplu de %1 %2</translation>
    </message>
    <message>
        <source>The total is below the minimum of %1 %2</source>
        <translation>Totalul este sub minimul de %1 %2</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2</source>
        <translation>Peste soldul dvs. de %1 %2</translation>
    </message>
    <message>
        <source>Above your balance of %1 %2 once the network fee of %3 %2 is added</source>
        <translation>Peste soldul dvs. de %1 %2 după adăugarea comisionului de rețea de %3 %2</translation>
    </message>
</context>
<context>
    <name>HistoryPageWidget</name>
    <message>
        <source>ORDERS</source>
        <translation>ORDINE</translation>
    </message>
    <message>
        <source>TRANSACTIONS</source>
        <translation>TRANZACȚII</translation>
    </message>
    <message>
        <source>NOTIFICATIONS</source>
        <translation>NOTIFICĂRI</translation>
    </message>
    <message>
        <source>Orders Log</source>
        <translation>Jurnalul ordinelor</translation>
    </message>
    <message>
        <source>Transactions Log</source>
        <translation>Jurnalul tranzacțiilor</translation>
    </message>
    <message>
        <source>No transactions yet</source>
        <translation>Nicio tranzacție încă</translation>
    </message>
    <message>
        <source>Notification Log</source>
        <translation>Jurnalul notificărilor</translation>
    </message>
    <message>
        <source>No notifications yet</source>
        <translation>Nicio notificare încă</translation>
    </message>
</context>
<context>
    <name>InitUIWidget</name>
    <message>
        <source>NEW WALLET</source>
        <translation>PORTOFEL NOU</translation>
    </message>
    <message>
        <source>RESTORE WALLET</source>
        <translation>RESTAUREAZĂ PORTOFELUL</translation>
    </message>
    <message>
        <source>SET PASSWORD</source>
        <translation>SETEAZĂ PAROLA</translation>
    </message>
    <message>
        <source>BACK</source>
        <translation>ÎNAPOI</translation>
    </message>
    <message>
        <source>Write down your 24 word Recovery Seed and keep it in a secure place. It can be used to restore your wallet.</source>
        <translation>Notează cele 24 de cuvinte ale frazei de recuperare și păstrează-le într-un loc sigur. Cu ele îți poți restaura portofelul.</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>COPIAZĂ ÎN CLIPBOARD</translation>
    </message>
    <message>
        <source>CREATE WALLET</source>
        <translation>CREEAZĂ PORTOFELUL</translation>
    </message>
    <message>
        <source>OPEN WALLET</source>
        <translation>DESCHIDE PORTOFELUL</translation>
    </message>
    <message>
        <source>CREATE NEW WALLET</source>
        <translation>CREEAZĂ UN PORTOFEL NOU</translation>
    </message>
    <message>
        <source>Input your mnemonic words</source>
        <translation>Introdu cuvintele frazei de recuperare</translation>
    </message>
    <message>
        <source>RESTORE</source>
        <translation>RESTAUREAZĂ</translation>
    </message>
</context>
<context>
    <name>KeysHeadWidget</name>
    <message>
        <source>All assets:</source>
        <translation>Toate activele:</translation>
    </message>
    <message>
        <source>Asset:</source>
        <translation>Activ:</translation>
    </message>
    <message>
        <source>Public address:</source>
        <translation>Adresă publică:</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quick Swap</source>
        <translation>Swap rapid</translation>
    </message>
    <message>
        <source>Exchange</source>
        <translation>Bursă</translation>
    </message>
    <message>
        <source>Direct OTC</source>
        <translation>OTC direct</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Istoric</translation>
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
        <translation>ANULEAZĂ</translation>
    </message>
</context>
<context>
    <name>OrderOptimization</name>
    <message>
        <source>On-chain Order</source>
        <translation>Ordin on-chain</translation>
    </message>
    <message>
        <source>Breakdown</source>
        <translation>Defalcare</translation>
    </message>
    <message>
        <source>Max Fills</source>
        <translation>Execuții max.</translation>
    </message>
    <message>
        <source>Fee</source>
        <translation>Comision</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>TRIMITE</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ANULEAZĂ</translation>
    </message>
</context>
<context>
    <name>PriceWidget</name>
    <message>
        <source>Fixed</source>
        <translation>Fix</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>Variabil</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fixed – Order at a fixed price limit.&lt;/p&gt;&lt;p&gt;Floating – Order at a constantly changing % of spot price limit.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fix – Ordin cu preț limită fix.&lt;/p&gt;&lt;p&gt;Variabil – Ordin cu o limită care urmează un % din prețul spot.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Limit Price</source>
        <translation>Preț limită</translation>
    </message>
    <message>
        <source>Price Offset</source>
        <translation>Abatere de preț</translation>
    </message>
    <message>
        <source>Current Spot</source>
        <translation>Spot curent</translation>
    </message>
</context>
<context>
    <name>ProgressBar</name>
    <message>
        <source>Cancel</source>
        <translation>Anulează</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Password</source>
        <translation>Parolă</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>Repetă parola</translation>
    </message>
    <message>
        <source>Failed to get wallet mnemonic!</source>
        <translation>Fraza de recuperare a portofelului nu a putut fi citită!</translation>
    </message>
    <message>
        <source>Updating database, please wait...</source>
        <translation>Se actualizează baza de date, te rugăm să aștepți...</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>EROARE</translation>
    </message>
    <message>
        <source>Failed to create or update database</source>
        <translation>Baza de date nu a putut fi creată sau actualizată</translation>
    </message>
    <message>
        <source>CLOSE</source>
        <translation>ÎNCHIDE</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts, and freeze ongoing swaps!</source>
        <translation>Ordinele tale vor fi scoase din registrul de ordine până la repornirea Quorvex, iar swap-urile în curs vor fi înghețate!</translation>
    </message>
    <message>
        <source>This will remove your orders from the order book until Quorvex restarts!</source>
        <translation>Ordinele tale vor fi scoase din registrul de ordine până la repornirea Quorvex!</translation>
    </message>
    <message>
        <source>This will freeze your ongoing swaps!</source>
        <translation>Swap-urile tale în curs vor fi înghețate!</translation>
    </message>
    <message>
        <source>Are you sure you want to close Quorvex?</source>
        <translation>Sigur vrei să închizi Quorvex?</translation>
    </message>
    <message>
        <source>WARNING</source>
        <translation>AVERTISMENT</translation>
    </message>
    <message>
        <source>LEAVE IT OPEN</source>
        <translation>LASĂ-L DESCHIS</translation>
    </message>
    <message>
        <source>CLOSE ANYWAY</source>
        <translation>ÎNCHIDE ORICUM</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Atenție!</translation>
    </message>
    <message>
        <source>Please complete the wallet migration by entering the current wallet password. If you don&apos;t do this, you will be asked for the current wallet password again at the next startup to try to complete the migration. Do you want to continue the wallet migration?</source>
        <translation>Finalizează migrarea portofelului introducând parola portofelului actual. Dacă nu faci acest lucru, la următoarea pornire ți se va cere din nou parola portofelului actual pentru a încerca finalizarea migrării. Vrei să continui migrarea portofelului?</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>CONTINUĂ</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ANULEAZĂ</translation>
    </message>
    <message>
        <source>Make sure that you have a backup of your 24 words seed phrase</source>
        <translation>Asigură-te că ai o copie de rezervă a celor 24 de cuvinte ale frazei de recuperare</translation>
    </message>
    <message>
        <source>Enter mnemonic!</source>
        <translation>Introdu fraza de recuperare!</translation>
    </message>
    <message>
        <source>Invalid mnemonic!</source>
        <translation>Frază de recuperare nevalidă!</translation>
    </message>
    <message>
        <source>Word %1, &quot;%2&quot;, is not in the word list.</source>
        <translation>Cuvântul %1, „%2”, nu este în lista de cuvinte.</translation>
    </message>
    <message>
        <source>Enter password!</source>
        <translation>Introdu parola!</translation>
    </message>
    <message>
        <source>The password must be at least 8 characters!</source>
        <translation>Parola trebuie să aibă cel puțin 8 caractere!</translation>
    </message>
    <message>
        <source>Password is mismatch!</source>
        <translation>Parolele nu se potrivesc!</translation>
    </message>
    <message>
        <source>Failed to create wallet data file!</source>
        <translation>Fișierul de date al portofelului nu a putut fi creat!</translation>
    </message>
    <message>
        <source>Failed to load wallet data: %1</source>
        <translation>Datele portofelului nu au putut fi încărcate: %1</translation>
    </message>
    <message>
        <source>Mnemonics do not match (probably a collision)</source>
        <translation>Frazele de recuperare nu se potrivesc (probabil o coliziune)</translation>
    </message>
    <message>
        <source>Failed to save wallets data!</source>
        <translation>Lista portofelelor nu a putut fi salvată!</translation>
    </message>
    <message>
        <source>Failed to set wallet mnemonic!</source>
        <translation>Fraza de recuperare a portofelului nu a putut fi salvată!</translation>
    </message>
    <message>
        <source>Failed to generate entropy!</source>
        <translation>Entropia nu a putut fi generată!</translation>
    </message>
    <message>
        <source>Wallet already exists, try again (probably a collision)</source>
        <translation>Portofelul există deja, încearcă din nou (probabil o coliziune)</translation>
    </message>
    <message>
        <source>Seed phrase copied</source>
        <translation>Fraza de recuperare a fost copiată</translation>
    </message>
    <message>
        <source>Wallet migration failed!</source>
        <translation>Migrarea portofelului a eșuat!</translation>
    </message>
    <message>
        <source>Wallet migration failed: %1</source>
        <translation>Migrarea portofelului a eșuat: %1</translation>
    </message>
    <message>
        <source>Previously opened wallet not found!</source>
        <translation>Portofelul deschis anterior nu a fost găsit!</translation>
    </message>
    <message>
        <source>Wallet not found!</source>
        <translation>Portofelul nu a fost găsit!</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>Copiat în clipboard</translation>
    </message>
    <message>
        <source>Invalid password!</source>
        <translation>Parolă invalidă!</translation>
    </message>
    <message>
        <source>Configuration changes saved</source>
        <translation>Modificările de configurare au fost salvate</translation>
    </message>
    <message>
        <source>Failed to save configuration changes!</source>
        <translation>Modificările de configurare nu au putut fi salvate!</translation>
    </message>
    <message>
        <source>Enter old password!</source>
        <translation>Introduceți parola veche!</translation>
    </message>
    <message>
        <source>Enter new password!</source>
        <translation>Introduceți parola nouă!</translation>
    </message>
    <message>
        <source>Enter new repeated password!</source>
        <translation>Repetați parola nouă!</translation>
    </message>
    <message>
        <source>Password changed!</source>
        <translation>Parola a fost schimbată!</translation>
    </message>
    <message>
        <source>Failed to change password: the wallet file could not be written!</source>
        <translation>Parola nu a fost schimbată: fișierul portofelului nu a putut fi scris!</translation>
    </message>
    <message>
        <source>Failed to change password: invalid old password!</source>
        <translation>Parola nu a fost schimbată: parola veche este invalidă!</translation>
    </message>
    <message>
        <source>Seed phrase</source>
        <translation>Fraza de recuperare</translation>
    </message>
    <message>
        <source>Old Password</source>
        <translation>Parola veche</translation>
    </message>
    <message>
        <source>New password</source>
        <translation>Parola nouă</translation>
    </message>
    <message>
        <source>Repeated new password</source>
        <translation>Repetați parola nouă</translation>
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
        <translation>Nume: %1
Cod: %2
Simbol: %3
Tip de token: %4
ID lanț: %5
ID rețea: %6
Nume rețea: %7
Contract: %8</translation>
    </message>
    <message>
        <source>This wallet is open in another copy of the program!</source>
        <translation>Acest portofel este deschis în altă instanță a programului!</translation>
    </message>
    <message>
        <source>Failed to save the wallet file: the wallet was not opened. Check the free disk space and the folder&apos;s permissions.</source>
        <translation>Fișierul portofelului nu a putut fi salvat: portofelul nu a fost deschis. Verificați spațiul liber pe disc și permisiunile dosarului.</translation>
    </message>
    <message>
        <source>The last wallet was never completed and holds no seed phrase; the previous wallet is opened instead.</source>
        <translation>Ultimul portofel nu a fost finalizat niciodată și nu conține fraza de recuperare; în locul lui se deschide portofelul anterior.</translation>
    </message>
    <message>
        <source>The list of wallets was damaged and has been rebuilt from the wallet folders. Enter the password of the last wallet used.</source>
        <translation>Lista portofelelor era deteriorată și a fost refăcută din dosarele portofelelor. Introduceți parola ultimului portofel folosit.</translation>
    </message>
    <message>
        <source>The wallet&apos;s database is missing or empty: stored swaps and orders are not shown. Earlier copies are kept in the wallet&apos;s folder.</source>
        <translation>Baza de date a portofelului lipsește sau este goală: swap-urile și ordinele salvate nu sunt afișate. Copiile anterioare sunt păstrate în dosarul portofelului.</translation>
    </message>
    <message>
        <source>%1 stored swaps could not be read; they are kept unchanged in the database.</source>
        <translation>%1 swap-uri salvate nu au putut fi citite; sunt păstrate neschimbate în baza de date.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database; it was left untouched.</source>
        <translation>Fișierul „%1” nu este o bază de date; a fost lăsat neatins.</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is not a database of this wallet; it was left untouched.</source>
        <translation>Fișierul „%1” nu este o bază de date a acestui portofel; a fost lăsat neatins.</translation>
    </message>
    <message>
        <source>YES</source>
        <translation>DA</translation>
    </message>
    <message>
        <source>NO</source>
        <translation>NU</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Cantitate</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preț</translation>
    </message>
    <message>
        <source>      B      </source>
        <translation>      C      </translation>
    </message>
    <message>
        <source>      S      </source>
        <translation>      V      </translation>
    </message>
    <message>
        <source>Pair</source>
        <translation>Pereche</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>Sens</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>Lot size</source>
        <translation>Mărimea lotului</translation>
    </message>
    <message>
        <source>You&apos;re using an outdated version.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;&lt;br&gt;Your swaps and orders will be restored when you launch the update.</source>
        <translation>Folosiți o versiune învechită.&lt;br&gt;&lt;br&gt;☛ &lt;a href=&quot;%1&quot;&gt;Descărcați cea mai nouă versiune&lt;/a&gt;&lt;br&gt;Swap-urile și ordinele dvs. vor fi restaurate când porniți actualizarea.</translation>
    </message>
    <message>
        <source>⚠ Update Required</source>
        <translation>⚠ Actualizare necesară</translation>
    </message>
    <message>
        <source>QUIT</source>
        <translation>IEȘIRE</translation>
    </message>
    <message>
        <source>☛ &lt;a href=&quot;%1&quot;&gt;Download the latest version&lt;/a&gt;.</source>
        <translation>☛ &lt;a href=&quot;%1&quot;&gt;Descărcați cea mai nouă versiune&lt;/a&gt;.</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>Actualizare disponibilă</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>deconectat</translation>
    </message>
    <message>
        <source>The server of this account does not answer.</source>
        <translation>Serverul acestui cont nu răspunde.</translation>
    </message>
    <message>
        <source>The server of this account cannot be reached: %1</source>
        <translation>Serverul acestui cont nu poate fi contactat: %1</translation>
    </message>
    <message>
        <source>A balance shown is the last one known and may be out of date.</source>
        <translation>Soldul afișat este ultimul cunoscut și poate fi depășit.</translation>
    </message>
    <message>
        <source>Loading data...</source>
        <translation>Se încarcă datele...</translation>
    </message>
    <message>
        <source>SEND %1</source>
        <translation>TRIMITE %1</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Rezumat</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Gata</translation>
    </message>
    <message>
        <source>Enter the address to send to.</source>
        <translation>Introduceți adresa destinatarului.</translation>
    </message>
    <message>
        <source>This is a main network %1 address; this wallet runs on the test network.</source>
        <translation>Aceasta este o adresă %1 a rețelei principale; acest portofel rulează pe rețeaua de test.</translation>
    </message>
    <message>
        <source>This is a test network %1 address; this wallet runs on the main network.</source>
        <translation>Aceasta este o adresă %1 a rețelei de test; acest portofel rulează pe rețeaua principală.</translation>
    </message>
    <message>
        <source>Enter the amount as a number, such as 0.5.</source>
        <translation>Introduceți suma ca număr, de exemplu 0.5.</translation>
    </message>
    <message>
        <source>Enter an amount above zero.</source>
        <translation>Introduceți o sumă mai mare decât zero.</translation>
    </message>
    <message>
        <source>The network does not relay payments below %1.</source>
        <translation>Rețeaua nu transmite plăți sub %1.</translation>
    </message>
    <message>
        <source>The amount is more than the %1 available.</source>
        <translation>Suma depășește cei %1 disponibili.</translation>
    </message>
    <message>
        <source>The amount and the network fee of %1 are more than the %2 available. Lower the amount, or press 100% to send everything less the fee.</source>
        <translation>Suma și comisionul de rețea de %1 depășesc cei %2 disponibili. Micșorați suma sau apăsați 100% pentru a trimite tot, mai puțin comisionul.</translation>
    </message>
    <message>
        <source>You are trying to send coins to your address. Do you really want to do this?</source>
        <translation>Încercați să trimiteți monede la propria adresă. Sigur doriți acest lucru?</translation>
    </message>
    <message>
        <source>This is an address of this account.</source>
        <translation>Aceasta este o adresă a acestui cont.</translation>
    </message>
    <message>
        <source>Preparing transaction...</source>
        <translation>Se pregătește tranzacția...</translation>
    </message>
    <message>
        <source>Broadcasting transaction...</source>
        <translation>Se difuzează tranzacția...</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3</source>
        <translation>%1 %2 trimiși către %3</translation>
    </message>
    <message>
        <source>Track at:</source>
        <translation>Urmăriți la:</translation>
    </message>
    <message>
        <source>The wallet is not connected to the %1 server. Try again once the account is online.</source>
        <translation>Portofelul nu este conectat la serverul %1. Încercați din nou când contul este online.</translation>
    </message>
    <message>
        <source>The %1 server did not answer in time. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>Serverul %1 nu a răspuns la timp. Încercați din nou: un nou TRIMITE difuzează aceeași tranzacție, niciodată o a doua.</translation>
    </message>
    <message>
        <source>This account cannot pay to this address.</source>
        <translation>Acest cont nu poate plăti la această adresă.</translation>
    </message>
    <message>
        <source>The amount and the network fee together are more than the balance.</source>
        <translation>Suma și comisionul de rețea împreună depășesc soldul.</translation>
    </message>
    <message>
        <source>Coins this payment spends were spent meanwhile. Go back and prepare it again.</source>
        <translation>Monede cheltuite de această plată au fost cheltuite între timp. Reveniți și pregătiți-o din nou.</translation>
    </message>
    <message>
        <source>Send coins...</source>
        <translation>Se trimit monedele...</translation>
    </message>
    <message>
        <source>Copy %1: %2</source>
        <translation>Copiază %1: %2</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>Tip:</translation>
    </message>
    <message>
        <source>When:</source>
        <translation>Când:</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>Mesaj:</translation>
    </message>
    <message>
        <source>The capital letters of this address do not match its checksum: a character is mistyped.</source>
        <translation>Majusculele acestei adrese nu corespund sumei de control: un caracter este greșit tastat.</translation>
    </message>
    <message>
        <source>This is the zero address: nobody can spend what is sent to it.</source>
        <translation>Aceasta este adresa zero: nimeni nu poate cheltui ce se trimite la ea.</translation>
    </message>
    <message>
        <source>The network fee of up to %1 is paid in %2, and this address holds %3. Add %2 to it first.</source>
        <translation>Comisionul de rețea de până la %1 se plătește în %2, iar această adresă deține %3. Adăugați mai întâi %2 la ea.</translation>
    </message>
    <message>
        <source>The %1 wallet could not tell whether the payment went out. Try again: a repeated SEND broadcasts the same transaction, never a second one.</source>
        <translation>Portofelul %1 nu a putut afla dacă plata a plecat. Încercați din nou: un nou TRIMITE difuzează aceeași tranzacție, niciodată o a doua.</translation>
    </message>
    <message>
        <source>This is an address for %1; this account sends %2.</source>
        <translation>Aceasta este o adresă pentru %1; acest cont trimite %2.</translation>
    </message>
    <message>
        <source>This is not a valid %1 address, or it is mistyped.</source>
        <translation>Aceasta nu este o adresă %1 validă sau este scrisă greșit.</translation>
    </message>
    <message>
        <source>Enter the amount in plain digits, such as 0.5, without an exponent.</source>
        <translation>Introduceți suma în cifre simple, de exemplu 0.5, fără exponent.</translation>
    </message>
    <message>
        <source>Enter the amount without a sign, such as 0.5.</source>
        <translation>Introduceți suma fără semn, de exemplu 0.5.</translation>
    </message>
    <message>
        <source>%1 has at most %2 digits after the decimal point.</source>
        <translation>%1 are cel mult %2 zecimale.</translation>
    </message>
    <message>
        <source>The amount is too large.</source>
        <translation>Suma este prea mare.</translation>
    </message>
    <message>
        <source>This is not a valid %1 address for this network.</source>
        <translation>Aceasta nu este o adresă %1 validă pentru această rețea.</translation>
    </message>
    <message>
        <source>The %1 balance is held in outputs too small to pay this amount in one transaction. Send a smaller amount, or first send the whole balance to your own address with 100% to join them, then try again.</source>
        <translation>Soldul %1 este ținut în ieșiri prea mici pentru a plăti această sumă într-o singură tranzacție. Trimiteți o sumă mai mică sau trimiteți mai întâi tot soldul la propria adresă cu 100% pentru a le uni, apoi încercați din nou.</translation>
    </message>
    <message>
        <source>The %1 network refused the payment. Check the address and the amount, and try again.</source>
        <translation>Rețeaua %1 a refuzat plata. Verificați adresa și suma, apoi încercați din nou.</translation>
    </message>
    <message>
        <source>This account is offline: no server is set for its network.</source>
        <translation>Acest cont este offline: nu este setat niciun server pentru rețeaua sa.</translation>
    </message>
    <message>
        <source>This account is offline: its server does not answer. Sending is possible here as soon as it does.</source>
        <translation>Acest cont este offline: serverul său nu răspunde. Trimiterea va fi posibilă aici imediat ce răspunde.</translation>
    </message>
    <message>
        <source>Connecting to the server of this account...</source>
        <translation>Se conectează la serverul acestui cont...</translation>
    </message>
    <message>
        <source>The balance of this account could not be read. Trying again...</source>
        <translation>Soldul acestui cont nu a putut fi citit. Se încearcă din nou...</translation>
    </message>
    <message>
        <source>This account is still syncing with its network. Sending is possible here as soon as it is done.</source>
        <translation>Acest cont încă se sincronizează cu rețeaua sa. Trimiterea va fi posibilă aici imediat ce termină.</translation>
    </message>
    <message>
        <source>%1 %2 sent to %3. Transaction: %4</source>
        <translation>%1 %2 trimiși către %3. Tranzacție: %4</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 către %2</translation>
    </message>
    <message>
        <source>The payment of %1 may not have gone out. Look for it in the history before sending it again.</source>
        <translation>Este posibil ca plata de %1 să nu fi plecat. Căutați-o în istoric înainte de a o trimite din nou.</translation>
    </message>
    <message>
        <source>config.json gives both Monero wallet processes the same port, %1 (rpc-bind-port-main and rpc-bind-port-swaps under servers/monero/rpc-server). That is refused: the swaps&apos; process takes a free port for now. Set two different free ports there.</source>
        <translation>config.json dă ambelor procese ale portofelului Monero același port, %1 (rpc-bind-port-main și rpc-bind-port-swaps în servers/monero/rpc-server). Acest lucru este refuzat: deocamdată procesul schimburilor folosește un port liber. Setați acolo două porturi libere diferite.</translation>
    </message>
    <message>
        <source>Port %1 of the Monero wallet (%2 under servers/monero/rpc-server in config.json) is in use by another program, perhaps another copy of this program. The Monero wallet uses port %3 for now; to keep a port of its own, set a free one there.</source>
        <translation>Portul %1 al portofelului Monero (%2 în servers/monero/rpc-server din config.json) este folosit de alt program, poate de o altă copie a acestui program. Deocamdată portofelul Monero folosește portul %3; pentru a avea un port propriu, setați acolo unul liber.</translation>
    </message>
    <message>
        <source>%1 %2 more is locked and cannot be sent yet.</source>
        <translation>Încă %1 %2 sunt blocați și nu pot fi trimiși încă.</translation>
    </message>
    <message>
        <source>The payment may not have gone out: the %1 wallet got no answer to its broadcast. Look for it in the history before sending it again; SEND here repeats the same transaction, never a second one.</source>
        <translation>Este posibil ca plata să nu fi plecat: portofelul %1 nu a primit niciun răspuns la difuzarea ei. Căutați-o în istoric înainte de a o trimite din nou; TRIMITE aici repetă aceeași tranzacție, niciodată o a doua.</translation>
    </message>
    <message>
        <source>%1 %3 in all, of which %2 %3 is still locked by the network: the coins of a payment, its change among them, can be sent 10 blocks after it was mined.</source>
        <translation>%1 %3 în total, din care %2 %3 sunt încă blocați de rețea: monedele unei plăți, inclusiv restul ei, pot fi trimise la 10 blocuri după ce a fost minată.</translation>
    </message>
    <message>
        <source>%1 %2 sent to this account are not yet in a block: they count once they are.</source>
        <translation>%1 %2 trimiși acestui cont nu sunt încă într-un bloc: contează de îndată ce sunt.</translation>
    </message>
    <message>
        <source>New swap %1/%2: %3 %1 for %4 %2</source>
        <translation>Swap nou %1/%2: %3 %1 pentru %4 %2</translation>
    </message>
    <message>
        <source>Its server is on %1, not on %2: nothing is read from that server or sent to it.</source>
        <translation>Serverul său este pe %1, nu pe %2: nu se citește nimic de pe acel server și nu i se trimite nimic.</translation>
    </message>
    <message>
        <source>This account is offline. %1</source>
        <translation>Acest cont este offline. %1</translation>
    </message>
    <message>
        <source>offline: other network</source>
        <translation>deconectat: altă rețea</translation>
    </message>
    <message>
        <source>locked: %1</source>
        <translation>blocat: %1</translation>
    </message>
    <message>
        <source>pending: +%1</source>
        <translation>în așteptare: +%1</translation>
    </message>
</context>
<context>
    <name>QuickSwapPageWidget</name>
    <message>
        <source>QUICK SWAP</source>
        <translation>SWAP RAPID</translation>
    </message>
    <message>
        <source>Available:</source>
        <translation>Disponibil:</translation>
    </message>
    <message>
        <source>participate tx fee:</source>
        <translation>comision tx de participare:</translation>
    </message>
    <message>
        <source>redeem tx fee:</source>
        <translation>comision tx de răscumpărare:</translation>
    </message>
    <message>
        <source>Total fee:</source>
        <translation>Comision total:</translation>
    </message>
    <message>
        <source>Rate:</source>
        <translation>Curs:</translation>
    </message>
    <message>
        <source>EXCHANGE NOW</source>
        <translation>SCHIMBĂ ACUM</translation>
    </message>
</context>
<context>
    <name>QuotesViewWidget</name>
    <message>
        <source>Market cap:</source>
        <translation>Cap. de piață:</translation>
    </message>
    <message>
        <source>24h vol:</source>
        <translation>Vol. 24h:</translation>
    </message>
</context>
<context>
    <name>RestoreOrders</name>
    <message>
        <source>Your previous orders are listed below. Would you like to reinstate any of them?</source>
        <translation>Ordinele dumneavoastră anterioare sunt listate mai jos. Doriți să reactivați vreunul dintre ele?</translation>
    </message>
    <message>
        <source>REINSTATE</source>
        <translation>REACTIVEAZĂ</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ANULEAZĂ</translation>
    </message>
</context>
<context>
    <name>SeedPhraseDialog</name>
    <message>
        <source>To see the seed phrase please enter your wallet password:</source>
        <translation>Pentru a vedea fraza de recuperare, introduceți parola portofelului:</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>AFIȘEAZĂ</translation>
    </message>
    <message>
        <source>COPY TO CLIPBOARD</source>
        <translation>COPIAZĂ ÎN CLIPBOARD</translation>
    </message>
</context>
<context>
    <name>SendCoinsDialog</name>
    <message>
        <source>SEND BITCOIN</source>
        <translation>TRIMITE BITCOIN</translation>
    </message>
    <message>
        <source>Amount available to send is</source>
        <translation>Suma disponibilă pentru trimitere:</translation>
    </message>
    <message>
        <source>Recipient address:</source>
        <translation>Adresa destinatarului:</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Sumă</translation>
    </message>
    <message>
        <source>Equivalent to</source>
        <translation>Echivalent cu</translation>
    </message>
    <message>
        <source>Network fee:</source>
        <translation>Comision de rețea:</translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation>CONTINUĂ</translation>
    </message>
    <message>
        <source>You are sending:</source>
        <translation>Trimiteți:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Către:</translation>
    </message>
    <message>
        <source>Amount :</source>
        <translation>Sumă:</translation>
    </message>
    <message>
        <source>Transaction Fee:</source>
        <translation>Comisionul tranzacției:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>Suma totală:</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Înapoi</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>TRIMITE</translation>
    </message>
    <message>
        <source>GOT IT</source>
        <translation>AM ÎNȚELES</translation>
    </message>
</context>
<context>
    <name>SendConfirmationDialog</name>
    <message>
        <source>Are you sure you want to send</source>
        <translation>Sigur doriți să trimiteți</translation>
    </message>
    <message>
        <source>to:</source>
        <translation>către:</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Sumă:</translation>
    </message>
    <message>
        <source>Transaction fee:</source>
        <translation>Comisionul tranzacției:</translation>
    </message>
    <message>
        <source>Total Amount:</source>
        <translation>Suma totală:</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ANULEAZĂ</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>TRIMITE</translation>
    </message>
</context>
<context>
    <name>SettingsGeneralPage</name>
    <message>
        <source>Language</source>
        <translation>Limbă</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>SALVARE</translation>
    </message>
</context>
<context>
    <name>SettingsKeysPage</name>
    <message>
        <source>***

Your wallet addresses (public keys) are listed below. You may use any of these addresses to receive funds into your wallet.</source>
        <translation>***

Adresele (cheile publice) portofelului dvs. sunt afișate mai jos. Puteți folosi oricare dintre ele pentru a primi fonduri în portofel.</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>Căutare ...</translation>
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
        <translation>SECURITATE</translation>
    </message>
    <message>
        <source>MY ADDRESSES</source>
        <translation>ADRESELE MELE</translation>
    </message>
</context>
<context>
    <name>SettingsSecPage</name>
    <message>
        <source>***

Password keeps your wallet protected via encryption. Attention is needed when changing your password as this action cannot be undone. Always make sure you have a wallet backup written down and safely stored before you continue.</source>
        <translation>***

Parola vă protejează portofelul prin criptare. Fiți atent când vă schimbați parola, deoarece acțiunea nu poate fi anulată. Asigurați-vă întotdeauna că aveți o copie de rezervă a portofelului notată și păstrată în siguranță înainte de a continua.</translation>
    </message>
    <message>
        <source>PASSWORD:</source>
        <translation>PAROLĂ:</translation>
    </message>
    <message>
        <source>SEED PHRASE:</source>
        <translation>FRAZA DE RECUPERARE:</translation>
    </message>
    <message>
        <source>CHANGE</source>
        <translation>SCHIMBĂ</translation>
    </message>
    <message>
        <source>SHOW</source>
        <translation>AFIȘEAZĂ</translation>
    </message>
</context>
<context>
    <name>SideBar</name>
    <message>
        <source>Wallet</source>
        <translation>Portofel</translation>
    </message>
    <message>
        <source>Quotes</source>
        <translation>Cotații</translation>
    </message>
    <message>
        <source>Search ...</source>
        <translation>Căutare ...</translation>
    </message>
</context>
<context>
    <name>SwapContract</name>
    <message>
        <source>%1/%2 cannot be swapped: no swap contract is set (&quot;swap-contracts&quot;/&quot;%3&quot; in blockchain-settings.json)</source>
        <translation>%1/%2 nu poate fi schimbat prin swap: nu este setat niciun contract de swap (&quot;swap-contracts&quot;/&quot;%3&quot; în blockchain-settings.json)</translation>
    </message>
</context>
<context>
    <name>SwapLog</name>
    <message>
        <source>Maker</source>
        <translation>Creator</translation>
    </message>
    <message>
        <source>Taker</source>
        <translation>Preluator</translation>
    </message>
    <message>
        <source>fund transaction</source>
        <translation>tranzacția de finanțare</translation>
    </message>
    <message>
        <source>fund create transaction</source>
        <translation>tranzacția de creare a swap-ului</translation>
    </message>
    <message>
        <source>fund ERC20 transaction</source>
        <translation>tranzacția de finanțare ERC20</translation>
    </message>
    <message>
        <source>fund get asset transaction</source>
        <translation>tranzacția de obținere a activului</translation>
    </message>
    <message>
        <source>deploy transaction</source>
        <translation>tranzacția de implementare</translation>
    </message>
    <message>
        <source>set ready transaction</source>
        <translation>tranzacția de marcare ca pregătit</translation>
    </message>
    <message>
        <source>redeem transaction</source>
        <translation>tranzacția de răscumpărare</translation>
    </message>
    <message>
        <source>refund transaction</source>
        <translation>tranzacția de rambursare</translation>
    </message>
    <message>
        <source>cancel transaction</source>
        <translation>tranzacția de anulare</translation>
    </message>
    <message>
        <source>punish transaction</source>
        <translation>tranzacția de penalizare</translation>
    </message>
    <message>
        <source>Start swap</source>
        <translation>Swap început</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Încheiat</translation>
    </message>
    <message>
        <source>Swap created, id: %1</source>
        <translation>Swap creat, id: %1</translation>
    </message>
    <message>
        <source>Your are %1</source>
        <translation>Rolul tău: %1</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>Verificarea orei UTC</translation>
    </message>
    <message>
        <source>UTC time checking successfully passed</source>
        <translation>Verificarea orei UTC a reușit</translation>
    </message>
    <message>
        <source>UTC time checking failed. The time difference is too big.</source>
        <translation>Verificarea orei UTC a eșuat. Diferența de timp este prea mare.</translation>
    </message>
    <message>
        <source>UTC time checking timed out</source>
        <translation>Verificarea orei UTC a expirat</translation>
    </message>
    <message>
        <source>Invalid data</source>
        <translation>Date nevalide</translation>
    </message>
    <message>
        <source>Communication data set successfully</source>
        <translation>Datele de comunicare au fost setate</translation>
    </message>
    <message>
        <source>Failed to setup communication data</source>
        <translation>Datele de comunicare nu au putut fi setate</translation>
    </message>
    <message>
        <source>Failed to check balance: %1</source>
        <translation>Soldul nu a putut fi verificat: %1</translation>
    </message>
    <message>
        <source>%1 has insufficient funds to complete the swap</source>
        <translation>%1 nu are fonduri suficiente pentru a finaliza swap-ul</translation>
    </message>
    <message>
        <source>An error has occurred in the protocol, swap will continue in error mode</source>
        <translation>A apărut o eroare în protocol; swap-ul continuă în modul de eroare</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: %2</source>
        <translation>Mesajul %1 al contrapărții a fost refuzat: %2</translation>
    </message>
    <message>
        <source>Funds blocking time has expired</source>
        <translation>Timpul de blocare a fondurilor a expirat</translation>
    </message>
    <message>
        <source>Funding is named by another swap</source>
        <translation>Finanțarea este numită de alt swap</translation>
    </message>
    <message>
        <source>Locktime of funding expired</source>
        <translation>Timpul de blocare al finanțării a expirat</translation>
    </message>
    <message>
        <source>Waiting for cancellation</source>
        <translation>Se așteaptă anularea</translation>
    </message>
    <message>
        <source>Secret exchange completed</source>
        <translation>Schimbul secretelor s-a încheiat</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the redeem transaction</source>
        <translation>Semnătura adaptor a tranzacției de răscumpărare nu a putut fi verificată</translation>
    </message>
    <message>
        <source>The secret taken from the contract does not spend the shared Monero wallet</source>
        <translation>Secretul luat din contract nu cheltuie portofelul Monero comun</translation>
    </message>
    <message>
        <source>The fund transaction was never published</source>
        <translation>Tranzacția de finanțare nu a fost publicată niciodată</translation>
    </message>
    <message>
        <source>The swap failed before its fund transaction was sent</source>
        <translation>Swap-ul a eșuat înainte ca tranzacția sa de finanțare să fie trimisă</translation>
    </message>
    <message>
        <source>No funding transaction can be mined any more</source>
        <translation>Nicio tranzacție de finanțare nu mai poate fi minată</translation>
    </message>
    <message>
        <source>Funding transaction can no longer be mined, txid: %1</source>
        <translation>Tranzacția de finanțare nu mai poate fi minată, txid: %1</translation>
    </message>
    <message>
        <source>Funding transaction mined after all, txid: %1</source>
        <translation>Tranzacția de finanțare a fost totuși minată, txid: %1</translation>
    </message>
    <message>
        <source>Transaction mined after all, txid: %1</source>
        <translation>Tranzacția a fost totuși minată, txid: %1</translation>
    </message>
    <message>
        <source>Failed to send punish transaction (inputs missing or spent)</source>
        <translation>Tranzacția de penalizare nu a putut fi trimisă (intrări lipsă sau cheltuite)</translation>
    </message>
    <message>
        <source>Failed to send refund transaction (inputs missing or spent)</source>
        <translation>Tranzacția de rambursare nu a putut fi trimisă (intrări lipsă sau cheltuite)</translation>
    </message>
    <message>
        <source>Deploy transaction failed</source>
        <translation>Tranzacția de implementare a eșuat</translation>
    </message>
    <message>
        <source>Fund transaction failed</source>
        <translation>Tranzacția de finanțare a eșuat</translation>
    </message>
    <message>
        <source>Redeem transaction failed</source>
        <translation>Tranzacția de răscumpărare a eșuat</translation>
    </message>
    <message>
        <source>Refund transaction failed</source>
        <translation>Tranzacția de rambursare a eșuat</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a redeem transaction.</source>
        <translation>Blockchainul a fost scanat automat pentru a găsi o tranzacție de răscumpărare.</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a refund transaction.</source>
        <translation>Blockchainul a fost scanat automat pentru a găsi o tranzacție de rambursare.</translation>
    </message>
    <message>
        <source>Error while funding</source>
        <translation>Eroare la finanțare</translation>
    </message>
    <message>
        <source>Error while redeeming</source>
        <translation>Eroare la răscumpărare</translation>
    </message>
    <message>
        <source>Error while refunding</source>
        <translation>Eroare la rambursare</translation>
    </message>
    <message>
        <source>%1 funding completed</source>
        <translation>%1: finanțarea s-a încheiat</translation>
    </message>
    <message>
        <source>%1 set ready completed</source>
        <translation>%1: marcarea ca pregătit s-a încheiat</translation>
    </message>
    <message>
        <source>%1 redeeming completed</source>
        <translation>%1: răscumpărarea s-a încheiat</translation>
    </message>
    <message>
        <source>%1 refunding completed</source>
        <translation>%1: rambursarea s-a încheiat</translation>
    </message>
    <message>
        <source>%1 canceling completed</source>
        <translation>%1: anularea s-a încheiat</translation>
    </message>
    <message>
        <source>%1 funding error</source>
        <translation>%1: eroare la finanțare</translation>
    </message>
    <message>
        <source>%1 set ready error</source>
        <translation>%1: eroare la marcarea ca pregătit</translation>
    </message>
    <message>
        <source>%1 redeeming error</source>
        <translation>%1: eroare la răscumpărare</translation>
    </message>
    <message>
        <source>%1 refunding error</source>
        <translation>%1: eroare la rambursare</translation>
    </message>
    <message>
        <source>%1 redeem error</source>
        <translation>%1: eroare la răscumpărare</translation>
    </message>
    <message>
        <source>%1 refund error</source>
        <translation>%1: eroare la rambursare</translation>
    </message>
    <message>
        <source>%1 sent his secret</source>
        <translation>%1 și-a trimis secretul</translation>
    </message>
    <message>
        <source>%1 received secret</source>
        <translation>%1 a primit secretul</translation>
    </message>
    <message>
        <source>%1 verified secret</source>
        <translation>%1 a verificat secretul</translation>
    </message>
    <message>
        <source>%1 not verified secret</source>
        <translation>%1 nu a verificat secretul</translation>
    </message>
    <message>
        <source>%1 extracted secrets successfully</source>
        <translation>%1 a extras secretele cu succes</translation>
    </message>
    <message>
        <source>%1 extracted keys successfully</source>
        <translation>%1 a extras cheile cu succes</translation>
    </message>
    <message>
        <source>%1 did not complete the refund on time</source>
        <translation>%1 nu a finalizat rambursarea la timp</translation>
    </message>
    <message>
        <source>%1 contract is already spent</source>
        <translation>%1: contractul este deja cheltuit</translation>
    </message>
    <message>
        <source>%1 fund transaction has another lock time than agreed</source>
        <translation>%1: tranzacția de finanțare are alt timp de blocare decât cel convenit</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: too little of the first lock is left for it to be mined ahead of the cancel</source>
        <translation>%1: tranzacția de răscumpărare nu a fost trimisă: a rămas prea puțin din primul blocaj pentru a fi minată înaintea anulării</translation>
    </message>
    <message>
        <source>%1 redeem transaction not mined before the first lock passed: canceling</source>
        <translation>%1: tranzacția de răscumpărare nu a fost minată înainte de trecerea primului blocaj: se anulează</translation>
    </message>
    <message>
        <source>%1 redeem transaction mined ahead of the cancel, txid: %2</source>
        <translation>%1: tranzacția de răscumpărare a fost minată înaintea anulării, txid: %2</translation>
    </message>
    <message>
        <source>%1 redeem transaction not sent: %2</source>
        <translation>%1: tranzacția de răscumpărare nu a fost trimisă: %2</translation>
    </message>
    <message>
        <source>%1 %2 dropped: its input was spent by another transaction</source>
        <translation>%1: %2 a fost abandonată: intrarea ei a fost cheltuită de altă tranzacție</translation>
    </message>
    <message>
        <source>%1 %2 broadcast, txid: %3</source>
        <translation>%1: %2 a fost difuzată, txid: %3</translation>
    </message>
    <message>
        <source>%1 %2 confirmed, confirmations count: %3</source>
        <translation>%1: %2 a fost confirmată, număr de confirmări: %3</translation>
    </message>
    <message>
        <source>%1 %2 verified</source>
        <translation>%1: %2 a fost verificată</translation>
    </message>
    <message>
        <source>%1 %2 not verified</source>
        <translation>%1: %2 nu a fost verificată</translation>
    </message>
    <message>
        <source>%1 %2 failed</source>
        <translation>%1: %2 a eșuat</translation>
    </message>
    <message>
        <source>contract address</source>
        <translation>adresa contractului</translation>
    </message>
    <message>
        <source>contract swap id</source>
        <translation>id-ul swap-ului în contract</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>Tranzacția de răscumpărare nu a mutat nimic: contractul își păstrează încă valoarea, txid: %1</translation>
    </message>
    <message>
        <source>Redeem transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>Tranzacția de răscumpărare nu a mutat nimic: contractul plătise deja, txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract still holds its value, txid: %1</source>
        <translation>Tranzacția de rambursare nu a mutat nimic: contractul își păstrează încă valoarea, txid: %1</translation>
    </message>
    <message>
        <source>Refund transaction moved nothing: the contract had already paid out, txid: %1</source>
        <translation>Tranzacția de rambursare nu a mutat nimic: contractul plătise deja, txid: %1</translation>
    </message>
    <message>
        <source>The %1 was replaced with one paying a higher fee, txid: %2</source>
        <translation>%1 — înlocuită cu una care plătește un comision mai mare, txid: %2</translation>
    </message>
    <message>
        <source>The %1 waits unconfirmed: a child paying a higher fee was sent, txid: %2</source>
        <translation>%1 — neconfirmată: a fost trimisă o tranzacție copil cu un comision mai mare, txid: %2</translation>
    </message>
    <message>
        <source>Fee held at the cap of %1 sat, below the %2 sat the chain asks: the %3 may wait</source>
        <translation>Comisionul a fost ținut la plafonul de %1 sat, sub cei %2 sat ceruți de lanț: %3 poate întârzia</translation>
    </message>
    <message>
        <source>Nonce gap before the %1 at nonce %2 filled at nonce %3, txid: %4</source>
        <translation>Gol de nonce umplut la nonce-ul %3 (înainte de: %1, nonce %2), txid: %4</translation>
    </message>
    <message>
        <source>This version cannot run the step &quot;%1&quot; of a Monero swap; nothing was locked</source>
        <translation>Această versiune nu poate rula pasul „%1” al unui swap Monero; nu a fost blocat nimic</translation>
    </message>
    <message>
        <source>Counterparty&apos;s lock is already spent: nothing was locked against it</source>
        <translation>Blocarea contrapărții este deja cheltuită: nu s-a blocat nimic în schimbul ei</translation>
    </message>
    <message>
        <source>The swap setup timed out before anything was locked</source>
        <translation>Pregătirea swapului a expirat înainte de a bloca ceva</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message has no known status</source>
        <translation>Mesajul %1 al contrapărții nu are o stare cunoscută</translation>
    </message>
    <message>
        <source>Swap ended before anything was locked: %1</source>
        <translation>Swap încheiat înainte de a bloca ceva: %1</translation>
    </message>
    <message>
        <source>Counterparty&apos;s %1 message refused: its data is not readable</source>
        <translation>Mesajul %1 al contrapărții a fost refuzat: datele sale nu pot fi citite</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions verified</source>
        <translation>%1: tranzacțiile de implementare și finanțare au fost verificate</translation>
    </message>
    <message>
        <source>%1 deploy and fund transactions not verified</source>
        <translation>%1: tranzacțiile de implementare și finanțare nu au fost verificate</translation>
    </message>
    <message>
        <source>%1 punishing completed</source>
        <translation>%1: penalizarea s-a încheiat</translation>
    </message>
    <message>
        <source>Locktime check failed</source>
        <translation>Verificarea timpului de blocare a eșuat</translation>
    </message>
    <message>
        <source>Relative locktime check failed</source>
        <translation>Verificarea timpului relativ de blocare a eșuat</translation>
    </message>
    <message>
        <source>Secret hash check failed</source>
        <translation>Verificarea hash-ului secretului a eșuat</translation>
    </message>
    <message>
        <source>Identity check failed</source>
        <translation>Verificarea identității a eșuat</translation>
    </message>
    <message>
        <source>Invalid DLEQ proof</source>
        <translation>Dovadă DLEQ nevalidă</translation>
    </message>
    <message>
        <source>Secret hash is used by another swap</source>
        <translation>Hash-ul secretului este folosit de alt swap</translation>
    </message>
    <message>
        <source>Swap refused before anything was locked, a fee is out of bounds: %1</source>
        <translation>Swap refuzat înainte de a bloca ceva, un comision este în afara limitelor: %1</translation>
    </message>
    <message>
        <source>Invalid outputs of the fund transaction</source>
        <translation>Ieșiri nevalide ale tranzacției de finanțare</translation>
    </message>
    <message>
        <source>Invalid cancel transaction</source>
        <translation>Tranzacție de anulare nevalidă</translation>
    </message>
    <message>
        <source>Invalid inputs of the cancel transaction</source>
        <translation>Intrări nevalide ale tranzacției de anulare</translation>
    </message>
    <message>
        <source>Invalid outputs of the cancel transaction</source>
        <translation>Ieșiri nevalide ale tranzacției de anulare</translation>
    </message>
    <message>
        <source>Invalid amount of the cancel transaction</source>
        <translation>Sumă nevalidă a tranzacției de anulare</translation>
    </message>
    <message>
        <source>Invalid endorsement of the cancel transaction</source>
        <translation>Avizare nevalidă a tranzacției de anulare</translation>
    </message>
    <message>
        <source>Invalid signature of the cancel transaction</source>
        <translation>Semnătură nevalidă a tranzacției de anulare</translation>
    </message>
    <message>
        <source>Invalid refund transaction</source>
        <translation>Tranzacție de rambursare nevalidă</translation>
    </message>
    <message>
        <source>Invalid inputs of the refund transaction</source>
        <translation>Intrări nevalide ale tranzacției de rambursare</translation>
    </message>
    <message>
        <source>Invalid amount of the refund transaction</source>
        <translation>Sumă nevalidă a tranzacției de rambursare</translation>
    </message>
    <message>
        <source>Failed to sign cancel transaction</source>
        <translation>Tranzacția de anulare nu a putut fi semnată</translation>
    </message>
    <message>
        <source>Failed to verify adaptor signature of the refund transaction</source>
        <translation>Semnătura adaptor a tranzacției de rambursare nu a putut fi verificată</translation>
    </message>
    <message>
        <source>Fund create transaction failed</source>
        <translation>Tranzacția de creare a swap-ului a eșuat</translation>
    </message>
    <message>
        <source>Fund ERC20 transaction failed</source>
        <translation>Tranzacția de finanțare ERC20 a eșuat</translation>
    </message>
    <message>
        <source>Fund get asset transaction failed</source>
        <translation>Tranzacția de obținere a activului a eșuat</translation>
    </message>
    <message>
        <source>Set ready transaction failed</source>
        <translation>Tranzacția de marcare ca pregătit a eșuat</translation>
    </message>
    <message>
        <source>The blockchain was automatically scanned for the presence of a set ready transaction.</source>
        <translation>Blockchainul a fost scanat automat pentru a găsi o tranzacție de marcare ca pregătit.</translation>
    </message>
    <message>
        <source>Error while the secret exchange</source>
        <translation>Eroare la schimbul secretelor</translation>
    </message>
    <message>
        <source>%1 contract is no longer on the chain: a reorganisation took its funding back, and no redeem of it can be mined</source>
        <translation>Contractul %1 nu mai este în lanț: o reorganizare i-a anulat finanțarea și nicio răscumpărare a lui nu mai poate fi minată</translation>
    </message>
    <message>
        <source>%1 lock is no longer on the chain: a reorganisation took it back and spent its inputs elsewhere, and nothing of this swap can be redeemed, cancelled or refunded from it</source>
        <translation>Blocarea %1 nu mai este în lanț: o reorganizare a anulat-o și i-a cheltuit intrările în altă parte, iar din ea nu se mai poate răscumpăra, anula sau rambursa nimic din acest swap</translation>
    </message>
    <message>
        <source>The block holding transaction %1 changed; its lock now counts from %2</source>
        <translation>Blocul care conține tranzacția %1 s-a schimbat; blocarea ei se numără acum de la %2</translation>
    </message>
    <message>
        <source>%1 fund transaction can never be mined: its inputs are no longer on the chain</source>
        <translation>%1: tranzacția de finanțare nu mai poate fi inclusă într-un bloc: intrările ei nu mai sunt în lanț</translation>
    </message>
    <message>
        <source>Server %1 did not show transaction %2, which server %3 lists</source>
        <translation>Serverul %1 nu a arătat tranzacția %2, pe care serverul %3 o listează</translation>
    </message>
</context>
<context>
    <name>SwapProgress</name>
    <message>
        <source>Initialization</source>
        <translation>Inițializare</translation>
    </message>
    <message>
        <source>UTC time checking</source>
        <translation>Verificarea orei UTC</translation>
    </message>
    <message>
        <source>Balance checking</source>
        <translation>Verificarea soldului</translation>
    </message>
    <message>
        <source>Prepare transactions</source>
        <translation>Pregătirea tranzacțiilor</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Început</translation>
    </message>
    <message>
        <source>Deploying</source>
        <translation>Implementare</translation>
    </message>
    <message>
        <source>Funding</source>
        <translation>Finanțare</translation>
    </message>
    <message>
        <source>Get asset</source>
        <translation>Obținerea activului</translation>
    </message>
    <message>
        <source>Transfer ERC20</source>
        <translation>Transferul ERC20</translation>
    </message>
    <message>
        <source>Secret exchange</source>
        <translation>Schimbul secretelor</translation>
    </message>
    <message>
        <source>Secrets exchange</source>
        <translation>Schimbul secretelor</translation>
    </message>
    <message>
        <source>Set ready</source>
        <translation>Marcare ca pregătit</translation>
    </message>
    <message>
        <source>Ready setting</source>
        <translation>Se marchează ca pregătit</translation>
    </message>
    <message>
        <source>Waiting for readiness</source>
        <translation>Așteptarea pregătirii</translation>
    </message>
    <message>
        <source>Redeeming</source>
        <translation>Răscumpărare</translation>
    </message>
    <message>
        <source>Refunding</source>
        <translation>Rambursare</translation>
    </message>
    <message>
        <source>Canceling</source>
        <translation>Anulare</translation>
    </message>
    <message>
        <source>Punishing</source>
        <translation>Penalizare</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Încheiat</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Eroare</translation>
    </message>
</context>
<context>
    <name>velkor::models::NotificationsTableModel</name>
    <message>
        <source>Error</source>
        <translation>Eroare</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Informație</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertisment</translation>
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
        <translation>Limită</translation>
    </message>
    <message>
        <source>Floating</source>
        <translation>Variabil</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anulează</translation>
    </message>
</context>
<context>
    <name>velkor::models::SwapsTableModel</name>
    <message>
        <source>From</source>
        <translation>De la</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Către</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preț</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stare</translation>
    </message>
</context>
<context>
    <name>velkor::models::TransactionsHistoryTableModel</name>
    <message>
        <source>Not mined</source>
        <translation>Neconfirmată</translation>
    </message>
    <message>
        <source>Swap contract call</source>
        <translation>Apel al contractului de swap</translation>
    </message>
    <message>
        <source>A call of a swap&apos;s contract: it moves no %1, only its network fee is paid.</source>
        <translation>Un apel al contractului de swap: nu mută niciun %1, se plătește doar comisionul de rețea.</translation>
    </message>
</context>
</TS>
