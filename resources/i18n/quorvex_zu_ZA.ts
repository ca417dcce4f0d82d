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
        <source>New swap, id: </source>
        <translation>Ukushintshana okusha, i-ID: </translation>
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
</context>
</TS>
