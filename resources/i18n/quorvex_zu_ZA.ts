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
</TS>
