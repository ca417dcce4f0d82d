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
        <source>New swap, id: </source>
        <translation>Swap nou, ID: </translation>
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
</context>
</TS>
